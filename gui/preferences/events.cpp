/*
 * Turns user actions in the open preferences window into changes of its other controls and, on OK,
 * of Settings. ConnectPreferencesEvents ties the widget signals to PreferencesEvent, which goes by
 * the row's kind: it syncs a slider with its number, opens a chooser or runs the row's rule. The
 * functions share OpenPreferencesState, and row pointers taken from it hold only until the window
 * closes. OK and Defaults first decide whether a rebuild is due, then save, refresh the main
 * window and close. Edits stay in the controls until OK, except that a colour or font new to its
 * list joins the list setting at once.
 */
#include "gui/preferences/events.h"

#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/qtgui/colour_qt.h"
#include "gui/commands.h"
#include "gui/dialogs.h"
#include "gui/main_window_controls.h"
#include "gui/preferences/binding.h"
#include "gui/preferences/colours.h"
#include "gui/preferences/edits.h"
#include "gui/window_job.h"
#include "resources/configuration.h"
#include "resources/language.h"
#include "resources/number_reader.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// Both functions start out empty, and ChooseColor and ChooseFont test them on each call, so
// requesters set later take effect at once.
PreferencesRequesters Requesters;

QComboBox *List(QWidget *widget)
{
    return static_cast<QComboBox *>(widget);
}

// The cast is unchecked, so a rule that calls this may only be given to a check box row.
bool IsChecked(const RowControls &row)
{
    return static_cast<QCheckBox *>(row.control)->isChecked();
}

// This is the entry's position, not its item data, and -1 without a selection. Rules that compare
// it with an enumerator need the entries in the enumeration's order.
int ListPosition(const RowControls &row)
{
    return List(row.control)->currentIndex();
}

// ---- Visibility and enabling ----------------------------------------------

void EnableRows(const QString &areaId, std::initializer_list<const char *> keys, bool enabled)
{
    // A key with no row in this area is skipped, so one rule can serve areas that hold only some
    // of its rows.
    for (const char *key : keys) {
        if (RowControls *row = FindRow(areaId, key))
            SetRowEnabled(*row, enabled);
    }
}

// Shows the sub-panel of the selected format of the list, hides the others.
void ShowFormatPanel(const RowControls &row, const QStringList &extensions, const QString &prefix)
{
    // The item data is an index into `extensions`, which can differ from the list position. An
    // index out of range gives an empty extension, so `shown` is the bare prefix and only an area
    // with exactly that id would stay visible.
    const QString shown = prefix + extensions.value(List(row.control)->currentData().toInt());
    for (const auto &[id, area] : OpenPreferencesState.areas) {
        if (id.startsWith(prefix))
            area->setVisible(id == shown);
    }
}

void ShowArea(const char *id, bool visible)
{
    // An id without an area is ignored, so a rule may run when its area was not built.
    const auto area = OpenPreferencesState.areas.find(QLatin1String(id));
    if (area != OpenPreferencesState.areas.end())
        area->second->setVisible(visible);
}

// Sets the state of dependent rows from the control's present value alone, so it can be run again
// at any time. Rows are looked up within the same area, which keeps the "Image Width" of
// RawLoadRows apart from the one of ResizeRows.
void RunRule(const RowControls &row)
{
    const QString &area = row.areaId;
    switch (row.row->rule) {
    case RowRule::None: break;
    case RowRule::ShowInputPanel: ShowFormatPanel(row, InputExtensions, QStringLiteral("input:")); break;
    case RowRule::ShowOutputPanel: ShowFormatPanel(row, OutputExtensions, QStringLiteral("output:")); break;
    case RowRule::RawLoadRows: {
        const auto mode = static_cast<RawLoadAs>(ListPosition(row));
        // Rgb8 and Rgb16 enable the header and size rows, Rgb48Hs and Rgb48 the tone mapping; any
        // other mode disables both groups.
        const bool sized = mode == RawLoadAs::Rgb8 || mode == RawLoadAs::Rgb16;
        const bool toned = mode == RawLoadAs::Rgb48Hs || mode == RawLoadAs::Rgb48;
        EnableRows(area, {"Header Size", "Image Width", "Image Height"}, sized);
        EnableRows(area, {"Tone Mapping"}, toned);
        break;
    }
    case RowRule::RotationRows:
        EnableRows(area, {"Rotation Type", "Rotation Angle", "Background Color"}, IsChecked(row));
        break;
    case RowRule::ResizeRows:
        EnableRows(area, {"Image Width", "Image Height", "Keep Aspect Ratio", "Resize Type", "Resize Algorithm"},
                   IsChecked(row));
        break;
    case RowRule::ThresholdRows: EnableRows(area, {"Threshold Level"}, IsChecked(row)); break;
    case RowRule::FrameArea:
        ShowArea("frame:solid", ListPosition(row) == static_cast<int>(DoFrame::Solid));
        break;
    case RowRule::WatermarkAreas:
        ShowArea("watermark:text", ListPosition(row) == static_cast<int>(DoWatermark::Text));
        ShowArea("watermark:image", ListPosition(row) == static_cast<int>(DoWatermark::Image));
        break;
    case RowRule::ScaleRow:
        // Unlike the enabling rules this one hides the row altogether, and an area without a Scale
        // row is left alone.
        if (RowControls *scale = FindRow(area, "Scale"))
            SetRowVisible(*scale, ListPosition(row) == 1);
        break;
    case RowRule::CustomTimestampRow:
        EnableRows(area, {"Custom Timestamp"}, ListPosition(row) == static_cast<int>(FileTimestamp::Custom));
        break;
    }
}

