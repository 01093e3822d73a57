#pragma once

class QWidget;

namespace corvane {

class AppointmentStore;
class BillingStore;
class CommandDispatcher;
class PrescriptionStore;

// The stores whose files a restore replaces, besides the patient store
// (reloaded through the main window's reload command). They outlive the
// dispatcher.
struct RestoredStores {
    AppointmentStore &appointments;
    BillingStore &billing;
    PrescriptionStore &prescriptions;
};

// "&Links" opens the links and documents window; "Backup / Restore Files"
// the backup dialog. After a restore the store of the files replaced reads
// them again and announces it (its open screens follow), and an open links
// window lists the restored links and documents.
void ConnectLinksAndBackup(CommandDispatcher *dispatcher, QWidget *mainWindow, RestoredStores stores);

} // namespace corvane
