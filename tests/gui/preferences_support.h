// A preferences window under test over a main window: the program's tables
// and texts, the windowed defaults, choosers and dialogs that answer from the
// test, and config.ini in a temporary folder.
#pragma once

#include "engine/settings/formats.h"
#include "gui/preferences/events.h"
#include "gui/preferences/state.h"
#include "gui/preferences/window.h"
#include "resources/configuration.h"
#include "support/product_lists_guard.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

class PreferencesTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window (its start page as ConversionJob says).
    void Open();
    // Ends a closed window's deferred deletion.
    static void FlushDeletes();

    static RowControls &Row(const char *areaId, const char *labelKey);
    static QComboBox *ListOf(const char *areaId, const char *labelKey);
    static QLineEdit *FieldOf(const char *areaId, const char *labelKey);
    static QCheckBox *CheckOf(const char *areaId, const char *labelKey);
    static QSlider *TrackOf(const char *areaId, const char *labelKey);
    static QSpinBox *SpinOf(const char *areaId, const char *labelKey);
    static QLineEdit *SpinText(const char *areaId, const char *labelKey);
    // Types into the spin box's text and ends the editing with Enter.
    static void TypeInSpin(const char *areaId, const char *labelKey, const QString &text);
    static void Click(QWidget *button);
    static QString ItemTexts(QComboBox *list);

    // Remembers the main window's toolbar and menu bar; after a refresh the
    // ones that were rebuilt are gone.
    void WatchMainWindow();
    bool ToolbarRebuilt();
    bool MenuBarRebuilt();
    QPointer<QToolBar> watchedToolbar;
    QPointer<QMenuBar> watchedMenuBar;

    const ProductListsGuard productLists;
    QTemporaryDir folder;
    QString configurationPath;
    // What the choosers answer, in order; an empty queue cancels. The
    // question box and the file requester answer through Asked.
    std::deque<QColor> colourAnswers;
    std::deque<QFont> fontAnswers;
};
