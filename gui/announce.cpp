/*
 * Passes each event to the observer, when one is set, and then to Qt as well, observer or not.
 */
#include "gui/announce.h"

namespace {

AccessibleEventObserver observer = nullptr;

} // namespace

void RaiseAccessibleEvent(QObject *object, QAccessible::Event type)
{
    if (observer)
        observer(object, type);
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

void SetAccessibleEventObserver(AccessibleEventObserver handler)
{
    observer = handler;
}
