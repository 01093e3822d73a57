#pragma once

class QWidget;

namespace corvane {

class AppointmentStore;
class CommandDispatcher;

// "&Links" opens the links and documents window; "Backup / Restore Files"
// the backup dialog, whose restores reload the stores they replace (the
// appointments of `appointments`, which outlives the dispatcher).
void ConnectLinksAndBackup(CommandDispatcher *dispatcher, QWidget *mainWindow, AppointmentStore &appointments);

} // namespace corvane
