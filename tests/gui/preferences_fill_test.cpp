// The preferences window as it opens: pages, rows and what the controls show.
#include "engine/records/job_record.h"
#include "preferences_support.h"

#include "gui/preferences/rows.h"
#include "gui/window_job.h"
#include "resources/language.h"
#include "resources/qtgui/themes.h"

#include <QAccessible>
#include <QComboBox>
#include <QScrollArea>
#include <QTreeWidget>

namespace {

using PreferencesFillTest = PreferencesTest;

// Returns the labels shown inside the area, at any depth, in the order findChildren gives them,
// which the expected texts rely on. Labels on a page that is not in front are left out, so a
// caller has to show the page first.
QStringList VisibleLabels(QWidget *area)
{
    QStringList labels;
    for (QLabel *label : area->findChildren<QLabel *>()) {
        if (label->isVisibleTo(PreferencesWindow()))
            labels << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);  // without "&"
    }
    return labels;
}

// These are the sizes at the normal application font. They grow with a larger one, so a changed
// test font would shift every number here.
TEST_F(PreferencesFillTest, TheWindowHasItsDesignedFrame)
{
    Open();
    QWidget *window = PreferencesWindow();
    EXPECT_EQ(window->size(), QSize(600, 350));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Preferences..."));
    PreferencesState &state = OpenPreferencesState;
    EXPECT_EQ(state.tree->geometry(), QRect(10, 10, 120, 295));
    // This one stops the test on failure, because the loop below reads nine items and topLevelItem
    // returns null past the end.
    ASSERT_EQ(state.tree->topLevelItemCount(), 9);
    QStringList pages;
    for (int i = 0; i < 9; ++i)
        pages << state.tree->topLevelItem(i)->text(0);
    EXPECT_EQ(pages.join(QLatin1Char(',')),
              QStringLiteral("General,Interface,Input,Output,Transform,Adjustment,Frame,Watermark,Advanced"));
    EXPECT_EQ(state.header->geometry(), QRect(150, 17, 330, 20));
    EXPECT_TRUE(state.header->font().bold());
    EXPECT_EQ(state.header->font().pointSize(), 10);
    EXPECT_EQ(state.defaultsButton->geometry(), QRect(10, 315, 80, 25));
    EXPECT_EQ(state.okButton->geometry(), QRect(420, 315, 80, 25));
    EXPECT_EQ(state.cancelButton->geometry(), QRect(510, 315, 80, 25));
    // The pages lie on top of each other in the same place, and showing one of them is what
    // changes the view.
    for (QWidget *page : state.pages)
        EXPECT_EQ(page->geometry(), QRect(140, 50, 450, 255));
    auto *transform = qobject_cast<QScrollArea *>(state.pages[4]);
    ASSERT_NE(transform, nullptr);
    // The contents are 375 high in a page of 255, so this page has to scroll; the same goes for
    // the text watermark panel with 610.
    EXPECT_EQ(transform->widget()->size(), QSize(420, 375));
    EXPECT_EQ(qobject_cast<QScrollArea *>(state.areas.at(QStringLiteral("watermark:text")))->widget()->size(),
              QSize(420, 610));
}

TEST_F(PreferencesFillTest, TheOptionsButtonOpensTheOutputPageOnceThenGeneralAgain)
{
    // The button and the command open the window only after it has been registered, so this comes
    // before either is used.
    RegisterPreferencesWindow();
    MainWindow.formatButton->actions().first()->trigger();
    ASSERT_NE(PreferencesWindow(), nullptr);
    EXPECT_EQ(PreferencesWindow()->parentWidget(), MainWindowWidget());
    EXPECT_EQ(OpenPreferencesState.header->text(), QStringLiteral("Output"));
    EXPECT_TRUE(OpenPreferencesState.pages[3]->isVisibleTo(PreferencesWindow()));
    EXPECT_FALSE(OpenPreferencesState.pages[0]->isVisibleTo(PreferencesWindow()));
    EXPECT_EQ(OpenPreferencesState.tree->currentItem()->text(0), QStringLiteral("Output"));
    // The start page is used up by one opening and goes back to 0, so the next opening starts at
    // General again, as the second half checks.
    EXPECT_EQ(WindowJob.preferencesStartPage, 0);
    Click(OpenPreferencesState.cancelButton);
    FlushDeletes();

    RunCommand(CommandId::Preferences);
    ASSERT_NE(PreferencesWindow(), nullptr);
    EXPECT_EQ(OpenPreferencesState.header->text(), QStringLiteral("General"));
    EXPECT_TRUE(OpenPreferencesState.pages[0]->isVisibleTo(PreferencesWindow()));
}

