#pragma once

class QWidget;

namespace corvane {

// Closes every other open window of the program (patient records,
// appointments, the help window, the pop-up browser...) once the user has
// agreed to close the main window. Each window asks its own questions; when
// one stays open the result is false and the program must stay open too.
// Once all are closed nothing keeps the program running.
bool CloseOtherWindows(const QWidget *mainWindow);

} // namespace corvane
