/*
 * Registers the session timer command, whose handler opens a timer dialog with the main window as
 * parent, or null once that window is destroyed.
 */
#include "app/SessionTimerCommands.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "appointments/CSessionTimerModelessDialog.h"

#include <QPointer>

namespace corvane {

void ConnectSessionTimer(CommandDispatcher *dispatcher, QWidget *mainWindow)
{
    const QPointer<QWidget> frame(mainWindow);
    dispatcher->setHandler(cmd::SessionTimer, [frame] { CSessionTimerModelessDialog::Open(frame); });
}

} // namespace corvane
