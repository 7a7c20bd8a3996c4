// Track bars as screen readers hear them: the number the row shows and its
// range, not the track's own state (brightness holds value + 100, gamma
// value x 100).
#pragma once

class QSlider;
class QSpinBox;

// The track's accessible value is (state - offset) / scale and reads as the
// spin box's text; setting a value moves the track to match. Installs the
// accessibility factory of track bars on first use (a track without these
// reads its own state). Call before the track is first read.
void ShowTrackAsItsNumber(QSlider *track, const QSpinBox *shown, int offset, double scale);
