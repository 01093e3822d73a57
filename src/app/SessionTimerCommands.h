#pragma once

class QWidget;

namespace corvane {

class CommandDispatcher;

// "Session Timer" opens a new session timer each time it is chosen.
void ConnectSessionTimer(CommandDispatcher *dispatcher, QWidget *mainWindow);

} // namespace corvane
