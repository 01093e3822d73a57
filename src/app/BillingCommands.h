#pragma once

class QWidget;

namespace corvane {

class CommandDispatcher;

// Connects billing to the main window: "Superbill" opens a new superbill
// screen, which reaches the timed information box and the help window
// through the dispatcher. ("CPS Form 1500" opens the shipped claim form
// through the command table.)
void ConnectBilling(CommandDispatcher *dispatcher, QWidget *mainWindow);

} // namespace corvane
