// Buttons heard as what they stand for: toggles that exclude each other as
// the radio buttons of one choice (Qt announces a checkable tool button as a
// check box), a button that opens an address as a link.
#pragma once

class QAbstractButton;

// Call right after creating the button, before its text is set: its
// accessible interface is made then.
void MarkAsExclusiveChoice(QAbstractButton *button);
void MarkAsLink(QAbstractButton *button);
