#pragma once

#include <QString>
#include <QStringList>

namespace corvane::uninstaller {

// The section and keys the installer writes into its settings file.
inline constexpr char16_t kFileLocationSection[] = u"File Location";
inline constexpr char16_t kMainExeFileKey[] = u"Main Exe File";
inline constexpr char16_t kStartMenuProgramsKey[] = u"Start Menu Programs";

// The longest value kept. A longer value is not cut (a cut path could name a
// parent folder) but read as no value at all.
inline constexpr int kMaxSettingLength = 4095;

// A value of an initialization file as the Windows profile functions read it:
// section and key names compare without regard to letter case, blanks around
// names and values are dropped, a value wrapped in one pair of double quotes
// loses them, lines starting with ";" are comments. The first matching key of
// the first matching section counts. A missing key gives an empty text.
QString IniValue(const QByteArray &fileText, const QString &section, const QString &key);

// The same, read from the file at path (an unreadable file gives empty).
QString ReadIniValue(const QString &path, const QString &section, const QString &key);

// The installer's settings file for a product: "<product>.ini" in the first
// of the folders that holds one; when none does, in the first folder.
QString InstallerSettingsFile(const QStringList &searchFolders, const QString &productName);

} // namespace corvane::uninstaller
