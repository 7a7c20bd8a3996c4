/*
 * Gives each test a fresh set of program-wide records and a configuration path in a temporary
 * folder, then lets it drive the preferences window by area and label. The typed accessors all go
 * through one row lookup and cast the control found there. Colour and font requests are answered
 * from queues held by the fixture, so a test fills them before it clicks. Closed or replaced
 * widgets are really gone only after the deferred deletions have been flushed, which the rebuild
 * checks do for themselves.
 */
#include "engine/records/job_record.h"
#include "preferences_support.h"

#include "engine/settings/default_settings.h"
#include "gui/window_job.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"

#include <QAbstractSpinBox>

void PreferencesTest::SetUp()
{
    MainWindowTest::SetUp();
    ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
    // The catalogue is shared by the whole program; entries left in it would shift the list
    // indices that tests pick.
    ThemeCatalogue.clear();
    LoadDefaultSettings(false);
    ConversionJob = RunJobRecord();
    WindowJob = WindowJobRecord();
    ASSERT_TRUE(folder.isValid());
    configurationPath = folder.filePath(QStringLiteral("config.ini"));
    // Set before any window opens, so that OK writes into the temporary folder.
    configFilePath = configurationPath;

    PreferencesRequesters requesters;
    // The lambda keeps a pointer to this fixture, so TearDown has to replace the requesters before
    // the fixture is destroyed. Each call takes one answer from the front.
    requesters.chooseColor = [this](QWidget *, const QColor &) -> std::optional<QColor> {
        if (colourAnswers.empty())
            return std::nullopt;
        const QColor answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    };
    requesters.chooseFont = [this](QWidget *, const QFont &) -> std::optional<QFont> {
        if (fontAnswers.empty())
            return std::nullopt;
        const QFont answer = fontAnswers.front();
        fontAnswers.pop_front();
        return answer;
    };
    SetPreferencesRequesters(requesters);
}

void PreferencesTest::TearDown()
{
    // The window goes first, while the main window and the requesters are still in place.
    ClosePreferences();
    FlushDeletes();
    SetPreferencesRequesters({});
    configFilePath.clear();
    ThemeCatalogue.clear();
    MainWindowTest::TearDown();
}

void PreferencesTest::Open()
{
    OpenPreferences(MainWindowWidget());
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_NE(PreferencesWindow(), nullptr);
}

void PreferencesTest::FlushDeletes()
{
    // Deferred deletions normally wait for control to return to the event loop. Naming the event
    // type sends them now, for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

RowControls &PreferencesTest::Row(const char *areaId, const char *labelKey)
{
    // A missing row fails the test but still yields an empty row, as a reference has to be
    // returned.
    RowControls *row = FindRow(QLatin1String(areaId), labelKey);
    EXPECT_NE(row, nullptr) << areaId << " / " << labelKey;
    static RowControls none;
    return row != nullptr ? *row : none;
}

QComboBox *PreferencesTest::ListOf(const char *areaId, const char *labelKey)
{
    return qobject_cast<QComboBox *>(Row(areaId, labelKey).control);
}

QLineEdit *PreferencesTest::FieldOf(const char *areaId, const char *labelKey)
{
    return qobject_cast<QLineEdit *>(Row(areaId, labelKey).control);
}

QCheckBox *PreferencesTest::CheckOf(const char *areaId, const char *labelKey)
{
    return qobject_cast<QCheckBox *>(Row(areaId, labelKey).control);
}

QSlider *PreferencesTest::TrackOf(const char *areaId, const char *labelKey)
{
    return qobject_cast<QSlider *>(Row(areaId, labelKey).control);
}

QSpinBox *PreferencesTest::SpinOf(const char *areaId, const char *labelKey)
{
    // In rows with a slider, the slider is the first control and the spin box the second.
    return qobject_cast<QSpinBox *>(Row(areaId, labelKey).second);
}

QLineEdit *PreferencesTest::SpinText(const char *areaId, const char *labelKey)
{
    // The spin box's own accessor for its line edit is protected, so the edit is looked up as a
    // child.
    return SpinOf(areaId, labelKey)->findChild<QLineEdit *>();
}

void PreferencesTest::TypeInSpin(const char *areaId, const char *labelKey, const QString &text)
{
    QLineEdit *edit = SpinText(areaId, labelKey);
    // The old text is removed first, or the keys would add to it. Return goes to the spin box
    // itself, which then takes the text as its value.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(SpinOf(areaId, labelKey), Qt::Key_Return);
}

void PreferencesTest::Click(QWidget *button)
{
    qobject_cast<QPushButton *>(button)->click();
}

QString PreferencesTest::ItemTexts(QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts.join(QLatin1Char('|'));
}

void PreferencesTest::WatchMainWindow()
{
    // These pointers turn null when the widget is destroyed. One that was never set is null too,
    // so this must run before the rebuild checks.
    watchedToolbar = MainWindow.toolbar;
    watchedMenuBar = MainWindow.window->menuBar();
}

bool PreferencesTest::ToolbarRebuilt()
{
    FlushDeletes();
    return watchedToolbar.isNull();
}

bool PreferencesTest::MenuBarRebuilt()
{
    FlushDeletes();
    return watchedMenuBar.isNull();
}
