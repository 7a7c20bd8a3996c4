/*
 * Installs an accessibility factory that gives each QComboBox an interface of the program's own.
 * That interface reports the current entry as the value, leaves the name to QAccessibleWidget, and
 * lets a screen reader open the list through an action.
 */
#include "gui/accessible_lists.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace {

class LabelledList : public QAccessibleWidget {
public:
    explicit LabelledList(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    // The name is the label whose buddy the list is (or a name set by hand).
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox *list() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *ListFactory(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name and then with those of its base classes, so
    // subclasses of QComboBox arrive here too. The widget check comes before the cast, and null
    // leaves the object to other factories.
    if (className == QLatin1String("QComboBox") && object != nullptr && object->isWidgetType())
        return new LabelledList(static_cast<QComboBox *>(object));
    return nullptr;
}

} // namespace

void NameListsByTheirLabels()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(ListFactory);
    installed = true;
}
