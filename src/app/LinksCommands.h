#pragma once

class QWidget;

namespace corvane {

class CommandDispatcher;

// "&Links" opens the links and documents window; "Backup / Restore Files"
// the backup dialog, whose restores reload the stores they replace.
void ConnectLinksAndBackup(CommandDispatcher *dispatcher, QWidget *mainWindow);

} // namespace corvane
