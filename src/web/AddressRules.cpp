/*
 * Maps typed addresses to URLs and decides what the web view does with each URL's scheme,
 * comparing schemes without regard to letter case.
 */
#include "web/AddressRules.h"

#include <QRegularExpression>

namespace corvane {

QUrl AddressToUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    // Empty or all-blank input gives an empty, invalid QUrl.
    if (trimmed.isEmpty())
        return QUrl();
    if (trimmed.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(trimmed);
    // A drive path ("c:\folder\page.htm") would otherwise read as scheme "c".
    static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (drivePath.match(trimmed).hasMatch())
        return QUrl::fromLocalFile(QString(trimmed).replace(QLatin1Char('\\'), QLatin1Char('/')));
    static const QRegularExpression hasScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (hasScheme.match(trimmed).hasMatch())
        return QUrl(trimmed, QUrl::TolerantMode);
    // Only addresses without a scheme are guessed at; for example "example.org/page" becomes an
    // http URL.
    return QUrl::fromUserInput(trimmed);
}

bool IsExternalWebAddress(const QString &address)
{
    const QString scheme = AddressToUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

NavigationPolicy PolicyForUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    static const char *const shown[] = { "http", "https", "file", "data", "about", "blob", "qrc", "chrome-extension",
        "chrome-error", "view-source" };
    for (const char *s : shown) {
        if (scheme == QLatin1String(s))
            return NavigationPolicy::ShowInView;
    }
    if (scheme == QLatin1String("mailto"))
        return NavigationPolicy::HandToDesktop;
    // Any other scheme, including no scheme at all, is refused.
    return NavigationPolicy::Refuse;
}

} // namespace corvane
