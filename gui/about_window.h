// The About window: product title, copyright notice, the publisher's web
// site and support address. Modal to the main window while open.
#pragma once

class QDialog;
class QWidget;

// Opens the window over the owner (null: no owner) and returns at once; the
// window is destroyed when it closes. Enter, Escape, OK and the close box
// close it; the links open the site and a mail to the support address.
QDialog *ShowAboutWindow(QWidget *owner);
