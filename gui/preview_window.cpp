#include "gui/preview_window.h"

#include "engine/output/output_format_choice.h"
#include "engine/records/file_faults.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/preview/preview_worker.h"
#include "engine/qtgui/watermark_font.h"
#include "gui/accessible_buttons.h"
#include "gui/main_window_controls.h"
#include "gui/mnemonics.h"
#include "gui/preferences/edits.h"
#include "gui/preview_picture.h"
#include "gui/progress_dialog.h"
#include "gui/window_placement.h"
#include "platform/qtgui/drawing.h"
#include "resources/language.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QtMath>
#include <QVBoxLayout>

#include <atomic>

namespace {

constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 540;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;

QString Text(const char *key)
{
    return Translate(QStringLiteral("Preview"), QLatin1String(key));
}

QString Message(const char *key)
{
    return Translate(QStringLiteral("Msg"), QLatin1String(key));
}

class PreviewView;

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
    QString message;
    QString afterFacts;
    bool rendering = false;
    int repaints = 0;
    int shownAt = 0;
};
PreviewState State;

// The bounds the render thread fits the result into: the view's size when
// the request was made.
std::atomic<int> fitWidth{0};
std::atomic<int> fitHeight{0};

bool OneToOne()
{
    return State.actualSizeButton && State.actualSizeButton->isChecked();
}

bool ShowingBefore()
{
    return State.originalButton && State.originalButton->isChecked() && !State.before.isNull();
}

bool HasAfter()
{
    return !State.afterSize.isEmpty();
}

// The output at 1:1: the encoding decoded whole, the first time it is needed.
const QImage &FullAfter()
{
    if (State.after.isNull() && HasAfter() && State.afterFault == FileFault::None) {
        State.after = ShownImage(DecodeEncoding(State.encoded, State.formatId));
        const FileFault fault = TakeFileFault();
        if (State.after.isNull())
            State.afterFault = fault == FileFault::None ? FileFault::CannotDecode : fault;
    }
    return State.after;
}

// Whether the fitted view shows an encoding of `size` reduced straight from
// the encoding; one that fits whole is shown as decoded whole.
bool DecodedReduced(int32_t formatId, QSize size, QSize bounds)
{
    return formatId == FIF_JPEG && FittedSize(size, bounds) != size;
}

// The output fitted to the view.
QImage FittedAfter(QSize bounds)
{
    if (DecodedReduced(State.formatId, State.afterSize, bounds))
        return FittedJpegImage(State.encoded, State.afterSize, bounds);
    return FittedImage(FullAfter(), bounds);
}

// The picture the current mode shows at 1:1.
const QImage &ShownFull()
{
    return ShowingBefore() ? State.before : FullAfter();
}

// The size of the picture the current mode shows.
QSize ShownSize()
{
    return ShowingBefore() ? State.before.size() : State.afterSize;
}

void UpdateFacts();
void UpdateView();

// The picture area: fitted to the window, or at 1:1 with scroll bars and
// panning by dragging.
class PreviewView : public QAbstractScrollArea {
public:
    explicit PreviewView(QWidget *parent) : QAbstractScrollArea(parent)
    {
        viewport()->setAutoFillBackground(false);
        setFrameShape(QFrame::StyledPanel);
    }

    void UpdateScrollBars()
    {
        const QSize picture = OneToOne() ? ShownSize() : QSize();
        const QSize area = AreaPixels();
        horizontalScrollBar()->setRange(0, std::max(0, picture.width() - area.width()));
        verticalScrollBar()->setRange(0, std::max(0, picture.height() - area.height()));
        horizontalScrollBar()->setPageStep(area.width());
        verticalScrollBar()->setPageStep(area.height());
        // An arrow key moves a tenth of the view, as in a picture viewer.
        horizontalScrollBar()->setSingleStep(std::max(1, area.width() / 10));
        verticalScrollBar()->setSingleStep(std::max(1, area.height() / 10));
        const Qt::ScrollBarPolicy policy = OneToOne() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        setHorizontalScrollBarPolicy(policy);
        setVerticalScrollBarPolicy(policy);
    }