TEST_F(PreferencesFillTest, TheTreeShowsThePageItSelects)
{
    Open();
    // Selecting the item in code is enough; no mouse click is needed for the heading and the page
    // to follow.
    OpenPreferencesState.tree->setCurrentItem(OpenPreferencesState.tree->topLevelItem(6));
    EXPECT_EQ(OpenPreferencesState.header->text(), QStringLiteral("Frame"));
    EXPECT_TRUE(OpenPreferencesState.pages[6]->isVisibleTo(PreferencesWindow()));
    // The nine pages are numbered 0 to 8, so 9 is the first number past the end.
    ShowPage(9);   // out of range: nothing changes
    EXPECT_EQ(OpenPreferencesState.header->text(), QStringLiteral("Frame"));
}

TEST_F(PreferencesFillTest, TheOutputPageShowsTheJpgRowsOnly)
{
    Open();
    // The page is brought to the front first, since VisibleLabels skips labels on a page that is
    // not shown.
    ShowPage(3);
    QWidget *output = OpenPreferencesState.pages[3];
    QStringList labels = VisibleLabels(output);
    EXPECT_EQ(labels.join(QLatin1Char('|')),
              QStringLiteral("Output Format:|Bits Per Pixel:|Image Quality:|Chroma Subsampling:|Save As:"));
    EXPECT_EQ(ItemTexts(ListOf("Output", "Output Format")), QStringLiteral("JPG"));
    EXPECT_EQ(ItemTexts(ListOf("output:jpg", "Bits Per Pixel")), QStringLiteral("Auto|8|24"));
    EXPECT_EQ(ItemTexts(ListOf("output:jpg", "Save As")),
              QStringLiteral("Baseline Standard|Baseline Simple|Baseline Optimized|Progressive"));
    // Row grid inside the sub-panel at (0, 40) of the page.
    EXPECT_EQ(OpenPreferencesState.areas.at(QStringLiteral("output:jpg"))->geometry(), QRect(0, 40, 450, 215));
    // Positions are relative to the panel, not to the page. The label sits 3 lower than its
    // controls, and the bar ends at 170 + 170 = 340, where the spin box begins.
    EXPECT_EQ(Row("output:jpg", "Image Quality").label->geometry(), QRect(10, 43, 160, 20));
    EXPECT_EQ(TrackOf("output:jpg", "Image Quality")->geometry(), QRect(170, 40, 170, 20));
    EXPECT_EQ(SpinOf("output:jpg", "Image Quality")->geometry(), QRect(340, 40, 70, 20));
    // The Input page of a Targa-only product has no sub-panel.
    ShowPage(2);
    EXPECT_EQ(VisibleLabels(OpenPreferencesState.pages[2]).join(QLatin1Char('|')), QStringLiteral("Input Format:"));
}

