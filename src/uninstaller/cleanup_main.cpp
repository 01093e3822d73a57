// The clean-up program the uninstaller starts at its end: it removes what is
// left of the installation folder once the uninstaller has ended.

#include "uninstaller/Cleanup.h"
#include "uninstaller/Uninstallation.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    using namespace corvane::uninstaller;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    DeletionRules rules
        = Uninstallation(DefaultLocations(QCoreApplication::applicationDirPath(), env), QString()).rules();
    QString error;
    const int code = RunCleanup(arguments, env, rules, &error);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return code;
}
