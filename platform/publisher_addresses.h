// The publisher's addresses: the web site, the support mail address and the
// host of the version file are build settings; the paths on the site are
// fixed.
#pragma once

#include <QString>

// The site's root page, ending in "/".
QString PublisherWebSite();
QString SupportEmailAddress();
// Plain HTTP on port 80 of the update host.
QString VersionFileUrl();
QString UninstallPage();
// The page that searches for a converter between two file extensions.
QString ConverterSearchPage(const QString &from, const QString &to);
