// The preferences window while it is open: paired controls, rules, choosers.
#include "engine/records/job_record.h"
#include "preferences_support.h"

#include "engine/settings/default_settings.h"
#include "gui/window_job.h"
#include "resources/configuration.h"
#include "resources/qtgui/themes.h"
#include "support/test_support.h"

#include <QScrollArea>
#include <QAccessible>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QFontInfo>
#include <QGuiApplication>

namespace {

using PreferencesEventsTest = PreferencesTest;

// Each case types into one row and then reads three things that must agree: the spin box's number,
// the text it shows and the position of the track bar. Number and position differ wherever a row's
// range does not start near zero.
TEST_F(PreferencesEventsTest, TypedNumbersAreBoundedToTheRowRange)
{
    // For Brightness and Contrast the bar counts from 0, so track is value + 100: -30 sits at 70,
    // and -500 stops at -100 and sits at 0. Gamma counts in hundredths: "2.5" becomes 250 and
    // shows "2.50", while "12" would be 1200 and stops at 999. Text that is no number gives the
    // low end of the range.
    struct { const char *area; const char *key; const char *typed; int value; const char *text; int track; } cases[] = {
        {"output:jpg", "Image Quality", "150", 100, "100", 100},
        {"output:jpg", "Image Quality", "abc", 1, "1", 1},
        {"output:jpg", "Image Quality", "42", 42, "42", 42},
        {"Adjustment", "Image Brightness", "-30", -30, "-30", 70},
        {"Adjustment", "Image Contrast", "-500", -100, "-100", 0},
        {"Adjustment", "Image Gamma", "2.5", 250, "2.50", 250},
        {"Adjustment", "Image Gamma", "0", 1, "0.01", 1},
        {"Adjustment", "Image Gamma", "12", 999, "9.99", 999},
        {"Adjustment", "Image Gamma", "x", 1, "0.01", 1},
        {"Advanced", "Out Folders Number", "0", 1, "1", 1},
        // Any number of digits gives the range's end, never a 32-bit wrap.
        {"output:jpg", "Image Quality", "99999999999", 100, "100", 100},
        {"output:jpg", "Image Quality", "4294967297", 100, "100", 100},
        {"Adjustment", "Image Contrast", "-99999999999999999999999", -100, "-100", 0},
        {"Advanced", "Out Folders Number", "300", 50, "50", 50},
    };
    Open();
    // The window stays open for the whole table, so a case starts from the value the last one left
    // in its row. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits; expecting 100 tells a
    // bounded number from a wrapped one.
    for (const auto &c : cases) {
        TypeInSpin(c.area, c.key, QLatin1String(c.typed));
        EXPECT_EQ(SpinOf(c.area, c.key)->value(), c.value) << c.key << " " << c.typed;
        EXPECT_EQ(SpinText(c.area, c.key)->text(), QLatin1String(c.text)) << c.key << " " << c.typed;
        EXPECT_EQ(TrackOf(c.area, c.key)->value(), c.track) << c.key << " " << c.typed;
    }
}

// The link is tried in both directions: moving the bar must change the spin box and its text, and
// stepping the spin box must move the bar.
TEST_F(PreferencesEventsTest, TrackBarsAndArrowsMoveTheSpinBox)
{
    Open();
    // 150 on a bar that counts from 0 is 150 - 100 = 50 in the spin box.
    TrackOf("Adjustment", "Image Brightness")->setValue(150);
    EXPECT_EQ(SpinOf("Adjustment", "Image Brightness")->value(), 50);
    TrackOf("Adjustment", "Image Gamma")->setValue(345);
    EXPECT_EQ(SpinText("Adjustment", "Image Gamma")->text(), QStringLiteral("3.45"));
    // A Gamma step is one hundredth, so 345 becomes 346 and the text goes from "3.45" to "3.46".
    SpinOf("Adjustment", "Image Gamma")->stepUp();
    EXPECT_EQ(SpinText("Adjustment", "Image Gamma")->text(), QStringLiteral("3.46"));
    EXPECT_EQ(TrackOf("Adjustment", "Image Gamma")->value(), 346);
    // Nothing sets the opacity first: 254 is one step below the 255 the window opens with, so
    // another default would change this expectation.
    SpinOf("frame:solid", "Opacity")->stepDown();
    EXPECT_EQ(TrackOf("frame:solid", "Opacity")->value(), 254);
}

// A screen reader reads and sets the number a row shows, on the shown range.
TEST_F(PreferencesEventsTest, TrackBarsExposeTheNumberTheRowShows)
{
    // The fields value, minimum, maximum and set are on the scale the row shows, while track is
    // the bar's own position. Setting Contrast to -40 must put the bar at 60, and setting Gamma to
    // 2.5 must put it at 250.
    struct { const char *area; const char *key; double value, minimum, maximum; const char *text; double set; int track; } cases[] = {
        {"Adjustment", "Image Brightness", 0, -100, 100, "0", 150, 200},
        {"Adjustment", "Image Contrast", 0, -100, 100, "0", -40, 60},
        {"Adjustment", "Image Gamma", 1.0, 0.01, 9.99, "1.00", 2.5, 250},
        {"output:jpg", "Image Quality", 95, 1, 100, "95", 42, 42},
    };
    Open();
    for (const auto &c : cases) {
        // Qt keeps the interface in its own accessibility cache and owns it, so the test must not
        // delete it.
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(TrackOf(c.area, c.key));
        ASSERT_NE(node->valueInterface(), nullptr) << c.key;
        EXPECT_EQ(node->role(), QAccessible::Slider) << c.key;
        EXPECT_DOUBLE_EQ(node->valueInterface()->currentValue().toDouble(), c.value) << c.key;
        EXPECT_DOUBLE_EQ(node->valueInterface()->minimumValue().toDouble(), c.minimum) << c.key;
        EXPECT_DOUBLE_EQ(node->valueInterface()->maximumValue().toDouble(), c.maximum) << c.key;
        EXPECT_EQ(node->text(QAccessible::Value), QLatin1String(c.text)) << c.key;
        node->valueInterface()->setCurrentValue(c.set);
        EXPECT_EQ(TrackOf(c.area, c.key)->value(), c.track) << c.key;
        // Brightness is set to 150 on a range that ends at 100, so the number read back is 100.
        // The min covers the upper end only; a case that sets a number below the minimum would
        // need its own expected value.
        EXPECT_DOUBLE_EQ(node->valueInterface()->currentValue().toDouble(), std::min(c.set, c.maximum)) << c.key;
    }
    // A number set through the accessible interface must reach the spin box too, not just the bar.
    EXPECT_EQ(SpinOf("Adjustment", "Image Brightness")->value(), 100);
    EXPECT_EQ(SpinText("Adjustment", "Image Gamma")->text(), QStringLiteral("2.50"));
}

// Return presses the focused button, as Space does; OK is no default button.
TEST_F(PreferencesEventsTest, ReturnPressesTheFocusedButton)
{
    Open();
    QWidget *window = PreferencesWindow();
    // Qt gives a widget the keyboard focus only in the active window, so the window is made active
    // before setFocus.
    QApplication::setActiveWindow(window);
    OpenPreferencesState.tree->setFocus();
    // If OK were a default button, Return in the page list would press it and close the window;
    // the check that follows expects the same window to be open still.
    QTest::keyClick(static_cast<QWidget *>(OpenPreferencesState.tree), Qt::Key_Return);
    ASSERT_EQ(PreferencesWindow(), window);
    // 90 is stored behind the window's back after it has opened. Finding 33 after OK therefore
    // proves that the number came from the control.
    Settings.OutputSettings.jpgQuality = 90;
    SpinOf("output:jpg", "Image Quality")->setValue(33);
    OpenPreferencesState.okButton->setFocus();
    QTest::keyClick(static_cast<QWidget *>(OpenPreferencesState.okButton), Qt::Key_Return);
    EXPECT_EQ(PreferencesWindow(), nullptr);
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 33);
    // OK has closed the first window, so Cancel needs a new one. Key_Enter is the key on the
    // number pad, which must work like Return.
    Open();
    OpenPreferencesState.cancelButton->setFocus();
    QTest::keyClick(static_cast<QWidget *>(OpenPreferencesState.cancelButton), Qt::Key_Enter);
    EXPECT_EQ(PreferencesWindow(), nullptr);
}

