/*
 * Builds a small modal window with two extension fields and a button that opens a search page in
 * the desktop's program. ShowConverterSearch lays out the controls and returns while the window is
 * still open; the button's click later runs Search, which filters both fields through
 * KeepAlphanumeric before it uses them.
 */
#include "gui/converter_search_window.h"

#include "gui/dialogs.h"
#include "gui/mnemonics.h"
#include "gui/small_windows.h"
#include "platform/publisher_addresses.h"
#include "resources/language.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Text(const char *key)
{
    return Translate(QStringLiteral("Custom-Converter"), QLatin1String(key));
}

void Search(QDialog *window, const QLineEdit *fromField, const QLineEdit *toField)
{
    const QString from = KeepAlphanumeric(fromField->text());
    const QString to = KeepAlphanumeric(toField->text());
    // Tested after filtering, so a field holding only "." or "*" counts as empty, while ".mp3"
    // passes as "mp3".
    if (from.isEmpty() || to.isEmpty()) {
        ShowWarning(Translate(QStringLiteral("Msg"), QStringLiteral("Empty extensions")));
        return;
    }
    window->hide();
    OpenDocument(ConverterSearchPage(from, to));
    window->close();
}

} // namespace

QString KeepAlphanumeric(const QString &text)
{
    QString kept;
    // Compares against ASCII ranges because QChar's own letter test would also accept letters such
    // as "é". "tar.gz" becomes "targz".
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            kept += c;
    return kept;
}

QDialog *ShowConverterSearch(QWidget *owner)
{
    // Built hidden, shown when complete.
    QDialog *window = NewFixedDialog(owner, Text("Title"), 370, 60);
    window->setObjectName(QStringLiteral("ConverterSearchWindow"));

    // Alt+letter reaches each field (through its label) and the button.
    const QStringList shown = WithMnemonics({Text("From"), Text("To"), Text("Search")});
    auto *fromLabel = Place(new QLabel(shown[0], window), QRect(10, 23, 40, 20), Text("From"));
    auto *fromField = Place(new QLineEdit(window), QRect(50, 20, 80, 20), Text("From"));
    fromField->setObjectName(QStringLiteral("from"));
    fromLabel->setBuddy(fromField);
    auto *toLabel = Place(new QLabel(shown[1], window), QRect(150, 23, 30, 20), Text("To"));
    auto *toField = Place(new QLineEdit(window), QRect(180, 20, 80, 20), Text("To"));
    toField->setObjectName(QStringLiteral("to"));
    toLabel->setBuddy(toField);
    auto *search = Place(new QPushButton(shown[2], window), QRect(280, 18, 80, 25), Text("Search"));
    // Enter in either field presses this button.
    search->setDefault(true);
    // The window is the connection's context and the parent of both fields, so the captured
    // pointers stay valid for as long as the connection can fire.
    QObject::connect(search, &QPushButton::clicked, window,
                     [window, fromField, toField] { Search(window, fromField, toField); });

    ShowModalToOwner(window, owner);
    fromField->setFocus();
    return window;
}
