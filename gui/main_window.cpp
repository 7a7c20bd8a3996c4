#include "gui/main_window.h"

#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/preview/preview_worker.h"
#include "engine/settings/settings.h"
#include "gui/accessible_lists.h"
#include "gui/commands.h"
#include "gui/font_scale.h"
#include "gui/input_list.h"
#include "gui/mnemonics.h"
#include "gui/preview_window.h"
#include "gui/progress_dialog.h"
#include "gui/quit_requests.h"
#include "gui/window_job.h"
#include "gui/window_placement.h"
#include "platform/qtgui/font_configuration.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cstring>


namespace {

// The fixed coordinates in CreateControls fit this width: LayoutMainWindow makes the fields 510 -
// 160 = 350 pixels wide, the same as their initial size.
constexpr int kMinimumWidth = 510;
constexpr int kFixedHeight = 260;
constexpr int kSmallIconSize = 16;
// The pictures the window hands out besides the command table's.
constexpr char kConvertButtonPicture[] = "Convert";  // in ButtonImages

QIcon Picture(const PictureSet &set, const char *name)
{
    return QIcon(QPixmap::fromImage(set.value(QLatin1String(name))));
}

// The first local file of a drop; "" when the drop holds none.
QString FirstDroppedFile(const QMimeData *data)
{
    if (data == nullptr || !data->hasUrls())
        return {};
    // A drop can mix web links and files, so each URL is tested: a link followed by two files
    // gives the first of the two files.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

// Files dropped on the window: only the first is taken.
void DropFiles(const QMimeData *data)
{
    const QString first = FirstDroppedFile(data);
    if (first.isEmpty())
        return;
    AddInputFile(first);
    // Lets the window repaint; what arrives meanwhile is not run as a command.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 2);
}

// Declared early because AcceptFileDrag needs the answer, while the definition needs the list of
// modal windows further down.
bool MainWindowBusyNow();

// Whether a drop holds a local file; such drops go to DropFiles wherever
// they land, so a text field never inserts the file's URL as text. While a
// modal window or a run has the main window, or when the file taken would
// not be an input (not a Targa file), the drop is refused, so the pointer
// says so.
bool AcceptFileDrag(QEvent *event)
{
    auto *drag = static_cast<QDropEvent *>(event);
    const QString first = FirstDroppedFile(drag->mimeData());
    if (first.isEmpty())
        return false;
    if (MainWindowBusyNow() || !IsAcceptedInputFile(first)) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    return true;
}

// The input field's drags and drops of files; other drops (text) stay its own.
class InputFieldDrops : public QObject {
public:
    using QObject::QObject;
    // Returning true keeps an event from the field, returning false lets the field handle it. The
    // drop is checked again although the drag was accepted earlier, because a modal window may
    // have opened in between.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return AcceptFileDrag(event);
        case QEvent::Drop:
            if (!AcceptFileDrag(event))
                return false;
            if (event->isAccepted())
                DropFiles(static_cast<QDropEvent *>(event)->mimeData());
            return true;
        default:
            return false;
        }
    }
};

// The command actions and shortcuts of the main window carry this property.
constexpr char kCommandProperty[] = "morvaleCommand";

// The modal windows shown over the main window; it is busy while one is visible.
std::vector<QPointer<QWidget>> modalWindows;
// The state last applied by BlockMainWindowCommands. Actions and shortcuts created later read it,
// so that they start out disabled while a modal window is open.
bool commandsBlocked = false;

void BlockMainWindowCommands(bool blocked)
{
    QMainWindow *window = MainWindow.window;
    if (window == nullptr || blocked == commandsBlocked)
        return;
    commandsBlocked = blocked;
    for (QWidget *part : {window->centralWidget(), static_cast<QWidget *>(window->menuBar()),
                          static_cast<QWidget *>(MainWindow.toolbar)})
        if (part)
            part->setEnabled(!blocked);
    for (QAction *action : window->findChildren<QAction *>())
        if (action->property(kCommandProperty).isValid())
            action->setEnabled(!blocked);
    // The window's own shortcuts only: those of the windows it owns stay theirs.
    for (QShortcut *shortcut : window->findChildren<QShortcut *>(QString(), Qt::FindDirectChildrenOnly))
        shortcut->setEnabled(!blocked);
}

