// The converter search window: a source and a target extension, and the
// publisher's page that searches for a converter between them.
#pragma once

#include <QString>

class QDialog;
class QWidget;

// The text with every character removed that is not an ASCII letter or
// digit; case is kept.
QString KeepAlphanumeric(const QString &text);

// Opens the window over the owner with the caret in the "From" field and
// returns at once; the window is destroyed when it closes. Search (or
// Enter) with both extensions opens the search page and closes the window;
// an extension with nothing left warns and keeps it open. Escape closes it.
QDialog *ShowConverterSearch(QWidget *owner);
