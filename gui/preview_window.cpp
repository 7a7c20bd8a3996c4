#include "gui/preview_window.h"

#include "engine/output/output_format_choice.h"
#include "engine/records/file_faults.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/preview/preview_worker.h"
#include "engine/run/run_checks.h"
#include "engine/qtgui/watermark_font.h"
#include "gui/accessible_buttons.h"
#include "gui/commands.h"
#include "gui/main_window_controls.h"
#include "gui/mnemonics.h"
#include "gui/preferences/edits.h"
#include "gui/preview_delivery.h"
#include "gui/preview_picture.h"
#include "gui/preview_view.h"
#include "gui/progress_dialog.h"
#include "gui/window_job.h"
#include "gui/window_placement.h"
#include "platform/qtgui/drawing.h"
#include "resources/language.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 540;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;

QString Text(const char *key)
{
    return Translate(QStringLiteral("Preview"), QLatin1String(key));
}

// The open window's state; it goes with the window.
struct PreviewState {
    QPointer<QWidget> window;
    QToolButton *fitButton = nullptr;
    QToolButton *actualSizeButton = nullptr;
    QToolButton *originalButton = nullptr;
    QProgressBar *busy = nullptr;
    QLabel *facts = nullptr;
    PreviewView *view = nullptr;

    QByteArray encoded;   // the output's encoding
    int32_t formatId = -1;
    QSize afterSize;      // the output's size; empty while there is none
    QImage after;         // the decoded output at 1:1, decoded when first needed
    FileFault afterFault = FileFault::None;  // why that decoding failed; it is not tried again
    QImage fitted;        // the output fitted to the view
    QImage fittedBefore;  // the input fitted to the view
    QImage before;        // the input as loaded
    QString beforePath;
    QString requestedInput;  // the input of the newest request
    QImage frozen;   // the view as it was when the render under way was asked for
    QImage draft;    // the newest request's draft, fitted to the view, until its output arrives
    QString message;
    QString afterFacts;
    bool rendering = false;
    int shownAt = 0;
    int shownPictures = 0;  // the drafts and outputs shown so far
};

// Holds the state as a child of the window, so that both go together.
class PreviewStateHolder : public QObject {
public:
    using QObject::QObject;
    PreviewState state;
};
QPointer<PreviewStateHolder> openPreview;

// The open window's state, or null while it is closed.
PreviewState *Open()
{
    return openPreview ? &openPreview->state : nullptr;
}

bool OneToOne(const PreviewState &state)
{
    return state.actualSizeButton && state.actualSizeButton->isChecked();
}

bool ShowingBefore(const PreviewState &state)
{
    return state.originalButton && state.originalButton->isChecked() && !state.before.isNull();
}

bool HasAfter(const PreviewState &state)
{
    return !state.afterSize.isEmpty();
}

void SetRendering(PreviewState &state, bool rendering);

bool ShowingDraft(const PreviewState &state)
{
    return !state.draft.isNull() && !ShowingBefore(state);
}

// Asks the render thread for what Actual Size shows and the window does not
// hold: the whole decoding of the shown output, or, while the output is still
// made for the fitted view, a render at 1:1.
void RequestWhole(PreviewState &state)
{
    if (!OneToOne(state) || ShowingBefore(state))
        return;
    if (state.rendering) {
        RefreshPreview();
        return;
    }
    if (!HasAfter(state) || !state.after.isNull() || state.afterFault != FileFault::None)
        return;
    PreviewRequest request;
    request.decode = state.encoded;
    request.formatId = state.formatId;
    RequestPreview(std::move(request));
    SetRendering(state, true);
}

