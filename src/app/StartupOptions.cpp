#include "app/StartupOptions.h"

namespace corvane {

StartupOptions ParseStartupOptions(const QStringList &arguments,
                                   const QProcessEnvironment &environment)
{
    StartupOptions options;
    const QString flag = QStringLiteral("--data-dir");
    bool fromCommandLine = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == flag) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                options.error = QStringLiteral("--data-dir needs a folder.");
                return options;
            }
            options.dataFolder = arguments.at(++i);
            fromCommandLine = true;
        } else if (arg.startsWith(flag + QLatin1Char('='))) {
            options.dataFolder = arg.mid(flag.size() + 1);
            if (options.dataFolder.isEmpty()) {
                options.error = QStringLiteral("--data-dir needs a folder.");
                return options;
            }
            fromCommandLine = true;
        }
    }
    if (!fromCommandLine)
        options.dataFolder = environment.value(QStringLiteral("CORVANE_DATA_DIR"));
    return options;
}

} // namespace corvane
