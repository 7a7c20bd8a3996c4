/*
 * Lets a push or tool button be announced under another role without subclassing it. MarkButton
 * stores the role as a dynamic property on the button and installs ButtonFactory; when Qt needs an
 * accessible interface, the factory reads that property and builds a ButtonWithRole, which takes
 * its text, state and actions from the live button.
 */
#include "gui/accessible_buttons.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace {

const char *const RoleProperty = "accessibleButtonRole";

// The shown text without its mnemonic marks.
QString PlainText(const QString &shown)
{
    // A mark is dropped and the character after it kept unread, so "&Open" gives "Open" and "A &&
    // B" gives "A & B"; a lone mark at the end stays.
    QString plain;
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i] == QLatin1Char('&') && i + 1 < shown.size())
            ++i;
        plain += shown[i];
    }
    return plain;
}

class ButtonWithRole : public QAccessibleWidget {
public:
    ButtonWithRole(QAbstractButton *button, QAccessible::Role role) : QAccessibleWidget(button, role)
    {
        if (role == QAccessible::RadioButton)
            addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        // A name the base class finds wins; the button's own text is the fallback.
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = PlainText(button()->text());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

QAccessibleInterface *ButtonFactory(const QString &, QObject *object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    // Null for an unmarked widget lets Qt go on to its other factories. The cast below relies on
    // MarkButton, which accepts buttons only, being what sets this property.
    const QVariant role = object->property(RoleProperty);
    if (!role.isValid())
        return nullptr;
    return new ButtonWithRole(static_cast<QAbstractButton *>(object), QAccessible::Role(role.toInt()));
}

void MarkButton(QAbstractButton *button, QAccessible::Role role)
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(ButtonFactory);
    installed = true;
    button->setProperty(RoleProperty, int(role));
}

} // namespace

void MarkAsExclusiveChoice(QAbstractButton *button)
{
    MarkButton(button, QAccessible::RadioButton);
}

void MarkAsLink(QAbstractButton *button)
{
    MarkButton(button, QAccessible::Link);
}
