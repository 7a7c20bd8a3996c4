#include "gui/about_window.h"

#include "engine/settings/settings.h"
#include "gui/accessible_buttons.h"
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

// A link in the palette's link colour (blue in a light theme), also under
// the pointer, heard as a link. A click, Enter while it has the focus, or a
// screen reader's action opens the target; the window stays.
QPushButton *NewLink(QDialog *window, const QRect &geometry, const QString &shown, const QString &target)
{
    auto *link = new QPushButton(window);
    MarkAsLink(link);
    link->setText(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
    Place(link, geometry, shown);
    link->setFlat(true);
    link->setAutoDefault(true);  // Enter on the focused link opens it, not OK
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; padding: 0px;"
                                       " color: palette(link); text-decoration: underline; }"));
    link->setToolTip(target);
    QObject::connect(link, &QPushButton::clicked, window, [target] { OpenDocument(target); });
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
