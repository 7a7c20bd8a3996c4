// Toggle buttons that exclude each other, heard as the radio buttons of one
// choice (Qt announces a checkable tool button as a check box).
#pragma once

class QAbstractButton;

// Call right after creating the button, before its text is set: its
// accessible interface is made then.
void MarkAsExclusiveChoice(QAbstractButton *button);
