#include "app/ProgramExit.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace corvane {

bool CloseOtherWindows(const QWidget *mainWindow)
{
    // Closing one window may delete others (its own child windows), so the
    // list is held by guarded pointers.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != mainWindow && w->isVisible())
            windows.append(w);
    }
    for (const QPointer<QWidget> &w : windows) {
        if (w && w->isVisible() && !w->close())
            return false;
    }
    return true;
}

} // namespace corvane