// Hands the view what the current mode shows.
void UpdateView(PreviewState &state)
{
    if (state.view == nullptr)
        return;
    PreviewViewPicture picture;
    const bool before = ShowingBefore(state);
    const bool oneToOne = OneToOne(state);
    if (before) {
        picture.size = state.before.size();
        picture.whole = state.before;
        picture.fitted = state.fittedBefore;
    } else if (HasAfter(state)) {
        picture.size = state.afterSize;
        picture.whole = state.after;
        picture.fitted = state.fitted;
        // The fitted view decoded, the whole picture did not (out of memory).
        if (state.afterFault != FileFault::None)
            picture.noWhole = FileFaultReason(state.afterFault);
    } else if (ShowingDraft(state) && !oneToOne) {
        picture.size = state.draft.size();
        picture.fitted = state.draft;
    }
    if (state.rendering)
        picture.frozen = state.frozen;
    picture.message = state.message;
    state.view->fitTo = [&state, before](QSize bounds) {
        if (!before && !HasAfter(state))
            return FittedImage(state.draft, bounds);
        QImage &fitted = before ? state.fittedBefore : state.fitted;
        fitted = before ? FittedImage(state.before, bounds)
                        : FittedOutput(state.encoded, state.formatId, state.afterSize, state.after, bounds);
        return fitted;
    };
    state.view->Show(std::move(picture), oneToOne);
}

void UpdateFacts(PreviewState &state)
{
    if (state.facts == nullptr)
        return;
    QString facts;
    if (ShowingBefore(state)) {
        facts = FillPlaceholders(Text("Original Facts"), QString::number(state.before.width()),
                                 QString::number(state.before.height()));
    } else if (HasAfter(state)) {
        facts = state.afterFacts;
    } else if (ShowingDraft(state)) {
        facts = Text("Draft");
    } else if (!state.message.isEmpty()) {
        facts = state.message;
    } else if (state.rendering) {
        facts = Text("Rendering");
    }
    state.facts->setText(facts);
    // The toggle that changes the line says what it now shows, so a screen
    // reader on the toggle hears the change.
    if (state.originalButton != nullptr)
        state.originalButton->setAccessibleDescription(facts);
}

void SetRendering(PreviewState &state, bool rendering)
{
    state.rendering = rendering;
    if (state.busy)
        state.busy->setVisible(rendering);
}

// The picture's facts: pixel size and the encoded size in bytes.
QString AfterFacts(QSize after, int64_t bytes)
{
    return FillPlaceholders(Text("Facts"), QString::number(after.width()), QString::number(after.height()),
                            QLocale(QLocale::English).toString(qlonglong(bytes)));
}

// The whole decoding Actual Size asked for, of the output shown.
void ShowWhole(PreviewState &state, const PreviewDelivered &result)
{
    SetRendering(state, false);
    state.after = result.after;
    state.afterFault = result.after.isNull() ? result.fault : FileFault::None;
    UpdateView(state);
}

// A draft stands for the output, announced as one, until the output arrives.
void ShowDraft(PreviewState &state, const PreviewDelivered &result)
{
    state.frozen = QImage();
    state.draft = result.fitted;
    UpdateFacts(state);
    UpdateView(state);
}

void ShowDelivered(const PreviewDelivered &result, uint64_t number)
{
    PreviewState *open = Open();
    if (open == nullptr || number != NewestPreviewRequest())
        return;
    PreviewState &state = *open;
    state.shownAt = state.view->Repaints();
    ++state.shownPictures;
    if (result.kind == PreviewDeliveredKind::Whole) {
        ShowWhole(state, result);
        return;
    }
    if (result.kind == PreviewDeliveredKind::Draft) {
        ShowDraft(state, result);
        return;
    }
    SetRendering(state, false);
    state.frozen = QImage();
    state.draft = QImage();
    if (!result.before.isNull()) {
        state.before = result.before;
        state.fittedBefore = result.fittedBefore;
        state.beforePath = state.requestedInput;
    }
    state.encoded = result.encoded;
    state.formatId = result.formatId;
    state.afterSize = result.size;
    state.after = result.after;
    state.afterFault = FileFault::None;
    state.fitted = result.fitted;
    state.message = result.size.isEmpty() ? FileFaultReason(result.fault) : QString();
    state.afterFacts = result.size.isEmpty() ? QString() : AfterFacts(result.size, result.bytes);
    if (result.size.isEmpty() && result.before.isNull()) {
        state.before = QImage();
        state.fittedBefore = QImage();
        state.beforePath.clear();
    }
    UpdateFacts(state);
    UpdateView(state);
}