    // The picture area in device pixels: at 1:1 one picture pixel is one
    // pixel of the screen, on a scaled screen too.
    QSize AreaPixels() const
    {
        const qreal ratio = viewport()->devicePixelRatioF();
        return QSize(qCeil(viewport()->width() * ratio), qCeil(viewport()->height() * ratio));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        UpdateScrollBars();
    }

    void scrollContentsBy(int, int) override { viewport()->update(); }

    // Beyond the arrows and PageUp/PageDown: Home and End to the left and
    // right edges, Ctrl+Home and Ctrl+End to the corners, and Shift or Alt
    // with PageUp/PageDown a page sideways.
    void keyPressEvent(QKeyEvent *event) override
    {
        QScrollBar *across = horizontalScrollBar();
        QScrollBar *down = verticalScrollBar();
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const bool sideways = modifiers == Qt::ShiftModifier || modifiers == Qt::AltModifier;
        const bool control = modifiers == Qt::ControlModifier;
        switch (event->key()) {
        case Qt::Key_Home:
            across->setValue(across->minimum());
            if (control)
                down->setValue(down->minimum());
            break;
        case Qt::Key_End:
            across->setValue(across->maximum());
            if (control)
                down->setValue(down->maximum());
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (!sideways) {
                QAbstractScrollArea::keyPressEvent(event);
                return;
            }
            across->triggerAction(event->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                 : QAbstractSlider::SliderPageStepAdd);
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        event->accept();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && OneToOne()) {
            dragFrom = event->position();
            dragScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
            dragging = true;
            viewport()->setCursor(Qt::ClosedHandCursor);
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!dragging)
            return;
        const QPoint moved = ((event->position() - dragFrom) * viewport()->devicePixelRatioF()).toPoint();
        horizontalScrollBar()->setValue(dragScroll.x() - moved.x());
        verticalScrollBar()->setValue(dragScroll.y() - moved.y());
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        dragging = false;
        viewport()->setCursor(OneToOne() ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }

    void paintEvent(QPaintEvent *) override
    {
        ++State.repaints;
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        painter.fillRect(area, palette().color(QPalette::Dark));
        if (ShownSize().isEmpty()) {
            if (!State.frozen.isNull() && State.rendering) {
                painter.drawImage(QPoint(0, 0), State.frozen);
            } else if (!State.message.isEmpty()) {
                painter.setPen(palette().color(QPalette::BrightText));
                painter.drawText(area.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, State.message);
            }
            return;
        }
        if (!OneToOne()) {
            const bool before = ShowingBefore();
            QImage &fitted = before ? State.fittedBefore : State.fitted;
            if (fitted.isNull() || fitted.size() != FittedSize(ShownSize(), area.size()))
                fitted = before ? FittedImage(State.before, area.size()) : FittedAfter(area.size());
            const QRect target(QPoint(0, 0), fitted.size());
            painter.drawImage(target.translated(area.center() - target.center()), fitted);
            return;
        }
        const QImage &full = ShownFull();
        if (full.isNull()) {
            // The fitted view decoded, the whole picture did not (out of memory).
            painter.setPen(palette().color(QPalette::BrightText));
            painter.drawText(area.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                             FileFaultReason(State.afterFault));
            return;
        }
        // At 1:1 only the visible part is handed to the painter, over the
        // picture's own pixels: a large picture is never converted whole.
        const QSize pixels = AreaPixels();
        const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const QRect visible = QRect(scroll, pixels) & full.rect();
        if (visible.isEmpty())
            return;
        const int bytesPerPixel = full.depth() / 8;
        QImage part(full.constBits() + qsizetype(visible.y()) * full.bytesPerLine() +
                        qsizetype(visible.x()) * bytesPerPixel,
                    visible.width(), visible.height(), full.bytesPerLine(), full.format());
        const qreal ratio = viewport()->devicePixelRatioF();
        part.setDevicePixelRatio(ratio);
        // A picture smaller than the area sits in its middle.
        const QPointF origin(std::max(0, (pixels.width() - full.width()) / 2) / ratio,
                             std::max(0, (pixels.height() - full.height()) / 2) / ratio);
        painter.drawImage(origin, part);
    }

private:
    bool dragging = false;
    QPointF dragFrom;
    QPoint dragScroll;
};

// A window that stores its place when it closes and then goes.
class PreviewWindowEvents : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == State.window && event->type() == QEvent::Close)
            ClosePreviewWindow();
        return false;
    }
};

