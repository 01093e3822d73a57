/*
 * Reads the web service addresses and the page time-out from the settings. A blank address, or a
 * time-out that is not a positive integer, gives its default instead.
 */
#include "web/WebSettings.h"

#include "platform/Settings.h"

namespace corvane {

namespace {
QString StringSetting(const char *key, const char *fallback)
{
    const QString value = OpenSettings()->value(QLatin1String(key)).toString().trimmed();
    return value.isEmpty() ? QLatin1String(fallback) : value;
}
} // namespace

QString SearchServiceAddress()
{
    return StringSetting(kSearchAddressKey, kDefaultSearchAddress);
}

QString TranslationServiceAddress()
{
    return StringSetting(kTranslationAddressKey, kDefaultTranslationAddress);
}

QString PageTranslationAddress()
{
    return StringSetting(kPageTranslationAddressKey, kDefaultPageTranslationAddress);
}

int PageTimeoutMs()
{
    bool ok = false;
    const int value = OpenSettings()->value(QLatin1String(kPageTimeoutKey)).toInt(&ok);
    // Text such as "abc" fails toInt, and 0 or -5 fail the test, so each of them yields 30000.
    return ok && value > 0 ? value : kDefaultPageTimeoutMs;
}

} // namespace corvane
