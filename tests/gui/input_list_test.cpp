// The input file and output folder choice and the recent folder list.
#include "accessible_events.h"
#include "engine/records/job_record.h"
#include "window_fixture.h"

#include "engine/run/input_queue.h"
#include "gui/input_list.h"
#include "gui/window_job.h"

#include <QDir>

// The stored list is one string of folders separated by tabs, newest first. Each case sets that
// string and the limit, adds one folder and compares the whole string afterwards, so order,
// trimming and separators are all checked at once.
TEST_F(MainWindowTest, RecentFoldersKeepTheNewestFirstWithoutDuplicatesUpToTheirNumber)
{
    // With "/c/", "/b/", "/a/" stored and a limit of 3, adding "/d/" gives "/d/", "/c/", "/b/":
    // the limit counts the added folder too. A folder that differs only in case counts as the same
    // one, and the spelling just added replaces the stored one.
    const struct {
        const char *title;
        const char *before;
        const char *added;
        int number;
        const char *after;
    } cases[] = {
        {"first folder", "", "/a/", 10, "/a/"},
        {"same folder in another case moves up", "/x/\t/a/OUT/\t/y/", "/A/out/", 10, "/A/out/\t/x/\t/y/"},
        {"a fourth folder drops the oldest", "/c/\t/b/\t/a/", "/d/", 3, "/d/\t/c/\t/b/"},
        {"only the first fields are read", "/c/\t/b/\t/a/\t/z/", "/d/", 2, "/d/\t/c/"},
        {"empty and spaced fields", " /b/ \t\t/c/", "/a/", 10, "/a/\t/b/\t/c/"},
        {"a closing separator makes another folder", "/a", "/a/", 10, "/a/\t/a"},
    };
    for (const auto &c : cases) {
        Settings.FileSettings.recentOutFolders = c.before;
        // The setting is an int8_t, so a number in the table has to stay at or below 127.
        Settings.AdvancedSettings.outFoldersNumber = int8_t(c.number);
        EXPECT_TRUE(AddRecentOutputFolder(c.added)) << c.title;
        EXPECT_EQ(Settings.FileSettings.recentOutFolders, c.after) << c.title;
    }
    // An empty folder is refused with false and must leave the stored string as it was.
    Settings.FileSettings.recentOutFolders = "/a/";
    EXPECT_FALSE(AddRecentOutputFolder(""));
    EXPECT_EQ(Settings.FileSettings.recentOutFolders, "/a/");
    // The fingerprint is CRC-32 of the upper-cased UTF-8 text.
    EXPECT_EQ(FolderFingerprint("abc"), 0xA3830348u);  // crc32("ABC")
    // Upper-casing has to reach letters beyond ASCII, or the two spellings of one folder would get
    // different fingerprints.
    EXPECT_EQ(FolderFingerprint("/ü/"), FolderFingerprint("/Ü/"));
}

TEST_F(MainWindowTest, TheFolderListShowsTheRecentFoldersAndSelectsTheCurrentOne)
{
    // The second field holds only a space and must not become a row, so four fields give three
    // rows and "/c/" sits at index 2.
    Settings.FileSettings.recentOutFolders = "/a/\t \t/b/\t/c/";
    Settings.AdvancedSettings.outFoldersNumber = 10;
    ConversionJob.outputFolder = "/b/";
    RefreshRecentFolderList();
    QStringList shown;
    for (int i = 0; i < MainWindow.outputFolderList->count(); ++i) {
        shown << MainWindow.outputFolderList->itemText(i);
        EXPECT_FALSE(MainWindow.outputFolderList->itemIcon(i).isNull());
    }
    EXPECT_EQ(shown, QStringList({"/a/", "/b/", "/c/"}));
    EXPECT_EQ(MainWindow.outputFolderList->currentText(), "/b/");
    // Choosing in the list makes the folder the output folder.
    MainWindow.outputFolderList->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself to reach the handler.
    emit MainWindow.outputFolderList->activated(2);
    EXPECT_EQ(ConversionJob.outputFolder, "/c/");
}

TEST_F(MainWindowTest, AddingAFileKeepsAChosenFolderAndRefusesEmptyAndForeignFiles)
{
    // The upper-case ending checks that the file type is recognised whatever the case of its
    // extension.
    const QString accepted = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "upper.TGA");
    const QString empty = work.filePath("empty.tga");
    ASSERT_TRUE(WriteBytes(empty, {}));
    const QString foreign = Fixture("tga-corpus/common/1x1_l.png", "picture.png");
    EXPECT_FALSE(AddInputFile(empty));
    EXPECT_FALSE(AddInputFile(foreign));
    EXPECT_EQ(MainWindow.inputField->text(), "");
    // A refused file leaves no trace, neither in the field nor in the queue.
    EXPECT_TRUE(InputFileList.empty());

    // A folder already chosen stays.
    Settings.FileSettings.recentOutFolders = "/chosen/";
    ConversionJob.outputFolder = "/chosen/";
    RefreshRecentFolderList();
    EXPECT_TRUE(AddInputFile(accepted));
    EXPECT_EQ(MainWindow.inputField->text(), accepted);
    EXPECT_EQ(MainWindow.outputFolderList->currentText(), "/chosen/");
    // The folder of the accepted input is not added to the recent folders either, because an
    // output folder was already set.
    EXPECT_EQ(Settings.FileSettings.recentOutFolders, "/chosen/");
}