// Values are stored before Open, and then the controls are read. Among them are odd ones, to show
// what the window makes of a short colour, a colour in small letters and an empty font list.
TEST_F(PreferencesFillTest, StoredValuesShowAsDesigned)
{
    Settings.OutputSettings.jpgBpp = 24;
    Settings.AdjustmentSettings.imageGamma = 2.2f;
    Settings.AdjustmentSettings.imageBrightness = -30;
    Settings.TransformSettings.imageRotationBackColor = QStringLiteral("ff8000");
    // Four digits do not make a colour, so this row shows 000000 and a black swatch, while the
    // lower-case "ff8000" is accepted and shown in capitals.
    Settings.FrameSettings.solidLeftColor = QStringLiteral("FF80");
    // With an empty list the stored font becomes its only entry. The list field is filled as the
    // window opens, before any OK.
    Settings.WatermarkSettings.fonts.clear();
    Settings.WatermarkSettings.font = QStringLiteral("Courier New");
    Settings.WatermarkSettings.fontColor = QStringLiteral("123456");
    Settings.WatermarkSettings.backColor = QStringLiteral("ffff00");
    Open();

    EXPECT_EQ(ListOf("output:jpg", "Bits Per Pixel")->currentText(), QStringLiteral("24"));
    EXPECT_EQ(TrackOf("Adjustment", "Image Gamma")->value(), 220);
    EXPECT_EQ(SpinOf("Adjustment", "Image Gamma")->value(), 220);
    EXPECT_EQ(SpinText("Adjustment", "Image Gamma")->text(), QStringLiteral("2.20"));
    // The bar counts from 0 to 200 for -100 to 100, so -30 sits at 70.
    EXPECT_EQ(TrackOf("Adjustment", "Image Brightness")->value(), 70);
    EXPECT_EQ(SpinOf("Adjustment", "Image Brightness")->value(), -30);
    EXPECT_EQ(TrackOf("Adjustment", "Image Brightness")->maximum(), 200);

    struct { const char *area; const char *key; const char *hex; QRgb swatch; } colours[] = {
        {"Transform", "Background Color", "FF8000", qRgb(255, 128, 0)},
        {"frame:solid", "Left Color", "000000", qRgb(0, 0, 0)},
    };
    for (const auto &c : colours) {
        RowControls &row = Row(c.area, c.key);
        EXPECT_EQ(qobject_cast<QLineEdit *>(row.second)->text(), QLatin1String(c.hex)) << c.key;
        const QImage icon = qobject_cast<QPushButton *>(row.control)->icon().pixmap(34, 12).toImage();
        EXPECT_EQ(icon.pixel(17, 6), c.swatch) << c.key;
    }

    EXPECT_EQ(ItemTexts(ListOf("watermark:text", "Font")), QStringLiteral("Courier New"));
    EXPECT_EQ(Settings.WatermarkSettings.fonts, QStringLiteral("Courier New"));
    // 123456 matches no entry, so the first one is selected. The background's "ffff00" does match,
    // whatever its letter case, and shows as Yellow.
    EXPECT_EQ(ListOf("watermark:text", "Font Color")->currentIndex(), 0);   // not in the list
    EXPECT_EQ(ListOf("watermark:text", "Background Color")->currentText(), QStringLiteral("Yellow"));
    EXPECT_EQ(ListOf("watermark:text", "Font Color")->itemText(8), QStringLiteral("Violet"));
    EXPECT_EQ(ItemTexts(ListOf("Interface", "UI Theme")), QStringLiteral("None"));
    EXPECT_EQ(ItemTexts(ListOf("General", "Language")), QStringLiteral("English"));
}

TEST_F(PreferencesFillTest, StoredCodesWithoutAnEntryShowNoSelection)
{
    // Each of these codes has no entry in its list: the bit depths offered are Auto, 8 and 24, and
    // 42 is no position the list knows.
    Settings.OutputSettings.jpgBpp = 16;
    Settings.InterfaceSettings.uiSize = UiSize::ExtraLarge;
    Settings.WatermarkSettings.textPosition = static_cast<WatermarkPosition>(42);
    // One theme is installed so that the theme counts as unchanged. Without any, OK would take the
    // list's empty entry for a new theme and rebuild, which would spoil the toolbar check at the
    // end.
    ThemeCatalogue.insert(QStringLiteral("handdrawn"), QStringLiteral("Hand Drawn"));
    Open();
    WatchMainWindow();
    EXPECT_EQ(ListOf("output:jpg", "Bits Per Pixel")->currentIndex(), -1);
    EXPECT_EQ(ListOf("Interface", "UI Size")->currentIndex(), -1);
    EXPECT_EQ(ListOf("watermark:text", "Position")->currentIndex(), -1);

    Click(OpenPreferencesState.okButton);
    EXPECT_EQ(Settings.OutputSettings.jpgBpp, 0);   // a bit depth without a selection is Auto
    // A list without a selection keeps the stored code on OK, so a value the window cannot show is
    // not lost. The bit depth is the exception and becomes 0.
    EXPECT_EQ(Settings.InterfaceSettings.uiSize, UiSize::ExtraLarge);
    EXPECT_EQ(static_cast<int>(Settings.WatermarkSettings.textPosition), 42);
    EXPECT_FALSE(ToolbarRebuilt());   // the kept icon size is no change
}

