#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace corvane {

struct StartupOptions {
    QString dataFolder; // empty: the folder of the program file
    QString error; // set when the command line cannot be used
    QString helpText; // set for --help and --version: print it and end
};

// Reads the program's options with QCommandLineParser: "--data-dir DIR" (or
// "--data-dir=DIR") and, when it is absent, the CORVANE_DATA_DIR setting of
// the environment; "--help", "--version". Other arguments are left to Qt.
StartupOptions ParseStartupOptions(const QStringList &arguments, const QProcessEnvironment &environment);

} // namespace corvane
