#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace corvane {

// After a hand-off some mail programs leave their mailbox window open beside
// the new message. The closer looks for a top-level window titled
// "Mailboxes" 200 ms after it starts and then every 200 ms, ten checks in
// all, and asks the first it finds to close. It belongs to the window that
// e-mailed and ends with it.
class MailWindowCloser : public QObject {
    Q_OBJECT
public:
    // Asks a top-level window of that title to close; true when there was one.
    using CloseWindow = std::function<bool(const QString &title)>;

    // Without a function, the windows of this program are searched.
    explicit MailWindowCloser(QObject *owner, CloseWindow close = {});

    void Start();
    bool IsRunning() const { return timer_.isActive(); }
    int ChecksDone() const { return checks_; }

    static constexpr int kIntervalMs = 200;
    static constexpr int kMaxChecks = 10;
    static QString WindowTitle() { return QStringLiteral("Mailboxes"); }

    // Closes a top-level window of this program with that title.
    static bool CloseTopLevelWindow(const QString &title);

    // Starts a closer owned by `owner` (deleted when it is done).
    static MailWindowCloser *StartFor(QObject *owner, CloseWindow close = {});

signals:
    void finished(bool closed);

private:
    void check();

    QTimer timer_;
    CloseWindow close_;
    int checks_ = 0;
};

} // namespace corvane
