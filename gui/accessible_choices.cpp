/*
 * Presents marked buttons to assistive tools as radio buttons. MarkAsExclusiveChoice sets a flag
 * property on the button and installs ChoiceFactory once for the whole application; Qt calls the
 * factory when it needs an interface for an object, and a flagged widget gets an ExclusiveChoice
 * that reads the button's text and checked state at each query.
 */
#include "gui/accessible_choices.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace {

const char *const ChoiceProperty = "exclusiveChoice";

// The shown text without its mnemonic marks.
QString PlainText(const QString &shown)
{
    // Skipping the mark before copying keeps the second of a pair: "R&&D" becomes "R&D", while
    // "&Left" becomes "Left".
    QString plain;
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i] == QLatin1Char('&') && i + 1 < shown.size())
            ++i;
        plain += shown[i];
    }
    return plain;
}

class ExclusiveChoice : public QAccessibleWidget {
public:
    explicit ExclusiveChoice(QAbstractButton *button) : QAccessibleWidget(button, QAccessible::RadioButton)
    {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = PlainText(button()->text());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // Reported as checkable whatever the button says, to match the radio role; checked follows
        // the button.
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // A press goes through click(), so it toggles the button and emits its signals as a mouse
        // click would.
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

QAccessibleInterface *ChoiceFactory(const QString &, QObject *object)
{
    // An unset property reads as false, so unmarked widgets get null and keep Qt's usual
    // interface.
    if (object != nullptr && object->isWidgetType() && object->property(ChoiceProperty).toBool())
        return new ExclusiveChoice(static_cast<QAbstractButton *>(object));
    return nullptr;
}

} // namespace

void MarkAsExclusiveChoice(QAbstractButton *button)
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(ChoiceFactory);
    installed = true;
    button->setProperty(ChoiceProperty, true);
}
