#include "gui/accessible_lists.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>

namespace {

// The entry chosen is the one selected among the list's items, as screen
// readers look for it, whether or not the popup has been open.
void SelectCurrentEntry(QComboBox *list)
{
    QItemSelectionModel *selection = list->view()->selectionModel();
    if (selection == nullptr)
        return;
    const QModelIndex current = list->model()->index(list->currentIndex(), list->modelColumn(), list->rootModelIndex());
    if (current.isValid())
        selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    else
        selection->clear();
}

// The list itself: Qt's own item list (the popup's view, with one item per
// entry) is its one child, the entry chosen its value and its text. Qt names
// a list by its entry on this platform; here the name is the label whose
// buddy the list is (or a name set by hand), the entry still in the value.
class LabelledList : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelledList(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox)
    {
        QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] { SelectCurrentEntry(list); });
        SelectCurrentEntry(list);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return list()->currentText();
        const QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            return list()->currentText();
        return text;
    }

    int childCount() const override { return 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child != nullptr && child->object() == list()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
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

    // The text is the entry chosen, read-only.
    QString text(int start, int end) const override
    {
        const QString entry = list()->currentText();
        start = std::clamp<int>(start, 0, entry.size());
        end = end < 0 ? entry.size() : std::clamp<int>(end, start, entry.size());
        return entry.mid(start, end - start);
    }
    int characterCount() const override { return list()->currentText().size(); }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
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