// Recounts from the list instead of counting shows and hides, so a repeated event cannot upset the
// result. With a message box open over the preferences, closing the box leaves one entry and the
// main window stays blocked; closing the preferences empties the list and frees it.
void UpdateMainWindowCommands()
{
    std::erase_if(modalWindows, [](const QPointer<QWidget> &w) { return w.isNull() || !w->isVisible(); });
    BlockMainWindowCommands(!modalWindows.empty());
}

// Watches every window of the application for modal ones being shown and hidden.
class ModalWindowWatcher : public QObject {
public:
    using QObject::QObject;
    // Sees the events of every object in the application's main thread, so the cheap tests come
    // first, and it returns false on each path because it only watches. Qt has already changed the
    // widget's visibility when it sends either event, so the recount sees the new state. The main
    // window itself is left out, since it must not block itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!widget->isWindow() || widget == MainWindow.window)
            return false;
        if (event->type() == QEvent::Show && widget->isModal() &&
            std::find(modalWindows.begin(), modalWindows.end(), widget) == modalWindows.end()) {
            modalWindows.emplace_back(widget);
            // A modal window can be deleted without a hide event that reaches this filter. The
            // call is queued so that the recount runs after the destructor has finished and the
            // QPointer is null; the watcher is the receiver, so the call still arrives when the
            // sender is gone.
            QObject::connect(widget, &QObject::destroyed, this, [] { UpdateMainWindowCommands(); },
                             Qt::QueuedConnection);
        }
        UpdateMainWindowCommands();
        return false;
    }
};

// Recounts before answering, so that the answer reflects the windows visible now and not those at
// the last event.
bool MainWindowBusyNow()
{
    UpdateMainWindowCommands();
    return commandsBlocked;
}

// The watcher is made once and also serves a window rebuilt by a second CreateMainWindow. The
// application object must exist by the first call: it owns the watcher and is the object being
// filtered.
void WatchModalWindows()
{
    static ModalWindowWatcher *watcher = nullptr;
    if (watcher == nullptr) {
        watcher = new ModalWindowWatcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
}

// The main window's own events: size, close request and drops.
class MainWindowEvents : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != MainWindow.window)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            LayoutMainWindow();
            return false;
        case QEvent::Close:
            // During a run the window stays until the file under way is done.
            if (ConversionRunOpen()) {
                event->ignore();
                QuitMainWindow();
                return true;
            }
            QuitMainWindow();
            return false;
        case QEvent::DragEnter:
            AcceptFileDrag(event);
            return true;
        case QEvent::Drop:
            if (AcceptFileDrag(event) && event->isAccepted())
                DropFiles(static_cast<QDropEvent *>(event)->mimeData());
            return true;
        default:
            return false;
        }
    }
};

// The one place where command actions are made. The property lets BlockMainWindowCommands find
// them, and the enabled state follows commandsBlocked, so an action built while a modal window is
// open does not slip past the block. The id is copied into the handler, which therefore does not
// depend on the row.
QAction *CommandAction(QObject *owner, const CommandRow &row, const QIcon &icon, const QString &text)
{
    auto *action = new QAction(icon, text, owner);
    const CommandId id = row.id;
    action->setProperty(kCommandProperty, int(id));
    action->setEnabled(!commandsBlocked);
    QObject::connect(action, &QAction::triggered, owner, [id] { RunCommand(id); });
    return action;
}

// Tooltips and accessible names are the menu texts, set by hand: Qt's own
// tooltip would drop a closing "...".
void NameToolbarButton(QToolBar *bar, QAction *action, const QString &text)
{
    action->setToolTip(text);
    if (QWidget *button = bar->widgetForAction(action))
        button->setAccessibleName(text);
}

