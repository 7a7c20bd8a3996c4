// OK followed by a restart: every edited value comes back through config.ini,
// under a time zone away from UTC so the date row's local seconds are checked.
#include "preferences_support.h"

#include "engine/settings/default_settings.h"
#include "platform/local_time.h"
#include "resources/configuration.h"
#include "resources/qtgui/themes.h"

#include <cstdlib>
#include <ctime>

namespace {

// Sets TZ for one test and restores it afterwards.
class ScopedTimeZone {
public:
    // Takes over TZ for the life of the object, so the zone holds for every local time conversion
    // between its declaration and the end of the enclosing scope.
    explicit ScopedTimeZone(const char *zone)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive a change to the same variable.
        if (const char *old = std::getenv("TZ"))
            previous_ = old;
        setenv("TZ", zone, 1);
        // The C library reads TZ again here; without this call it may go on using the zone it
        // worked out earlier.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // An unset TZ and one set to an empty text are different states, so only a value that was
        // there is written back; otherwise the variable is removed.
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set before the constructor ran.
    std::optional<std::string> previous_;
};

using PreferencesRestartTest = PreferencesTest;

// Opens the window twice. The first half edits rows through their widgets and presses OK; the
// second puts the defaults back, loads the written file and reads the rows of a new window. Where
// a row has two controls, some values are set through one and read through the other.
TEST_F(PreferencesRestartTest, EveryEditedValueComesBackAfterARestart)
{
    // POSIX zone texts count westwards, so -5:45 is five hours and forty-five minutes ahead of
    // UTC. The brackets allow a name with a sign and digits. No daylight rule is given, so the
    // offset is the same on every date.
    const ScopedTimeZone zone("<+0545>-5:45");
    const QDateTime customMoment(QDate(2024, 7, 1), QTime(12, 34, 56), Qt::LocalTime);
    // Checks that Qt really took up the zone: the offset must be 20700 seconds. At an offset of
    // zero, local and UTC seconds would be equal and the timestamp checks below would prove
    // nothing.
    ASSERT_EQ(customMoment.offsetFromUtc(), 5 * 3600 + 45 * 60);
    // The wall clock reading counted as if it were UTC. 12:34:56 in this zone is 06:49:56 UTC, so
    // this number is 20700 greater than customMoment.toSecsSinceEpoch().
    const LocalSeconds customSeconds = QDateTime(QDate(2024, 7, 1), QTime(12, 34, 56), Qt::UTC).toSecsSinceEpoch();

    // The tables are filled before the window opens, and the indices picked below depend on them:
    // entry 1 of the input formats reads RAW and entry 1 of the themes reads Plain.
    InputExtensions = QStringList{QStringLiteral("tga"), QStringLiteral("raw")};
    ThemeCatalogue.insert(QStringLiteral("handdrawn"), QStringLiteral("Hand Drawn"));
    ThemeCatalogue.insert(QStringLiteral("plain"), QStringLiteral("Plain"));
    Open();

    ListOf("General", "Check For Updates")->setCurrentIndex(5);
    CheckOf("General", "Save window position")->setChecked(false);
    ListOf("Interface", "UI Theme")->setCurrentIndex(1);
    ListOf("Interface", "UI Size")->setCurrentIndex(0);
    ListOf("Input", "Input Format")->setCurrentIndex(1);
    ListOf("input:raw", "Load As")->setCurrentIndex(2);
    FieldOf("input:raw", "Header Size")->setText(QStringLiteral("128"));
    ListOf("output:jpg", "Bits Per Pixel")->setCurrentIndex(1);
    TypeInSpin("output:jpg", "Image Quality", QStringLiteral("77"));
    ListOf("output:jpg", "Chroma Subsampling")->setCurrentIndex(3);
    ListOf("output:jpg", "Save As")->setCurrentIndex(3);
    CheckOf("Transform", "Image Rotation")->setChecked(true);
    TrackOf("Transform", "Rotation Angle")->setValue(90);
    // The answers are used up in click order: green goes to Background Color here, red to Left
    // Color further down. Swapping those two clicks would swap the expected hex texts.
    colourAnswers = {QColor(0, 255, 0), QColor(255, 0, 0)};
    Click(Row("Transform", "Background Color").control);
    CheckOf("Transform", "Image Resize")->setChecked(true);
    FieldOf("Transform", "Image Width")->setText(QStringLiteral("640"));
    // On this row the second control is a list, not a spin box, so SpinOf would give null and the
    // cast is made here.
    qobject_cast<QComboBox *>(Row("Transform", "Image Width").second)->setCurrentIndex(1);
    CheckOf("Transform", "Keep Aspect Ratio")->setChecked(false);
    ListOf("Transform", "Resize Algorithm")->setCurrentIndex(5);
    CheckOf("Transform", "Image Flip Horizontal")->setChecked(true);
    TypeInSpin("Adjustment", "Image Brightness", QStringLiteral("-30"));
    TypeInSpin("Adjustment", "Image Gamma", QStringLiteral("2.2"));
    CheckOf("Adjustment", "Image Threshold")->setChecked(true);
    TypeInSpin("Adjustment", "Threshold Level", QStringLiteral("128"));
    ListOf("Frame", "Frame Type")->setCurrentIndex(1);
    FieldOf("frame:solid", "Left")->setText(QStringLiteral("5"));
    Click(Row("frame:solid", "Left Color").control);
    TypeInSpin("frame:solid", "Opacity", QStringLiteral("128"));
    ListOf("Watermark", "Watermark Type")->setCurrentIndex(1);
    FieldOf("watermark:text", "Text")->setText(QStringLiteral("Hello %n%"));
    FieldOf("watermark:text", "Font Size")->setText(QStringLiteral("20"));
    ListOf("watermark:text", "Font Color")->setCurrentIndex(7);
    ListOf("watermark:text", "Font Style")->setCurrentIndex(2);
    ListOf("watermark:text", "Position")->setCurrentIndex(0);
    FieldOf("watermark:text", "X-Offset")->setText(QStringLiteral("3"));
    TypeInSpin("watermark:text", "Text Opacity", QStringLiteral("200"));
    // The path has a space at each end; the stored setting and the field after the restart are
    // both expected without them.
    FieldOf("watermark:image", "Image")->setText(QStringLiteral(" /pictures/logo.png "));
    TypeInSpin("watermark:image", "Opacity", QStringLiteral("100"));
    FieldOf("Advanced", "Filename Mask")->setText(QStringLiteral("%filename%_out.%ext%"));
    ListOf("Advanced", "File Timestamp")->setCurrentIndex(2);
    qobject_cast<QDateTimeEdit *>(Row("Advanced", "Custom Timestamp").control)->setDateTime(customMoment);
    ListOf("Advanced", "Out Folders History")->setCurrentIndex(0);
    TypeInSpin("Advanced", "Out Folders Number", QStringLiteral("9"));
    Click(OpenPreferencesState.okButton);
    // No event loop runs between these steps, so the closed window's deferred deletion has to be
    // carried out by hand.
    FlushDeletes();
    ASSERT_EQ(PreferencesWindow(), nullptr);
    // Looking at Settings before anything is reloaded tells a mistake made by the window on OK
    // from one made in writing or reading the file.
    EXPECT_EQ(Settings.AdvancedSettings.customTimestamp, customSeconds);
    EXPECT_EQ(Settings.WatermarkSettings.image, QStringLiteral("/pictures/logo.png"));
    ASSERT_TRUE(QFile::exists(configurationPath));

    // The next start.
    LoadDefaultSettings(false);
    // With the defaults back in Settings, the edited values can only return from the file.
    LoadConfiguration(configurationPath);
    // Checked before the window opens, so a shift in the file's round trip is not mistaken for one
    // in the date row.
    EXPECT_EQ(Settings.AdvancedSettings.customTimestamp, customSeconds);
    Open();
    EXPECT_EQ(ListOf("General", "Check For Updates")->currentIndex(), 5);
    EXPECT_FALSE(CheckOf("General", "Save window position")->isChecked());
    EXPECT_EQ(ListOf("Interface", "UI Theme")->currentText(), QStringLiteral("Plain"));
    EXPECT_EQ(ListOf("Interface", "UI Size")->currentIndex(), 0);
    EXPECT_EQ(ListOf("Input", "Input Format")->currentText(), QStringLiteral("RAW"));
    EXPECT_EQ(ListOf("input:raw", "Load As")->currentIndex(), 2);
    EXPECT_EQ(FieldOf("input:raw", "Header Size")->text(), QStringLiteral("128"));
    // Entry 1 was picked; comparing the text shows that it stands for 8 bits.
    EXPECT_EQ(ListOf("output:jpg", "Bits Per Pixel")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(SpinOf("output:jpg", "Image Quality")->value(), 77);
    EXPECT_EQ(ListOf("output:jpg", "Chroma Subsampling")->currentIndex(), 3);
    EXPECT_EQ(ListOf("output:jpg", "Save As")->currentIndex(), 3);
    EXPECT_TRUE(CheckOf("Transform", "Image Rotation")->isChecked());
    // The angle was set on the slider and is read from the spin box, which counts in the same
    // units.
    EXPECT_EQ(SpinOf("Transform", "Rotation Angle")->value(), 90);
    // The row's second control shows the colour as six hex digits without a leading mark:
    // QColor(0, 255, 0) gives 00FF00.
    EXPECT_EQ(qobject_cast<QLineEdit *>(Row("Transform", "Background Color").second)->text(), QStringLiteral("00FF00"));
    EXPECT_TRUE(CheckOf("Transform", "Image Resize")->isChecked());
    EXPECT_EQ(FieldOf("Transform", "Image Width")->text(), QStringLiteral("640"));
    EXPECT_EQ(qobject_cast<QComboBox *>(Row("Transform", "Image Width").second)->currentIndex(), 1);
    EXPECT_FALSE(CheckOf("Transform", "Keep Aspect Ratio")->isChecked());
    EXPECT_EQ(ListOf("Transform", "Resize Algorithm")->currentText(), QStringLiteral("Lanczos"));
    EXPECT_TRUE(CheckOf("Transform", "Image Flip Horizontal")->isChecked());
    // The slider's position is 100 above the brightness: -30 typed into the spin box puts it at
    // 70.
    EXPECT_EQ(TrackOf("Adjustment", "Image Brightness")->value(), 70);
    // Compared as text because a QSpinBox value is a whole number, while the box shows two
    // decimals: 2.2 was typed and 2.20 comes back.
    EXPECT_EQ(SpinText("Adjustment", "Image Gamma")->text(), QStringLiteral("2.20"));
    EXPECT_EQ(SpinOf("Adjustment", "Threshold Level")->value(), 128);
    EXPECT_EQ(ListOf("Frame", "Frame Type")->currentIndex(), 1);
    EXPECT_EQ(FieldOf("frame:solid", "Left")->text(), QStringLiteral("5"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(Row("frame:solid", "Left Color").second)->text(), QStringLiteral("FF0000"));
    EXPECT_EQ(SpinOf("frame:solid", "Opacity")->value(), 128);
    EXPECT_EQ(ListOf("Watermark", "Watermark Type")->currentIndex(), 1);
    EXPECT_EQ(FieldOf("watermark:text", "Text")->text(), QStringLiteral("Hello %n%"));
    EXPECT_EQ(FieldOf("watermark:text", "Font Size")->text(), QStringLiteral("20"));
    EXPECT_EQ(ListOf("watermark:text", "Font Color")->currentText(), QStringLiteral("Blue"));
    EXPECT_EQ(ListOf("watermark:text", "Font Style")->currentText(), QStringLiteral("Italic"));
    EXPECT_EQ(ListOf("watermark:text", "Position")->currentIndex(), 0);
    EXPECT_EQ(FieldOf("watermark:text", "X-Offset")->text(), QStringLiteral("3"));
    EXPECT_EQ(SpinOf("watermark:text", "Text Opacity")->value(), 200);
    EXPECT_EQ(FieldOf("watermark:image", "Image")->text(), QStringLiteral("/pictures/logo.png"));
    EXPECT_EQ(SpinOf("watermark:image", "Opacity")->value(), 100);
    EXPECT_EQ(FieldOf("Advanced", "Filename Mask")->text(), QStringLiteral("%filename%_out.%ext%"));
    EXPECT_EQ(ListOf("Advanced", "File Timestamp")->currentIndex(), 2);
    // The stored seconds must be turned back into a wall clock reading. Taken as true UTC seconds
    // they would show 18:19:56 in this zone instead of 12:34:56.
    EXPECT_EQ(qobject_cast<QDateTimeEdit *>(Row("Advanced", "Custom Timestamp").control)->dateTime(), customMoment);
    EXPECT_EQ(ListOf("Advanced", "Out Folders History")->currentIndex(), 0);
    EXPECT_EQ(SpinOf("Advanced", "Out Folders Number")->value(), 9);

    // OK without edits shifts nothing.
    Click(OpenPreferencesState.okButton);
    // This OK writes back what the row was filled with. If only one of the two directions allowed
    // for the zone, the value would move by 20700 seconds each time the window was opened and
    // accepted.
    EXPECT_EQ(Settings.AdvancedSettings.customTimestamp, customSeconds);
}

} // namespace