TEST_F(PreferencesFillTest, ThemesAreListedSortedWithTheStoredOneSelected)
{
    // The themes go in out of order, and the stored one, "handdrawn", belongs in the middle.
    // Neither the order of insertion nor a default selection of the first entry would pass.
    ThemeCatalogue.insert(QStringLiteral("zebra"), QStringLiteral("Zebra Lines"));
    ThemeCatalogue.insert(QStringLiteral("Apple"), QStringLiteral("Apple Pie"));
    ThemeCatalogue.insert(QStringLiteral("handdrawn"), QStringLiteral("Hand Drawn"));
    Open();
    EXPECT_EQ(ItemTexts(ListOf("Interface", "UI Theme")), QStringLiteral("Apple Pie|Hand Drawn|Zebra Lines"));
    EXPECT_EQ(ListOf("Interface", "UI Theme")->currentText(), QStringLiteral("Hand Drawn"));
}

TEST_F(PreferencesFillTest, EveryControlHasAnAccessibleName)
{
    Open();
    const PreferencesState &state = OpenPreferencesState;
    for (const RowControls &row : state.rows) {
        for (QWidget *widget : {row.control, row.second}) {
            // A row with a single control has no second widget, so null is expected here and is no
            // failure.
            if (widget != nullptr) {
                EXPECT_FALSE(widget->accessibleName().isEmpty()) << RowLabel(*row.row);
            }
        }
    }
    for (QWidget *widget : {static_cast<QWidget *>(state.tree), static_cast<QWidget *>(state.okButton),
                            static_cast<QWidget *>(state.cancelButton), static_cast<QWidget *>(state.defaultsButton)})
        EXPECT_FALSE(widget->accessibleName().isEmpty());
    // The page list is named for what it holds, not after the window.
    EXPECT_EQ(state.tree->accessibleName(), QStringLiteral("Pages"));
    EXPECT_EQ(ListOf("Advanced", "File Timestamp")->accessibleName(), QStringLiteral("File Timestamp:"));
    // Rows are found by key, "Out Folders Number", but named after their label. The spin box adds
    // "value", which keeps it apart from the track bar in the same row.
    EXPECT_EQ(SpinOf("Advanced", "Out Folders Number")->accessibleName(), QStringLiteral("Output Folders Number: value"));
}

// Every list reads as a screen reader expects: its label as name, Qt's own
// item list as its child with one item per entry, the entry chosen as the
// selected item, the value and the text.
TEST_F(PreferencesFillTest, EveryListOffersItsEntriesAndTheOneChosen)
{
    Open();
    int lists = 0;
    for (const RowControls &row : OpenPreferencesState.rows) {
        // A list can be either widget of its row, so both are tried; the cast gives null for other
        // kinds of control and for an empty place.
        for (QWidget *widget : {row.control, row.second}) {
            auto *list = qobject_cast<QComboBox *>(widget);
            if (list == nullptr)
                continue;
            ++lists;
            const auto label = RowLabel(*row.row);
            QAccessibleInterface *node = QAccessible::queryAccessibleInterface(list);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->role(), QAccessible::ComboBox) << label;
            EXPECT_EQ(node->text(QAccessible::Name), list->accessibleName()) << label;
            EXPECT_EQ(node->text(QAccessible::Value), list->currentText()) << label;
            ASSERT_NE(node->textInterface(), nullptr) << label;
            // The range from 0 to -1 asks for the whole text, without having to know its length.
            EXPECT_EQ(node->textInterface()->text(0, -1), list->currentText()) << label;
            ASSERT_EQ(node->childCount(), 1) << label;
            QAccessibleInterface *items = node->child(0);
            EXPECT_EQ(items->role(), QAccessible::List) << label;
            EXPECT_EQ(items->parent(), node) << label;
            ASSERT_EQ(items->childCount(), list->count()) << label;
            // Every selected item is collected, not just the current one looked up, so a second
            // selected item fails as well. A list without a selection must have none.
            QStringList selected;
            for (int i = 0; i < items->childCount(); ++i) {
                EXPECT_EQ(items->child(i)->text(QAccessible::Name), list->itemText(i)) << label;
                if (items->child(i)->state().selected)
                    selected << items->child(i)->text(QAccessible::Name);
            }
            EXPECT_EQ(selected, list->currentIndex() < 0 ? QStringList() : QStringList{list->currentText()})
                << label;
        }
    }
    // If the cast above matched nothing, the loop would check nothing and still pass; this count
    // guards against that.
    EXPECT_GT(lists, 30);
    // The selection follows a change of entry.
    QComboBox *frame = ListOf("Frame", "Frame Type");
    frame->setCurrentIndex(0);
    QAccessibleInterface *items = QAccessible::queryAccessibleInterface(frame)->child(0);
    EXPECT_TRUE(items->child(0)->state().selected);
    EXPECT_FALSE(items->child(1)->state().selected);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(frame)->text(QAccessible::Name), "Frame:");
}

