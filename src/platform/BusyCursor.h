#pragma once

#include <QApplication>
#include <QCursor>

namespace corvane {

// Shows the busy cursor over every window of the program while it lives:
// around the opening of a window that may take a moment. A message or
// question shown meanwhile puts the normal cursor over itself (NormalCursor).
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// The normal cursor while it lives, over a busy one when there is one: a
// window that waits for the user (a message box) must not look busy.
class NormalCursor {
public:
    NormalCursor()
        : active_(QApplication::overrideCursor() != nullptr)
    {
        if (active_)
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~NormalCursor()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor &) = delete;
    NormalCursor &operator=(const NormalCursor &) = delete;

private:
    bool active_;
};

} // namespace corvane
