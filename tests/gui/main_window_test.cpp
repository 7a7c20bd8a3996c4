// The main window's controls, its commands through every way of giving them,
// the New command and file drops.
#include "engine/records/job_record.h"
#include "gui/window_job.h"
#include "window_fixture.h"

#include "resources/qtgui/themes.h"

#include <QAccessible>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <set>

namespace {

// Shared by the tests below through Observe. It lives as long as the program, so each check clears
// it first; ids left by an earlier block would otherwise stand in front of the expected ones.
std::vector<CommandId> observed;

// Handed to SetCommandObserver, it appends each reported id, so the order in which commands were
// given is checked along with their number.
void Observe(CommandId id)
{
    observed.push_back(id);
}

// Turns ids into plain integers, so that a failed comparison prints numbers that can be looked up
// instead of raw enum bytes.
std::vector<int> Ids(const std::vector<CommandId> &ids)
{
    std::vector<int> numbers;
    for (CommandId id : ids)
        numbers.push_back(int(id));
    return numbers;
}

// The window coordinates of a control's rectangle.
QRect InWindow(const QWidget *control)
{
    // The control must be a descendant of the window, as mapTo requires. geometry() would give the
    // position in the direct parent only, which is not enough for a nested control.
    return QRect(control->mapTo(MainWindow.window, QPoint(0, 0)), control->size());
}

} // namespace

// Going by these numbers, extra width goes to the input field and the two lists, while the buttons
// keep their size and their distance from the right edge. Positions other than the container's are
// taken from geometry(), so they count from the control's parent.
TEST_F(MainWindowTest, ControlsSitAtTheirPlacesForTheStoredWidthAndWhenWidened)
{
    QMainWindow *window = MainWindow.window;
    for (const int w : {510, 800}) {
        window->resize(w, 260);
        // The resize has to be delivered and the controls moved before their rectangles are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), QSize(w, 260));
        // The container starts right below the menu bar and toolbar. Their heights depend on the
        // style and font, so they are measured here and not written as numbers.
        const int top = window->menuBar()->height() + MainWindow.toolbar->height();
        const QRect container = InWindow(MainWindow.container);
        EXPECT_EQ(container, QRect(0, top, w, 260 - top - window->statusBar()->height() - 40)) << w;
        EXPECT_EQ(MainWindow.inputLabel->geometry(), QRect(10, 5, 350, 20));
        // At 510 the field is 350 wide and ends at 360; at 800 it is 640 wide and ends at 650. The
        // button's left edge at w - 146 follows 4 pixels later, at 364 or 654.
        EXPECT_EQ(MainWindow.inputField->geometry(), QRect(10, 20, w - 160, 20)) << w;
        EXPECT_EQ(MainWindow.folderLabel->geometry(), QRect(10, 45, 350, 20));
        EXPECT_EQ(MainWindow.outputFolderList->geometry(), QRect(10, 60, w - 160, 21)) << w;
        EXPECT_EQ(MainWindow.formatLabel->geometry(), QRect(10, 85, 350, 20));
        EXPECT_EQ(MainWindow.outputFormatList->geometry(), QRect(10, 100, w - 160, 21)) << w;
        EXPECT_EQ(MainWindow.inputButton->geometry(), QRect(w - 146, 19, 24, 24)) << w;
        EXPECT_EQ(MainWindow.folderButton->geometry(), QRect(w - 146, 59, 24, 24)) << w;
        EXPECT_EQ(MainWindow.formatButton->geometry(), QRect(w - 146, 99, 24, 24)) << w;
        // Convert spans 400 to 500 in the 510 window and 690 to 790 in the 800 one, which leaves
        // 10 pixels at the right each time.
        EXPECT_EQ(MainWindow.convertButton->geometry(), QRect(w - 110, 20, 100, 100)) << w;
        // The notice line stays where it was placed.
        EXPECT_EQ(MainWindow.notice->geometry(), QRect(10, 190, 350, 20));
    }
    // The height is fixed and the width has its minimum.
    window->resize(400, 500);
    QCoreApplication::processEvents();
    // Both requests are out of range: 400 is raised to the minimum width of 510, and 500 is
    // brought back to the fixed height of 260.
    EXPECT_EQ(window->size(), QSize(510, 260));
}

