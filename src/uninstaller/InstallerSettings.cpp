/*
 * Reads values from the installer's Windows-style settings file and finds where that file lies.
 * IniValue parses bytes already read, ReadIniValue opens a path and hands it the file's first
 * mebibyte, and InstallerSettingsFile picks the path from an ordered folder list. Every failure
 * comes back as an empty text, from a file that cannot be opened to an oversized value.
 */
#include "uninstaller/InstallerSettings.h"

#include <QFile>
#include <QFileInfo>

namespace corvane::uninstaller {

namespace {

// Strips one pair of surrounding quotes, so "\"a b\"" gives "a b". A lone quote (size 1) is kept
// as it is.
QString unquoted(QString value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString IniValue(const QByteArray &fileText, const QString &section, const QString &key)
{
    const QStringList lines = QString::fromUtf8(fileText).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    bool inSection = false;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            // A header without "]" takes the whole rest of the line as its name. "[ File Location
            // ]" gives "File Location" after trimming.
            const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            // Every header line resets the state, so a later section with another name ends
            // matching inside the earlier one.
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (trimmed.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const QString value = unquoted(trimmed.mid(equals + 1).trimmed());
        // An oversized value, or one holding a zero character, ends the search with empty instead
        // of looking at later lines.
        if (value.size() > kMaxSettingLength || value.contains(QChar(0)))
            return QString();
        return value;
    }
    return QString();
}

QString ReadIniValue(const QString &path, const QString &section, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first 1 << 20 bytes (1 MiB) are read, so keys past that are never seen.
    return IniValue(file.read(1 << 20), section, key);
}

QString InstallerSettingsFile(const QStringList &searchFolders, const QString &productName)
{
    const QString fileName = productName + QStringLiteral(".ini");
    for (const QString &folder : searchFolders) {
        const QString candidate = folder + QLatin1Char('/') + fileName;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // When no folder holds the file, the path in the first folder is still given, so callers
    // always have a definite name. An empty folder list gives empty.
    return searchFolders.isEmpty() ? QString() : searchFolders.first() + QLatin1Char('/') + fileName;
}

} // namespace corvane::uninstaller
