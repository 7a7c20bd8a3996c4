// The Convert action's checks and messages, and the progress dialog through a
// real conversion, stopped or not.
#include "accessible_events.h"
#include "engine/records/job_record.h"
#include "window_fixture.h"

#include "engine/settings/default_settings.h"
#include "gui/window_job.h"
#include "engine/run/worker.h"
#include "gui/convert_action.h"
#include "gui/progress_dialog.h"
#include "resources/configuration.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// What the watcher read from the dialog just before pressing OK. The dialog is gone when
// ConvertAction returns, so values are copied out; the -1 and false defaults show a reading that
// did not take place.
struct DialogEnd {
    QString title;
    QString label;
    int bar = -1;
    int barMaximum = -1;
    bool okEnabled = false;
    QSize size;
    QString spokenTitle;  // what a screen reader reads of the window and the label
    QString spokenLabel;
    QAccessible::Role role = QAccessible::NoRole;
    QPoint offCentre;     // the dialog's centre less the main window's
    Qt::WindowFlags flags;
    QString description;  // the dialog's accessible description
    QStringList titlesAnnounced;  // the window's names at its name-change events
    QString barRead;      // what a screen reader reads of the bar's value at the end
    // Seen while the worker was still converting, when the watcher got there in time.
    bool seenDuringRun = false;
    bool barFocusedDuringRun = false;
    QString barReadDuringRun;
};

// What a screen reader reads of the bar besides its position.
QString BarRead(QObject *bar)
{
    // The counts are looked for in the accessible description, not in the value, which stands for
    // the position.
    return QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Description);
}

// Whether the worker has begun the file.
bool WorkerBegan()
{
    // The index counts entries taken, so 1 means that the first file is under way or already done.
    // Callers that need it still running also check the finished flag.
    return OpenRunProgress().currentIndex >= 1;
}

// Runs ConvertAction; once the dialog shows its end (OK enabled), reads it and
// presses OK. closeWhileConverting sends the close request (Escape) as soon
// as the worker has begun the file.
DialogEnd ConvertAndReadTheEnd(bool closeWhileConverting)
{
    // ConvertAction does not return until the dialog is closed, so the reading is done by a timer
    // that fires while the dialog handles events. The lambda refers to locals, which is sound
    // because the timer lives no longer than they do.
    DialogEnd end;
    // Recording starts before the action, so that the first title, announced as the dialog opens,
    // is in the list.
    const RecordedAccessibleEvents events;
    QTimer watcher;
    watcher.setInterval(1);
    bool closeSent = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QDialog *dialog = OpenProgressDialog();
        if (dialog == nullptr)
            return;
        auto *bar = dialog->findChild<QProgressBar *>();
        // Taken once, at the first tick that finds the file begun and the run not over. A quick
        // file can be finished between two ticks, and then the flag stays false.
        if (!end.seenDuringRun && WorkerBegan() && !OpenRunProgress().finished) {
            end.seenDuringRun = true;
            end.barFocusedDuringRun = dialog->focusWidget() == bar && bar->focusPolicy() != Qt::NoFocus;
            end.barReadDuringRun = BarRead(bar);
        }
        if (closeWhileConverting && !closeSent) {
            if (WorkerBegan()) {
                // Set before the key is sent. Escape opens the question, and the timer goes on
                // firing while that is handled; a flag set afterwards would let a second Escape
                // through.
                closeSent = true;
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
            // Until the close request has been sent no end is read, so a tick before the file
            // begins cannot press OK.
            return;
        }
        auto *ok = dialog->findChild<QPushButton *>();
        // OK is disabled while the run goes on, so an enabled button marks the end the dialog
        // shows.
        if (!ok->isEnabled())
            return;
        end.title = dialog->windowTitle();
        end.label = dialog->findChild<QLabel *>()->text();
        end.bar = dialog->findChild<QProgressBar *>()->value();
        end.barMaximum = dialog->findChild<QProgressBar *>()->maximum();
        end.okEnabled = true;
        end.size = dialog->size();
        end.spokenTitle = AccessibleName(dialog);
        end.spokenLabel = AccessibleName(dialog->findChild<QLabel *>());
        end.role = AccessibleRole(dialog);
        // The frames are compared, not the client areas, so title bars and borders count on both
        // sides.
        end.offCentre = dialog->frameGeometry().center() - MainWindow.window->frameGeometry().center();
        end.flags = dialog->windowFlags();
        end.description = QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Description);
        end.titlesAnnounced = events.Names(QAccessible::NameChanged, dialog);
        end.barRead = BarRead(bar);
        // Comes last: the click closes the dialog and lets ConvertAction return, after which the
        // widgets read above may no longer exist.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    watcher.start();
    ConvertAction();
    return end;
}

} // namespace

