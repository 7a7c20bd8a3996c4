#include "gui/preferences/window.h"

#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "gui/accessible_lists.h"
#include "gui/commands.h"
#include "gui/dialogs.h"
#include "gui/font_scale.h"
#include "gui/main_window_controls.h"
#include "gui/mnemonics.h"
#include "gui/preferences/binding.h"
#include "gui/preferences/events.h"
#include "gui/preferences/spin_box.h"
#include "gui/preferences/state.h"
#include "gui/preferences/edits.h"
#include "gui/window_job.h"
#include "resources/language.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QTreeWidget>

namespace {

QString PreferencesText(const char *key)
{
    return Translate(QStringLiteral("Preferences"), QLatin1String(key));
}

QString DialogText(const char *key)
{
    return Translate(QStringLiteral("Dialog"), QLatin1String(key));
}

// Designed geometry, scaled with a larger interface font.
template <typename Widget>
Widget *Place(Widget *widget, int x, int y, int width, int height, const QString &name)
{
    widget->setGeometry(Scaled(QRect(x, y, width, height)));
    widget->setAccessibleName(name);
    return widget;
}

QComboBox *NewList(QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setEditable(false);
    return list;
}

QPushButton *NewChooserButton(QWidget *parent, int y, const QString &name)
{
    // A 214 wide control starting at 170 ends at 384, which leaves a gap of 5 before the button.
    // Starting one pixel higher centres its 22 pixels on a field 20 high.
    auto *button = Place(new QPushButton(QStringLiteral("..."), parent), 389, y - 1, 22, 22, name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could
    // then press this one.
    button->setAutoDefault(false);
    return button;
}

// The controls of row k of an area, at their places on the row grid.
void BuildRow(QWidget *parent, int k, RowControls &controls)
{
    const PreferencesRow &row = *controls.row;
    // Rows are 30 pixels apart: row 2 has its controls at y 70 and its label at 73.
    const int y = 10 + 30 * k;
    const QString name = PreferencesText(RowLabel(row));
    controls.label = Place(new QLabel(name, parent), 10, y + 3, 160, 20, name);

    switch (row.kind) {
    case RowKind::List:
    case RowKind::ImageList:
        controls.control = Place(NewList(parent), 170, y, 240, 21, name);
        break;
    case RowKind::CheckBox:
        controls.control = Place(new QCheckBox(parent), 170, y, 240, 20, name);
        break;
    case RowKind::Text:
        controls.control = Place(new QLineEdit(parent), 170, y, 240, 20, name);
        break;
    case RowKind::NumberUnit: {
        auto *field = Place(new QLineEdit(parent), 170, y, 160, 20, name);
        // The pattern stops anything but digits from being typed. It also accepts an empty field
        // and sets no limit on the number of digits.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
        controls.control = field;
        controls.second = Place(NewList(parent), 340, y - 1, 70, 21, name + QStringLiteral(" unit"));
        break;
    }
    case RowKind::SliderNumber:
    case RowKind::Gamma: {
        auto *track = Place(new QSlider(Qt::Horizontal, parent), 170, y, 170, 20, name);
        auto *spin = Place(new PreferencesSpinBox(row.kind == RowKind::Gamma, parent), 340, y, 70, 20,
                           name + QStringLiteral(" value"));
        // The row's control and second are still null at this point, so both widgets are passed
        // along separately.
        ApplyRowRange(controls, track, spin);
        controls.control = track;
        controls.second = spin;
        break;
    }
    case RowKind::Colour: {
        auto *button = Place(new QPushButton(parent), 170, y - 1, 44, 22, name);
        button->setIconSize(QSize(34, 12));
        button->setAutoDefault(false);
        controls.control = button;
        auto *hex = Place(new QLineEdit(parent), 220, y, 190, 20, name + QStringLiteral(" hex"));
        hex->setReadOnly(true);
        controls.second = hex;
        break;
    }
    case RowKind::ColourList:
        controls.control = Place(NewList(parent), 170, y, 214, 21, name);
        controls.second = NewChooserButton(parent, y, name + QStringLiteral(" choose"));
        break;
    case RowKind::FontList:
        controls.control = Place(NewList(parent), 170, y, 214, 21, name);
        controls.second = NewChooserButton(parent, y, name + QStringLiteral(" choose"));
        break;
    case RowKind::File:
        controls.control = Place(new QLineEdit(parent), 170, y, 214, 20, name);
        controls.second = NewChooserButton(parent, y, name + QStringLiteral(" choose"));
        break;
    case RowKind::Date: {
        auto *picker = Place(new QDateTimeEdit(parent), 170, y, 240, 21, name);
        picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
        picker->setCalendarPopup(true);
        picker->setTimeSpec(Qt::LocalTime);
        controls.control = picker;
        break;
    }
    }
    // Screen readers name a control by the label that is its buddy.
    controls.label->setBuddy(controls.control);
}

// Builds the rows of one area and appends them to the shared state. firstRow moves them down the
// grid when the area already holds rows above them.
void BuildRows(QWidget *parent, const QString &areaId, const QString &extension,
               std::span<const PreferencesRow> rows, int firstRow = 0)
{
    for (std::size_t k = 0; k < rows.size(); ++k) {
        RowControls controls;
        // This points into the row table itself, so the table has to outlive the window.
        controls.row = &rows[k];
        controls.areaId = areaId;
        controls.extension = extension;
        BuildRow(parent, firstRow + static_cast<int>(k), controls);
        // The copy is taken after BuildRow has set the widget pointers; a copy made earlier would
        // hold nulls.
        OpenPreferencesState.rows.push_back(controls);
    }
}

// A borderless scroll area whose inner widget has the given size.
QScrollArea *NewScrollArea(QWidget *parent, int innerWidth, int innerHeight, QWidget **inner)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows take the focus; the area itself draws no focus ring, so it is
    // no Tab stop (it still scrolls to the control that has the focus).
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->verticalScrollBar()->setSingleStep(10);
    scroll->horizontalScrollBar()->setSingleStep(10);
    *inner = new QWidget;
    (*inner)->setFixedSize(Scaled(QSize(innerWidth, innerHeight)));
    scroll->setWidget(*inner);
    return scroll;
}

// An area placed at (0, 40) of its page: a sub-panel or a scroll area, hidden
// until its rule shows it.
void BuildInnerArea(QWidget *page, const PreferencesArea &area, const QString &extension)
{
    QWidget *holder = nullptr;
    QWidget *rowsParent = nullptr;
    if (area.kind == AreaKind::Scroll) {
        holder = NewScrollArea(page, area.innerWidth, area.innerHeight, &rowsParent);
    } else {
        holder = new QWidget(page);
        rowsParent = holder;
    }
    holder->setObjectName(QLatin1String(area.id));
    holder->setGeometry(Scaled(QRect(0, 40, 450, 215)));
    holder->hide();
    OpenPreferencesState.areas[QLatin1String(area.id)] = holder;
    BuildRows(rowsParent, QLatin1String(area.id), extension, area.rows);
}

// A sub-panel per format of the product list that has rows (outputs always
// have their bit-depth row).
void BuildFormatPanels(QWidget *page, const PreferencesPage &definition)
{
    const bool output = QLatin1String(definition.panelPrefix) == QLatin1String("output:");
    const QStringList &extensions = output ? OutputExtensions : InputExtensions;
    const std::span<const FormatPanel> panels = output ? OutputPanels : InputPanels;
    for (const QString &extension : extensions) {
        if (extension.isEmpty())
            continue;
        std::span<const PreferencesRow> rows;
        for (const FormatPanel &panel : panels) {
            if (extension == QLatin1String(panel.extension))
                rows = panel.rows;
        }
        if (!output && rows.empty())
            continue;
        const QString id = QLatin1String(definition.panelPrefix) + extension;
        auto *holder = new QWidget(page);
        holder->setObjectName(id);
        holder->setGeometry(Scaled(QRect(0, 40, 450, 215)));
        holder->hide();
        OpenPreferencesState.areas[id] = holder;
        int firstRow = 0;
        if (output) {
            BuildRows(holder, id, extension, std::span<const PreferencesRow>(&BitDepthPanelRow, 1));
            firstRow = 1;
        }
        BuildRows(holder, id, extension, rows, firstRow);
    }
}

// The letters of the Defaults, OK and Cancel buttons.
QString ButtonLetters()
{
    QString taken;
    for (const char *key : {"Defaults", "OK", "Cancel"})
        WithMnemonic(DialogText(key), taken);
    return taken;
}

// Alt+letter for the labels of one page, the rows from `firstRow` on: the
// page's own rows, then each of its areas (one shows at a time) after them,
// none on a letter of the buttons.
void AddLabelMnemonics(std::size_t firstRow, const QString &pageId)
{
    std::vector<RowControls> &rows = OpenPreferencesState.rows;
    QString pageTaken = ButtonLetters();
    std::map<QString, QString> areaTaken;
    for (std::size_t i = firstRow; i < rows.size(); ++i) {
        if (rows[i].row->hidden)
            continue;
        const bool own = rows[i].areaId == pageId;
        if (!own && !areaTaken.contains(rows[i].areaId))
            areaTaken[rows[i].areaId] = pageTaken;
        QString &taken = own ? pageTaken : areaTaken[rows[i].areaId];
        rows[i].label->setText(WithMnemonic(rows[i].label->text(), taken));
    }
}

QWidget *BuildPage(QWidget *window, const PreferencesPage &definition)
{
    QWidget *page = nullptr;
    QWidget *rowsParent = nullptr;
    if (definition.page.kind == AreaKind::Scroll) {
        page = NewScrollArea(window, definition.page.innerWidth, definition.page.innerHeight, &rowsParent);
    } else {
        page = new QWidget(window);
        rowsParent = page;
    }
    page->setObjectName(QLatin1String(definition.page.id));
    page->setGeometry(Scaled(QRect(140, 50, 450, 255)));
    page->hide();
    OpenPreferencesState.areas[QLatin1String(definition.page.id)] = page;
    const std::size_t firstRow = OpenPreferencesState.rows.size();
    BuildRows(rowsParent, QLatin1String(definition.page.id), QString(), definition.page.rows);
    if (definition.panelPrefix != nullptr)
        BuildFormatPanels(page, definition);
    for (const PreferencesArea &area : definition.areas)
        BuildInnerArea(page, area, QString());
    AddLabelMnemonics(firstRow, QLatin1String(definition.page.id));
    return page;
}

QPushButton *NewButton(QWidget *window, const char *key, int x)
{
    QString taken;
    QString shown;
    for (const char *button : {"Defaults", "OK", "Cancel"}) {
        const QString text = WithMnemonic(DialogText(button), taken);
        if (QLatin1String(button) == QLatin1String(key))
            shown = text;
    }
    auto *button = Place(new QPushButton(shown, window), x, 315, 80, 25, DialogText(key));
    button->setAutoDefault(false);
    return button;
}

// The time stamp of an Escape that began while a drop-down list was open,
// until its key press has been taken.
std::optional<quint64> escapeOverOpenList;

// With a drop-down list open, Escape closes only the list. Depending on the
// window system the key reaches the window's shortcut, or the window itself
// right after the list has closed on it; either way it is not Cancel.
void EscapePressed(bool listWasOpen)
{
    // A popup that is still open takes the Escape. A drop-down list is closed through its combo
    // box, so that the box knows its list is gone; another popup, such as a calendar, is closed
    // directly.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        if (auto *list = qobject_cast<QComboBox *>(popup->parentWidget()))
            list->hidePopup();
        else
            popup->close();
        return;
    }
    // When the list has already closed on this same key there is no popup left to find, and
    // listWasOpen is what keeps the key from cancelling.
    if (!listWasOpen && OpenPreferencesState.cancelButton)
        OpenPreferencesState.cancelButton->click();
}