// On the render thread: the pictures as the window shows them, then handed
// to the window's thread.
void Deliver(PreviewPicture picture, uint64_t number, const PreviewRequest &request)
{
    PreviewDelivered result = DeliveredPictures(std::move(picture), request);
    QMetaObject::invokeMethod(
        qApp, [result = std::move(result), number] { ShowDelivered(result, number); }, Qt::QueuedConnection);
}

// A window that stores its place when it closes and then goes.
class PreviewWindowEvents : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const PreviewState *open = Open();
        if (open != nullptr && watched == open->window && event->type() == QEvent::Close)
            ClosePreviewWindow();
        return false;
    }
};

// The input the next conversion would take: the Input File field as typed.
QString CurrentInput()
{
    if (MainWindow.inputField != nullptr)
        return MainWindow.inputField->text().trimmed();
    return WindowJob.inputPath;
}

// The refusal a conversion gives before it starts for these values, or "".
QString Refusal(const QString &input, const SettingsRecord &settings, QString &fontDescription)
{
    RunCheckRequest request;
    request.door = RunDoor::Preview;
    request.settings = &settings;
    request.inputs = TakenAsInput(input) ? 1 : 0;
    request.probes.openFont = [&fontDescription](const WatermarkSettings &watermark) {
        const std::optional<QFont> font = WatermarkFontFor(watermark);
        if (font)
            fontDescription = font->toString();
        return font.has_value();
    };
    request.probes.canLoadPicture = CanLoadPicture;
    const RunRefusal refusal = CheckRun(request).refusal;
    return refusal ? FillPlaceholders(Translate(QStringLiteral("Msg"), refusal.text), refusal.named) : QString();
}

// The record a conversion of the input with these values would start with.
RunRecord PreviewRecord(const SettingsRecord &settings)
{
    RunRecord record;
    record.settings = settings;
    record.job = ConversionJob;
    QString format = settings.OutputSettings.format;
    if (!OutputExtensions.contains(format))
        format = OutputExtensions.value(0);
    record.job.conversionType = format;
    PrepareOutputFormat(format, settings, record.job);
    return record;
}

// The watermark font at a draft's scale; the description itself at 1.
QString ScaledFontDescription(const QString &description, double scale)
{
    if (description.isEmpty() || scale == 1.0)
        return description;
    QFont font;
    font.fromString(description);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
    return font.toString();
}

