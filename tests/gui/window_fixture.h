// A main window built as the windowed start builds it, on the offscreen
// platform, with every message box and requester answered by the test.
#pragma once

#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/records/input_file_list.h"
#include "engine/run/input_queue.h"
#include "engine/settings/settings.h"
#include "gui/commands.h"
#include "gui/dialogs.h"
#include "gui/input_list.h"
#include "gui/main_window.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

// What the windows asked of the user, and the answers they get.
struct DialogLog {
    QStringList messages;        // "Warning: text", "Error: text", ...
    QStringList questions;
    QList<MessageIcon> questionIcons;
    QStringList openedUrls;
    QString fileAnswer;          // openFile returns it
    QString folderAnswer;        // chooseFolder returns it
    QString fileFilter;
    QString fileStart;           // where openFile was asked to start
    bool questionAnswer = false;
    bool (*onQuestion)() = nullptr;  // replaces questionAnswer when set
};
inline DialogLog Asked;

inline DialogSlots RecordingDialogs()
{
    return {
        [](MessageIcon icon, const QString &title, const QString &text) {
            const char *kinds[] = {"Information", "Warning", "Error"};
            Asked.messages << QString::fromLatin1(kinds[int(icon)]) + " " + title + ": " + text;
        },
        [](MessageIcon icon, const QString &, const QString &text) {
            Asked.questions << text;
            Asked.questionIcons << icon;
            return Asked.onQuestion ? Asked.onQuestion() : Asked.questionAnswer;
        },
        [](const QString &, const QString &start, const QString &filter) {
            Asked.fileFilter = filter;
            Asked.fileStart = start;
            return Asked.fileAnswer;
        },
        [](const QString &, const QString &) { return Asked.folderAnswer; },
        [](const QString &url) {
            Asked.openedUrls << url;
            return true;
        },
    };
}

class MainWindowTest : public ::testing::Test {
protected:
    QTemporaryDir work;

    void SetUp() override
    {
        Asked = {};
        Dialogs = RecordingDialogs();
        SecondaryWindows = {};
        SetCommandObserver(nullptr);
        LoadDefaultSettings(false);
        Settings.WindowSettings = {0, 20, 30, 510, 260};
        BuildLanguageTable();
        LoadBuiltinImages();
        CreateMainWindow();
        FinishMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow.window));
    }

    void TearDown() override
    {
        SetCommandObserver(nullptr);
        Dialogs = RealDialogs();
        // A quit asked of the application (Exit, the close box) leaves every
        // event loop ending at once until the application's own loop has
        // run; the next test starts without it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // A copy of a fixture in the work folder.
    QString Fixture(const QString &fixture, const QString &name) const
    {
        QFile::copy(TestDataPath(fixture), work.filePath(name));
        return work.filePath(name);
    }

    QString Status() const { return MainWindow.status->text(); }
};

// A 24-bit Targa large enough that its conversion is still under way when
// the test, watching every millisecond, sees the worker begin it.
inline QString LargeTarga(const QTemporaryDir &work)
{
    const int width = 2400, height = 1800;
    QByteArray bytes = TargaHeader(2, width, height, 24);
    bytes.reserve(18 + width * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes.append(char(x * 7 + y)).append(char(x ^ y)).append(char(y * 3));
    const QString path = work.filePath("large.tga");
    WriteBytes(path, bytes);
    return path;
}

// What a screen reader reads of an object: its name, its role, and the texts
// of the labels that name it ("labelled by").
inline QString AccessibleName(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}
inline QAccessible::Role AccessibleRole(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->role() : QAccessible::NoRole;
}
inline QStringList LabelledBy(QObject *object)
{
    QStringList labels;
    if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object))
        for (const auto &relation : accessible->relations(QAccessible::Label))
            labels << relation.first->text(QAccessible::Name);
    return labels;
}

// Readable failure messages for Qt texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
