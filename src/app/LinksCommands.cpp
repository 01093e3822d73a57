#include "app/LinksCommands.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CAppointmentsDlg.h"
#include "patients/COverView.h"
#include "platform/Messages.h"
#include "web/CBackupRestore.h"
#include "web/CNewLinksDlg.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace corvane {

namespace {

bool PatientScreenOpen()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<COverView *>(w) && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

void ConnectLinksAndBackup(CommandDispatcher *dispatcher, QWidget *mainWindow, AppointmentStore &appointments)
{
    const QPointer<CommandDispatcher> d(dispatcher);
    const QPointer<QWidget> frame(mainWindow);
    // One links window at a time: the command brings the open one forward.
    auto open = std::make_shared<QPointer<CNewLinksDlg>>();
    dispatcher->setHandler(cmd::Links, [d, frame, open] {
        if (*open) {
            (*open)->raise();
            (*open)->activateWindow();
            return;
        }
        auto show = [d](const QString &address) {
            if (d && d->context().showInBrowser)
                d->context().showInBrowser(address);
        };
        auto *window = new CNewLinksDlg(show, frame);
        *open = window;
        window->show();
    });

    dispatcher->setHandler(cmd::BackupRestore, [d, frame, &appointments] {
        CBackupRestore::Hooks hooks;
        // A patient record screen would later save what it shows over the
        // restored records: it is closed first, by the user, who then
        // answers its own question about unsaved typing.
        hooks.beforeRestore = [](BackupKind kind) {
            if (kind == BackupKind::PatientRecords && PatientScreenOpen()) {
                ShowImportantMessage(
                    QStringLiteral("Please close the Patient Record windows before restoring the patient records."));
                return false;
            }
            return true;
        };
        hooks.afterRestore = [d, &appointments](BackupKind kind) {
            if (kind == BackupKind::PatientRecords && d)
                d->dispatch(cmd::ReloadPatientStore);
            if (kind == BackupKind::Appointments) {
                // The open appointment screens follow the store's change.
                UserMessages loaded;
                appointments.Load(&loaded);
                ShowMessages(loaded);
            }
        };
        CBackupRestore dialog(hooks, frame);
        dialog.exec();
    });
}

} // namespace corvane