// Tab moves between the controls only: no scroll area is a stop of its own.
TEST_F(PreferencesEventsTest, EveryTabStopIsANamedControl)
{
    // Both choices are made before Open, so that the window comes up with the solid frame and the
    // text watermark selected.
    Settings.FrameSettings.doFrame = DoFrame::Solid;
    Settings.WatermarkSettings.doWatermark = DoWatermark::Text;
    Open();
    QWidget *window = PreferencesWindow();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Three kinds of widget are left out: those Tab does not reach, those that hand their
        // focus on to a proxy, and those in a window of their own, such as a list's popup.
        // Visibility is not asked for, so controls on pages behind the shown one are checked as
        // well.
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() != nullptr || widget->window() != window)
            continue;
        EXPECT_EQ(qobject_cast<QScrollArea *>(widget), nullptr) << widget->objectName().toStdString();
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).isEmpty())
            << widget->metaObject()->className();
    }
}

// Alt+letter reaches the rows of the page shown and the buttons, no letter
// twice; an Alt chord no mnemonic takes is not typed into the field.
TEST_F(PreferencesEventsTest, MnemonicsReachTheShownRowsAndTheButtons)
{
    Open();
    PreferencesState &state = OpenPreferencesState;
    EXPECT_EQ(state.defaultsButton->text(), "&Defaults");
    EXPECT_EQ(state.okButton->text(), "&OK");
    EXPECT_EQ(state.cancelButton->text(), "&Cancel");
    EXPECT_EQ(state.okButton->accessibleName(), "OK");
    QWidget *window = PreferencesWindow();
    QApplication::setActiveWindow(window);
    // Mnemonics are shortcuts, and Qt delivers those only in the active window. Without this wait
    // the Alt keys below could arrive too early and do nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Item 8 is Advanced, the last of the nine pages. It has to be in front, since a mnemonic
    // works only for a label that is shown.
    state.tree->setCurrentItem(state.tree->topLevelItem(8));
    QLineEdit *mask = FieldOf("Advanced", "Filename Mask");
    EXPECT_EQ(Row("Advanced", "Filename Mask").label->text(), "&Filename Mask:");
    EXPECT_EQ(Row("Advanced", "File Timestamp").label->text(), "File &Timestamp:");
    mask->setFocus();
    mask->setText("%filename%.%ext%");
    // The label takes the key and passes the focus to its row's control. T and F are tried in
    // turn, so the focus goes to the list and comes back to the field.
    QTest::keyClick(mask, Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(ListOf("Advanced", "File Timestamp")->hasFocus());
    QTest::keyClick(ListOf("Advanced", "File Timestamp"), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(mask->hasFocus());
    // No label on this page has Z, so the chord reaches the focused field itself, whose text must
    // stay as it was.
    QTest::keyClick(mask, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(mask->text(), "%filename%.%ext%");
    // Every page: no two shown labels or buttons share a letter.
    for (int page = 0; page < PreferencesPageCount; ++page) {
        state.tree->setCurrentItem(state.tree->topLevelItem(page));
        // The letters start with D, O and C, which Defaults, OK and Cancel hold on every page; a
        // row label that used one of them would fail the check.
        QString letters = "doc";
        for (QLabel *label : window->findChildren<QLabel *>()) {
            const QString text = label->text();
            const qsizetype amp = text.indexOf('&');
            // findChildren returns the labels of every page, so those not shown now are skipped,
            // since two pages may use the same letter. Also skipped are labels without "&" and
            // those where no letter follows it, which keeps the index below inside the text.
            if (!label->isVisibleTo(window) || amp < 0 || amp + 1 >= text.size())
                continue;
            const QChar letter = text[amp + 1].toLower();
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString() << " on page " << page;
            letters += letter;
        }
    }
    // Alt+C is Cancel.
    QTest::keyClick(mask, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return PreferencesWindow() == nullptr; }, 2000));  // an animated click
}

// Each block changes one control and expects the dependent rows to follow at once, without OK.
// Most rows are greyed out when they do not apply, whereas the sub-panels are hidden as a whole.
TEST_F(PreferencesEventsTest, RowsFollowTheControlsTheyDependOn)
{
    Open();
    // A row has a label and up to two widgets, control and second. All of them must follow the
    // check box, so the test looks at a different one each time.
    RowControls &angle = Row("Transform", "Rotation Angle");
    EXPECT_FALSE(angle.label->isEnabled());
    EXPECT_FALSE(angle.second->isEnabled());
    CheckOf("Transform", "Image Rotation")->setChecked(true);
    EXPECT_TRUE(angle.control->isEnabled());
    EXPECT_TRUE(Row("Transform", "Background Color").second->isEnabled());

    EXPECT_FALSE(Row("Transform", "Keep Aspect Ratio").control->isEnabled());
    CheckOf("Transform", "Image Resize")->setChecked(true);
    EXPECT_TRUE(Row("Transform", "Image Width").second->isEnabled());
    EXPECT_TRUE(Row("Transform", "Resize Algorithm").label->isEnabled());
    EXPECT_TRUE(Row("Transform", "Image Flip Vertical").control->isEnabled());

    EXPECT_FALSE(TrackOf("Adjustment", "Threshold Level")->isEnabled());
    CheckOf("Adjustment", "Image Threshold")->setChecked(true);
    EXPECT_TRUE(SpinOf("Adjustment", "Threshold Level")->isEnabled());

    // The Frame page is not the one in front, so isVisible would be false either way. isHidden
    // asks for the panel's own flag, which is what the choice of frame type changes.
    QWidget *solid = OpenPreferencesState.areas.at(QStringLiteral("frame:solid"));
    EXPECT_TRUE(solid->isHidden());
    ListOf("Frame", "Frame Type")->setCurrentIndex(1);
    EXPECT_FALSE(solid->isHidden());

    QWidget *text = OpenPreferencesState.areas.at(QStringLiteral("watermark:text"));
    QWidget *image = OpenPreferencesState.areas.at(QStringLiteral("watermark:image"));
    // Going from 1 to 2 checks that the text panel closes when the image panel opens, and going on
    // to 0 checks that both are closed without a watermark.
    const struct { int kind; bool text, image; } watermarks[] = {{1, true, false}, {2, false, true}, {0, false, false}};
    for (const auto &w : watermarks) {
        ListOf("Watermark", "Watermark Type")->setCurrentIndex(w.kind);
        EXPECT_EQ(!text->isHidden(), w.text) << w.kind;
        EXPECT_EQ(!image->isHidden(), w.image) << w.kind;
    }
    // The size lists hold only "Fixed", so the scale rows stay hidden.
    EXPECT_FALSE(Row("watermark:text", "Scale").control->isVisibleTo(text));
    // The last round above has hidden both panels. isVisibleTo asks whether the row would show if
    // its panel did, so the answer concerns the row alone.
    EXPECT_FALSE(Row("watermark:image", "Scale").label->isVisibleTo(image));

    EXPECT_FALSE(Row("Advanced", "Custom Timestamp").control->isEnabled());
    ListOf("Advanced", "File Timestamp")->setCurrentIndex(2);
    EXPECT_TRUE(Row("Advanced", "Custom Timestamp").label->isEnabled());
}

TEST_F(PreferencesEventsTest, RawLoadModesEnableTheirRows)
{
    // The offered formats and the chosen one are set before Open, so that the window starts with
    // raw in its format list and the raw panel showing.
    InputExtensions = QStringList{QStringLiteral("tga"), QStringLiteral("raw")};
    Settings.InputSettings.format = QStringLiteral("raw");
    Open();
    QWidget *raw = OpenPreferencesState.areas.at(QStringLiteral("input:raw"));
    EXPECT_FALSE(raw->isHidden());
    // The two flags stand for groups of rows: sized for header size, width and height, toned for
    // tone mapping. No mode here turns on both, and Rgb24 and Auto turn on neither.
    const struct { RawLoadAs mode; bool sized, toned; } cases[] = {
        {RawLoadAs::Rgb8, true, false}, {RawLoadAs::Rgb16, true, false}, {RawLoadAs::Rgb24, false, false},
        {RawLoadAs::Rgb48Hs, false, true}, {RawLoadAs::Rgb48, false, true}, {RawLoadAs::Auto, false, false},
    };
    for (const auto &c : cases) {
        // The enum's number is used as the list index, so the entries of "Load As" must stay in
        // the order of RawLoadAs.
        ListOf("input:raw", "Load As")->setCurrentIndex(static_cast<int>(c.mode));
        for (const char *key : {"Header Size", "Image Width", "Image Height"}) {
            EXPECT_EQ(Row("input:raw", key).second->isEnabled(), c.sized) << key;
            EXPECT_EQ(Row("input:raw", key).label->isEnabled(), c.sized) << key;
        }
        EXPECT_EQ(Row("input:raw", "Tone Mapping").control->isEnabled(), c.toned);
    }
    // Entry 0 is tga, the first of the two extensions set above, and choosing it must hide the raw
    // panel again.
    ListOf("Input", "Input Format")->setCurrentIndex(0);
    EXPECT_TRUE(raw->isHidden());
}

TEST_F(PreferencesEventsTest, TheColourButtonChangesOnlyItsRowUntilOk)
{
    Open();
    // The colour row depends on the rotation check box; while it is off the button is disabled and
    // a click would do nothing.
    CheckOf("Transform", "Image Rotation")->setChecked(true);
    RowControls &row = Row("Transform", "Background Color");
    // Each click on the colour button uses up one prepared answer. With a single answer here, the
    // second click finds none, which counts as a cancelled chooser.
    colourAnswers = {QColor(0x12, 0x34, 0x56)};
    Click(row.control);
    EXPECT_EQ(qobject_cast<QLineEdit *>(row.second)->text(), QStringLiteral("123456"));
    // The button shows the colour as its icon, so one pixel inside the 34 by 12 picture is
    // compared with the answer.
    EXPECT_EQ(qobject_cast<QPushButton *>(row.control)->icon().pixmap(34, 12).toImage().pixel(5, 5),
              qRgb(0x12, 0x34, 0x56));
    // Field and button have changed already, but the stored colour must wait for OK.
    EXPECT_EQ(Settings.TransformSettings.imageRotationBackColor, QStringLiteral("000000"));
    Click(row.control);   // cancelled: nothing changes
    EXPECT_EQ(qobject_cast<QLineEdit *>(row.second)->text(), QStringLiteral("123456"));
    Click(OpenPreferencesState.okButton);
    EXPECT_EQ(Settings.TransformSettings.imageRotationBackColor, QStringLiteral("123456"));
}

TEST_F(PreferencesEventsTest, ANewFontColourJoinsTheListAndStaysAfterCancel)
{
    Open();
    RowControls &row = Row("watermark:text", "Font Color");
    QComboBox *list = ListOf("watermark:text", "Font Color");
    const int count = list->count();
    // The first answer is a colour the list has, the second one it has not, so both ways through
    // the chooser are taken in order.
    colourAnswers = {QColor(255, 0, 0), QColor(0x1A, 0x2B, 0x3C)};
    Click(row.second);   // already listed: selected, nothing added
    EXPECT_EQ(list->count(), count);
    EXPECT_EQ(list->currentText(), QStringLiteral("Red"));
    Click(row.second);
    EXPECT_EQ(list->count(), count + 1);
    EXPECT_EQ(list->currentText(), QStringLiteral("Color #1A2B3C"));
    // A new entry goes into the stored list at once, without waiting for OK. The background
    // colours have a list of their own, which must not receive it.
    EXPECT_TRUE(Settings.WatermarkSettings.fontColors.endsWith(QStringLiteral(",8000FF,1A2B3C")));
    EXPECT_EQ(Settings.WatermarkSettings.backColors, DefaultColorList);

    Click(OpenPreferencesState.cancelButton);
    EXPECT_EQ(PreferencesWindow(), nullptr);
    // Cancel drops only the choice: the selected colour is still FFFFFF, but the entry added to
    // the list stays.
    EXPECT_TRUE(Settings.WatermarkSettings.fontColors.endsWith(QStringLiteral(",1A2B3C")));
    EXPECT_EQ(Settings.WatermarkSettings.fontColor, QStringLiteral("FFFFFF"));
}

// The font list is stored as one string with commas between the names, so a comma inside a name
// would split it in two. The commas are taken out and the rest is kept: "Odd, Family,Name" becomes
// "Odd FamilyName".
TEST_F(PreferencesEventsTest, TheFontChooserListsTheNameWithoutCommas)
{
    Open();
    // A size other than the chooser's 31 is put in first, so that 31 can only have come from the
    // chooser.
    FieldOf("watermark:text", "Font Size")->setText(QStringLiteral("20"));
    QFont chosen(QStringLiteral("Liberation Sans"));
    // setFamily takes the text as one name, whereas the QFont constructor can split a text with
    // commas into several families.
    chosen.setFamily(QStringLiteral("Odd, Family,Name"));
    chosen.setPointSize(31);
    chosen.setBold(true);
    chosen.setItalic(true);
    fontAnswers = {chosen};
    Click(Row("watermark:text", "Font").second);
    QComboBox *fonts = ListOf("watermark:text", "Font");
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Odd FamilyName"));
    EXPECT_EQ(Settings.WatermarkSettings.fonts, QStringLiteral("Arial,Tahoma,Verdana,Odd FamilyName"));
    EXPECT_EQ(FieldOf("watermark:text", "Font Size")->text(), QStringLiteral("31"));
    EXPECT_EQ(ListOf("watermark:text", "Font Style")->currentText(), QStringLiteral("Bold Italic"));

    // This name differs from a listed one only in letter case. It selects "Tahoma", and the list's
    // spelling is what OK stores as the font.
    QFont listed(QStringLiteral("tahoma"));
    listed.setFamily(QStringLiteral("tahoma"));
    listed.setPointSize(9);
    fontAnswers = {listed};
    Click(Row("watermark:text", "Font").second);
    EXPECT_EQ(fonts->currentText(), QStringLiteral("Tahoma"));   // letter case ignored when selecting
    EXPECT_EQ(ListOf("watermark:text", "Font Style")->currentText(), QStringLiteral("Regular"));
    Click(OpenPreferencesState.okButton);
    EXPECT_EQ(Settings.WatermarkSettings.font, QStringLiteral("Tahoma"));
    EXPECT_EQ(Settings.WatermarkSettings.fontSize, 9);
    // "tahoma" differs from "Tahoma", so it joined the list field.
    EXPECT_TRUE(Settings.WatermarkSettings.fonts.endsWith(QStringLiteral(",tahoma")));
}

TEST_F(PreferencesEventsTest, TheImageChooserFillsThePathField)
{
    Open();
    // The chooser is replaced by a prepared answer, and the filter it was asked with is kept for
    // the checks below. An empty answer stands for a cancelled chooser.
    Asked.fileAnswer = QStringLiteral("/pictures/logo.png");
    Click(Row("watermark:image", "Image").second);
    EXPECT_EQ(FieldOf("watermark:image", "Image")->text(), QStringLiteral("/pictures/logo.png"));
    EXPECT_TRUE(Asked.fileFilter.startsWith(QStringLiteral("All Supported Files (*.png *.bmp *.rle *.dib *.jpg")));
    // Qt separates the entries of a file filter with ";;", so including them in the text checks
    // that JPEG is a whole entry of its own.
    EXPECT_TRUE(Asked.fileFilter.contains(QStringLiteral(";;JPEG File (*.jpg *.jpeg *.jpe *.jif);;")));
    EXPECT_TRUE(Asked.fileFilter.endsWith(QStringLiteral(";;All Files (*)")));
    Asked.fileAnswer.clear();
    Click(Row("watermark:image", "Image").second);   // cancelled
    EXPECT_EQ(FieldOf("watermark:image", "Image")->text(), QStringLiteral("/pictures/logo.png"));
}

TEST_F(PreferencesEventsTest, PastedLineBreaksAreStoredOnOneLine)
{
    Open();
    QLineEdit *text = FieldOf("watermark:text", "Text");
    text->clear();
    // The text mixes line breaks, a tab and outer spaces. Breaks and tab vanish with nothing put
    // in their place, and the spaces at both ends are cut, so "line" and "second" end up joined.
    QGuiApplication::clipboard()->setText(QStringLiteral("  first line\r\nsecond\tline \n"));
    text->paste();
    Click(OpenPreferencesState.okButton);
    EXPECT_EQ(Settings.WatermarkSettings.text, QStringLiteral("first linesecondline"));
}

TEST_F(PreferencesEventsTest, CancelAndEscapeLeaveSettingsAsTheyWere)
{
    const QString check = folder.filePath(QStringLiteral("check.ini"));
    // All settings are compared at once by writing them to a file of the test's own and comparing
    // its bytes before and after. A setting that SaveConfiguration does not write would not be
    // noticed.
    ASSERT_TRUE(SaveConfiguration(check));
    const QByteArray before = ReadBytes(check);
    // The first round leaves through the Cancel button, the second through Escape. Both make one
    // edit of each kind: a number, a check box, a text and a list.
    for (bool escape : {false, true}) {
        Open();
        TypeInSpin("output:jpg", "Image Quality", QStringLiteral("12"));
        CheckOf("Transform", "Image Rotation")->setChecked(true);
        FieldOf("Advanced", "Filename Mask")->setText(QStringLiteral("%n%"));
        ListOf("Watermark", "Watermark Type")->setCurrentIndex(2);
        if (escape) {
            QWidget *window = PreferencesWindow();
            // The offscreen platform leaves the main window active.
            QApplication::setActiveWindow(window);
            ASSERT_EQ(QApplication::activeWindow(), window);
            QTest::keyClick(static_cast<QWidget *>(OpenPreferencesState.tree), Qt::Key_Escape);
        }
        else
            Click(OpenPreferencesState.cancelButton);
        EXPECT_EQ(PreferencesWindow(), nullptr) << escape;
        FlushDeletes();
        ASSERT_TRUE(SaveConfiguration(check));
        EXPECT_EQ(ReadBytes(check), before) << escape;
    }
    // Only check.ini was written by the test itself, so the program's own configuration file must
    // not have come into being.
    EXPECT_FALSE(QFile::exists(configurationPath));
}

TEST_F(PreferencesEventsTest, TheCloseBoxDiscardsTheEdits)
{
    Open();
    TypeInSpin("output:jpg", "Image Quality", QStringLiteral("12"));
    // Closing the window directly must act like Cancel: the quality stays at its default of 95 and
    // the typed 12 is lost.
    PreferencesWindow()->close();
    FlushDeletes();
    EXPECT_EQ(PreferencesWindow(), nullptr);
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 95);
}

