// Alt+letter keys: mnemonics added to texts when they are shown (the language
// table holds the plain texts), and Alt chords kept out of text fields.
#pragma once

#include <QString>
#include <QStringList>

// The text with an "&" before a letter that `taken` does not hold yet (the
// first letter of a word if one is free, else any letter), which is then
// added to `taken`; a text without a free letter gets none. An "&" of the
// text itself is doubled, so it shows as written.
QString WithMnemonic(const QString &text, QString &taken);

// The texts of one window (or of what one window shows at a time), in order.
QStringList WithMnemonics(const QStringList &texts, QString taken = QString());

// Installs, once, the application filter that drops an Alt+letter which no
// mnemonic or shortcut took before it reaches a text field, so it is never
// typed into the field.
void KeepAltChordsOutOfFields();