// ---- Paired controls ------------------------------------------------------

QSlider *Track(const RowControls &row)
{
    return static_cast<QSlider *>(row.control);
}

QSpinBox *Spin(const RowControls &row)
{
    return static_cast<QSpinBox *>(row.second);
}

// With an offset of 100, a track at 130 sets the number to 30. The spin box then signals its own
// change, which runs SpinToTrack and puts the track at 30 + 100 = 130 again, so the pair settles.
void TrackToSpin(const RowControls &row)
{
    Spin(row)->setValue(Track(row)->value() - TrackOffset(row));
}

// The spin box's value already follows its text, bounded to the range.
void SpinToTrack(const RowControls &row)
{
    // Setting the track would otherwise emit valueChanged and send the value back through
    // TrackToSpin while the spin box is still reporting its change.
    const QSignalBlocker quiet(Track(row));
    Track(row)->setValue(Spin(row)->value() + TrackOffset(row));
}

// ---- Choosers ---------------------------------------------------------------

std::optional<QColor> ChooseColor(const QColor &current)
{
    if (Requesters.chooseColor)
        return Requesters.chooseColor(OpenPreferencesState.window, current);
    // getColor returns an invalid colour when the dialog is cancelled; callers see that as
    // nullopt.
    const QColor chosen = QColorDialog::getColor(current, OpenPreferencesState.window);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

std::optional<QFont> ChooseFont(const QFont &current)
{
    if (Requesters.chooseFont)
        return Requesters.chooseFont(OpenPreferencesState.window, current);
    // A cancelled font dialog returns the font it was opened with, so only this flag tells a
    // cancel from choosing the same font again.
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, current, OpenPreferencesState.window);
    return chosen ? std::optional<QFont>(font) : std::nullopt;
}

// Rotation background and frame colours: only the row changes until OK.
void ColourButtonChooser(const RowControls &row)
{
    auto *hex = static_cast<QLineEdit *>(row.second);
    const QColor current = ToQColor(HexToColor(hex->text()));
    const std::optional<QColor> chosen = ChooseColor(current);
    // rgb() leaves the alpha out, so a colour that differs only there counts as unchanged and the
    // row is not touched.
    if (!chosen || chosen->rgb() == current.rgb())
        return;
    static_cast<QPushButton *>(row.control)->setIcon(SwatchIcon(34, 12, *chosen));
    hex->setText(ColorToHex(FromQColor(*chosen)));
}

// Appends an element to a comma-separated list field of Settings at once.
void ExtendListSetting(const SettingRow &list, const QString &element)
{
    const QString &current = ReadTextSetting(list);
    // "FF0000" extended by "00FF00" becomes "FF0000,00FF00"; an empty list takes the element
    // without a leading comma. The element itself must hold no comma, or it would later be read as
    // two.
    WriteTextSetting(list, current.isEmpty() ? element : current + QLatin1Char(',') + element);
}