TEST_F(PreferencesEventsTest, OkRebuildsOnlyWhatChanged)
{
    ThemeCatalogue.insert(QStringLiteral("handdrawn"), QStringLiteral("Hand Drawn"));
    ThemeCatalogue.insert(QStringLiteral("plain"), QStringLiteral("Plain"));
    // Theme 0 is the default "handdrawn" and size 2 the default Large, so the first case changes
    // nothing. Sizes 0, 1 and 2 stand for icons of 16, 24 and 32 pixels.
    struct { int theme; int size; bool toolbar, menuBar; int pixels; } cases[] = {
        {0, 2, false, false, 32},  // nothing changed
        {0, 0, true, false, 16},   // only the icon size: the toolbar
        {1, 2, true, true, 32},    // the theme: menus, toolbars and pictures
        {1, 1, true, true, 24},    // both: the theme wins
    };
    for (const auto &c : cases) {
        // OK stores the choices of each case, so the defaults are loaded again. Otherwise the
        // third case would start from size 0, left by the second, and no longer change the theme
        // alone.
        LoadDefaultSettings(false);
        Open();
        // The watch begins once the window is open and before anything is chosen, so what it
        // reports comes from the choices and OK.
        WatchMainWindow();
        ListOf("Interface", "UI Theme")->setCurrentIndex(c.theme);
        ListOf("Interface", "UI Size")->setCurrentIndex(c.size);
        Click(OpenPreferencesState.okButton);
        EXPECT_EQ(ToolbarRebuilt(), c.toolbar) << c.theme << " " << c.size;
        EXPECT_EQ(MenuBarRebuilt(), c.menuBar) << c.theme << " " << c.size;
        EXPECT_EQ(MainWindow.toolbar->iconSize(), QSize(c.pixels, c.pixels)) << c.theme << " " << c.size;
        EXPECT_EQ(WindowJob.rebuildRequest, 0);
        EXPECT_EQ(static_cast<int>(Settings.InterfaceSettings.uiSize), c.size);
    }
}

