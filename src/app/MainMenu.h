#pragma once

class QMenuBar;
class QWidget;

namespace corvane {

class CMainFrame;
class CommandDispatcher;

// Fills a menu bar from the main menu table. Each item sends its command
// number to the dispatcher; items whose command is not available are
// disabled, and re-checked each time their menu opens.
void BuildMainMenu(QMenuBar *menuBar, CommandDispatcher *dispatcher);
void RefreshMainMenu(QMenuBar *menuBar, CommandDispatcher *dispatcher);

// Connects the main window's command dispatcher (its child named
// "commandDispatcher") to the main menu, the toolbar's commands, the
// accelerators and the services the window itself provides.
void InstallMainMenu(CMainFrame *frame, CommandDispatcher *dispatcher);

} // namespace corvane