bool IsReturn(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The type test has to come first: the cast to QKeyEvent is valid for these two event types.
bool IsEscape(QEvent *event)
{
    return (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
           static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
}

// Sees every Escape first: notes whether a list is open as the key begins,
// and takes the key press that reaches the window's own controls. Return on
// a focused button presses it, as in every dialog (no button is the default).
class EscapeKey : public QObject {
public:
    EscapeKey(QWidget *window) : QObject(window), window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (IsReturn(event)) {
            auto *button = qobject_cast<QPushButton *>(watched);
            if (button == nullptr || button->window() != window || !button->isEnabled())
                return false;
            button->click();
            return true;
        }
        if (!IsEscape(event))
            return false;
        const quint64 stamp = static_cast<QKeyEvent *>(event)->timestamp();
        if (event->type() == QEvent::ShortcutOverride) {
            if (QApplication::activePopupWidget() != nullptr)
                escapeOverOpenList = stamp;
            return false;
        }
        if (!watched->isWidgetType() || (watched != window && !window->isAncestorOf(static_cast<QWidget *>(watched))))
            return false;
        EscapePressed(std::exchange(escapeOverOpenList, std::nullopt) == stamp);
        return true;
    }

private:
    QWidget *window;
};

void BuildWindow(QWidget *owner)
{
    PreferencesState &state = OpenPreferencesState;
    // A dialog, so screen readers hear one; fixed size, so no minimise or maximise.
    auto *window = new QDialog(owner, FixedDialogFlags());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    window->setWindowTitle(PreferencesText("Title"));
    window->setFixedSize(Scaled(QSize(600, 350)));
    window->setObjectName(QStringLiteral("PreferencesWindow"));
    state.window = window;
    state.owner = owner;

    state.tree = Place(new QTreeWidget(window), 10, 10, 120, 295, QStringLiteral("Pages"));
    state.tree->setHeaderHidden(true);
    state.tree->setRootIsDecorated(false);
    state.tree->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const PreferencesPage &page : PreferencesPages)
        state.tree->addTopLevelItem(new QTreeWidgetItem(QStringList(PreferencesText(page.key))));

    auto *headerBox = new QFrame(window);
    headerBox->setGeometry(Scaled(QRect(140, 10, 450, 30)));
    headerBox->setFrameShape(QFrame::Box);
    headerBox->setLineWidth(1);
    headerBox->setAutoFillBackground(true);
    // The heading is text on the base colour (white in a light theme), as a
    // field's text is, so a dark theme keeps it readable.
    QPalette heading = headerBox->palette();
    heading.setColor(QPalette::Window, heading.color(QPalette::Base));
    heading.setColor(QPalette::WindowText, heading.color(QPalette::Text));
    headerBox->setPalette(heading);

    state.header = Place(new QLabel(PreferencesText("General"), window), 150, 17, 330, 20, QString());
    state.header->setAutoFillBackground(true);
    state.header->setPalette(heading);
    QFont headerFont = QApplication::font();
    headerFont.setPointSizeF(10 * FontScale());
    headerFont.setBold(true);
    state.header->setFont(headerFont);

    for (int i = 0; i < PreferencesPageCount; ++i)
        state.pages[i] = BuildPage(window, PreferencesPages[i]);

    state.defaultsButton = NewButton(window, "Defaults", 10);
    state.okButton = NewButton(window, "OK", 420);
    state.cancelButton = NewButton(window, "Cancel", 510);
    // Escape is Cancel, as a shortcut and as a key the window itself gets.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, state.cancelButton,
                     [] { EscapePressed(std::exchange(escapeOverOpenList, std::nullopt).has_value()); });
    QCoreApplication::instance()->installEventFilter(new EscapeKey(window));
    // The Preview command from here too, where a live preview matters most
    // (the main window's own shortcuts are blocked while this one is open).
    const CommandRow &preview = *FindCommand(CommandId::Preview);
    auto *previewKey = new QShortcut(QKeySequence(QLatin1String(preview.shortcut)), window);
    QObject::connect(previewKey, &QShortcut::activated, window, preview.action);
    // The close box ends as Cancel too.
    QObject::connect(window, &QDialog::rejected, state.cancelButton, &QPushButton::click);
}

