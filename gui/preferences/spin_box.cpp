#include "gui/preferences/spin_box.h"

#include "resources/number_reader.h"

#include <algorithm>
#include <cmath>

PreferencesSpinBox::PreferencesSpinBox(bool hundredths, QWidget *parent)
    : QSpinBox(parent), hundredths_(hundredths)
{
}

QValidator::State PreferencesSpinBox::validate(QString &, int &) const
{
    return QValidator::Acceptable;
}

int PreferencesSpinBox::valueFromText(const QString &text) const
{
    if (hundredths_) {
        // Bounded before rounding, so no reading can overflow; NaN reads as 0.
        const double value = ParseDecimal(text) * 100.0;
        if (std::isnan(value))
            return 0;
        return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
    }
    // Bounded, never wrapped: any number of digits gives the range's end.
    return static_cast<int>(ParseBoundedInteger(text, minimum(), maximum()));
}

QString PreferencesSpinBox::textFromValue(int value) const
{
    if (hundredths_)
        return QString::number(value / 100.0, 'f', 2);
    return QString::number(value);
}

void PreferencesSpinBox::fixup(QString &text) const
{
    text = textFromValue(std::clamp(valueFromText(text), minimum(), maximum()));
}
