// A main window built as the windowed start builds it, on the offscreen
// platform, with every message box and requester answered by the test.
#pragma once

#include "engine/formats.h"
#include "engine/input_queue.h"
#include "engine/input_file_list.h"
#include "engine/settings.h"
#include "gui/commands.h"
#include "gui/dialogs.h"
#include "gui/input_list.h"
#include "gui/main_window.h"
#include "resources/builtin_images.h"
#include "resources/language.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// What the windows asked of the user, and the answers they get.
struct DialogLog {
    QStringList messages;        // "Warning: text", "Error: text", ...
    QStringList questions;
    QStringList openedUrls;
    QString fileAnswer;          // openFile returns it
    QString folderAnswer;        // chooseFolder returns it
    QString fileFilter;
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
        [](const QString &, const QString &text) {
            Asked.questions << text;
            return Asked.onQuestion ? Asked.onQuestion() : Asked.questionAnswer;
        },
        [](const QString &, const QString &, const QString &filter) {
            Asked.fileFilter = filter;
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
        CreateProductLists();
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
    }

    // A copy of a fixture in the work folder.
    QString Fixture(const QString &fixture, const QString &name) const
    {
        QFile::copy(TestDataPath(fixture), work.filePath(name));
        return work.filePath(name);
    }

    QString Status() const { return MainWindow.status->text(); }
};

// Readable failure messages for Qt texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