void CentreOn(QWidget *window, QWidget *owner)
{
    // Without an owner the position is left to the window system.
    if (owner == nullptr)
        return;
    // For an owner frame of 1000 by 800 at the origin the centre is (499, 399). Taking off half of
    // 600 by 350 puts the window at (199, 224).
    const QRect area = owner->frameGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

} // namespace

void OpenPreferences(QWidget *owner)
{
    if (OpenPreferencesState.window != nullptr)
        return;
    NameListsByTheirLabels();
    KeepAltChordsOutOfFields();
    BuildWindow(owner);
    PreferencesState &state = OpenPreferencesState;

    for (RowControls &controls : state.rows) {
        FillRow(controls);
        if (controls.row->hidden)
            SetRowVisible(controls, false);
    }
    ConnectPreferencesEvents();
    ConnectPreferencesEdits();
    RunAllRules();

    const int start = std::clamp<int>(WindowJob.preferencesStartPage, 0, PreferencesPageCount - 1);
    state.tree->setCurrentItem(state.tree->topLevelItem(start));
    ShowPage(start);
    WindowJob.preferencesStartPage = 0;

    CentreOn(state.window, owner);
    state.window->show();
    state.window->activateWindow();
    state.tree->setFocus();
}

void RegisterPreferencesWindow()
{
    // The main window is looked up when the command runs, so it need not exist yet at
    // registration.
    SecondaryWindows.OpenPreferences = [] { OpenPreferences(MainWindowWidget()); };
}

QWidget *PreferencesWindow()
{
    return OpenPreferencesState.window;
}
