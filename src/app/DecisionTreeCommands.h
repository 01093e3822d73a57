#pragma once

class QWidget;

namespace corvane {

class CommandDispatcher;

// "Process Decision Trees" opens a new decision tree dialog each time.
void ConnectDecisionTrees(CommandDispatcher *dispatcher, QWidget *mainWindow);

} // namespace corvane