TEST_F(MainWindowTest, StartsReadyWithAnEmptyFolderEntryAndTheFormatChosen)
{
    EXPECT_EQ(MainWindow.window->windowTitle(), "Tovask TGA to JPG 2.7");
    EXPECT_EQ(Status(), "Ready");
    // The empty choice is an entry of its own, so the list counts one and not zero before any
    // folder has been used.
    EXPECT_EQ(MainWindow.outputFolderList->count(), 1);
    EXPECT_EQ(MainWindow.outputFolderList->itemText(0), "");
    EXPECT_EQ(MainWindow.outputFormatList->count(), 1);
    EXPECT_EQ(MainWindow.outputFormatList->currentText(), "JPG (JPEG File Format)");
    EXPECT_EQ(MainWindow.outputFormatList->currentData().toInt(), 0);
}

// With a larger desktop font the designed geometry grows with it: the labels
// keep clear of their fields and nothing is cut.
TEST_F(MainWindowTest, LargeTextScalesTheWindowSoLabelsKeepClearOfTheirFields)
{
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSize(14);
    // The font has to be in place before the window is made, because the geometry is scaled to the
    // font found at that time.
    QApplication::setFont(large);
    CreateMainWindow();
    FinishMainWindow();
    // Put back before the first ASSERT, which leaves the test at once on failure; the large font
    // would otherwise stay on for the tests that follow.
    QApplication::setFont(normal);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow.window));
    // 793 by 404 is the normal 510 by 260 enlarged by about 1.55 in both directions. The maximum
    // height equals the minimum, so the height stays fixed at the larger size too.
    EXPECT_EQ(MainWindow.window->minimumSize(), QSize(793, 404));
    EXPECT_EQ(MainWindow.window->maximumHeight(), 404);
    const QFontMetrics metrics(large);
    const struct { QLabel *label; QWidget *field; } rows[] = {{MainWindow.inputLabel, MainWindow.inputField},
                                                           {MainWindow.folderLabel, MainWindow.outputFolderList},
                                                           {MainWindow.formatLabel, MainWindow.outputFormatList}};
    for (const auto &row : rows) {
        // The "&" only marks the mnemonic and is not drawn, so counting it would make the text
        // look wider than it is.
        const QString text = row.label->text().remove('&');
        // The height of the text is compared, not that of the label. At normal size the input
        // label reaches from 5 to 25 while its field starts at 20, so the rectangles overlap by
        // design and only the text must stay clear.
        EXPECT_LE(row.label->y() + metrics.height(), row.field->y()) << text.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(text), row.label->width()) << text.toStdString();
        EXPECT_GE(row.field->height(), metrics.height()) << text.toStdString();
    }
    // The format list is the lowest of the three rows, so if its bottom edge fits into the
    // container, the rows above it fit as well.
    EXPECT_GE(MainWindow.container->height(), MainWindow.outputFormatList->geometry().bottom());
}

// The size is changed in the settings first and the rebuild requested after that, since the new
// toolbar takes its icon size from the settings. Both request values used here, 2 and 1, must be
// back at 0 after the call, which shows that the request was taken.
TEST_F(MainWindowTest, RebuildingAfterThePreferencesFollowsTheIconSize)
{
    Settings.InterfaceSettings.uiSize = UiSize::Small;
    WindowJob.rebuildRequest = 2;
    RebuildAfterPreferences();
    EXPECT_EQ(WindowJob.rebuildRequest, 0);
    EXPECT_EQ(MainWindow.toolbar->iconSize(), QSize(IconPixelSize(UiSize::Small), IconPixelSize(UiSize::Small)));
    // A rebuilt menu bar and toolbar still give their commands.
    WindowJob.rebuildRequest = 1;
    RebuildAfterPreferences();
    EXPECT_EQ(WindowJob.rebuildRequest, 0);
    // Set after the second rebuild, so the two triggers below come from the rebuilt menu bar and
    // toolbar. The first entry of each is New, and another id fails the test.
    SetCommandObserver([](CommandId id) { EXPECT_EQ(id, CommandId::New); });
    MainWindow.window->menuBar()->actions().value(0)->menu()->actions().value(0)->trigger();
    MainWindow.toolbar->actions().value(0)->trigger();
}

