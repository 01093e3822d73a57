#pragma once

#include <QSettings>
#include <memory>

namespace corvane {

// The per-user settings store: organisation "Local AppWizard-Generated
// Applications", application "Orvik" (an ini file under the XDG config home).
std::unique_ptr<QSettings> OpenSettings();

// A setting with a default: the value stored under section/key, or fallback.
QVariant SettingValue(const QString &section, const QString &key, const QVariant &fallback);

} // namespace corvane
