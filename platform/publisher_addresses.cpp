/*
 * Joins build-time macros and fixed paths into addresses, as text only.
 */
#include "platform/publisher_addresses.h"

QString PublisherWebSite()
{
    QString site = QStringLiteral(MORVALE_WEB_SITE);
    // The pages below append to this directly, so the slash is added when the setting lacks it.
    if (!site.endsWith(QLatin1Char('/')))
        site += QLatin1Char('/');
    return site;
}

QString SupportEmailAddress()
{
    return QStringLiteral(MORVALE_SUPPORT_EMAIL);
}

QString VersionFileUrl()
{
    return QStringLiteral("http://") + QStringLiteral(MORVALE_UPDATE_HOST) + QStringLiteral("/files/morvale.dat");
}

QString UninstallPage()
{
    return PublisherWebSite() + QStringLiteral("morvale/uninstall.html");
}

QString ConverterSearchPage(const QString &from, const QString &to)
{
    // From "png" to "jpg" the path ends in "find/png-jpg/".
    return PublisherWebSite() + QStringLiteral("find/") + from + QLatin1Char('-') + to + QLatin1Char('/');
}