TEST_F(PreferencesEventsTest, ColourCorrectionFollowsTheFourAdjustments)
{
    // The flag is worked out on OK from brightness, contrast, gamma and invert. It is 0 only with
    // all four neutral, where neutral gamma is 1: 1.01 is enough to set it, and so is invert
    // alone.
    struct { const char *key; const char *typed; bool invert; int expected; } cases[] = {
        {"Image Brightness", "0", false, 0},
        {"Image Brightness", "5", false, 1},
        {"Image Contrast", "-1", false, 1},
        {"Image Gamma", "1.01", false, 1},
        {"Image Gamma", "1", true, 1},
    };
    for (const auto &c : cases) {
        LoadDefaultSettings(false);
        // The flag starts at 1, so the first case shows that OK clears a stored flag when no
        // adjustment is left.
        Settings.AdjustmentSettings.doImageColorCorrection = 1;
        Open();
        TypeInSpin("Adjustment", c.key, QLatin1String(c.typed));
        CheckOf("Adjustment", "Image Invert")->setChecked(c.invert);
        Click(OpenPreferencesState.okButton);
        FlushDeletes();
        EXPECT_EQ(Settings.AdjustmentSettings.doImageColorCorrection, c.expected) << c.key << " " << c.typed;
    }
}

TEST_F(PreferencesEventsTest, DefaultsAsksFirst)
{
    // Three different numbers keep the sources apart: 40 is stored, 60 is typed into the window,
    // and 95 is the default.
    Settings.OutputSettings.jpgQuality = 40;
    Settings.InterfaceSettings.uiSize = UiSize::Small;
    Open();
    TypeInSpin("output:jpg", "Image Quality", QStringLiteral("60"));

    WatchMainWindow();
    // Answering no must leave everything alone: the window with its typed 60, the stored 40, and
    // no configuration file written.
    Asked.questionAnswer = false;
    Click(OpenPreferencesState.defaultsButton);
    ASSERT_EQ(Asked.questions.size(), 1);
    EXPECT_EQ(Asked.questions[0], QStringLiteral("Are you sure you want to reset all your settings to the default values?"));
    EXPECT_EQ(Asked.questionIcons, QList<MessageIcon>{MessageIcon::Question});
    ASSERT_NE(PreferencesWindow(), nullptr);
    EXPECT_EQ(SpinOf("output:jpg", "Image Quality")->value(), 60);
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 40);
    EXPECT_FALSE(QFile::exists(configurationPath));

    // Answering yes resets the settings, closes the window and writes the configuration file, all
    // without OK.
    Asked.questionAnswer = true;
    Click(OpenPreferencesState.defaultsButton);
    EXPECT_EQ(PreferencesWindow(), nullptr);
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 95);
    EXPECT_EQ(Settings.InterfaceSettings.uiSize, UiSize::Large);
    EXPECT_TRUE(QFile::exists(configurationPath));
    // No theme installed: the list's "" is not the default theme, so every picture is rebuilt.
    EXPECT_TRUE(MenuBarRebuilt());
}