void UpdateView()
{
    if (State.view == nullptr)
        return;
    State.view->UpdateScrollBars();
    State.view->viewport()->setCursor(OneToOne() ? Qt::OpenHandCursor : Qt::ArrowCursor);
    State.view->viewport()->update();
}

void UpdateFacts()
{
    if (State.facts == nullptr)
        return;
    QString facts;
    if (ShowingBefore()) {
        facts = FillPlaceholders(Text("Original Facts"), QString::number(State.before.width()),
                                 QString::number(State.before.height()));
    } else if (HasAfter()) {
        facts = State.afterFacts;
    } else if (!State.message.isEmpty()) {
        facts = State.message;
    } else if (State.rendering) {
        facts = Text("Rendering");
    }
    State.facts->setText(facts);
    // The toggle that changes the line says what it now shows, so a screen
    // reader on the toggle hears the change.
    if (State.originalButton != nullptr)
        State.originalButton->setAccessibleDescription(facts);
}

void SetRendering(bool rendering)
{
    State.rendering = rendering;
    if (State.busy)
        State.busy->setVisible(rendering);
}

// The picture's facts: pixel size and the encoded size in bytes.
QString AfterFacts(QSize after, int64_t bytes)
{
    return FillPlaceholders(Text("Facts"), QString::number(after.width()), QString::number(after.height()),
                            QLocale(QLocale::English).toString(qlonglong(bytes)));
}

struct Delivered {
    QByteArray encoded;
    int32_t formatId = -1;
    QSize size;      // empty when there is no picture
    QImage after;    // null when not decoded whole
    QImage fitted;
    QImage before;
    int64_t bytes = 0;
    FileFault fault = FileFault::None;
};

void ShowDelivered(const Delivered &result, uint64_t number)
{
    if (State.window == nullptr || number != NewestPreviewRequest())
        return;
    const QString &input = State.requestedInput;
    State.shownAt = State.repaints;
    SetRendering(false);
    State.frozen = QImage();
    if (!result.before.isNull()) {
        State.before = result.before;
        State.fittedBefore = QImage();
        State.beforePath = input;
    }
    State.encoded = result.encoded;
    State.formatId = result.formatId;
    State.afterSize = result.size;
    State.after = result.after;
    State.afterFault = FileFault::None;
    State.fitted = result.fitted;
    State.message = result.size.isEmpty() ? FileFaultReason(result.fault) : QString();
    State.afterFacts = result.size.isEmpty() ? QString() : AfterFacts(result.size, result.bytes);
    if (result.size.isEmpty() && result.before.isNull()) {
        State.before = QImage();
        State.fittedBefore = QImage();
        State.beforePath.clear();
    }
    UpdateFacts();
    // The fitted picture was made for the view's size at the request.
    State.view->UpdateScrollBars();
    State.view->viewport()->update();
}

// On the render thread: the pictures as the window shows them, then handed
// to the window's thread.
void Deliver(PreviewPicture picture, uint64_t number)
{
    Delivered result;
    result.after = ShownImage(picture.after);
    result.before = ShownImage(picture.before);
    result.bytes = picture.encodedBytes;
    result.fault = picture.fault;
    if (picture.fault == FileFault::None) {
        result.encoded = picture.encoded;
        result.formatId = picture.formatId;
        result.size = QSize(picture.width, picture.height);
    }
    const QSize bounds(fitWidth, fitHeight);
    if (!result.size.isEmpty() && !bounds.isEmpty()) {
        if (result.after.isNull() && !DecodedReduced(result.formatId, result.size, bounds)) {
            result.after = ShownImage(DecodeEncoding(result.encoded, result.formatId));
            TakeFileFault();  // a refusal shows as no picture
        }
        result.fitted = result.after.isNull() ? FittedJpegImage(result.encoded, result.size, bounds)
                                              : FittedImage(result.after, bounds);
        if (result.fitted.isNull()) {
            // The encoding did not decode: refused as the written file would be.
            result.size = QSize();
            result.encoded.clear();
            result.after = QImage();
            result.fault = FileFault::CannotDecode;
        }
    }
    QMetaObject::invokeMethod(
        qApp, [result, number] { ShowDelivered(result, number); }, Qt::QueuedConnection);
}