// Font and background colours: a colour not yet offered joins the list and
// its setting at once, kept even if the window is cancelled.
void ColourListChooser(const RowControls &row)
{
    QComboBox *list = List(row.control);
    const QColor current = list->currentIndex() >= 0 ? list->currentData().value<QColor>() : QColor(Qt::black);
    const std::optional<QColor> chosen = ChooseColor(current);
    if (!chosen)
        return;
    // Rebuilding the colour from rgb() drops its alpha and any other colour model, so the item
    // data is a plain opaque RGB colour.
    const QColor colour = QColor(chosen->rgb());
    const QString hex = ColorToHex(FromQColor(colour));
    bool listed = false;
    // The setting is searched rather than the widget, and by colour value, so spaces around an
    // element do not make a listed colour look new.
    for (const QString &element : ReadTextSetting(*row.row->listSetting).split(QLatin1Char(','))) {
        if (ToQColor(HexToColor(element.trimmed())).rgb() == colour.rgb())
            listed = true;
    }
    if (!listed) {
        list->addItem(SwatchIcon(16, 16, colour), ColorName(hex), colour);
        ExtendListSetting(*row.row->listSetting, hex);
    }
    // Runs for old and new colours alike: a colour just added is found as the last entry, a listed
    // one at its first match.
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i).value<QColor>().rgb() == colour.rgb()) {
            list->setCurrentIndex(i);
            break;
        }
    }
}

// Style entries hold the chooser's flags: bold 256, italic 512.
int FontStyleFlags(const QFont &font)
{
    // Bold italic gives 768 and a plain font 0; FontChooser looks the sum up in the style list's
    // item data.
    return (font.bold() ? 256 : 0) | (font.italic() ? 512 : 0);
}

// Opens the font requester on what the row and its neighbours show and spreads the answer over the
// font, size and style controls. The area must have a "Font Size" row, while "Font Style" may be
// absent. A new name goes into the list setting at once; size and style change only in the
// controls.
void FontChooser(const RowControls &row)
{
    QComboBox *list = List(row.control);
    RowControls *size = FindRow(row.areaId, "Font Size");
    RowControls *style = FindRow(row.areaId, "Font Style");
    auto *sizeField = static_cast<QLineEdit *>(size->control);
    const QString stored = list->currentText();
    // The requester lists installed families only: it opens on the one the
    // stored name resolves to (an alias such as Arial on its stand-in), in
    // the style the row shows.
    QFont current(stored);
    const QString resolved = QFontInfo(current).family();
    current.setFamily(resolved);
    const int points = ParseInteger(sizeField->text());
    // QFont takes only sizes above 0, so for other readings the requester opens with the font's
    // default size.
    if (points > 0)
        current.setPointSize(points);
    if (style != nullptr) {
        const int flags = List(style->control)->currentData().toInt();
        current.setBold(flags & 256);
        current.setItalic(flags & 512);
    }
    const std::optional<QFont> chosen = ChooseFont(current);
    if (!chosen)
        return;
    // The family it opened on, still chosen, is the stored name.
    const bool sameFamily = !stored.isEmpty() && chosen->family().compare(resolved, Qt::CaseInsensitive) == 0;
    // Commas are removed because the name goes into a comma-separated setting, where "A,B" would
    // come back as two fonts.
    const QString name = sameFamily ? stored : chosen->family().remove(QLatin1Char(','));
    bool listed = false;
    for (const QString &element : ReadTextSetting(*row.row->listSetting).split(QLatin1Char(','))) {
        if (element.trimmed() == name)
            listed = true;
    }
    if (!listed) {
        list->addItem(name);
        ExtendListSetting(*row.row->listSetting, name);
    }
    // MatchFixedString ignores case, so the first entry that equals the name apart from case is
    // selected.
    const int position = list->findText(name, Qt::MatchFixedString);
    if (position >= 0)
        list->setCurrentIndex(position);
    sizeField->setText(QString::number(chosen->pointSize()));
    if (style != nullptr) {
        // findData gives -1 when the list has no entry for this mix of bold and italic, and the
        // style selection then stays as it was.
        const int entry = List(style->control)->findData(FontStyleFlags(*chosen));
        if (entry >= 0)
            List(style->control)->setCurrentIndex(entry);
    }
}

// Builds a Qt filter string, "name (patterns)" entries joined by ";;". It starts with "All
// Supported Files (*.png *.bmp *.rle ...)", then has one entry per format and ends with "All Files
// (*)", where the two general names are translated.
QString WatermarkImageFilter()
{
    struct Format {
        const char *name;
        const char *patterns;
    };
    static const Format formats[] = {
        {"Portable Network Graphics", "*.png"},
        {"Windows or OS/2 Bitmap", "*.bmp *.rle *.dib"},
        {"JPEG File", "*.jpg *.jpeg *.jpe *.jif"},
    };
    QStringList all;
    QStringList entries;
    for (const Format &format : formats) {
        all << QLatin1String(format.patterns);
        entries << QLatin1String(format.name) + QStringLiteral(" (") + QLatin1String(format.patterns) +
                       QLatin1Char(')');
    }
    const QString dialog = QStringLiteral("Dialog");
    // Prepended after the loop because it needs the patterns collected from every format.
    entries.prepend(Translate(dialog, QStringLiteral("All Supported Files")) + QStringLiteral(" (") +
                    all.join(QLatin1Char(' ')) + QLatin1Char(')'));
    entries << Translate(dialog, QStringLiteral("All Files")) + QStringLiteral(" (*)");
    return entries.join(QStringLiteral(";;"));
}