// The texts of the main window that Alt+letter reaches (menu titles and
// labels) with their mnemonics; none is on X, Alt+X being Exit's shortcut.
QString MainWindowAltText(const QString &plain)
{
    QStringList texts;
    for (const char *title : {"File", "Converter", "Help"})
        texts << Translate(QStringLiteral("Menu"), QLatin1String(title));
    for (const char *label : {"Input File", "Output Folder", "Output Format"})
        texts << Translate(QStringLiteral("General"), QLatin1String(label));
    const QStringList shown = WithMnemonics(texts, QStringLiteral("x"));
    return shown.value(texts.indexOf(plain), plain);
}

void BuildMenuBar()
{
    auto *bar = new QMenuBar(MainWindow.window);
    bar->setAccessibleName(QStringLiteral("Menu bar"));
    QMenu *menu = nullptr;
    const char *title = nullptr;
    int group = 0;
    for (const CommandRow &row : CommandTable) {
        if (row.menu == nullptr)
            continue;
        if (title == nullptr || std::strcmp(title, row.menu) != 0) {
            menu = bar->addMenu(Translate(QStringLiteral("Menu"), QLatin1String(row.menu)));
            title = row.menu;
        } else if (row.menuGroup != group) {
            menu->addSeparator();
        }
        group = row.menuGroup;
        QAction *action = CommandAction(menu, row, Picture(MenuIcons, row.picture), CommandText(row.id));
        // The shortcut is the action's key binding (the menu shows it beside
        // the text); it works in every window of the program that is not
        // behind a modal one, the Preview included.
        if (*row.shortcut) {
            action->setShortcut(QKeySequence(QLatin1String(row.shortcut)));
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        menu->addAction(action);
    }
    for (QAction *title : bar->actions()) {
        title->setText(MainWindowAltText(title->text()));
        QStringList items;
        for (QAction *item : title->menu()->actions())
            items << item->text();
        items = WithMnemonics(items);
        for (int i = 0; i < items.size(); ++i)
            if (!title->menu()->actions()[i]->isSeparator())
                title->menu()->actions()[i]->setText(items[i]);
    }
    MainWindow.window->setMenuBar(bar);  // discards the previous one
}

// Only toolbar 0 exists here, so other numbers are ignored. A new icon size changes the bar's
// height and with it the room for the container, hence the new layout; while the window is still
// being built there is no container and LayoutMainWindow returns at once.
void ApplyToolbarIconSize(int toolbar, int pixels)
{
    if (toolbar != 0 || MainWindow.toolbar == nullptr)
        return;
    MainWindow.toolbar->setIconSize(QSize(pixels, pixels));
    LayoutMainWindow();
}

void BuildToolbar()
{
    QMainWindow *window = MainWindow.window;
    if (MainWindow.toolbar) {
        // removeToolBar only takes the bar out of the layout and hides it, so it has to be deleted
        // as well; its actions are its children and go with it.
        window->removeToolBar(MainWindow.toolbar);
        delete MainWindow.toolbar;
    }
    auto *bar = new QToolBar(window);
    // Stored before the icon size is set, because ApplyToolbarIconSize finds the bar through this
    // pointer.
    MainWindow.toolbar = bar;
    bar->setAccessibleName(QStringLiteral("Toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    window->addToolBar(Qt::TopToolBarArea, bar);
    SetToolbarIconSizeHandler(ApplyToolbarIconSize);
    SetToolbarIconSize(0, IconPixelSize(Settings.InterfaceSettings.uiSize));
    int lastGroup = 0;
    // Buttons are ordered by group first and by table order within a group, so the table can stay
    // in menu order. Rows with a group outside 1 to 9 get no button. Separators stand only between
    // groups that have buttons: with groups 1 and 3 in use there is one separator, not two.
    for (int group = 1; group <= 9; ++group)
        for (const CommandRow &row : CommandTable) {
            if (row.toolbarGroup != group)
                continue;
            if (lastGroup != 0 && lastGroup != group)
                bar->addSeparator();
            lastGroup = group;
            const QString text = CommandText(row.id);
            QAction *action = CommandAction(bar, row, Picture(ToolbarIcons, row.picture), text);
            bar->addAction(action);
            NameToolbarButton(bar, action, text);
        }
}

// A flat toolbar holding one button with a menu picture at 16 pixels.
void FillOneButtonToolbar(QToolBar *bar, CommandId id)
{
    bar->clear();
    const CommandRow &row = *FindCommand(id);
    const QString text = CommandText(id);
    QAction *action = CommandAction(bar, row, Picture(MenuIcons, row.picture), text);
    bar->addAction(action);
    NameToolbarButton(bar, action, text);
    // The button beside a field is a Tab stop after that field.
    if (QWidget *button = bar->widgetForAction(action))
        button->setFocusPolicy(Qt::TabFocus);
}

QToolBar *OneButtonToolbar(QWidget *parent, CommandId id, int x, int y)
{
    auto *bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    bar->setStyleSheet(QStringLiteral("QToolBar { border: none; padding: 0px; spacing: 0px; }"));
    bar->setGeometry(Scaled(QRect(x, y, OneButtonSize, OneButtonSize)));
    FillOneButtonToolbar(bar, id);
    bar->setAccessibleName(CommandText(id));
    return bar;
}

QLabel *FieldLabel(QWidget *parent, const char *key, int y)
{
    auto *label = new QLabel(MainWindowAltText(Translate(QStringLiteral("General"), QLatin1String(key))), parent);
    // The label overlaps its field's top: its text keeps to the upper part.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(Scaled(QRect(10, y, 350, 20)));
    return label;
}

// The label names its field for screen readers ("labelled by").
void Label(QLabel *label, QWidget *field)
{
    label->setBuddy(field);
}

void CreateStatusBar()
{
    QStatusBar *bar = MainWindow.window->statusBar();
    bar->setAccessibleName(QStringLiteral("Status bar"));
    MainWindow.status = new QLabel(bar);
    bar->addWidget(MainWindow.status, 1);
}

void CreateControls()
{
    QMainWindow *window = MainWindow.window;
    const WindowSettings &placement = Settings.WindowSettings;
    auto *central = new QWidget(window);
    window->setCentralWidget(central);
    auto *container = new QWidget(central);
    MainWindow.container = container;
    container->setGeometry(0, 0, placement.width, placement.height - Scaled(130));

    MainWindow.inputLabel = FieldLabel(container, "Input File", 5);
    MainWindow.inputField = new QLineEdit(container);
    MainWindow.inputField->setGeometry(Scaled(QRect(10, 20, 350, 20)));
    MainWindow.inputField->installEventFilter(new InputFieldDrops(MainWindow.inputField));
    Label(MainWindow.inputLabel, MainWindow.inputField);
    MainWindow.inputButton = OneButtonToolbar(container, CommandId::SelectInputFile, 364, 19);

    MainWindow.folderLabel = FieldLabel(container, "Output Folder", 45);
    MainWindow.outputFolderList = new QComboBox(container);
    MainWindow.outputFolderList->setGeometry(Scaled(QRect(10, 60, 350, 21)));
    MainWindow.outputFolderList->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    Label(MainWindow.folderLabel, MainWindow.outputFolderList);
    QObject::connect(MainWindow.outputFolderList, &QComboBox::activated, container,
                     [] { ConversionJob.outputFolder = MainWindow.outputFolderList->currentText(); });
    MainWindow.folderButton = OneButtonToolbar(container, CommandId::SelectOutputFolder, 364, 59);

    MainWindow.formatLabel = FieldLabel(container, "Output Format", 85);
    MainWindow.outputFormatList = new QComboBox(container);
    MainWindow.outputFormatList->setGeometry(Scaled(QRect(10, 100, 350, 21)));
    MainWindow.outputFormatList->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    Label(MainWindow.formatLabel, MainWindow.outputFormatList);
    QObject::connect(MainWindow.outputFormatList, &QComboBox::activated, container, [] {
        const int index = MainWindow.outputFormatList->currentData().toInt();
        if (index >= 0 && index < OutputExtensions.size())
            Settings.OutputSettings.format = OutputExtensions[index];
    });
    MainWindow.formatButton = OneButtonToolbar(container, CommandId::OutputFormatOptions, 396, 99);

    auto *convert = new QToolButton(container);
    MainWindow.convertButton = convert;
    convert->setIcon(Picture(ButtonImages, kConvertButtonPicture));
    convert->setIconSize(ButtonImages.value(QLatin1String(kConvertButtonPicture)).size());
    convert->setGeometry(placement.width - Scaled(110), Scaled(20), Scaled(100), Scaled(100));
    const QString convertText = CommandText(CommandId::Convert);
    convert->setToolTip(convertText);
    convert->setAccessibleName(convertText);
    QObject::connect(convert, &QToolButton::clicked, container, [] { RunCommand(CommandId::Convert); });

    // On the window itself, placed once, from the height the window always has.
    MainWindow.notice = new QLabel(DefaultWatermarkText, window);
    MainWindow.notice->setGeometry(Scaled(QRect(10, kFixedHeight - 70, 350, 20)));
    // Quieter than the labels, still readable.
    QPalette quiet = MainWindow.notice->palette();
    QColor text = quiet.color(QPalette::WindowText);
    text.setAlpha(150);
    quiet.setColor(QPalette::WindowText, text);
    MainWindow.notice->setPalette(quiet);
}

// The shortcuts of commands without a menu item (those with one are the
// items' key bindings).
void RegisterShortcuts()
{
    for (const CommandRow &row : CommandTable) {
        if (!*row.shortcut || row.menu != nullptr)
            continue;
        auto *shortcut = new QShortcut(QKeySequence(QLatin1String(row.shortcut)), MainWindow.window);
        shortcut->setEnabled(!commandsBlocked);
        const CommandId id = row.id;
        QObject::connect(shortcut, &QShortcut::activated, MainWindow.window, [id] { RunCommand(id); });
    }
}

// The window's input field and output folder for a newly added file.
void ShowAddedInputFile(const QString &path)
{
    if (MainWindow.window == nullptr)
        return;
    MainWindow.inputField->setText(path);
    RememberInputFolder(path);
    // A folder already shown is kept; only an empty choice takes the folder of the input, so
    // "/data/in/a.png" gives "/data/in/". The job's folder is set before the refresh because
    // RefreshRecentFolderList selects the entry that matches it.
    if (MainWindow.outputFolderList->currentText().isEmpty()) {
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        AddRecentOutputFolder(folder);
        ConversionJob.outputFolder = folder;
        RefreshRecentFolderList();
    }
}

} // namespace

void CreateMainWindow()
{
    AwaitFontConfiguration();
    delete MainWindow.window;  // a rebuilt window replaces the old one
    MainWindow = {};
    commandsBlocked = false;
    WatchModalWindows();
    NameListsByTheirLabels();
    KeepAltChordsOutOfFields();
    WindowSettings &placement = Settings.WindowSettings;
    // What config.ini says, moved onto the screens; the placement stored at
    // the end is then a usable one too.
    const QRect kept = KeptOnScreens(QRect(placement.x, placement.y, placement.width, Scaled(kFixedHeight)),
                                     AvailableScreenAreas());
    placement.x = kept.x();
    placement.y = kept.y();
    placement.width = std::max(Scaled(kMinimumWidth), kept.width());
    auto *window = new QMainWindow;
    MainWindow.window = window;
    window->setWindowTitle(ProductTitle());
    window->setContextMenuPolicy(Qt::PreventContextMenu);  // toolbar 0 stays shown
    window->move(placement.x, placement.y);
    window->resize(placement.width, placement.height);
    // The designed size bounds, scaled with a larger interface font.
    window->setMinimumSize(Scaled(kMinimumWidth), Scaled(kFixedHeight));
    window->setMaximumHeight(Scaled(kFixedHeight));
    window->setAcceptDrops(true);
    window->installEventFilter(new MainWindowEvents(window));
    BuildMenuBar();
    BuildToolbar();
    CreateStatusBar();
    CreateControls();
    RegisterShortcuts();
    SetQuitRequestAction(QuitMainWindow);
    MainWindowCommands = {NewCommand, QuitMainWindow, MainWindowBusy, RebuildAfterPreferences};
    SetInputFileShownHandler(ShowAddedInputFile);
}

void FinishMainWindow()
{
    if (Settings.WindowSettings.isMaximized)
        MainWindow.window->setWindowState(MainWindow.window->windowState() | Qt::WindowMaximized);
    if (Settings.FileSettings.recentOutFolders.isEmpty())
        MainWindow.outputFolderList->insertItem(0, QString());
    FillOutputFormatList(MainWindow.outputFormatList, true);
    NewCommand();
    MainWindow.window->show();
    LayoutMainWindow();
    if (ConversionJob.runMode != QLatin1String("T") && SecondaryWindows.RunScheduledUpdateCheck)
        SecondaryWindows.RunScheduledUpdateCheck();
}

void RunEventLoop()
{
    QApplication::setQuitOnLastWindowClosed(false);
    // A termination request during the start (an open question, say) ends
    // the run before the loop.
    if (!QuitRequested())
        QApplication::exec();
    StoreWindowPlacement();
    // The preview's place goes with the configuration. An idle render thread
    // ends here; one inside a long step is abandoned with the process.
    ClosePreviewWindow();
    if (!PreviewRenderUnderWay())
        StopPreviewThread();
}

void QuitMainWindow()
{
    // A run under way ends first; its dialog quits again once it has closed.
    if (RequestProgressDialogQuit())
        return;
    EndEventLoop();
}

bool MainWindowBusy()
{
    return MainWindowBusyNow();
}

void StoreWindowPlacement()
{
    WindowSettings &placement = Settings.WindowSettings;
    QMainWindow *window = MainWindow.window;
    const Qt::WindowStates state = window->windowState();
    // Tested first because a window can be minimised and maximised at once; the values stored
    // earlier then stay as they are.
    if (state & Qt::WindowMinimized) {
        // A minimised window stores nothing.
    } else if (state & Qt::WindowMaximized) {
        // Size and position keep their earlier values, so the next start still knows the
        // unmaximised placement.
        placement.isMaximized = 1;
    } else {
        placement.isMaximized = 0;
        placement.width = window->width();
        placement.height = window->height();
        // pos() includes the frame while width() and height() do not, which matches move() and
        // resize() in CreateMainWindow; mixing them would shift or grow the window at every start.
        placement.x = window->pos().x();
        placement.y = window->pos().y();
    }
    if (Settings.AdvancedSettings.outFoldersHistory == OutFoldersHistory::CleanOnExit)
        Settings.FileSettings.recentOutFolders.clear();
}

void NewCommand()
{
    RefreshRecentFolderList();
    ResetConversionJob();
    ResetWindowJob();
    MainWindow.inputField->clear();
    MainWindow.outputFolderList->setCurrentIndex(-1);
    SetStatusText(Translate(QStringLiteral("General"), QStringLiteral("Ready")));
    MainWindow.inputField->setFocus();
}

void RebuildAfterPreferences()
{
    int32_t &request = WindowJob.rebuildRequest;
    if (request == 2) {
        LoadThemeImages(false, false, true);
        BuildToolbar();
        LayoutMainWindow();
        request = 0;
    }
    if (request == 1) {
        LoadThemeImages(true, true, true);
        BuildMenuBar();
        BuildToolbar();
        FillOneButtonToolbar(MainWindow.inputButton, CommandId::SelectInputFile);
        FillOneButtonToolbar(MainWindow.folderButton, CommandId::SelectOutputFolder);
        FillOneButtonToolbar(MainWindow.formatButton, CommandId::OutputFormatOptions);
        MainWindow.convertButton->setIcon(Picture(ButtonImages, kConvertButtonPicture));
        for (int i = 0; i < MainWindow.outputFolderList->count(); ++i)
            MainWindow.outputFolderList->setItemIcon(i, RecentFolderPicture());
        for (int i = 0; i < MainWindow.outputFormatList->count(); ++i)
            MainWindow.outputFormatList->setItemIcon(i, OutputFormatPicture());
        LayoutMainWindow();
        request = 0;
    }
    // The format the preferences chose (both lists hold the formats in one order).
    for (int i = 0; i < MainWindow.outputFormatList->count(); ++i)
        if (OutputExtensions.value(MainWindow.outputFormatList->itemData(i).toInt()) == Settings.OutputSettings.format)
            MainWindow.outputFormatList->setCurrentIndex(i);
    if (MainWindow.outputFolderList->count() != Settings.AdvancedSettings.outFoldersNumber)
        RefreshRecentFolderList();
}