TEST_F(MainWindowTest, EveryControlHasAnAccessibleName)
{
    // Fields and lists are named by their labels; the picture-only Convert
    // button has its command's name. The window reads its title.
    const struct {
        QWidget *control;
        const char *label;
    } labelled[] = {{MainWindow.inputField, "Input File:"},
                    {MainWindow.outputFolderList, "Output Folder:"},
                    {MainWindow.outputFormatList, "Output Format:"}};
    // The whole list is compared, so a control with a second label fails too. The names come
    // without the "&" that the label texts carry.
    for (const auto &l : labelled)
        EXPECT_EQ(LabelledBy(l.control), QStringList{l.label}) << l.label;
    EXPECT_EQ(AccessibleName(MainWindow.inputField), "Input File:");
    // Lists say their label, and their entry as their value.
    EXPECT_EQ(AccessibleName(MainWindow.outputFormatList), "Output Format:");
    EXPECT_EQ(AccessibleRole(MainWindow.outputFormatList), QAccessible::ComboBox);
    // Name and value are separate: the name says which list this is, the value which entry is
    // chosen. A list named by its entry would lose its label.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(MainWindow.outputFormatList)->text(QAccessible::Value),
              "JPG (JPEG File Format)");
    EXPECT_EQ(AccessibleName(MainWindow.convertButton), "Convert");
    EXPECT_EQ(AccessibleName(MainWindow.window), "Tovask TGA to JPG 2.7");
    // The status bar's field reads what it shows.
    SetStatusText("Converting...");
    EXPECT_EQ(AccessibleName(MainWindow.status), "Converting...");
    // Picture-only buttons are named and tipped with their menu text, "..." kept.
    const struct {
        QToolBar *bar;
        const char *text;
    } buttons[] = {{MainWindow.inputButton, "Add Input File..."},
                   {MainWindow.folderButton, "Select Output Folder..."},
                   {MainWindow.formatButton, "Options..."}};
    for (const auto &b : buttons) {
        // Each of these small bars holds its button as its first action. value(0) gives null for
        // an empty bar, which the ASSERT catches before the action is used.
        QAction *action = b.bar->actions().value(0);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->toolTip(), b.text);
        EXPECT_EQ(b.bar->widgetForAction(action)->accessibleName(), b.text);
    }
    for (QAction *action : MainWindow.toolbar->actions()) {
        if (action->isSeparator())
            continue;
        // Checked before the comparison below, because an empty name and an empty tip would count
        // as equal there.
        EXPECT_FALSE(action->toolTip().isEmpty());
        EXPECT_EQ(MainWindow.toolbar->widgetForAction(action)->accessibleName(), action->toolTip());
    }
}