void WatermarkImageChooser(const RowControls &row)
{
    auto *field = static_cast<QLineEdit *>(row.control);
    const QString chosen = AskForFile(Translate(QStringLiteral("Dialog"), QStringLiteral("Select Watermark Image")),
                                      field->text().trimmed(), WatermarkImageFilter());
    // An empty answer keeps the path already in the field.
    if (chosen.isEmpty())
        return;
    field->setText(chosen);
    // Handles pending events for about 2 ms at most, so the new path can be painted before the
    // handler returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

// ---- OK and Defaults --------------------------------------------------------

// rebuildRequest from the theme and icon-size lists against the given
// values (a list without a selection stands for `keptSize`): a theme change
// (1) wins over a size change (2).
void RequestRebuild(const QString &theme, int64_t size, int64_t keptSize)
{
    const RowControls *themeRow = FindRow(QStringLiteral("Interface"), "UI Theme");
    const RowControls *sizeRow = FindRow(QStringLiteral("Interface"), "UI Size");
    // The size is tested first so that the theme test can overwrite 2 with 1. If neither differs,
    // rebuildRequest keeps the value it had.
    if (ListCode(*sizeRow, keptSize) != size)
        WindowJob.rebuildRequest = 2;
    if (SelectedThemeKey(*themeRow) != theme)
        WindowJob.rebuildRequest = 1;
}

// The main window reads this window's output format list, so it is
// refreshed while the window still exists.
void SaveAndRebuild()
{
    SaveConfiguration(configFilePath);
    // Both the main window and its command slot may be absent; the configuration has been saved by
    // then in either case.
    if (MainWindowWidget() != nullptr && MainWindowCommands.RebuildAfterPreferences)
        MainWindowCommands.RebuildAfterPreferences();
}

} // namespace

void SetPreferencesRequesters(const PreferencesRequesters &requesters)
{
    Requesters = requesters;
}

// For paired rows `part` tells which control moved and so which way to copy. The chooser button is
// the Control of a Colour row but the Second of ColourList, FontList and File rows; events from
// the other part are ignored.
void PreferencesEvent(RowControls &row, RowPart part)
{
    switch (row.row->kind) {
    case RowKind::SliderNumber:
    case RowKind::Gamma:
        if (part == RowPart::Control)
            TrackToSpin(row);
        else
            SpinToTrack(row);
        return;
    case RowKind::Colour:
        if (part == RowPart::Control)
            ColourButtonChooser(row);
        return;
    case RowKind::ColourList:
        if (part == RowPart::Second)
            ColourListChooser(row);
        return;
    case RowKind::FontList:
        if (part == RowPart::Second)
            FontChooser(row);
        return;
    case RowKind::File:
        if (part == RowPart::Second)
            WatermarkImageChooser(row);
        return;
    default:
        RunRule(row);
        return;
    }
}

// The signals are connected only after the controls are filled, so filling triggers no rule; this
// brings the dependent rows in line with the filled values.
void RunAllRules()
{
    for (const RowControls &row : OpenPreferencesState.rows)
        RunRule(row);
}

