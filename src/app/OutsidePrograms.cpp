/*
 * Finds an outside program for a named role. A command line from the settings is tried first, then
 * a fixed list of candidates for that role. Each line is split into program and arguments, and the
 * program is checked on disk or looked up on the search path. The first one found wins. When none
 * is found, MissingProgramMessage lists each program name looked for, once, and the setting that
 * chooses one.
 */
#include "app/OutsidePrograms.h"

#include "platform/Settings.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace corvane {

QStringList DefaultProgramCandidates(const QString &key)
{
    // The Windows programs the commands were named after have no Linux
    // builds; these stand in for them, the commonest desktop choices first.
    if (key == QLatin1String("Word"))
        return { QStringLiteral("libreoffice --writer"), QStringLiteral("lowriter"), QStringLiteral("abiword"),
            QStringLiteral("calligrawords") };
    if (key == QLatin1String("WordPad"))
        return { QStringLiteral("abiword"), QStringLiteral("libreoffice --writer"), QStringLiteral("lowriter"),
            QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kwrite") };
    if (key == QLatin1String("NotePad"))
        return { QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
            QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("xed"), QStringLiteral("pluma"),
            QStringLiteral("featherpad"), QStringLiteral("leafpad") };
    if (key == QLatin1String("Calendar"))
        return { QStringLiteral("gnome-calendar"), QStringLiteral("korganizer"),
            QStringLiteral("evolution --component=calendar"), QStringLiteral("thunderbird -calendar"),
            QStringLiteral("orage") };
    if (key == QLatin1String(kDocumentViewerKey))
        return { QStringLiteral("xdg-open"), QStringLiteral("evince"), QStringLiteral("okular"),
            QStringLiteral("atril"), QStringLiteral("qpdfview"), QStringLiteral("mupdf") };
    // Unknown keys have no candidates, so only a configured command line can resolve them.
    return {};
}

ProgramCommand FindProgram(const QString &commandLine)
{
    // Quoting is honoured when splitting. "libreoffice --writer" gives the program "libreoffice"
    // and the arguments ["--writer"]; an empty or blank line gives no parts and an empty result.
    QStringList parts = QProcess::splitCommand(commandLine.trimmed());
    if (parts.isEmpty())
        return {};
    const QString name = parts.takeFirst();
    QString found;
    // An absolute path must be an executable regular file. Any other name is searched on the path,
    // and findExecutable returns empty when it is absent.
    if (QFileInfo(name).isAbsolute()) {
        const QFileInfo info(name);
        if (info.isFile() && info.isExecutable())
            found = name;
    } else {
        found = QStandardPaths::findExecutable(name);
    }
    if (found.isEmpty())
        return {};
    // The program is the full path found, and the arguments are the rest of the line.
    return { found, parts };
}

QString MissingProgramMessage(const QString &key)
{
    QStringList looked;
    const QString configured = SettingValue(QStringLiteral("OutsidePrograms"), key, QString()).toString();
    QStringList lines = DefaultProgramCandidates(key);
    // The configured line goes first so the message names it before the built-in candidates.
    if (!configured.trimmed().isEmpty())
        lines.prepend(configured);
    for (const QString &line : std::as_const(lines)) {
        const QStringList parts = QProcess::splitCommand(line.trimmed());
        // Only each line's program name counts, without repeats. For "Word" with no setting, the
        // list reads "libreoffice, lowriter, abiword, calligrawords".
        if (!parts.isEmpty() && !looked.contains(parts.first()))
            looked.append(parts.first());
    }
    return QStringLiteral("No program for %1 was found.\nLooked for: %2.\n"
                          "Choose one with the setting \"OutsidePrograms/%1\" (a command line).")
        .arg(key, looked.isEmpty() ? QStringLiteral("nothing") : looked.join(QStringLiteral(", ")));
}

ProgramCommand ResolveOutsideProgram(const QString &key)
{
    const QString configured = SettingValue(QStringLiteral("OutsidePrograms"), key, QString()).toString();
    // A configured command that cannot be found falls through to the candidates instead of
    // failing.
    if (!configured.trimmed().isEmpty()) {
        const ProgramCommand command = FindProgram(configured);
        if (!command.isEmpty())
            return command;
    }
    for (const QString &candidate : DefaultProgramCandidates(key)) {
        const ProgramCommand command = FindProgram(candidate);
        if (!command.isEmpty())
            return command;
    }
    return {};
}

} // namespace corvane