// The input the next conversion would take: the Input File field as typed.
QString CurrentInput()
{
    if (MainWindow.inputField != nullptr)
        return MainWindow.inputField->text().trimmed();
    return ConversionJob.inputPath;
}

// The refusal a conversion gives before it starts for these values, or "".
QString Refusal(const QString &input, const SettingsRecord &settings, QString &fontDescription)
{
    // A conversion queues no file that is empty or of another kind.
    const QFileInfo file(input);
    if (input.isEmpty() || (file.isFile() && file.size() == 0) || !IsAcceptedInputFile(input))
        return Message("Empty input files");
    const TransformSettings &transform = settings.TransformSettings;
    if (transform.doImageResize && transform.imageWidth == 0)
        return Message("Invalid width");
    if (transform.doImageResize && transform.imageHeight == 0)
        return Message("Invalid height");
    const WatermarkSettings &watermark = settings.WatermarkSettings;
    if (watermark.doWatermark == DoWatermark::Text) {
        const std::optional<QFont> font = WatermarkFontFor(watermark);
        if (!font)
            return FillPlaceholders(Message("Invalid watermark font"), watermark.font);
        fontDescription = font->toString();
    }
    if (watermark.doWatermark == DoWatermark::Image) {
        if (watermark.image.isEmpty())
            return Message("Empty watermark image");
        if (QFileInfo(watermark.image).size() <= 0 || !CanLoadPicture(watermark.image))
            return FillPlaceholders(Message("Invalid watermark image"), watermark.image);
    }
    return {};
}