void ConnectPreferencesEvents()
{
    PreferencesState &state = OpenPreferencesState;
    for (RowControls &row : state.rows) {
        // The connected lambdas keep this pointer into state.rows, so the rows must stay in place
        // for as long as the controls can signal.
        RowControls *target = &row;
        const auto event = [target](RowPart part) { return [target, part] { PreferencesEvent(*target, part); }; };
        switch (row.row->kind) {
        case RowKind::List:
        case RowKind::ImageList:
            if (row.row->rule != RowRule::None)
                QObject::connect(List(row.control), &QComboBox::currentIndexChanged, event(RowPart::Control));
            break;
        case RowKind::CheckBox:
            if (row.row->rule != RowRule::None)
                QObject::connect(static_cast<QCheckBox *>(row.control), &QCheckBox::toggled, event(RowPart::Control));
            break;
        case RowKind::SliderNumber:
        case RowKind::Gamma:
            QObject::connect(Track(row), &QSlider::valueChanged, event(RowPart::Control));
            QObject::connect(Spin(row), &QSpinBox::valueChanged, event(RowPart::Second));
            break;
        case RowKind::Colour:
            QObject::connect(static_cast<QPushButton *>(row.control), &QPushButton::clicked, event(RowPart::Control));
            break;
        case RowKind::ColourList:
        case RowKind::FontList:
        case RowKind::File:
            QObject::connect(static_cast<QPushButton *>(row.second), &QPushButton::clicked, event(RowPart::Second));
            break;
        default: break;
        }
    }
    // The page number is the item's position among the tree's top-level items, so these must stand
    // in the order of the pages. The tree is read from the shared state at the time of the signal.
    QObject::connect(state.tree, &QTreeWidget::currentItemChanged, [](QTreeWidgetItem *item) {
        ShowPage(OpenPreferencesState.tree->indexOfTopLevelItem(item));
    });
    QObject::connect(state.okButton, &QPushButton::clicked, &ApplyPreferences);
    QObject::connect(state.defaultsButton, &QPushButton::clicked, &ResetPreferences);
    QObject::connect(state.cancelButton, &QPushButton::clicked, &ClosePreferences);
    // The close box destroys the window without passing here.
    QWidget *window = state.window;
    QObject::connect(window, &QObject::destroyed, [window] {
        // After ClosePreferences the state no longer names this window, so nothing is done twice
        // and the state of a window opened since is not wiped. The captured pointer is only
        // compared, never dereferenced, because the object is being destroyed.
        if (OpenPreferencesState.window != window)
            return;
        QWidget *owner = OpenPreferencesState.owner;
        // The owner is copied first because this clears it, and the reset comes before the
        // notification so that the handler finds the window closed.
        OpenPreferencesState = PreferencesState();
        if (owner != nullptr)
            owner->activateWindow();
        NotifyPreferencesEdited();
    });
}

void ApplyPreferences()
{
    PreferencesState &state = OpenPreferencesState;
    // A number still being typed counts as typed.
    for (RowControls &row : state.rows) {
        // interpretText turns the pending text into the box's value, which WriteRow can then
        // store.
        if (row.row->kind == RowKind::SliderNumber || row.row->kind == RowKind::Gamma)
            Spin(row)->interpretText();
    }
    const auto storedSize = static_cast<int64_t>(Settings.InterfaceSettings.uiSize);
    // Must run before the rows are written: afterwards the lists would equal Settings and no
    // change would be seen. Passing the stored size twice means a size list without a selection
    // asks for nothing.
    RequestRebuild(Settings.InterfaceSettings.uiTheme, storedSize, storedSize);
    for (const RowControls &row : state.rows)
        WriteRow(row);
    // Needs the rows already written, since it derives its fields from the edited ones.
    DeriveEditedFields(Settings);

    SaveAndRebuild();
    ClosePreferences();
}

void ResetPreferences()
{
    const QString msg = QStringLiteral("Msg");
    // Declining leaves the window open with its edits.
    if (!AskQuestion(Translate(msg, QStringLiteral("Reset to Defaults")),
                     Translate(msg, QStringLiteral("Ask reset to defaults"))))
        return;
    // The lists are compared with the defaults; what they show is not stored.
    const auto storedSize = static_cast<int64_t>(Settings.InterfaceSettings.uiSize);
    // Overwrites Settings, which is why the stored size is copied beforehand.
    LoadDefaultSettings(false);
    // A size list without a selection stands for the size before the reset: with 1 stored and 0 as
    // the default, 1 differs from 0 and rebuildRequest becomes 2.
    RequestRebuild(Settings.InterfaceSettings.uiTheme, static_cast<int64_t>(Settings.InterfaceSettings.uiSize),
                   storedSize);
    SaveAndRebuild();
    ClosePreferences();
}

// Can also be called with no window open: both pointers are then null and only the notification
// remains.
void ClosePreferences()
{
    QWidget *window = OpenPreferencesState.window;
    QWidget *owner = OpenPreferencesState.owner;
    // Cleared before close(), so that if closing destroys the window, the destroyed handler finds
    // another state and returns. Window and owner are copied above because this drops them.
    OpenPreferencesState = PreferencesState();
    if (window != nullptr)
        window->close();
    if (owner != nullptr)
        owner->activateWindow();
    NotifyPreferencesEdited();
}
