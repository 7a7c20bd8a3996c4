/*
 * Checks the about window, the converter search and the uninstall window, along with the real
 * message box, by driving them as a user or a screen reader would. The fixture swaps the message
 * and URL slots in Dialogs for recorders, so a test reads what would have been shown or opened
 * from two lists. Controls are looked up by accessible name, which ties the layout checks to what
 * a screen reader announces. A closed window is deleted only later, so tests flush the deferred
 * deletes and then see whether their QPointer has become null. Dialogs that block are driven from
 * a zero timer queued before the blocking call.
 */
#include "gui/about_window.h"
#include "gui/converter_search_window.h"
#include "gui/dialogs.h"
#include "gui/uninstall_window.h"
#include "platform/publisher_addresses.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// File-level variables, so the lambdas in SetUp reach them without capturing anything. SetUp
// empties both, and a test therefore sees only its own entries.
std::vector<QString> opened;
// Holds the text alone; the recorder drops the icon and the title.
std::vector<QString> warnings;

class SmallWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The windows are looked up by their visible texts, so the language table has to be built
        // before one is created.
        BuildLanguageTable();
        LoadBuiltinImages();
        opened.clear();
        warnings.clear();
        Dialogs.message = [](MessageIcon, const QString &, const QString &text) { warnings.push_back(text); };
        // Returning true tells the caller that the page opened, so the code under test goes on as
        // after a success.
        Dialogs.openUrl = [](const QString &url) {
            opened.push_back(url);
            return true;
        };
        // The windows get a visible parent, which they can be modal to and which can become active
        // again once they close.
        owner.setGeometry(100, 100, 510, 260);
        owner.show();
    }
    void TearDown() override
    {
        // The slots are global, so the recorders must not stay behind for the next test.
        Dialogs = RealDialogs();
        // Removes dialogs that a failed assertion left open, since an open modal window would
        // block input in later tests. The owner is passed over because it is a member of the
        // fixture and must not be deleted.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget != &owner && qobject_cast<QDialog *>(widget))
                delete widget;
    }

    // The child of a window with this accessible name.
    template <typename Control>
    static Control *Find(QWidget *window, const QString &name)
    {
        // The search covers nested children too, and the type is part of the match: in the
        // converter search a label and its field are both called "From:", and Control picks
        // between them. Null when nothing matches.
        for (Control *control : window->findChildren<Control *>())
            if (control->accessibleName() == name)
                return control;
        return nullptr;
    }

    QWidget owner;
};

// The name is a borrowed UTF-8 pointer, so its bytes must live until ExpectLayout has returned.
struct Expected {
    const char *name;
    QRect geometry;
};

// Name and geometry must match on the same widget, which keeps two controls of one name apart.
// Geometry is relative to the widget's parent. Controls that the list leaves out go unnoticed, and
// a missing one does not stop the rest from being checked.
void ExpectLayout(QWidget *window, const std::vector<Expected> &controls)
{
    for (const Expected &e : controls) {
        QWidget *found = nullptr;
        for (QWidget *child : window->findChildren<QWidget *>())
            if (child->accessibleName() == QString::fromUtf8(e.name) && child->geometry() == e.geometry)
                found = child;
        EXPECT_NE(found, nullptr) << e.name;
    }
}

TEST_F(SmallWindowsTest, AboutWindowHasItsDesignedLayoutAndIsModal)
{
    // The QPointer turns null when the dialog is deleted, so it can be tested after the window is
    // gone.
    QPointer<QDialog> about = ShowAboutWindow(&owner);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->size(), QSize(360, 240));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(about->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), about.data());
    const QString site = PublisherWebSite(), mail = SupportEmailAddress();
    // The temporary arrays from toUtf8 live until the end of this full statement, so their
    // pointers stay valid for the whole call. Building the list in a statement of its own would
    // leave them dangling.
    ExpectLayout(about, {{"Tovask TGA to JPG 2.7", QRect(20, 50, 320, 20)},
                         {"Copyright \u00A9 2026 Tovask", QRect(20, 70, 320, 20)},
                         {"Web:", QRect(80, 100, 60, 20)},
                         {"E-mail:", QRect(80, 120, 50, 20)},
                         {site.toUtf8().constData(), QRect(140, 100, 215, 20)},
                         {mail.toUtf8().constData(), QRect(140, 120, 215, 20)},
                         {"OK", QRect(140, 200, 80, 25)}});
    auto *banner = Find<QLabel>(about, ProductTitle());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 360, 40));
    // The image has the label's own size, so it is shown without scaling or a gap.
    EXPECT_EQ(banner->pixmap().size(), QSize(360, 40));

    // The links open the site and a mail to the support address; the window
    // stays. They are links to a screen reader, which opens them too, and
    // Enter on a focused link opens it rather than closing the window.
    QTest::mouseClick(Find<QPushButton>(about, site), Qt::LeftButton);
    // The link is a QPushButton underneath, so its role has to be reported as Link explicitly; a
    // plain button would announce itself as a button.
    QAccessibleInterface *mailLink = QAccessible::queryAccessibleInterface(Find<QPushButton>(about, mail));
    EXPECT_EQ(mailLink->role(), QAccessible::Link);
    EXPECT_EQ(mailLink->text(QAccessible::Name), mail);
    mailLink->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Find<QPushButton>(about, site)->setFocus();
    QTest::keyClick(Find<QPushButton>(about, site), Qt::Key_Return);
    // One entry for each way in, in order: the mouse click on the site, the screen reader's press
    // on the mail link, and Enter on the site link.
    EXPECT_EQ(opened, (std::vector<QString>{site, QStringLiteral("mailto:") + mail, site}));
    EXPECT_TRUE(about);
}