// Goes through the reasons for which a conversion does not begin. Each case arranges one fault on
// top of a clean window and expects exactly one warning, the matching status and no dialog left
// open.
TEST_F(MainWindowTest, EachRefusalShowsItsWarningAndStatus)
{
    const QString input = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga");
    // A picture of another type serves twice: as an input with an extension that is not accepted,
    // and as a path that exists but is not a folder.
    const QString notAFolder = Fixture("tga-corpus/common/1x1_l.png", "file.png");
    const QString stopped = "Conversion stopped";
    const QString corruptPng = work.filePath("corrupt.png");
    // A correct PNG signature followed by text, so the file can pass for a PNG by its first bytes
    // and fails when it is read.
    WriteBytes(corruptPng, QByteArray("\x89PNG\r\n\x1a\n not really a picture"));
    const QString tornJpeg = work.filePath("torn.jpg");
    WriteBytes(tornJpeg, CutPicture("jpg", 1 / 3.0));
    const QString tornPng = work.filePath("torn.png");
    WriteBytes(tornPng, CutPicture("png", 0.75));
    // The faults are stored as functions because they must be applied after the loop has reset the
    // window and the settings, not when the table is built.
    const struct {
        const char *title;
        std::function<void()> arrange;
        QString warning;
        QString status;
    } cases[] = {
        {"no input", [] {}, "No input file(s) found. Please, add valid file(s) and try again!", stopped},
        {"another extension", [&] { MainWindow.inputField->setText(notAFolder); },
         "No input file(s) found. Please, add valid file(s) and try again!", stopped},
        {"no output folder", [&] { MainWindow.inputField->setText(input); },
         "The output folder's field is empty. Please, select existed output folder and try again!", stopped},
        {"a file as output folder",
         [&] {
             // The file is added first and the folder set afterwards, so that the bad folder
             // replaces whatever adding the file has put there. Cases that just add a file get
             // past the folder check.
             AddInputFile(input);
             Settings.FileSettings.recentOutFolders = notAFolder;
             ConversionJob.outputFolder = notAFolder;
             RefreshRecentFolderList();
         },
         "The following output folder is invalid or doesn't exist:\r\n" + notAFolder +
             "/\r\n\r\nPlease, correct the output path and try again!",
         stopped},
        {"resize width 0",
         [&] {
             AddInputFile(input);
             Settings.TransformSettings.doImageResize = 1;
             Settings.TransformSettings.imageWidth = 0;
         },
         "Invalid resize width value!", stopped},
        {"resize height 0",
         [&] {
             AddInputFile(input);
             Settings.TransformSettings.doImageResize = 1;
             // A valid width, so that the height is the only thing left to refuse.
             Settings.TransformSettings.imageWidth = 10;
             Settings.TransformSettings.imageHeight = 0;
         },
         "Invalid resize height value!", stopped},
        {"watermark font",
         [&] {
             AddInputFile(input);
             Settings.WatermarkSettings.doWatermark = DoWatermark::Text;
             // The watermark cases end with the status "Preparing...": their faults are found
             // after the checks that set "Conversion stopped".
             Settings.WatermarkSettings.font = "No Such Family 4711";
         },
         "Unable to load selected font for a watermark: No Such Family 4711", "Preparing..."},
        {"no watermark image",
         [&] {
             AddInputFile(input);
             Settings.WatermarkSettings.doWatermark = DoWatermark::Image;
             Settings.WatermarkSettings.image = "";
         },
         "Selected watermark image is invalid/empty!", "Preparing..."},
        {"missing watermark image",
         [&] {
             AddInputFile(input);
             Settings.WatermarkSettings.doWatermark = DoWatermark::Image;
             Settings.WatermarkSettings.image = work.filePath("gone.png");
         },
         "Unable to load selected file as a watermark image: " + work.filePath("gone.png"), "Preparing..."},
        {"corrupt watermark image",
         [&] {
             AddInputFile(input);
             Settings.WatermarkSettings.doWatermark = DoWatermark::Image;
             Settings.WatermarkSettings.image = corruptPng;
         },
         "Unable to load selected file as a watermark image: " + corruptPng, "Preparing..."},
        {"torn JPEG watermark image",
         [&] {
             AddInputFile(input);
             Settings.WatermarkSettings.doWatermark = DoWatermark::Image;
             Settings.WatermarkSettings.image = tornJpeg;
         },
         "Unable to load selected file as a watermark image: " + tornJpeg, "Preparing..."},
        {"torn PNG watermark image",
         [&] {
             AddInputFile(input);
             Settings.WatermarkSettings.doWatermark = DoWatermark::Image;
             Settings.WatermarkSettings.image = tornPng;
         },
         "Unable to load selected file as a watermark image: " + tornPng, "Preparing..."},
    };
    for (const auto &c : cases) {
        // Settings and window both go back to a start state, since a resize or watermark left by
        // one case would bring up its warning in the next.
        LoadDefaultSettings(false);
        RunCommand(CommandId::New);
        // Cleared after the reset and before the action. The comparison below is with a whole
        // list, so a second warning fails the case as well.
        Asked.messages.clear();
        c.arrange();
        ConvertAction();
        EXPECT_EQ(Asked.messages, QStringList{"Warning Warning: " + c.warning}) << c.title;
        EXPECT_EQ(Status(), c.status) << c.title;
        EXPECT_EQ(OpenProgressDialog(), nullptr) << c.title;
    }
}

