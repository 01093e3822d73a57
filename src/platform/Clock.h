#pragma once

#include <QDateTime>

namespace corvane {

// The source of time for the whole program, replaceable in tests so that
// timers of minutes and millisecond counters are tested without waiting.
class Clock
{
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const;
    // Milliseconds since the system started, as an unsigned 32-bit counter
    // that wraps like the one record identifiers were always taken from.
    virtual quint32 millisecondCounter() const;

    static const Clock &instance();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void setInstance(const Clock *clock);
};

// A clock that stands still until a test moves it.
class ManualClock : public Clock
{
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2014, 3, 4), QTime(14, 5, 33)),
                         quint32 counter = 123456);
    ~ManualClock() override;

    QDateTime now() const override { return now_; }
    quint32 millisecondCounter() const override { return counter_; }

    void setNow(const QDateTime &when) { now_ = when; }
    void setCounter(quint32 counter) { counter_ = counter; }
    void advance(qint64 msecs);

private:
    QDateTime now_;
    quint32 counter_;
    const Clock *previous_;
};

} // namespace corvane