// The record a conversion of the input with these values would start with.
RunRecord PreviewRecord(const SettingsRecord &settings, const QString &input)
{
    RunRecord record;
    record.settings = settings;
    record.job = ConversionJob;
    record.job.inputPath = input;
    record.job.relativeFolder.clear();
    record.job.outputPath.clear();
    QString format = settings.OutputSettings.format;
    if (!OutputExtensions.contains(format))
        format = OutputExtensions.value(0);
    record.job.conversionType = format;
    PrepareOutputFormat(format, settings, record.job);
    return record;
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
    State.window = window;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(Text("Title"));
    window->setObjectName(QStringLiteral("PreviewWindow"));
    window->setMinimumSize(kMinimumWidth, kMinimumHeight);

    auto *layout = new QVBoxLayout(window);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    const QStringList shown = WithMnemonics({Text("Fit"), Text("Actual Size"), Text("Original")});
    State.fitButton = Button(window, "Fit", shown[0], true);
    State.actualSizeButton = Button(window, "Actual Size", shown[1], true);
    State.originalButton = Button(window, "Original", shown[2], false);
    auto *zoom = new QButtonGroup(window);
    zoom->addButton(State.fitButton);
    zoom->addButton(State.actualSizeButton);
    zoom->setExclusive(true);
    State.fitButton->setChecked(true);
    bar->addWidget(State.fitButton);
    bar->addWidget(State.actualSizeButton);
    bar->addSpacing(12);
    bar->addWidget(State.originalButton);
    bar->addSpacing(12);
    State.busy = new QProgressBar(window);
    State.busy->setRange(0, 0);
    State.busy->setTextVisible(false);
    State.busy->setMaximumWidth(120);
    State.busy->setAccessibleName(Text("Rendering"));
    State.busy->hide();
    bar->addWidget(State.busy);
    bar->addStretch(1);

    State.view = new PreviewView(window);
    State.view->setAccessibleName(Text("Picture"));
    // The picture area is the one Tab stop of the picture (its inner
    // viewport hands the focus to it and carries its name too), with a focus
    // ring in the highlight colour.
    State.view->setObjectName(QStringLiteral("PreviewPicture"));
    State.view->setFocusPolicy(Qt::StrongFocus);
    State.view->viewport()->setAccessibleName(Text("Picture"));
    State.view->setStyleSheet(QStringLiteral("#PreviewPicture { border: 1px solid palette(mid); }"
                                             "#PreviewPicture:focus { border: 2px solid palette(highlight); }"));
    layout->addWidget(State.view, 1);
    State.facts = new QLabel(window);
    State.facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(State.facts);

    QObject::connect(zoom, &QButtonGroup::buttonToggled, window, [] { UpdateView(); });
    QObject::connect(State.originalButton, &QToolButton::toggled, window, [] {
        UpdateFacts();
        UpdateView();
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

void OpenPreviewWindow()
{
    // A conversion under way keeps the windows as they are.
    if (ConversionRunOpen())
        return;
    if (State.window != nullptr) {
        State.window->raise();
        State.window->activateWindow();
        return;
    }
    SetPreviewDelivery(Deliver);
    BuildWindow();
    SetPreferencesEditHandler(RefreshPreview);
    State.window->show();
    RefreshPreview();
}

QWidget *PreviewWindow()
{
    return State.window;
}

void RefreshPreview()
{
    if (State.window == nullptr)
        return;
    const QString input = CurrentInput();
    const SettingsRecord settings = EditedSettings();
    QString fontDescription;
    const QString refusal = Refusal(input, settings, fontDescription);
    // The shown output goes now; its look stays until the new one is shown.
    if (HasAfter() && State.view != nullptr && !ShowingBefore())
        State.frozen = State.view->viewport()->grab().toImage();
    State.encoded.clear();
    State.afterSize = QSize();
    State.after = QImage();
    State.fitted = QImage();
    if (input != State.beforePath) {
        State.before = QImage();
        State.fittedBefore = QImage();
        State.beforePath.clear();
    }
    if (!refusal.isEmpty()) {
        SupersedePreview();
        State.shownAt = State.repaints;
        SetRendering(false);
        State.frozen = QImage();
        State.message = refusal;
        UpdateFacts();
        UpdateView();
        return;
    }
    State.message.clear();
    // At 1:1 the output is decoded whole on the render thread; fitted to the
    // window, only as far as the view shows it.
    const QSize bounds = OneToOne() ? QSize() : State.view->viewport()->size();
    fitWidth = bounds.width();
    fitHeight = bounds.height();
    PreviewRequest request;
    request.record = PreviewRecord(settings, input);
    request.withBefore = State.before.isNull();
    request.decodeAfter = OneToOne();
    request.onThread = [fontDescription] { UseThreadWatermarkFont(fontDescription); };
    State.requestedInput = input;
    RequestPreview(std::move(request));
    SetRendering(true);
    UpdateFacts();
    UpdateView();
}

void StorePreviewPlacement()
{
    if (State.window == nullptr)
        return;
    PreviewSettings &stored = Settings.PreviewSettings;
    stored.x = State.window->pos().x();
    stored.y = State.window->pos().y();
    stored.width = State.window->width();
    stored.height = State.window->height();
}

void ClosePreviewWindow()
{
    if (State.window == nullptr)
        return;
    StorePreviewPlacement();
    SetPreferencesEditHandler(nullptr);
    // A render under way is never waited for: it ends unseen, and nothing
    // shows what it hands on once the window has gone.
    SupersedePreview();
    QWidget *window = State.window;
    State = PreviewState();
    window->close();
}

PreviewShown ShownPreview(bool withPictures)
{
    PreviewShown shown;
    if (withPictures) {
        shown.after = FullAfter();
        shown.before = State.before;
    }
    shown.hasAfter = HasAfter();
    shown.message = State.message;
    shown.facts = State.facts ? State.facts->text() : QString();
    shown.busy = State.rendering;
    shown.oneToOne = OneToOne();
    shown.showingBefore = ShowingBefore();
    shown.repaints = State.repaints;
    shown.shownAt = State.shownAt;
    return shown;
}

PreviewControls PreviewWindowControls()
{
    PreviewControls controls;
    controls.fitButton = State.fitButton;
    controls.actualSizeButton = State.actualSizeButton;
    controls.originalButton = State.originalButton;
    controls.busy = State.busy;
    controls.facts = State.facts;
    controls.view = State.view;
    controls.viewport = State.view ? State.view->viewport() : nullptr;
    return controls;
}