// A toggle showing `shown` (its text with a mnemonic); the two zoom
// toggles are one choice. Its text is never cut: it keeps its width.
QToolButton *Button(QWidget *parent, const char *key, const QString &shown, bool choice)
{
    auto *button = new QToolButton(parent);
    if (choice)
        MarkAsExclusiveChoice(button);
    button->setText(shown);
    button->setToolTip(Text(key));
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

// Placed as the main window is, and wholly on the screens: the stored place,
// or at first below the main window; whatever an older screen left stored
// or the main window's place gives is moved and cut to fit.
void PlaceWindow(QWidget *window)
{
    const PreviewSettings &stored = Settings.PreviewSettings;
    QRect placement(QPoint(100, 100), QSize(kDefaultWidth, kDefaultHeight));
    if (stored.width > 0 && stored.height > 0) {
        placement = QRect(stored.x, stored.y, std::max<int>(stored.width, kMinimumWidth),
                          std::max<int>(stored.height, kMinimumHeight));
    } else if (QWidget *main = MainWindowWidget()) {
        placement.moveTopLeft(main->frameGeometry().bottomLeft() + QPoint(0, 10));
    }
    placement = WhollyOnScreens(placement, AvailableScreenAreas());
    window->resize(placement.size().expandedTo(QSize(kMinimumWidth, kMinimumHeight)));
    window->move(placement.topLeft());
}

void BuildWindow()
{
    // A dialog that blocks nothing: screen readers hear a dialog, Escape closes it.
    auto *window = new QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                            Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window->setModal(false);
    openPreview = new PreviewStateHolder(window);
    PreviewState &state = openPreview->state;
    state.window = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(Text("Title"));
    window->setObjectName(QStringLiteral("PreviewWindow"));
    window->setMinimumSize(kMinimumWidth, kMinimumHeight);

    auto *layout = new QVBoxLayout(window);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    const QStringList shown = WithMnemonics({Text("Fit"), Text("Actual Size"), Text("Original")});
    state.fitButton = Button(window, "Fit", shown[0], true);
    state.actualSizeButton = Button(window, "Actual Size", shown[1], true);
    state.originalButton = Button(window, "Original", shown[2], false);
    auto *zoom = new QButtonGroup(window);
    zoom->addButton(state.fitButton);
    zoom->addButton(state.actualSizeButton);
    zoom->setExclusive(true);
    state.fitButton->setChecked(true);
    bar->addWidget(state.fitButton);
    bar->addWidget(state.actualSizeButton);
    bar->addSpacing(12);
    bar->addWidget(state.originalButton);
    bar->addSpacing(12);
    state.busy = new QProgressBar(window);
    state.busy->setRange(0, 0);
    state.busy->setTextVisible(false);
    state.busy->setMaximumWidth(120);
    state.busy->setAccessibleName(Text("Rendering"));
    state.busy->hide();
    bar->addWidget(state.busy);
    bar->addStretch(1);

    state.view = new PreviewView(window);
    state.view->setAccessibleName(Text("Picture"));
    // The picture area is the one Tab stop of the picture (its inner
    // viewport hands the focus to it and carries its name too), with a focus
    // ring in the highlight colour.
    state.view->setObjectName(QStringLiteral("PreviewPicture"));
    state.view->setFocusPolicy(Qt::StrongFocus);
    state.view->viewport()->setAccessibleName(Text("Picture"));
    state.view->setStyleSheet(QStringLiteral("#PreviewPicture { border: 1px solid palette(mid); }"
                                             "#PreviewPicture:focus { border: 2px solid palette(highlight); }"));
    layout->addWidget(state.view, 1);
    state.facts = new QLabel(window);
    state.facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(state.facts);

    QObject::connect(zoom, &QButtonGroup::buttonToggled, window, [&state](QAbstractButton *, bool checked) {
        if (!checked)
            return;
        RequestWhole(state);
        UpdateView(state);
    });
    QObject::connect(state.originalButton, &QToolButton::toggled, window, [&state] {
        RequestWhole(state);
        UpdateFacts(state);
        UpdateView(state);
    });
    if (MainWindow.inputField != nullptr)
        QObject::connect(MainWindow.inputField, &QLineEdit::textChanged, window, [] { RefreshPreview(); });
    // Never narrower than the toggles' texts need.
    window->setMinimumWidth(std::max(kMinimumWidth, layout->minimumSize().width()));
    window->installEventFilter(new PreviewWindowEvents(window));
    QObject::connect(window, &QDialog::finished, window, [] { ClosePreviewWindow(); });
    PlaceWindow(window);
}

} // namespace

void RegisterPreviewWindow()
{
    SecondaryWindows.OpenPreview = OpenPreviewWindow;
}

void OpenPreviewWindow()
{
    // A conversion under way keeps the windows as they are.
    if (ConversionRunOpen())
        return;
    if (PreviewState *open = Open()) {
        open->window->raise();
        open->window->activateWindow();
        return;
    }
    SetPreviewDelivery(Deliver);
    BuildWindow();
    SetPreferencesEditHandler(RefreshPreview);
    Open()->window->show();
    RefreshPreview();
}

QWidget *PreviewWindow()
{
    PreviewState *open = Open();
    return open ? open->window.data() : nullptr;
}

