// Pieces shared by the small fixed-size windows.
#pragma once

#include "gui/font_scale.h"

#include <QRect>
#include <QString>

class QDialog;
class QWidget;

// A dialog with a caption and a close box only, of a fixed client size,
// destroyed when it closes.
QDialog *NewFixedDialog(QWidget *owner, const QString &caption, int width, int height);

// Places a control at client coordinates (scaled with a larger interface
// font) and names it for screen readers.
template <typename Control>
Control *Place(Control *control, const QRect &geometry, const QString &accessibleName)
{
    control->setGeometry(Scaled(geometry));
    control->setAccessibleName(accessibleName);
    return control;
}

// Centres a window on its owner, or on the owner's screen when it has none.
void CentreOnOwner(QDialog *window, QWidget *owner);

// Modal to the owner while open; on closing, the owner gets the focus back.
void ShowModalToOwner(QDialog *window, QWidget *owner);
