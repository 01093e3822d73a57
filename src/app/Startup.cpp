#include "app/Startup.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/StartupOptions.h"
#include "platform/DataFolder.h"
#include "platform/Fonts.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBoxPresenter.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/mail/MailService.h"
#include "storage/SafeSave.h"

#include <QApplication>

#include <cstdio>

namespace corvane {

int RunOrvik(int argc, char **argv)
{
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("Orvik"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(ORVIK_VERSION_MAJOR).arg(ORVIK_VERSION_MINOR, 2, 10, QLatin1Char('0')));
    QApplication app(argc, argv);
    const ProgramMessageBoxes messageBoxes;

    const StartupOptions options
        = ParseStartupOptions(QApplication::arguments(), QProcessEnvironment::systemEnvironment());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "Orvik: %s\n", qPrintable(options.error));
        return 2;
    }
    if (!options.helpText.isEmpty()) {
        std::fputs(qPrintable(options.helpText), stdout);
        return 0;
    }
    SetDataFolderOverride(options.dataFolder);

    QString error;
    if (!EnsureDataFolder(&error)) {
        ShowImportantMessage(error);
        return 1;
    }
    InstanceLock lock(DataFolder());
    if (!lock.acquire()) {
        ShowImportantMessage(lock.refusalText());
        return 1;
    }
    // A change of several files cut short by a crash is finished or undone
    // first; then the copies an interrupted save left beside the record
    // files go. Only the owner of the lock may touch them.
    for (const QString &folder : { DataFolder(), GetDataFilePath(QStringLiteral("Backup")) }) {
        for (const QString &problem : FinishInterruptedSaves(folder))
            ShowImportantMessage(problem);
        RemoveLeftoverSaveFiles(folder);
    }
    // Attachments handed to the mail program last time are no longer needed.
    CleanMailAttachmentFolder(MailAttachmentFolder(DataFolder()));

    InstallFontSubstitutions();
    QApplication::setFont(InterfaceFont());
    InstallWindowFitting(&app);

    // The services outlive the main window; both end before the application.
    AppServices services;
    CMainFrame frame(services);
    frame.show();
    return app.exec();
}

} // namespace corvane