void RefreshPreview()
{
    PreviewState *open = Open();
    if (open == nullptr)
        return;
    PreviewState &state = *open;
    const QString input = CurrentInput();
    const SettingsRecord settings = EditedSettings();
    QString fontDescription;
    const QString refusal = Refusal(input, settings, fontDescription);
    // The shown output goes now; its look stays until the new one is shown.
    if ((HasAfter(state) || ShowingDraft(state)) && !ShowingBefore(state))
        state.frozen = state.view->viewport()->grab().toImage();
    state.draft = QImage();
    state.afterFault = FileFault::None;
    state.encoded.clear();
    state.afterSize = QSize();
    state.after = QImage();
    state.fitted = QImage();
    if (input != state.beforePath) {
        state.before = QImage();
        state.fittedBefore = QImage();
        state.beforePath.clear();
    }
    if (!refusal.isEmpty()) {
        SupersedePreview();
        state.shownAt = state.view->Repaints();
        SetRendering(state, false);
        state.frozen = QImage();
        state.message = refusal;
        UpdateFacts(state);
        UpdateView(state);
        return;
    }
    state.message.clear();
    PreviewRequest request;
    request.record = PreviewRecord(settings);
    request.input = input;
    // At 1:1 the output is decoded whole on the render thread; fitted to the
    // window, only as far as the view shows it.
    if (!OneToOne(state)) {
        request.fitWidth = state.view->viewport()->width();
        request.fitHeight = state.view->viewport()->height();
    }
    request.withBefore = state.before.isNull();
    request.onThread = [fontDescription](double scale) {
        UseThreadWatermarkFont(ScaledFontDescription(fontDescription, scale));
    };
    state.requestedInput = input;
    RequestPreview(std::move(request));
    SetRendering(state, true);
    UpdateFacts(state);
    UpdateView(state);
}

void StorePreviewPlacement()
{
    PreviewState *open = Open();
    if (open == nullptr)
        return;
    PreviewSettings &stored = Settings.PreviewSettings;
    stored.x = open->window->pos().x();
    stored.y = open->window->pos().y();
    stored.width = open->window->width();
    stored.height = open->window->height();
}

void ClosePreviewWindow()
{
    PreviewState *open = Open();
    if (open == nullptr)
        return;
    StorePreviewPlacement();
    SetPreferencesEditHandler(nullptr);
    // A render under way is never waited for: it ends unseen, and nothing
    // shows what it hands on once the window has gone.
    SupersedePreview();
    QWidget *window = open->window;
    openPreview = nullptr;
    window->close();
}

PreviewShown ShownPreview(bool withPictures)
{
    PreviewShown shown;
    PreviewState *open = Open();
    if (open == nullptr)
        return shown;
    PreviewState &state = *open;
    if (withPictures) {
        // The caller's own copy when the window holds no whole picture.
        shown.after = state.after;
        if (shown.after.isNull() && HasAfter(state))
            shown.after = ShownImage(DecodeEncoding(state.encoded, state.formatId).bitmap);
        shown.before = state.before;
    }
    shown.hasAfter = HasAfter(state);
    shown.wholeHeld = !state.after.isNull();
    shown.draft = ShowingDraft(state);
    shown.shownPictures = state.shownPictures;
    shown.message = state.message;
    shown.facts = state.facts ? state.facts->text() : QString();
    shown.busy = state.rendering;
    shown.oneToOne = OneToOne(state);
    shown.showingBefore = ShowingBefore(state);
    shown.repaints = state.view->Repaints();
    shown.shownAt = state.shownAt;
    return shown;
}

PreviewControls PreviewWindowControls()
{
    PreviewControls controls;
    PreviewState *open = Open();
    if (open == nullptr)
        return controls;
    controls.fitButton = open->fitButton;
    controls.actualSizeButton = open->actualSizeButton;
    controls.originalButton = open->originalButton;
    controls.busy = open->busy;
    controls.facts = open->facts;
    controls.view = open->view;
    controls.viewport = open->view->viewport();
    return controls;
}