TEST_F(PreferencesEventsTest, NumberFieldsKeepToWhatTheirFieldCanHold)
{
    const struct {
        const char *area;
        const char *key;
        const char *typed;
        int64_t stored;
    } cases[] = {
        {"frame:solid", "Left", "99999999999", 2147483647},
        {"frame:solid", "Right", "2147483648", 2147483647},
        {"frame:solid", "Top", "00000000000000000000000012", 12},
        {"watermark:text", "Font Size", "123456789012345678901234567890", 2147483647},
    };
    Open();
    for (const auto &c : cases)
        FieldOf(c.area, c.key)->setText(QLatin1String(c.typed));
    Click(OpenPreferencesState.okButton);
    const FrameSettings &frame = Settings.FrameSettings;
    // The values are paired with the cases by position, so a new case needs its value at the same
    // place here and a higher count in the loop.
    const int64_t stored[] = {frame.solidLeft, frame.solidRight, frame.solidTop, Settings.WatermarkSettings.fontSize};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stored[i], cases[i].stored) << cases[i].key;
}

TEST_F(PreferencesEventsTest, EscapeWithAListOpenClosesOnlyTheList)
{
    Open();
    QWidget *window = PreferencesWindow();
    QApplication::setActiveWindow(window);
    OpenPreferencesState.tree->setCurrentItem(OpenPreferencesState.tree->topLevelItem(8));
    QComboBox *list = ListOf("Advanced", "File Timestamp");
    // The list is moved to entry 2 before it opens. Finding that entry later shows that Escape
    // neither cancelled the window nor undid the edit.
    list->setCurrentIndex(2);
    list->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // On X11 the key arrives for the window that has the focus, not the list:
    // the window's shortcuts see it before the list does.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(PreferencesWindow(), window);
    EXPECT_EQ(list->currentIndex(), 2);  // the edit is still there
    // With no list open, Escape is Cancel.
    QTest::keyClick(static_cast<QWidget *>(OpenPreferencesState.tree), Qt::Key_Escape);
    EXPECT_EQ(PreferencesWindow(), nullptr);
}

