/*
 * Picks Alt+letter mnemonics for texts and stops unclaimed Alt chords from being typed into
 * fields. Texts shown together share one string of used letters, which grows with each text, so
 * earlier texts get the first choice. The event filter is separate from this: it sits on the
 * application and looks at key presses on their way to widgets that take typing.
 */
#include "gui/mnemonics.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Only the candidate is lowered, so `taken` must hold lower-case letters; WithMnemonic adds them
// that way.
bool Free(QChar c, const QString &taken)
{
    return c.isLetterOrNumber() && !taken.contains(c.toLower());
}

// Word starts are tried first, then any letter. For "Open file" with "o" taken the result is 5,
// the "f"; with "of" taken it is 1, the "p". Without a free letter it is -1, which matches no
// index in WithMnemonic.
int MnemonicPosition(const QString &text, const QString &taken)
{
    for (int i = 0; i < text.size(); ++i) {
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        if (wordStart && text[i].isLetter() && Free(text[i], taken))
            return i;
    }
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isLetter() && Free(text[i], taken))
            return i;
    }
    return -1;
}

bool TakesTypedText(QObject *object)
{
    if (qobject_cast<QLineEdit *>(object) || qobject_cast<QAbstractSpinBox *>(object) ||
        qobject_cast<QTextEdit *>(object) || qobject_cast<QPlainTextEdit *>(object))
        return true;
    auto *list = qobject_cast<QComboBox *>(object);
    return list != nullptr && list->isEditable();
}

class AltChords : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !TakesTypedText(watched))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift is masked out, so Alt+Shift+letter is dropped too, while Ctrl+Alt chords pass.
        const Qt::KeyboardModifiers chord = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        // Alt alone: AltGr, which types characters, reaches Qt as its own key.
        return chord == Qt::AltModifier && !key->text().isEmpty() && key->text().at(0).isPrint();
    }
};

} // namespace

QString WithMnemonic(const QString &text, QString &taken)
{
    const int position = MnemonicPosition(text, taken);
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (i == position) {
            shown += QLatin1Char('&');
            taken += text[i].toLower();
        }
        shown += text[i];
        if (text[i] == QLatin1Char('&'))
            shown += QLatin1Char('&');
    }
    return shown;
}

// `taken` is a copy, so the caller's string stays as it was. "Save" and "Stop" become "&Save" and
// "S&top".
QStringList WithMnemonics(const QStringList &texts, QString taken)
{
    QStringList shown;
    for (const QString &text : texts)
        shown << WithMnemonic(text, taken);
    return shown;
}

void KeepAltChordsOutOfFields()
{
    static AltChords *filter = nullptr;
    if (filter == nullptr) {
        // The application object owns the filter, so it must exist before this is called.
        filter = new AltChords(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}
