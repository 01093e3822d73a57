#include "app/LinksCommands.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CAppointmentsDlg.h"
#include "billing/BillingStore.h"
#include "patients/COverView.h"
#include "platform/Messages.h"
#include "prescriptions/PrescriptionStore.h"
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

// Every store whose file was replaced reads it again; its changed() brings
// the open screens along, so none of them later saves over the restored
// file from what it held before.
void FollowRestore(BackupKind kind, CommandDispatcher *dispatcher, const RestoredStores &stores, CNewLinksDlg *links)
{
    UserMessages loaded;
    switch (kind) {
    case BackupKind::PatientRecords:
        if (dispatcher)
            dispatcher->dispatch(cmd::ReloadPatientStore);
        break;
    case BackupKind::Appointments:
        stores.appointments.Load(&loaded);
        break;
    case BackupKind::BillingRecords:
        stores.billing.Load(&loaded);
        break;
    case BackupKind::Prescriptions: {
        QString notice;
        stores.prescriptions.Load(&notice);
        Tell(&loaded, notice);
        break;
    }
    case BackupKind::Links:
    case BackupKind::UsefulDocuments:
        if (links)
            links->FillLists();
        break;
    case BackupKind::FavoriteSites:
        break; // read anew whenever they are shown
    }
    ShowMessages(loaded);
}

} // namespace

void ConnectLinksAndBackup(CommandDispatcher *dispatcher, QWidget *mainWindow, RestoredStores stores)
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

    dispatcher->setHandler(cmd::BackupRestore, [d, frame, stores, open] {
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
        hooks.afterRestore = [d, stores, open](BackupKind kind) { FollowRestore(kind, d, stores, *open); };
        CBackupRestore dialog(hooks, frame);
        dialog.exec();
    });
}

} // namespace corvane