TEST_F(PreferencesEventsTest, TheFontChooserLeftAloneKeepsTheStoredNameAndStyle)
{
    // This is a reference into Settings, so the checks at the end read what OK has written.
    WatermarkSettings &watermark = Settings.WatermarkSettings;
    watermark.font = "Arial";
    watermark.fonts = "Arial,Courier New";
    watermark.fontStyle = FontStyle::BoldItalic;
    watermark.fontSize = 14;
    // The lambda holds this by reference and stores the font the chooser was opened with, which is
    // checked after the click.
    std::optional<QFont> openedOn;
    PreferencesRequesters answerUnchanged;
    answerUnchanged.chooseFont = [&openedOn](QWidget *, const QFont &current) -> std::optional<QFont> {
        openedOn = current;
        return current;  // OK without a change
    };
    SetPreferencesRequesters(answerUnchanged);
    Open();
    Click(Row("watermark:text", "Font").second);
    ASSERT_TRUE(openedOn.has_value());
    // Opened on the family Arial stands for, in the stored style and size.
    EXPECT_EQ(openedOn->family(), QFontInfo(QFont("Arial")).family());
    EXPECT_TRUE(openedOn->bold());
    EXPECT_TRUE(openedOn->italic());
    EXPECT_EQ(openedOn->pointSize(), 14);
    Click(OpenPreferencesState.okButton);
    // The chooser has returned the family that stands for Arial, which may have another name.
    // Storing that would replace the user's "Arial" and add a name to the list, although nothing
    // was changed.
    EXPECT_EQ(watermark.font, "Arial");
    EXPECT_EQ(watermark.fonts, "Arial,Courier New");
    EXPECT_EQ(watermark.fontStyle, FontStyle::BoldItalic);
    EXPECT_EQ(watermark.fontSize, 14);
}

