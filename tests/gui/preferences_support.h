// A preferences window under test: the program's tables and texts, the
// windowed defaults, requesters that answer from the test, and the saves and
// refreshes that OK and Defaults cause recorded.
#pragma once

#include "engine/formats.h"
#include "gui/preferences_events.h"
#include "gui/preferences_state.h"
#include "gui/preferences_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

class PreferencesTest : public ::testing::Test {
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

    QTemporaryDir folder;
    QString configurationPath;
    // What the requesters answer, in order; an empty queue cancels.
    std::deque<bool> yesNoAnswers;
    std::deque<QColor> colourAnswers;
    std::deque<QFont> fontAnswers;
    std::deque<QString> fileAnswers;
    QStringList questionsAsked;
    QString lastFileFilter;
    // rebuildRequest at every refresh of the main window.
    std::vector<int> rebuilds;
};
