#pragma once

#include "platform/Clock.h"

#include <QDateTime>

namespace corvane {

// A clock that stands still until a test moves it. It is installed for its
// lifetime and puts back the clock it replaced.
class ManualClock : public Clock {
public:
    explicit ManualClock(
        const QDateTime &start = QDateTime(QDate(2014, 3, 4), QTime(14, 5, 33)), quint32 counter = 123456)
        : now_(start)
        , counter_(counter)
        , previous_(&Clock::instance())
    {
        setInstance(this);
    }
    ~ManualClock() override
    {
        if (&Clock::instance() == this)
            setInstance(previous_);
    }
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    QDateTime now() const override { return now_; }
    quint32 millisecondCounter() const override { return counter_; }

    void setNow(const QDateTime &when) { now_ = when; }
    void setCounter(quint32 counter) { counter_ = counter; }
    void advance(qint64 msecs)
    {
        now_ = now_.addMSecs(msecs);
        counter_ += quint32(msecs);
    }

private:
    QDateTime now_;
    quint32 counter_;
    const Clock *previous_;
};

} // namespace corvane