TEST_F(SmallWindowsTest, AboutWindowClosesOnEscapeEnterAndOk)
{
    // Enter is sent to the widget that has the focus, as a real key press would be, and to the
    // window itself only when nothing has it.
    const std::vector<std::function<void(QDialog *)>> closers = {
        [](QDialog *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](QDialog *w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return); },
        [](QDialog *w) { QTest::mouseClick(Find<QPushButton>(w, QStringLiteral("OK")), Qt::LeftButton); },
    };
    for (const auto &close : closers) {
        QPointer<QDialog> about = ShowAboutWindow(&owner);
        close(about);
        // No event loop runs here to carry out a deferred delete, so it is forced; without this
        // the QPointer would still be set.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(about);
        // The main window takes input again.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A message's lines end in a line feed alone, in the box and for a screen reader.
TEST_F(SmallWindowsTest, MessageTextsReachScreenReadersWithoutCarriageReturns)
{
    QStringList names;
    // Queued first because the message call below blocks in its own event loop, where the timer
    // then fires. Accepting the box is what lets that call return.
    QTimer::singleShot(0, [&names] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QLabel *label : box->findChildren<QLabel *>())
            names << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        box->accept();
    });
    // Calls the real slot directly, since SetUp has put a recorder into Dialogs.
    RealDialogs().message(MessageIcon::Warning, "Warning", "First line\r\nSecond line");
    // The box may hold labels besides the message, so the text is searched for in the list, while
    // the ban on carriage returns covers every label.
    EXPECT_TRUE(names.contains("First line\nSecond line")) << names.join('|').toStdString();
    for (const QString &name : names)
        EXPECT_FALSE(name.contains('\r'));
}

TEST_F(SmallWindowsTest, AfterAboutAndTheConverterSearchTheControlThatHadTheFocusHasItAgain)
{
    auto *first = new QLineEdit(&owner);
    auto *second = new QLineEdit(&owner);
    second->move(0, 30);
    first->show();
    second->show();
    owner.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the focus checks below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    const std::vector<QDialog *(*)(QWidget *)> windows = {ShowAboutWindow, ShowConverterSearch};
    for (const auto show : windows) {
        // The second field is used on purpose: a window that merely gave the focus back to the
        // first control would fail.
        second->setFocus();
        ASSERT_TRUE(second->hasFocus());
        QPointer<QDialog> window = show(&owner);
        QTest::keyClick(window, Qt::Key_Escape);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(window);
        // Activation comes back asynchronously after the close, so the focus is read only once the
        // owner is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        EXPECT_EQ(QApplication::focusWidget(), second);
    }
    delete first;
    delete second;
}

