// Accessibility events that Qt does not raise by itself (a window title's
// change, a focus that a control kept), raised for screen readers.
#pragma once

#include <QAccessible>

void RaiseAccessibleEvent(QObject *object, QAccessible::Event type);

// Sees every event raised here; tests set one, since Qt hands events to no
// screen reader on a platform without accessibility. Null for none.
using AccessibleEventObserver = void (*)(QObject *object, QAccessible::Event type);
void SetAccessibleEventObserver(AccessibleEventObserver observer);
