#include "uninstaller/CTamberlowApp.h"

#include "platform/MessageBoxPresenter.h"
#include "uninstaller/CTamberlowDlg.h"

#include <QProcessEnvironment>

namespace corvane::uninstaller {

CTamberlowApp::CTamberlowApp(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tamberlow"));
    // The last step goes on after the window has ended.
    setQuitOnLastWindowClosed(false);
    setWindowIcon(TamberlowIcon());
}

int CTamberlowApp::run()
{
    const ProgramMessageBoxes messageBoxes;
    // The uninstaller's own folder: the folder that holds the running program.
    CTamberlowDlg dialog(DefaultLocations(applicationDirPath(), QProcessEnvironment::systemEnvironment()));
    connect(&dialog, &CTamberlowDlg::uninstallEnded, this, &QApplication::quit, Qt::QueuedConnection);
    connect(&dialog, &QDialog::rejected, this, &QApplication::quit, Qt::QueuedConnection);
    dialog.show();
    return exec();
}

} // namespace corvane::uninstaller