// Alt+letter reaches the converter search's fields and its button; with a
// larger desktop font the small windows grow with it.
TEST_F(SmallWindowsTest, SmallWindowsHaveMnemonicsAndGrowWithTheFont)
{
    QPointer<QDialog> search = ShowConverterSearch(&owner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(search));
    auto *from = search->findChild<QLineEdit *>(QStringLiteral("from"));
    auto *to = search->findChild<QLineEdit *>(QStringLiteral("to"));
    // Each key is sent to the other field, so the focus has to move for the check to pass.
    QTest::keyClick(from, Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(to->hasFocus());
    QTest::keyClick(to, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(from->hasFocus());
    // The ampersand marks the mnemonic in the text only; the accessible name that Find matches is
    // plain "Search".
    EXPECT_EQ(Find<QPushButton>(search, QStringLiteral("Search"))->text(), "&Search");
    search->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSize(18);
    // The application font is shared by the whole process, so it is enlarged only while the window
    // is created and put back before any check can fail.
    QApplication::setFont(large);
    QPointer<QDialog> about = ShowAboutWindow(&owner);
    QApplication::setFont(normal);
    // Everything doubles at this font: 360 x 240 becomes 720 x 480, and the OK button's 140, 200,
    // 80, 25 becomes 280, 400, 160, 50.
    EXPECT_EQ(about->size(), QSize(720, 480));
    EXPECT_EQ(Find<QPushButton>(about, QStringLiteral("OK"))->geometry(), QRect(280, 400, 160, 50));
    about->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Case is kept, accented letters are dropped rather than reduced to their base letter, and a text
// of punctuation alone becomes empty.
TEST(KeepAlphanumericTest, KeepsAsciiLettersAndDigitsOnly)
{
    const struct {
        QString text, kept;
    } cases[] = {
        {QStringLiteral("t.g a"), QStringLiteral("tga")},
        {QStringLiteral("J-P G"), QStringLiteral("JPG")},
        {QStringLiteral(".tga"), QStringLiteral("tga")},
        {QStringLiteral("mp3"), QStringLiteral("mp3")},
        {QStringLiteral("\u00E9t\u00E9"), QStringLiteral("t")},
        {QStringLiteral("..-_ /"), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepAlphanumeric(c.text), c.kept) << c.text.toStdString();
}

TEST_F(SmallWindowsTest, ConverterSearchOpensThePageForTheCleanedExtensions)
{
    QPointer<QDialog> search = ShowConverterSearch(&owner);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->size(), QSize(370, 60));
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Find a File Converter"));
    EXPECT_EQ(QApplication::activeModalWidget(), search.data());
    // Each name appears twice, once for the label and once for the field it names; only the
    // geometry tells them apart.
    ExpectLayout(search, {{"From:", QRect(10, 23, 40, 20)},
                          {"From:", QRect(50, 20, 80, 20)},
                          {"To:", QRect(150, 23, 30, 20)},
                          {"To:", QRect(180, 20, 80, 20)},
                          {"Search", QRect(280, 18, 80, 25)}});
    auto *from = search->findChild<QLineEdit *>(QStringLiteral("from"));
    auto *to = search->findChild<QLineEdit *>(QStringLiteral("to"));
    EXPECT_EQ(search->focusWidget(), from);

    QTest::keyClicks(from, QStringLiteral("t.g a"));
    QTest::keyClicks(to, QStringLiteral("J-P G"));
    // Enter in a field starts the search just as the button does.
    QTest::keyClick(to, Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The address is built from the cleaned texts: "t.g a" gives tga and "J-P G" gives JPG, with
    // its case kept.
    EXPECT_EQ(opened, std::vector<QString>{PublisherWebSite() + QStringLiteral("find/tga-JPG/")});
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(search);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SmallWindowsTest, ConverterSearchWarnsAboutAnEmptyExtensionAndStaysOpen)
{
    QPointer<QDialog> search = ShowConverterSearch(&owner);
    auto *from = search->findChild<QLineEdit *>(QStringLiteral("from"));
    auto *to = search->findChild<QLineEdit *>(QStringLiteral("to"));
    QTest::keyClicks(from, QStringLiteral("tga"));
    // The field is not empty as typed but is empty once cleaned, so the check has to come after
    // the cleaning.
    QTest::keyClicks(to, QStringLiteral(".-!"));
    QTest::mouseClick(Find<QPushButton>(search, QStringLiteral("Search")), Qt::LeftButton);
    // Carries out any pending delete, so the window being there below proves that it was not
    // closed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(warnings, std::vector<QString>{QStringLiteral("Please, fill all required fields and try again!")});
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(to->text(), QStringLiteral(".-!"));

    QTest::keyClick(search, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(search);
    EXPECT_TRUE(opened.empty());
}

TEST_F(SmallWindowsTest, UninstallWindowOpensThePageOnlyWhenTicked)
{
    for (const bool ticked : {true, false}) {
        opened.clear();
        // The window has no parent, so the test owns it and deletes it at the end of each round.
        QDialog *window = NewUninstallWindow();
        EXPECT_EQ(window->size(), QSize(300, 100));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Uninstall"));
        EXPECT_EQ(window->parent(), nullptr);
        ExpectLayout(window, {{"Full Uninstall - Visit Uninstall Center", QRect(30, 20, 250, 20)},
                              {"Next", QRect(200, 60, 80, 25)}});
        auto *visit = Find<QCheckBox>(window, QStringLiteral("Full Uninstall - Visit Uninstall Center"));
        // The box starts ticked, so the page opens unless the user clears it.
        EXPECT_TRUE(visit->isChecked());
        visit->setChecked(ticked);
        QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("Next")), Qt::LeftButton);
        EXPECT_EQ(opened, ticked ? std::vector<QString>{UninstallPage()} : std::vector<QString>{});
        delete window;
    }
}

TEST_F(SmallWindowsTest, UninstallDialogEndsOnNextAndOnTheCloseBox)
{
    // Unticked Next ends without opening anything.
    QTimer::singleShot(0, [] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        Find<QCheckBox>(window, QStringLiteral("Full Uninstall - Visit Uninstall Center"))->setChecked(false);
        QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("Next")), Qt::LeftButton);
    });
    // Blocks until the timer's click on Next ends the dialog.
    RunUninstallDialog();
    EXPECT_TRUE(opened.empty());

    // The box is left untouched here, so the empty list shows that closing the window is not taken
    // for Next.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    RunUninstallDialog();
    EXPECT_TRUE(opened.empty());
}

} // namespace
