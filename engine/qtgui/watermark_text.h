// The text watermark: its expanded text, its lines and its drawn layer.
#pragma once

#include "engine/records/job_record.h"
#include "engine/records/run_record.h"
#include "platform/qtgui/drawing.h"

#include <QFont>
#include <QString>
#include <QStringList>

// The run's WatermarkSettings.text with every placeholder of PlaceholderList
// replaced by the file's value (in any case); the rest of the text keeps its
// own case.
QString ExpandWatermarkText(const RunRecord &run, const FileJobRecord &job);

// The lines of a text split at "%eol%" in any case.
QStringList WatermarkLines(const QString &text);

// x of one line of a multi-line block, by WatermarkSettings.textAlignment.
int AlignLineX(int lineWidth, int layerWidth, const RunRecord &run);

// The expanded text drawn with the font, its padding and colours: the 2D mode
// without anti-aliasing or the vector mode with it. A null layer when the
// block has no pixels or is too large to draw.
Layer DrawTextWatermark(const QFont &font, const RunRecord &run, const FileJobRecord &job);
