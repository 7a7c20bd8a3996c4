/*
 * Gives sliders an accessible interface that reports the number a row shows instead of the
 * slider's raw position. The offset, scale and spin box are stored as dynamic properties on the
 * slider, and the interface looks them up whenever it is asked. That way an interface created
 * before the properties were set still answers correctly afterwards.
 */
#include "gui/preferences/accessible_track.h"

#include <QAccessibleWidget>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

namespace {

const char *const OffsetProperty = "shownValueOffset";
const char *const ScaleProperty = "shownValueScale";
const char *const ShownProperty = "shownValueText";

class ShownTrack : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ShownTrack(QSlider *track) : QAccessibleWidget(track, QAccessible::Slider) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
        {
            // The spin box's own text is preferred, since it carries any prefix or suffix; a track
            // without one falls back to the computed number.
            const auto *shown = track()->property(ShownProperty).value<QSpinBox *>();
            return shown != nullptr ? shown->text() : Shown(track()->value()).toString();
        }
        return QAccessibleWidget::text(kind);
    }

    // Qt finds the value methods through this cast; without it the track would offer no current
    // value or range.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Shown(track()->value()); }
    void setCurrentValue(const QVariant &value) override
    {
        // The inverse of Shown: with offset 100 and scale 1, -30 moves the track to 70; with
        // offset 0 and scale 100, 2.2 moves it to 220. Clamping comes before the cast, so a huge
        // request cannot overflow the int.
        const double state = std::round(value.toDouble() * Scale()) + Offset();
        track()->setValue(static_cast<int>(std::clamp<double>(state, track()->minimum(), track()->maximum())));
    }
    QVariant maximumValue() const override { return Shown(track()->maximum()); }
    QVariant minimumValue() const override { return Shown(track()->minimum()); }
    // A step is a difference between two states, so the offset plays no part.
    QVariant minimumStepSize() const override { return track()->singleStep() / Scale(); }

private:
    QSlider *track() const { return static_cast<QSlider *>(widget()); }
    // Read at each call: the track is often read before its row sets these.
    int Offset() const { return track()->property(OffsetProperty).toInt(); }
    double Scale() const
    {
        // An unset property reads as 0, which must not become a divisor.
        const double scale = track()->property(ScaleProperty).toDouble();
        return scale > 0 ? scale : 1.0;
    }
    // Whole numbers stay integers, so "0" is read, not "0.0".
    QVariant Shown(int state) const
    {
        if (Scale() == 1.0)
            return state - Offset();
        return (state - Offset()) / Scale();
    }
};

// Returning null lets Qt go on to other factories and base classes, so other widgets keep their
// usual interface.
QAccessibleInterface *TrackFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QSlider") && object != nullptr && object->isWidgetType())
        return new ShownTrack(static_cast<QSlider *>(object));
    return nullptr;
}

} // namespace

void ShowTrackAsItsNumber(QSlider *track, const QSpinBox *shown, int offset, double scale)
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(TrackFactory);
    installed = true;
    track->setProperty(OffsetProperty, offset);
    track->setProperty(ScaleProperty, scale);
    // The pointer is stored as it is, so the spin box must live as long as the track can be read.
    track->setProperty(ShownProperty, QVariant::fromValue(const_cast<QSpinBox *>(shown)));
}