// With a larger desktop font the designed geometry grows with it, so no
// label is cut; a dark theme's heading keeps the theme's text on its base.
TEST_F(PreferencesFillTest, LargeTextScalesTheWindowAndDarkThemesKeepTheHeadingReadable)
{
    // Font and palette belong to the whole application, so they are kept here to be put back for
    // the tests that follow.
    const QFont normal = QApplication::font();
    const QPalette light = QApplication::palette();
    QFont large = normal;
    large.setPointSize(14);
    QApplication::setFont(large);
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    Settings.FrameSettings.doFrame = DoFrame::Solid;
    Open();
    QWidget *window = PreferencesWindow();
    // Both sides grow by the same factor, about 1.555: 600 becomes 933 and 350 becomes 544.
    EXPECT_EQ(window->size(), QSize(933, 544));
    const QLabel *header = OpenPreferencesState.header;
    // The colours are copied before the palette is put back, because the heading could change its
    // colours along with the application's.
    const QColor back = header->palette().color(QPalette::Window);
    const QColor text = header->palette().color(QPalette::WindowText);
    QApplication::setFont(normal);
    QApplication::setPalette(light);
    EXPECT_EQ(back, QColor(30, 30, 30));
    EXPECT_EQ(text, QColor(230, 230, 230));
    for (const RowControls &row : OpenPreferencesState.rows) {
        const QLabel *label = row.label;
        const QString shown = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(label))->text(QAccessible::Name);
        // The application font is normal again by now, so the text is measured with the large font
        // by name. The accessible name is used because the "&" of a mnemonic takes up no room.
        EXPECT_LE(QFontMetrics(large).horizontalAdvance(shown), label->width()) << shown.toStdString();
        EXPECT_LE(QFontMetrics(large).height(), label->height()) << shown.toStdString();
    }
}

TEST_F(PreferencesFillTest, KeepSubfoldersIsFilledButNeverShown)
{
    Settings.AdvancedSettings.keepSubfolders = 0;
    Open();
    // The row is hidden but still takes part in loading and storing: 0 leaves the box unchecked,
    // and OK writes that 0 back. Were it not filled, OK would store whatever the box happened to
    // hold.
    RowControls &row = Row("Advanced", "Keep Subfolders");
    EXPECT_FALSE(row.label->isVisibleTo(PreferencesWindow()));
    EXPECT_FALSE(row.control->isVisibleTo(PreferencesWindow()));
    EXPECT_FALSE(CheckOf("Advanced", "Keep Subfolders")->isChecked());
    Click(OpenPreferencesState.okButton);
    EXPECT_EQ(Settings.AdvancedSettings.keepSubfolders, 0);
}

// Every row of every table, the sub-panels of formats this product does not
// offer too, has a label with a text: a setting's row takes its label from
// the setting's catalogue row.
TEST(PreferencesRowsTest, EveryRowHasALabelWithItsText)
{
    // This is what Translate gives for a label that does not exist. A row whose label gives the
    // same text has no entry in the catalogue.
    const QString missing = Translate(QStringLiteral("Preferences"), QStringLiteral("No Such Label"));
    auto check = [&](std::span<const PreferencesRow> rows) {
        for (const PreferencesRow &row : rows) {
            const char *label = RowLabel(row);
            // The ASSERT leaves only the lambda, so a row without a label ends the check of its
            // own table while the other tables are still gone through.
            ASSERT_NE(label, nullptr) << (row.setting ? row.setting->key : "?");
            EXPECT_NE(Translate(QStringLiteral("Preferences"), QLatin1String(label)), missing) << label;
        }
    };
    // The tables are read directly, with no window open, so that panels which the product's
    // formats would keep out of the window are covered too.
    for (const PreferencesPage &page : PreferencesPages) {
        check(page.page.rows);
        for (const PreferencesArea &area : page.areas)
            check(area.rows);
    }
    for (const auto *panels : {&InputPanels, &OutputPanels})
        for (const FormatPanel &panel : *panels)
            check(panel.rows);
    // This row stands alone and belongs to no table, so it is passed as a span of one.
    check(std::span<const PreferencesRow>(&BitDepthPanelRow, 1));
}

} // namespace
