// What the preview's render thread is asked for: the record a conversion of
// the file would start with (the settings copy, the file), and how the window
// shows the result (the view's size when fitted). The window builds it; the
// render reads nothing else.
#pragma once

#include "engine/records/run_record.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

struct PreviewRequest {
    RunRecord record;                  // the settings copy and what the run would fix
    QString input;                     // the file
    int fitWidth = 0;                  // the view's size in pixels when the picture is fitted to it;
    int fitHeight = 0;                 // 0 x 0 at Actual Size (the picture decoded whole)
    bool withBefore = false;           // hand back the loaded input as well
    // Run on the render thread before each picture is drawn, with its scale:
    // 1 for the output, below 1 for a draft (the watermark font follows it).
    std::function<void(double scale)> onThread;
    // Instead of a render: this encoding (of formatId) decoded whole, for
    // Actual Size after a render fitted to the view.
    QByteArray decode;
    int32_t formatId = -1;

    bool Fitted() const { return fitWidth > 0 && fitHeight > 0; }
};