TEST_F(PreferencesEventsTest, ADateThePickerCannotShowIsWrittenBackUnchanged)
{
    // The shown times depend on the local zone, so the test sets one with daylight saving and
    // keeps the old value to put back. tzset makes the C library read the variable again.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The stored number is a clock reading counted as if it were UTC: 1600000000 is 12:26:40 and
    // shows as 12:26, with no Berlin offset added. The picker moves 02:30 in the skipped hour to
    // 03:30 and cannot show a day before 1752/09/14.
    const struct {
        const char *title;
        int64_t stored;
        QString shown;
    } cases[] = {
        // 2026-03-29 02:30 lies in the hour the clocks skip.
        {"in a daylight-saving gap", 1774751400, "2026/03/29 03:30"},
        {"before the picker's first day", -7000000000, "1752/09/14 00:00"},
        {"an ordinary date", 1600000000, "2020/09/13 12:26"},
    };
    for (const auto &c : cases) {
        Settings.AdvancedSettings.customTimestamp = c.stored;
        Open();
        auto *picker = qobject_cast<QDateTimeEdit *>(Row("Advanced", "Custom Timestamp").control);
        EXPECT_EQ(picker->text(), c.shown) << c.title;
        Click(OpenPreferencesState.okButton);
        FlushDeletes();
        // The picker may show another time, or leave out the seconds, as with the 40 in 12:26:40.
        // Reading it back would alter the number, so an untouched picker must give back exactly
        // what was stored.
        EXPECT_EQ(Settings.AdvancedSettings.customTimestamp, c.stored) << c.title;
    }
    // An edit is written as edited.
    Open();
    auto *picker = qobject_cast<QDateTimeEdit *>(Row("Advanced", "Custom Timestamp").control);
    picker->setDateTime(QDateTime(QDate(2021, 5, 6), QTime(7, 8), Qt::LocalTime));
    Click(OpenPreferencesState.okButton);
    // 07:08 is set as local time and expected as 07:08 UTC: the clock reading is kept and no zone
    // offset is taken off.
    EXPECT_EQ(Settings.AdvancedSettings.customTimestamp, QDateTime(QDate(2021, 5, 6), QTime(7, 8), Qt::UTC).toSecsSinceEpoch());
    // A null value means the variable was not set at all, which differs from being set to an empty
    // text. The checks above are EXPECT and not ASSERT, so a failure still gets here and later
    // tests do not run in Berlin time.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST_F(PreferencesEventsTest, TheWindowIsADialogWithoutMinimiseOrMaximise)
{
    Open();
    QWidget *window = PreferencesWindow();
    EXPECT_EQ(AccessibleRole(window), QAccessible::Dialog);
    EXPECT_EQ(AccessibleName(window), "Preferences...");
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // With CustomizeWindowHint Qt does not add its default title bar buttons, so only those asked
    // for appear.
    EXPECT_TRUE(window->windowFlags() & Qt::CustomizeWindowHint);
    // The page lists are named by their labels.
    EXPECT_EQ(LabelledBy(ListOf("Advanced", "File Timestamp")), QStringList{"File Timestamp:"});
    // While it is open the main window is busy.
    EXPECT_TRUE(MainWindowBusy());
    EXPECT_FALSE(MainWindow.container->isEnabled());
}

} // namespace
