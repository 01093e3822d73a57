/*
 * Opens a new ini-format settings object for each call, and reads single values with keys in the
 * form "section/key".
 */
#include "platform/Settings.h"

namespace corvane {

std::unique_ptr<QSettings> OpenSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
        QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("Orvik"));
}

QVariant SettingValue(const QString &section, const QString &key, const QVariant &fallback)
{
    auto settings = OpenSettings();
    // Each read opens and then drops its own settings object.
    return settings->value(section + QLatin1Char('/') + key, fallback);
}

} // namespace corvane
