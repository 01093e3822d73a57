#pragma once

#include <QApplication>

namespace corvane::uninstaller {

// The uninstaller program: shows "Uninstall Program" for the installation
// beside it and ends when the window is closed or the last step is over.
class CTamberlowApp : public QApplication {
    Q_OBJECT

public:
    CTamberlowApp(int &argc, char **argv);
    int run();
};

} // namespace corvane::uninstaller
