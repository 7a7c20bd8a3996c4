/*
 * Builds the product's About dialog: a banner, a framed block with title, notice and two clickable
 * links, and an OK button. Captions come from the language texts through one small lookup helper,
 * while the link targets come from the publisher address functions. Everything sits at fixed pixel
 * positions in a 360 by 240 window, and the caller gets the dialog back after it has been shown.
 */
#include "gui/about_window.h"

#include "engine/settings.h"
#include "gui/dialogs.h"
#include "gui/small_windows.h"
#include "platform/publisher_addresses.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

QString About(const char *key)
{
    return Translate(QStringLiteral("About"), QLatin1String(key));
}

// Blue, also under the pointer; a click opens the target.
QLabel *NewLink(QDialog *window, const QRect &geometry, const QString &shown, const QString &target)
{
    auto *link = Place(new QLabel(window), geometry, shown);
    link->setTextFormat(Qt::RichText);
    // Both parts are escaped so that a quote or ampersand can't break the markup. The two-argument
    // arg() fills both places in one pass, so a "%20" inside the target stays as it is.
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff;\">%2</a>")
                      .arg(target.toHtmlEscaped(), shown.toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setCursor(Qt::PointingHandCursor);
    QObject::connect(link, &QLabel::linkActivated, [](const QString &url) { OpenDocument(url); });
    return link;
}

} // namespace

QDialog *ShowAboutWindow(QWidget *owner)
{
    QDialog *window = NewFixedDialog(owner, About("Title"), 360, 240);
    window->setObjectName(QStringLiteral("AboutWindow"));

    auto *banner = Place(new QLabel(window), QRect(0, 0, 360, 40), ProductTitle());
    banner->setPixmap(QPixmap::fromImage(AboutBanner));

    // The labels below are children of the window, not of this frame, so they use window
    // coordinates and must be created after it to lie on top.
    auto *frame = Place(new QFrame(window), QRect(0, 40, 360, 150), QString());
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);

    auto *title = Place(new QLabel(ProductTitle(), window), QRect(20, 50, 320, 20), ProductTitle());
    title->setAlignment(Qt::AlignCenter);
    // The title in the bold 9-point face the window loads for itself.
    QFont bold(QStringLiteral("Arial"), 9);
    bold.setBold(true);
    title->setFont(bold);
    auto *notice = Place(new QLabel(DefaultWatermarkText, window), QRect(20, 70, 320, 20), DefaultWatermarkText);
    notice->setAlignment(Qt::AlignCenter);

    Place(new QLabel(About("Website"), window), QRect(80, 100, 60, 20), About("Website"));
    Place(new QLabel(About("Email"), window), QRect(80, 120, 50, 20), About("Email"));
    const QString site = PublisherWebSite();
    const QString mail = SupportEmailAddress();
    NewLink(window, QRect(140, 100, 215, 20), site, site);
    NewLink(window, QRect(140, 120, 215, 20), mail, QStringLiteral("mailto:") + mail);

    const QString okText = Translate(QStringLiteral("Dialog"), QStringLiteral("OK"));
    // Centred: (360 - 80) / 2 = 140.
    auto *ok = Place(new QPushButton(okText, window), QRect(140, 200, 80, 25), okText);
    ok->setDefault(true);
    // Enter presses the default button; Escape rejects; both close.
    QObject::connect(ok, &QPushButton::clicked, window, &QDialog::accept);

    ShowModalToOwner(window, owner);
    // The links take keyboard focus too and precede the button in tab order, so focus is given to
    // OK explicitly.
    ok->setFocus();
    return window;
}
