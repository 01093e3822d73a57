#pragma once

class QWidget;

namespace corvane {

class CommandDispatcher;

// "Meas&urement" opens the measurement sheet; the client's age and the last
// conversion last for the run.
void ConnectMeasurements(CommandDispatcher *dispatcher, QWidget *mainWindow);

} // namespace corvane