// Goes through the menu bar, the toolbar, the buttons in the window and the keyboard in turn. Each
// part clears the record, gives its commands in a known order and compares the ids, so a control
// wired to the wrong command shows up as a wrong id at its place.
TEST_F(MainWindowTest, MenusToolbarsAndShortcutsGiveTheirCommands)
{
    SetCommandObserver(Observe);
    using C = CommandId;

    // The menu bar: titles, items in order with their mnemonics and their
    // shortcuts as key bindings; no Alt+X but Exit's shortcut.
    observed.clear();
    // Titles, items and separators are gathered into one list and compared as a single text, so a
    // missing, moved or renamed entry fails. New, for instance, becomes "&New [Ctrl+N]" and a
    // separator becomes "-".
    QStringList menuTexts;
    for (QAction *title : MainWindow.window->menuBar()->actions()) {
        menuTexts << title->text();
        for (QAction *item : title->menu()->actions()) {
            QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
            if (!item->shortcut().isEmpty())
                text += " [" + item->shortcut().toString() + "]";
            menuTexts << text;
            if (!item->isSeparator()) {
                EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
                // Triggered while the texts are gathered, so the ids are recorded in the order of
                // the items: 13 items that are no separators, 13 ids below.
                item->trigger();
            }
        }
    }
    EXPECT_EQ(menuTexts.join('|'),
              "&File|&New [Ctrl+N]|-|&Add Input File...|&Select Output Folder...|-|&Exit [Alt+X]|"
              "&Converter|&Convert [F5]|&Preview... [F6]|-|&Find a File Converter...|-|P&references...|"
              "&Help|&User Manual... [F1]|-|&Send Feedback|&Visit the Program's Homepage|&Check For a New Version|-|&About...");
    // A screen reader hears the item's text and its key binding apart.
    QMenu *file = MainWindow.window->menuBar()->actions().value(0)->menu();
    QAccessibleInterface *newItem = QAccessible::queryAccessibleInterface(file)->child(0);
    EXPECT_EQ(newItem->text(QAccessible::Name), "New");
    // Compared in the platform's own notation, since that is what accessibility reports. The menu
    // texts above use the portable form of toString().
    EXPECT_EQ(newItem->text(QAccessible::Accelerator), QKeySequence("Ctrl+N").toString(QKeySequence::NativeText));
    EXPECT_EQ(Ids(observed), Ids({C::New, C::SelectInputFile, C::SelectOutputFolder, C::Exit, C::Convert,
                                  C::Preview, C::CustomConverter, C::Preferences, C::Manual, C::SendFeedback, C::VisitHomepage,
                                  C::CheckForNewVersion, C::About}));

    // Toolbar 0, clicked button by button; separators where designed.
    observed.clear();
    QStringList layout;
    for (QAction *action : MainWindow.toolbar->actions()) {
        if (action->isSeparator()) {
            layout << "-";
            continue;
        }
        layout << action->toolTip();
        // A real click on the button, not trigger(), so the button itself must be there, enabled
        // and connected to its action.
        QTest::mouseClick(MainWindow.toolbar->widgetForAction(action), Qt::LeftButton);
    }
    EXPECT_EQ(layout.join('|'), "New|Add Input File...|Select Output Folder...|-|Preferences...|-|Convert|-|"
                                "User Manual...|Send Feedback|Visit the Program's Homepage|Check For a New Version");
    // Nine commands, fewer than in the menus: Exit, Preview, the converter search and About have
    // no button here.
    EXPECT_EQ(Ids(observed), Ids({C::New, C::SelectInputFile, C::SelectOutputFolder, C::Preferences, C::Convert,
                                  C::Manual, C::SendFeedback, C::VisitHomepage, C::CheckForNewVersion}));

    // The buttons inside the window.
    observed.clear();
    for (QToolBar *bar : {MainWindow.inputButton, MainWindow.folderButton, MainWindow.formatButton})
        QTest::mouseClick(bar->widgetForAction(bar->actions().value(0)), Qt::LeftButton);
    QTest::mouseClick(MainWindow.convertButton, Qt::LeftButton);
    // The button beside the format list gives OutputFormatOptions, a command of its own that
    // neither the menus nor the toolbar give.
    EXPECT_EQ(Ids(observed), Ids({C::SelectInputFile, C::SelectOutputFolder, C::OutputFormatOptions, C::Convert}));

    // The shortcuts, on the active window.
    MainWindow.window->activateWindow();
    // Qt matches window shortcuts against the active window, so keys sent before the activation
    // has arrived could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow.window));
    observed.clear();
    QTest::keyClick(MainWindow.window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(MainWindow.window, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(MainWindow.window, Qt::Key_F5);
    QTest::keyClick(MainWindow.window, Qt::Key_F1);
    QTest::keyClick(MainWindow.window, Qt::Key_F6);
    EXPECT_EQ(Ids(observed), Ids({C::New, C::Exit, C::Convert, C::Manual, C::Preview}));

    // An id the table does not name does nothing.
    observed.clear();
    // The cast makes a value without a command behind it. RunCommand has to pass over it without
    // telling the observer.
    RunCommand(CommandId(9));
    EXPECT_TRUE(observed.empty());
}

// Alt+letter reaches the labelled controls; an Alt chord no mnemonic takes
// is never typed into a field; the buttons beside the fields are Tab stops;
// the shortcuts work from another window of the program, such as the Preview.
TEST_F(MainWindowTest, MnemonicsTabStopsAndShortcutsReachTheirControls)
{
    SetCommandObserver(Observe);
    QWidget *window = MainWindow.window;
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(MainWindow.inputLabel->text(), "&Input File:");
    EXPECT_EQ(MainWindow.folderLabel->text(), "&Output Folder:");
    EXPECT_EQ(MainWindow.formatLabel->text(), "O&utput Format:");
    MainWindow.inputField->setFocus();
    // A text that is known exactly, so a letter slipping in from one of the Alt chords below would
    // change it.
    MainWindow.inputField->setText("%filename%.%ext%");
    // The mnemonic belongs to the label, which passes the focus on to its control. The three
    // chords go round from the input field to the folder list, the format list and back.
    QTest::keyClick(MainWindow.inputField, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(MainWindow.outputFolderList->hasFocus());
    QTest::keyClick(MainWindow.outputFolderList, Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(MainWindow.outputFormatList->hasFocus());
    QTest::keyClick(MainWindow.outputFormatList, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(MainWindow.inputField->hasFocus());
    // Focus gained through a shortcut selects the whole text of a line edit. Moving to the end
    // without marking drops that selection; the plain "a" typed below would otherwise replace the
    // text instead of following it.
    MainWindow.inputField->end(false);
    // Q is no mnemonic of the labels or the menu titles, and the second chord adds Shift. Neither
    // may leave a letter in the field.
    QTest::keyClick(MainWindow.inputField, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(MainWindow.inputField, Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(MainWindow.inputField->text(), "%filename%.%ext%");
    // The counter-check: a plain letter still arrives, so the unchanged text above does not come
    // from a field that takes no keys at all.
    QTest::keyClick(MainWindow.inputField, Qt::Key_A);
    EXPECT_EQ(MainWindow.inputField->text(), "%filename%.%ext%a");

    // The focus goes to the tool button inside the bar and not to the bar, so that is the widget
    // to compare with.
    QWidget *optionsButton = MainWindow.formatButton->widgetForAction(MainWindow.formatButton->actions().value(0));
    MainWindow.outputFormatList->setFocus();
    QTest::keyClick(MainWindow.outputFormatList, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), optionsButton);

    // A top-level widget without a parent and with no shortcuts of its own. Whatever is recorded
    // while it is active must come from shortcuts that hold beyond the main window.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    observed.clear();
    QTest::keyClick(&other, Qt::Key_F5);
    QTest::keyClick(&other, Qt::Key_F1);
    QTest::keyClick(&other, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Ids(observed), Ids({CommandId::Convert, CommandId::Manual, CommandId::New}));
}

TEST_F(MainWindowTest, CommandsOfOtherWindowsReachTheirRegisteredActions)
{
    // Static, so the lambdas below can use it without capturing anything. It also keeps its
    // content between runs, hence the clear.
    static std::vector<std::string> reached;
    reached.clear();
    // Nothing registered: the commands do nothing.
    for (CommandId id : {CommandId::OutputFormatOptions, CommandId::CustomConverter, CommandId::Preferences,
                         CommandId::CheckForNewVersion, CommandId::About, CommandId::Preview})
        RunCommand(id);
    // The entries go by position: preferences, converter search, update check, about and, in the
    // last place, preview. The fifth stays empty, as no command run below needs it.
    SecondaryWindows = {
        [] { reached.push_back("preferences at page " + std::to_string(WindowJob.preferencesStartPage)); },
        [] { reached.push_back("converter search"); },
        [] { reached.push_back("update check"); },
        [] { reached.push_back("about"); },
        nullptr,
        [] { reached.push_back("preview"); },
    };
    // Shares the first entry with Preferences but sets the start page to 3 before calling it,
    // which the recorded text shows.
    RunCommand(CommandId::OutputFormatOptions);
    WindowJob.preferencesStartPage = 0;  // as the preferences window does once open
    RunCommand(CommandId::Preferences);
    RunCommand(CommandId::CustomConverter);
    RunCommand(CommandId::CheckForNewVersion);
    RunCommand(CommandId::About);
    RunCommand(CommandId::Preview);
    EXPECT_EQ(reached, (std::vector<std::string>{"preferences at page 3", "preferences at page 0", "converter search",
                                                 "update check", "about", "preview"}));

    // The help commands open their documents: the manual beside the program
    // (the build tree's copy), the mail link and the home page.
    RunCommand(CommandId::Manual);
    RunCommand(CommandId::SendFeedback);
    RunCommand(CommandId::VisitHomepage);
    // The addresses are recorded in Asked and compared in the order of the three commands.
    // fromLocalFile encodes the manual's path the same way on both sides.
    EXPECT_EQ(Asked.openedUrls,
              QStringList({QUrl::fromLocalFile(UserManualPath()).toString(),
                           "mailto:" MORVALE_SUPPORT_EMAIL "?subject=Tovask TGA to JPG 2.7 Feedback",
                           "https://www.tovask.example/morvale/"}));
    EXPECT_TRUE(UserManualPath().endsWith("/manual/manual.html"));
}

TEST_F(MainWindowTest, NewEmptiesTheFieldsAndSaysReady)
{
    const QString input = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga");
    // New needs something to empty. The file, its path, the start page and the status text are all
    // set to other values first, so the checks below cannot pass on a fresh window's state.
    ASSERT_TRUE(AddInputFile(input));
    WindowJob.inputPath = input;
    WindowJob.preferencesStartPage = 3;
    SetStatusText("Converting...");
    RunCommand(CommandId::New);
    EXPECT_EQ(WindowJob.inputPath, "");
    EXPECT_EQ(WindowJob.preferencesStartPage, 0);
    EXPECT_EQ(MainWindow.inputField->text(), "");
    EXPECT_EQ(MainWindow.outputFolderList->currentText(), "");
    EXPECT_TRUE(InputFileList.empty());
    EXPECT_EQ(ConversionJob.outputFolder, "");
    EXPECT_EQ(Status(), "Ready");
    EXPECT_TRUE(MainWindow.inputField->hasFocus());
    // The recent folders stay in the list.
    EXPECT_EQ(MainWindow.outputFolderList->count(), 1);
}

TEST_F(MainWindowTest, ADropOfThreeFilesTakesTheFirst)
{
    const QString first = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "first.tga");
    const QString second = Fixture("tga-corpus/common/200x32_l_bl_raw.tga", "second.tga");
    const QString third = Fixture("tga-corpus/common/1x1_l_bl_raw.tga", "third.tga");
    // Plays a drag onto the window: enter first, then drop, as Qt would deliver them. The events
    // only point to the data and do not own it, so it is deleted here after both have been
    // handled.
    auto drop = [](QMimeData *data) {
        QDragEnterEvent enter(QPoint(50, 80), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(MainWindow.window, &enter);
        QDropEvent drop(QPointF(50, 80), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(MainWindow.window, &drop);
        delete data;
    };
    auto *text = new QMimeData;
    text->setText(first);
    // Text alone is no file drop, even when it spells the path of a Targa file that exists.
    drop(text);
    EXPECT_EQ(MainWindow.inputField->text(), "");

    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)});
    drop(files);
    EXPECT_EQ(MainWindow.inputField->text(), first);
    // An ASSERT, because begin() of an empty list must not be read on the next line.
    ASSERT_EQ(InputFileList.size(), 1u);
    EXPECT_EQ(InputFileList.begin()->first, first);
    // The first file's folder, with a slash at its end, becomes the output folder, is shown in the
    // list and is remembered as the only recent folder.
    const QString folder = work.path() + "/";
    EXPECT_EQ(ConversionJob.outputFolder, folder);
    EXPECT_EQ(MainWindow.outputFolderList->currentText(), folder);
    EXPECT_EQ(Settings.FileSettings.recentOutFolders, folder);
}

TEST_F(MainWindowTest, AFileDroppedOnTheInputFieldBecomesTheInput)
{
    const QString first = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "first.tga");
    const QString dropped = Fixture("tga-corpus/common/200x32_l_bl_raw.tga", "dropped.tga");
    ASSERT_TRUE(AddInputFile(first));
    QLineEdit *field = MainWindow.inputField;
    // Puts the cursor inside the present path, so a dropped text that was inserted would split it
    // and be noticed.
    field->setCursorPosition(5);
    // Sends enter, move and drop straight to the field, in the field's own coordinates, and tells
    // whether all three were accepted. One refusal makes the result false, and the data is deleted
    // here as the events do not own it.
    const auto dropOnField = [field](QMimeData *data) {
        const QPoint at(30, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &move);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &drop);
        const bool accepted = enter.isAccepted() && move.isAccepted() && drop.isAccepted();
        delete data;
        return accepted;
    };
    // A file manager offers the file's URL as text too; the field never inserts it.
    auto *file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(dropped)});
    file->setText(QUrl::fromLocalFile(dropped).toString());
    EXPECT_TRUE(dropOnField(file));
    EXPECT_EQ(field->text(), dropped);
    // Still one file: the dropped one replaces the first and is not added to it.
    ASSERT_EQ(InputFileList.size(), 1u);
    EXPECT_EQ(InputFileList.begin()->first, dropped);

    // Plain text is still the field's to take.
    field->setText("/pics/");
    auto *text = new QMimeData;
    text->setText("b.tga");
    dropOnField(text);
    // "/pics/" has 6 characters and "b.tga" has 5, so 11 means that the text was inserted and
    // nothing lost. Where it lands depends on the drop point and the font, so the place is left
    // open.
    EXPECT_EQ(field->text().size(), 11);
    EXPECT_TRUE(field->text().contains("b.tga"));
    // A file that is not a Targa file is refused, so the pointer says so.
    const QString picture = work.path() + "/notes.png";
    QFile other(picture);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a picture");
    // Closed before the drop, so the content is on disk when the file is looked at. The file
    // exists and can be read, so the refusal is not due to a missing file.
    other.close();
    auto *refused = new QMimeData;
    refused->setUrls({QUrl::fromLocalFile(picture)});
    EXPECT_FALSE(dropOnField(refused));
    // A refused drop must leave the earlier input as it was.
    ASSERT_EQ(InputFileList.size(), 1u);
    EXPECT_EQ(InputFileList.begin()->first, dropped);
}
