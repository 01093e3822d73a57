#include "app/StartupOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace corvane {

StartupOptions ParseStartupOptions(const QStringList &arguments, const QProcessEnvironment &environment)
{
    StartupOptions options;
    QCommandLineParser parser;
    // "-platform", "-reverse" and the like are single options of Qt's, not
    // letters of ours run together.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Orvik: patient charts, appointments, bills and clinical reference."));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
        QStringLiteral("Keep the records in <folder> (otherwise CORVANE_DATA_DIR, or the folder of the program)."),
        QStringLiteral("folder"));
    parser.addOption(dataDir);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Options of Qt's own (-platform, -style …) are Qt's business: an
    // unknown option is not an error here.
    const bool parsed = parser.parse(arguments);
    if (!parsed && parser.unknownOptionNames().isEmpty()) {
        options.error = QStringLiteral("--data-dir needs a folder.");
        return options;
    }
    if (parser.isSet(help)) {
        options.helpText = parser.helpText();
        return options;
    }
    if (parser.isSet(version)) {
        options.helpText
            = arguments.value(0) + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return options;
    }
    if (parser.isSet(dataDir)) {
        options.dataFolder = parser.value(dataDir);
        if (options.dataFolder.isEmpty())
            options.error = QStringLiteral("--data-dir needs a folder.");
        return options;
    }
    options.dataFolder = environment.value(QStringLiteral("CORVANE_DATA_DIR"));
    return options;
}

} // namespace corvane