TEST_F(MainWindowTest, AConversionEndsCompleteWithTheFileWritten)
{
    const QString input = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga");
    ASSERT_TRUE(AddInputFile(input));
    const DialogEnd end = ConvertAndReadTheEnd(false);
    // From here on the checks cover what is seen, what a screen reader reads and where the dialog
    // stands, all from the one reading taken before OK was pressed.
    EXPECT_EQ(end.size, QSize(300, 110));
    EXPECT_EQ(end.title, "Conversion complete (1/1)");
    EXPECT_EQ(end.label, "Files converted: 1 of 1");
    // For a single file the bar ends at 2 of 2, so its position is not the number of files; that
    // number is read from the description checked below.
    EXPECT_EQ(end.bar, 2);
    EXPECT_EQ(end.barMaximum, 2);
    EXPECT_EQ(end.spokenTitle, "Conversion complete (1/1)");
    EXPECT_EQ(end.spokenLabel, "Files converted: 1 of 1");
    // Asks for the last announcement. With an empty list the index is -1, for which value gives an
    // empty string, so a missing event fails the comparison without a crash.
    EXPECT_EQ(end.titlesAnnounced.value(end.titlesAnnounced.size() - 1), "Conversion complete (1/1)");
    EXPECT_EQ(end.barRead, "Files converted: 1 of 1");
    EXPECT_EQ(end.role, QAccessible::Dialog);
    // Halving odd sizes can shift either centre by a pixel, so a small distance is let through.
    EXPECT_LE(end.offCentre.manhattanLength(), 2);
    EXPECT_FALSE(end.flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(end.flags & Qt::CustomizeWindowHint);
    EXPECT_EQ(Status(), "Conversion complete");
    // QFileInfo gives size 0 for a file that does not exist, so this checks presence and content
    // in one step.
    EXPECT_TRUE(QFileInfo(work.filePath("a.jpg")).size() > 0);
    EXPECT_EQ(OpenProgressDialog(), nullptr);
    EXPECT_TRUE(Asked.messages.isEmpty());
}

TEST_F(MainWindowTest, AnInputThatCannotBeConvertedCountsZero)
{
    // Typed by hand: the checks pass, the worker finds nothing to read.
    Settings.FileSettings.recentOutFolders = work.path();
    ConversionJob.outputFolder = work.path();
    RefreshRecentFolderList();
    // The spaces around the path are on purpose. The messages below name the path without them, so
    // the field's text must be trimmed before it is used.
    MainWindow.inputField->setText("  " + work.filePath("missing.tga") + " ");
    const DialogEnd end = ConvertAndReadTheEnd(false);
    // Not called complete, and a screen reader hears the new title.
    EXPECT_EQ(end.title, "Conversion stopped (1/1)");
    EXPECT_EQ(end.titlesAnnounced.value(end.titlesAnnounced.size() - 1), "Conversion stopped (1/1)");
    EXPECT_EQ(end.label, "Files converted: 0 of 1");
    EXPECT_EQ(end.barRead, "Files converted: 0 of 1");
    // The reason follows in the command line's words.
    EXPECT_EQ(Status(), "Files converted: 0 of 1");
    EXPECT_EQ(Asked.messages, QStringList{"Warning Warning: " + work.filePath("missing.tga") + ": cannot be opened"});
    // The folder typed without its closing "/" is stored with it.
    EXPECT_EQ(ConversionJob.outputFolder, work.path() + "/");
    // The recent folders are kept in one string parted by tabs, and section 0 is the newest, the
    // one just used.
    EXPECT_EQ(Settings.FileSettings.recentOutFolders.section('\t', 0, 0), work.path() + "/");
}

TEST_F(MainWindowTest, AFileThatFailsIsReportedWithTheCommandLinesReason)
{
    // The inputs end in .tga, so they can be added to the window; the faults come to light when
    // the worker reads the file or forms the output name.
    const struct {
        const char *title;
        QString input;
        QString mask;
        QString reason;
    } cases[] = {
        {"not a Targa", Fixture("malformed/header-01.tga", "header.tga"), "%filename%.%ext%", "not a Targa file"},
        {"colour map", Fixture("malformed/header-04.tga", "cmap.tga"), "%filename%.%ext%",
         "colour map this program cannot read"},
        {"name leaving the folder", Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga"), "sub/%filename%",
         "output name is not a plain file name"},
    };
    for (const auto &c : cases) {
        RunCommand(CommandId::New);
        Asked.messages.clear();
        // Set after New and before the run. The third mask has a "/" in it, which would lead the
        // output out of the chosen folder, so the name is refused although the picture itself is
        // good.
        Settings.AdvancedSettings.filenameMask = c.mask;
        ASSERT_TRUE(AddInputFile(c.input)) << c.title;
        const DialogEnd end = ConvertAndReadTheEnd(false);
        EXPECT_EQ(end.title, "Conversion stopped (1/1)") << c.title;
        EXPECT_EQ(end.label, "Files converted: 0 of 1") << c.title;
        EXPECT_EQ(Status(), "Files converted: 0 of 1") << c.title;
        // The list must hold this one entry, so the reason appears once and follows the input's
        // full path.
        EXPECT_EQ(Asked.messages, QStringList{"Warning Warning: " + c.input + ": " + c.reason}) << c.title;
    }
}

TEST_F(MainWindowTest, AnOutputThatWouldReplaceConfigIniIsRefused)
{
    const QString saved = configFilePath;
    // Moves the settings file into the folder where the output will go, so that the program's own
    // configuration is not at stake and the two paths can meet.
    configFilePath = work.filePath("config.ini");
    {
        QFile config(configFilePath);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[General]\r\n");
    }
    // Without %ext% the mask gives exactly this name; with it the output would have been called
    // something else and no clash would arise.
    Settings.AdvancedSettings.filenameMask = "config.ini";
    const QString input = Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "a.tga");
    ASSERT_TRUE(AddInputFile(input));
    const DialogEnd end = ConvertAndReadTheEnd(false);
    // Put back before the checks, because the path is process-wide and later tests use it.
    configFilePath = saved;
    EXPECT_EQ(end.label, "Files converted: 0 of 1");
    EXPECT_EQ(Asked.messages,
              QStringList{"Warning Warning: " + input + ": output would replace the settings file config.ini"});
    QFile config(work.filePath("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    // The refusal has to come before anything is written: the content must be the very bytes put
    // there at the beginning.
    EXPECT_EQ(config.readAll(), QByteArray("[General]\r\n"));
}

TEST_F(MainWindowTest, DuringARunTheBarHasTheFocusAndAfterItTheControlThatHadIt)
{
    ASSERT_TRUE(AddInputFile(LargeTarga(work)));
    // A turn by an odd angle keeps the file under way long enough for a
    // watcher on a loaded machine to see the run (a plain one streams fast).
    Settings.TransformSettings.doImageRotation = 1;
    Settings.TransformSettings.imageRotationType = ImageRotationType::Advanced;
    Settings.TransformSettings.imageRotation = 30;
    MainWindow.outputFolderList->setFocus();
    // A precondition. If the list had not taken the focus, finding it there at the end would prove
    // nothing about giving it back.
    ASSERT_EQ(QApplication::focusWidget(), MainWindow.outputFolderList);
    const DialogEnd end = ConvertAndReadTheEnd(false);
    // Fatal, because the values checked next are filled in only when the watcher saw the run;
    // otherwise they hold their defaults and would mislead.
    ASSERT_TRUE(end.seenDuringRun);
    EXPECT_TRUE(end.barFocusedDuringRun);
    EXPECT_EQ(end.barReadDuringRun, "Files converted: 0 of 1");
    EXPECT_EQ(end.titlesAnnounced.value(0), "Converting (1/1)");
    // There is no Stop button: the description tells how to stop.
    EXPECT_TRUE(end.description.contains("Escape")) << end.description.toStdString();
    EXPECT_TRUE(end.description.contains("close")) << end.description.toStdString();
    // Without an active window Qt reports no focus widget, and after the dialog closes it can take
    // a moment until the main window is active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow.window));
    EXPECT_EQ(QApplication::focusWidget(), MainWindow.outputFolderList);
}

TEST_F(MainWindowTest, TheStopQuestionAnsweredYesStopsAndNoGoesOn)
{
    const QString input = LargeTarga(work);
    for (const bool yes : {true, false}) {
        // The first pass leaves an output behind. Without removing it the last check of the second
        // pass could succeed on the old file.
        QFile::remove(work.filePath("large.jpg"));
        ASSERT_TRUE(AddInputFile(input));
        Asked.questions.clear();
        Asked.questionIcons.clear();
        Asked.questionAnswer = yes;
        // While the question is open the file may finish, but the dialog,
        // whose polling is paused, shows no end before the answer.
        static bool endShownBeforeAnswer;
        endShownBeforeAnswer = false;
        // Runs in place of the user's answer. It waits for the file to finish, then looks whether
        // the dialog behind the question has moved on to its end.
        Asked.onQuestion = [] {
            // At most 5000 waits of 2 ms, about 10 seconds, so a run that does not finish cannot
            // block the test here. The waits handle events, so a dialog that still polled would
            // get its chance to update.
            for (int i = 0; i < 5000 && !OpenRunProgress().finished; ++i)
                QTest::qWait(2);
            // A little longer than the finish itself, so that a poll falling just after it would
            // be noticed too.
            QTest::qWait(60);
            endShownBeforeAnswer = OpenProgressDialog()->findChild<QPushButton *>()->isEnabled();
            return Asked.questionAnswer;
        };
        const DialogEnd end = ConvertAndReadTheEnd(true);
        // The answer function belongs to the shared fixture state and would otherwise be called
        // for questions asked later.
        Asked.onQuestion = nullptr;
        EXPECT_FALSE(endShownBeforeAnswer) << yes;
        EXPECT_EQ(Asked.questions, QStringList{"Do you want to break the conversion?"}) << yes;
        EXPECT_EQ(Asked.questionIcons, QList<MessageIcon>{MessageIcon::Warning}) << yes;
        // The same file is finished in both passes, so the answer alone decides the title: after a
        // yes it is "stopped" even though the one file was written.
        EXPECT_EQ(end.title, yes ? "Conversion stopped (1/1)" : "Conversion complete (1/1)") << yes;
        EXPECT_EQ(end.label, yes ? "Conversion stopped" : "Files converted: 1 of 1") << yes;
        EXPECT_EQ(Status(), yes ? "Conversion stopped" : "Conversion complete") << yes;
        // The file under way when the question came is finished either way.
        EXPECT_TRUE(QFileInfo(work.filePath("large.jpg")).size() > 0) << yes;
    }
}

TEST_F(MainWindowTest, ATerminationRequestDuringARunStopsItAndClosesTheDialog)
{
    ASSERT_TRUE(AddInputFile(LargeTarga(work)));
    // The false is relied on further down, where the watcher keeps asking until a request is
    // accepted.
    EXPECT_FALSE(RequestProgressDialogQuit());  // no dialog, nothing to do
    QTimer watcher;
    watcher.setInterval(1);
    bool requested = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The request goes out once the file has begun, so it meets a conversion in progress. Its
        // result is stored, so a refused request is tried again at the next tick and an accepted
        // one is not repeated.
        if (!requested && OpenProgressDialog() && WorkerBegan())
            requested = RequestProgressDialogQuit();
    });
    watcher.start();
    ConvertAction();  // returns without anyone pressing OK
    EXPECT_TRUE(requested);
    EXPECT_EQ(OpenProgressDialog(), nullptr);
    EXPECT_EQ(Status(), "Conversion stopped");
    // A termination request stops the run without asking, unlike Escape, because nobody may be
    // there to answer.
    EXPECT_TRUE(Asked.questions.isEmpty());
    EXPECT_TRUE(QFileInfo(work.filePath("large.jpg")).size() > 0);
}

TEST(ShortenMiddleTest, KeepsBothEndsAroundThreeDots)
{
    const QString hundred = QString(50, 'a') + QString(50, 'b');
    // Of 40 places the dots take 3, which leaves 37; each side gets the same whole number, 18, so
    // the result has 39 characters and stays within the limit.
    EXPECT_EQ(ShortenMiddle(hundred, 40), QString(18, 'a') + "..." + QString(18, 'b'));
    EXPECT_EQ(ShortenMiddle("short", 40), "short");
    // A text exactly as long as the limit still fits and is left whole; shortening begins one
    // character later.
    EXPECT_EQ(ShortenMiddle(QString(40, 'x'), 40), QString(40, 'x'));
    EXPECT_EQ(ShortenMiddle("", 5), "");
}
