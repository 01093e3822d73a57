/*
 * Polls on a timer for a top-level window with the closer's title and asks it to close. It stops
 * at the first success or after kMaxChecks ticks, emitting finished either way, and StartFor
 * deletes the closer on that signal.
 */
#include "platform/mail/MailWindowCloser.h"

#include <QGuiApplication>
#include <QWindow>

namespace corvane {

MailWindowCloser::MailWindowCloser(QObject *owner, CloseWindow close)
    : QObject(owner)
    , close_(close ? std::move(close) : CloseWindow(&MailWindowCloser::CloseTopLevelWindow))
{
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &MailWindowCloser::check);
}

void MailWindowCloser::Start()
{
    // Resetting the count gives a restarted closer its full number of checks.
    checks_ = 0;
    timer_.start();
}

void MailWindowCloser::check()
{
    ++checks_;
    const bool closed = close_(WindowTitle());
    if (closed || checks_ >= kMaxChecks) {
        timer_.stop();
        emit finished(closed);
    }
}

bool MailWindowCloser::CloseTopLevelWindow(const QString &title)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible() && window->title() == title) {
            window->close();
            return true;
        }
    }
    return false;
}

MailWindowCloser *MailWindowCloser::StartFor(QObject *owner, CloseWindow close)
{
    auto *closer = new MailWindowCloser(owner, std::move(close));
    connect(closer, &MailWindowCloser::finished, closer, &QObject::deleteLater);
    closer->Start();
    return closer;
}

} // namespace corvane
