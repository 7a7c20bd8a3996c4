// The preview window as a screen reader and the keyboard meet it: its
// toggles, its picture area and its facts line.
#include "preferences_support.h"

#include "gui/preview_window.h"
#include "gui/window_job.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAccessible>

namespace {

// Adds one small picture as input and keeps the preview window open on it, over the main window
// that the base fixture provides.
class PreviewAccessTest : public PreferencesTest {
protected:
    void SetUp() override
    {
        PreferencesTest::SetUp();
        QByteArray bytes = TargaHeader(2, 64, 48, 24);
        // Three bytes for each of 64 x 48 pixels, 9216 in all. Equal channels give a plain grey,
        // whatever the order of colours or rows.
        bytes.append(QByteArray(64 * 48 * 3, char(90)));
        input = work.filePath("grey.tga");
        WriteBytes(input, bytes);
        ASSERT_TRUE(AddInputFile(input));
        OpenPreviewWindow();
        // The result arrives some time after the window opens. The tests read the facts of the
        // finished picture, so they must not start while it is still busy.
        ASSERT_TRUE(QTest::qWaitFor([] { return !ShownPreview(false).busy && ShownPreview(false).hasAfter; }, 60000));
    }
    void TearDown() override
    {
        // The preview is closed and deleted before the base fixture takes down the main window.
        ClosePreviewWindow();
        FlushDeletes();
        PreferencesTest::TearDown();
    }
    QString input;
};

TEST_F(PreviewAccessTest, TheZoomTogglesAreOneChoiceAndEveryToggleHasAMnemonic)
{
    const PreviewControls controls = PreviewWindowControls();
    // The ampersand marks the mnemonic letter and must not reach the spoken name. The roles tell a
    // screen reader that the two zoom toggles exclude each other while Show Original stands alone.
    struct { QWidget *button; const char *text; const char *name; QAccessible::Role role; } cases[] = {
        {controls.fitButton, "&Fit to Window", "Fit to Window", QAccessible::RadioButton},
        {controls.actualSizeButton, "&Actual Size (1:1)", "Actual Size (1:1)", QAccessible::RadioButton},
        {controls.originalButton, "&Show Original", "Show Original", QAccessible::CheckBox},
    };
    for (const auto &c : cases) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(c.button);
        EXPECT_EQ(static_cast<QAbstractButton *>(c.button)->text(), c.text);
        EXPECT_EQ(node->text(QAccessible::Name), c.name);
        EXPECT_EQ(node->role(), c.role) << c.name;
        EXPECT_TRUE(node->state().checkable) << c.name;
    }
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(controls.fitButton)->state().checked);
    // Alt+A chooses Actual Size; the other choice is then off.
    PreviewWindow()->activateWindow();
    // Shortcuts are matched only in the active window, so the key press has to wait for
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(PreviewWindow()));
    QTest::keyClick(PreviewWindow(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return ShownPreview(false).oneToOne; }, 2000));  // an animated click
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(controls.fitButton)->state().checked);
    // A screen reader presses a choice as a click does.
    QAccessibleInterface *fit = QAccessible::queryAccessibleInterface(controls.fitButton);
    // Goes through the accessibility interface instead of the mouse or keyboard. The outcome is
    // checked at once, with no wait as for the mnemonic.
    fit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(ShownPreview(false).oneToOne);
}

TEST_F(PreviewAccessTest, ShowOriginalSaysTheNewFactsOnTheToggle)
{
    const PreviewControls controls = PreviewWindowControls();
    auto *original = static_cast<QAbstractButton *>(controls.originalButton);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(original);
    EXPECT_EQ(node->text(QAccessible::Description), ShownPreview(false).facts);
    // Kept before the click, as the facts change with the toggle. The second click must bring back
    // exactly this text.
    const QString after = ShownPreview(false).facts;
    original->click();
    const QString before = ShownPreview(false).facts;
    EXPECT_NE(before, after);
    // The original is 64 pixels wide, so its facts have to contain that number.
    EXPECT_TRUE(before.contains("64")) << before.toStdString();
    EXPECT_EQ(node->text(QAccessible::Description), before);
    original->click();
    EXPECT_EQ(node->text(QAccessible::Description), after);
}

TEST_F(PreviewAccessTest, TheToggleTextsFitTheSmallestWindowAndThePictureIsOneNamedStop)
{
    // A window is not made smaller than its minimum size, so this gives the smallest allowed one
    // if that is larger. The short wait lets the layout settle before widths are measured.
    PreviewWindow()->resize(320, 240);
    QTest::qWait(20);
    const PreviewControls controls = PreviewWindowControls();
    // A button narrower than its size hint would cut off its text.
    for (QWidget *button : {controls.fitButton, controls.actualSizeButton, controls.originalButton})
        EXPECT_GE(button->width(), button->sizeHint().width()) << static_cast<QAbstractButton *>(button)->text().toStdString();
    // The viewport hands its focus on to the view, so the two together make a single stop.
    EXPECT_EQ(controls.viewport->focusProxy(), controls.view);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(controls.viewport)->text(QAccessible::Name), "Picture");
    EXPECT_TRUE(controls.view->focusPolicy() & Qt::TabFocus);
    PreviewWindow()->activateWindow();
    // The application has no focus widget while none of its windows is active, and the check after
    // Tab would have nothing to look at.
    ASSERT_TRUE(QTest::qWaitForWindowActive(PreviewWindow()));
    controls.originalButton->setFocus();
    // Tab from the last toggle must land on the picture itself, with no other stop in between.
    QTest::keyClick(controls.originalButton, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), controls.view) << QApplication::focusWidget()->metaObject()->className();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name), "Picture");
}

} // namespace