TEST_F(MainWindowTest, TheRequestersChooseTheInputFileAndTheOutputFolder)
{
    const QString input = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga");
    // A path left from earlier shows that a cancelled requester empties inputPath instead of
    // keeping the old value.
    WindowJob.inputPath = "/somewhere/b.tga";
    Asked.fileAnswer = "";
    EXPECT_FALSE(SelectInputFile());
    EXPECT_EQ(WindowJob.inputPath, "");
    EXPECT_EQ(Asked.fileFilter, "All Supported Files (*.targa *.tga);;Truevision Targa (*.tga *.targa);;All Files (*)");
    // Not the working folder: the home folder until an input was taken.
    const QString home = QDir::homePath();
    EXPECT_EQ(Asked.fileStart, home.endsWith('/') ? home : home + "/");
    Asked.fileAnswer = input;
    EXPECT_TRUE(SelectInputFile());
    EXPECT_EQ(MainWindow.inputField->text(), input);
    // Then the folder of the input shown, or after New of the last one taken.
    QDir(work.path()).mkdir("other");
    // This file does not exist; only the folder part of the text in the field decides where the
    // requester starts.
    MainWindow.inputField->setText(work.filePath("other/typed.tga"));
    Asked.fileAnswer = "";
    SelectInputFile();
    EXPECT_EQ(Asked.fileStart, work.filePath("other") + "/");
    RunCommand(CommandId::New);
    SelectInputFile();
    EXPECT_EQ(Asked.fileStart, work.path() + "/");
    Asked.fileAnswer = input;
    EXPECT_TRUE(SelectInputFile());

    // The folder comes back without its closing "/"; the list gets it with one.
    QDir(work.path()).mkdir("out");
    Asked.folderAnswer = work.filePath("out");
    SelectOutputFolder();
    EXPECT_EQ(ConversionJob.outputFolder, work.filePath("out") + "/");
    // The second entry is the input's own folder, which got into the list when the input was taken
    // with no output folder chosen.
    EXPECT_EQ(Settings.FileSettings.recentOutFolders, work.filePath("out") + "/\t" + work.path() + "/");
    EXPECT_EQ(MainWindow.outputFolderList->currentText(), work.filePath("out") + "/");
    // A cancelled or vanished choice changes nothing.
    for (const QString &answer : {QString(), work.filePath("gone")}) {
        Asked.folderAnswer = answer;
        SelectOutputFolder();
        EXPECT_EQ(ConversionJob.outputFolder, work.filePath("out") + "/");
    }
}

TEST_F(MainWindowTest, AfterARequesterTheControlThatHadTheFocusHasItAgain)
{
    const QString picture = work.filePath("a.tga");
    QFile::copy(TestDataPath("tga-corpus/common/200x32_rgb_bl_raw.tga"), picture);
    // As Qt's own requesters leave the window on a real display: the window
    // system's activation of the owner dropped, no window active and no
    // control focused.
    Dialogs.openFile = [](const QString &, const QString &, const QString &) {
        // The focus has to be cleared first: with no window active, focusWidget() returns null and
        // the call would go through a null pointer.
        QApplication::focusWidget()->clearFocus();
        QApplication::setActiveWindow(nullptr);
        return Asked.fileAnswer;
    };
    Dialogs.chooseFolder = [](const QString &, const QString &) {
        QApplication::focusWidget()->clearFocus();
        QApplication::setActiveWindow(nullptr);
        return Asked.folderAnswer;
    };
    const struct {
        const char *title;
        QString answer;
        bool folder;
    } cases[] = {
        {"file chosen", picture, false},
        {"file cancelled", "", false},
        {"folder chosen", work.path(), true},
        {"folder cancelled", "", true},
    };
    for (const auto &c : cases) {
        // Both answers get the same value, so one table serves both requesters and the folder flag
        // only picks the command.
        Asked.fileAnswer = Asked.folderAnswer = c.answer;
        MainWindow.outputFormatList->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), MainWindow.outputFormatList) << c.title;
        // Created after setFocus, so the focus event of the preparation cannot pass for the one
        // expected after the command.
        const RecordedAccessibleEvents events;
        RunCommand(c.folder ? CommandId::SelectOutputFolder : CommandId::SelectInputFile);
        EXPECT_EQ(QApplication::activeWindow(), MainWindow.window) << c.title;
        EXPECT_EQ(QApplication::focusWidget(), MainWindow.outputFormatList) << c.title;
        // Once the command has shown the answer, a screen reader hears last where the focus is.
        QApplication::processEvents();
        // Stops here when nothing was recorded, because last() must not be called on an empty
        // list.
        ASSERT_FALSE(events.events.isEmpty()) << c.title;
        EXPECT_EQ(events.events.last().type, QAccessible::Focus) << c.title;
        EXPECT_EQ(events.events.last().object, MainWindow.outputFormatList) << c.title;
        EXPECT_EQ(QApplication::focusWidget(), MainWindow.outputFormatList) << c.title;
    }
    // The cancelled file choice and both folder choices have left the input from the first case in
    // place.
    EXPECT_EQ(MainWindow.inputField->text(), picture);
}
