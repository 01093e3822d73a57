#include "app/Startup.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/DataFolderAccess.h"
#include "app/StartupOptions.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderChoice.h"
#include "platform/Fonts.h"
#include "platform/MessageBoxPresenter.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/mail/MailService.h"
#include "storage/SafeSave.h"

#include <QApplication>

#include <cstdio>

namespace corvane {

namespace {
// Fills a data folder used for the first time from the installation and
// tells what the user must know about the folder before anything opens.
void PrepareDataFolder(const DataFolderAccess &access, const DataFolderChoice &choice)
{
    if (access.mode() == DataFolderAccess::Mode::ReadOnly)
        ShowImportantMessage(access.message());
    QString error;
    if (access.mode() == DataFolderAccess::Mode::ReadWrite && !SeedDataFolder(choice.seedFrom, DataFolder(), &error))
        ShowImportantMessage(error);
    if (!choice.warning.isEmpty())
        ShowImportantMessage(choice.warning);
}
} // namespace

int RunOrvik(int argc, char **argv)
{
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("Orvik"));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(ORVIK_VERSION_MAJOR).arg(ORVIK_VERSION_MINOR, 2, 10, QLatin1Char('0')));
    QApplication app(argc, argv);
    const ProgramMessageBoxes messageBoxes;

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const StartupOptions options = ParseStartupOptions(QApplication::arguments(), environment);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "Orvik: %s\n", qPrintable(options.error));
        return 2;
    }
    if (!options.helpText.isEmpty()) {
        std::fputs(qPrintable(options.helpText), stdout);
        return 0;
    }
    const DataFolderChoice choice = ChooseDataFolder(
        GatherDataFolderFacts(options.dataFolder, QCoreApplication::applicationFilePath(), environment));
    SetDataFolderOverride(choice.folder);

    QString error;
    if (!EnsureDataFolder(&error)) {
        ShowImportantMessage(error);
        return 1;
    }
    const DataFolderAccess access(DataFolder());
    if (access.mode() == DataFolderAccess::Mode::Refused) {
        ShowImportantMessage(access.message());
        return 1;
    }
    PrepareDataFolder(access, choice);
    // A change of several files cut short by a crash is finished or undone
    // first; then the copies an interrupted save left beside the record
    // files go. Only the owner of the lock may touch them: a folder opened
    // for reading only is left exactly as it is.
    if (access.mode() == DataFolderAccess::Mode::ReadWrite) {
        for (const QString &folder : { DataFolder(), GetDataFilePath(QStringLiteral("Backup")) }) {
            for (const QString &problem : FinishInterruptedSaves(folder))
                ShowImportantMessage(problem);
            RemoveLeftoverSaveFiles(folder);
        }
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
