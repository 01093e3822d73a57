#pragma once

class QWidget;

namespace corvane {

class CommandDispatcher;

// "Process Decision Trees" opens a new decision tree dialog each time; the
// six tree items open the drawing of their tree, replacing the one open.
void ConnectDecisionTrees(CommandDispatcher *dispatcher, QWidget *mainWindow);

} // namespace corvane
