#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace corvane {

struct StartupOptions
{
    QString dataFolder; // empty: the folder of the program file
    QString error;      // set when the command line cannot be used
};

// Reads "--data-dir DIR" (or "--data-dir=DIR") and, when it is absent, the
// CORVANE_DATA_DIR setting of the environment. Other arguments are left to Qt.
StartupOptions ParseStartupOptions(const QStringList &arguments,
                                   const QProcessEnvironment &environment);

} // namespace corvane
