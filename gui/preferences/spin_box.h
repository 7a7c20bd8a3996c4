// The spin box of a slider + number row. Its text may hold anything while it
// is typed: the value follows as the text is read (an integer, or for the
// gamma row a decimal times 100), bounded to the range, and the text is
// written again from the value when editing ends or an arrow is used.
#pragma once

#include <QSpinBox>

class PreferencesSpinBox : public QSpinBox {
public:
    explicit PreferencesSpinBox(bool hundredths, QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &text, int &position) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void fixup(QString &text) const override;

private:
    bool hundredths_;
};
