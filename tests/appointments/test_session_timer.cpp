/*
 * Drives the session timer dialog through a hand-moved clock and checks its countdown text, its
 * two warning lamps, its accessibility texts and the message it gives at the end. Each test builds
 * a fresh ManualClock and ScriptedMessagePresenter in init, opens the dialog on that clock, and
 * ticks it by hand with after(), which moves the clock and then calls Tick once, so no real timer
 * fires. The countdown is read from the clock, so the time a test advances decides the text. The
 * dialog is deleted in cleanup before the clock it was given, and the presenter collects the
 * messages and beeps the tests compare.
 */
#include "TestSupport.h"

#include "appointments/CSessionTimerModelessDialog.h"
#include "platform/Clock.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace corvane;

namespace {
using Lamp = CSessionTimerModelessDialog::Lamp;

// Looks a child up by its object name. A missing name aborts the run through qFatal, so a renamed
// widget stops the test at once instead of leading to a null dereference later.
template <class T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
} // namespace

class TestSessionTimer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithDefaults();
    void thresholdsAtTheDefaults();
    void oneMinuteSession();
    void lateTicksDoNotSlowTheCountdown();
    void emptyLengthAsksForTime();
    void nonNumericLengthEndsAtFirstTick();
    void thresholdsFollowTheirFields();
    void secondThresholdZeroNeverTurnsRed();
    void stopThenStartResets();
    void closingStopsTheTimer();
    void severalTimersCountOnTheirOwn();
    void screenshot();

private:
    CSessionTimerModelessDialog *open();
    // Clicks the named button, which runs its slot at once, so the button's effect can be checked
    // on the next line.
    void press(const char *button) { child<QPushButton>(timer_, button)->click(); }
    // Moves the clock on and lets the timer tick once.
    void after(qint64 ms)
    {
        clock_->advance(ms);
        timer_->Tick();
    }

    // All three are created per test: the presenter and clock in init, the dialog in open. The
    // dialog is only set when a test calls open, and cleanup deletes each of them.
    ScriptedMessagePresenter *messages_ = nullptr;
    ManualClock *clock_ = nullptr;
    CSessionTimerModelessDialog *timer_ = nullptr;
};

void TestSessionTimer::init()
{
    messages_ = new ScriptedMessagePresenter;
    // The clock starts at a fixed moment and only moves when a test advances it, so every
    // countdown below is exact to the millisecond.
    clock_ = new ManualClock(QDateTime(QDate(2015, 3, 14), QTime(14, 0)), 0xFFFF0000u);
}

void TestSessionTimer::cleanup()
{
    // The dialog holds a reference to the clock, so it is deleted first. Resetting the pointer
    // keeps the next test's cleanup from deleting it twice when that test never calls open.
    delete timer_;
    timer_ = nullptr;
    delete clock_;
    delete messages_;
}

CSessionTimerModelessDialog *TestSessionTimer::open()
{
    // No parent is given, so the dialog is a top-level window owned by the test, and cleanup
    // deletes it.
    timer_ = new CSessionTimerModelessDialog(*clock_, nullptr);
    timer_->show();
    return timer_;
}

void TestSessionTimer::opensWithDefaults()
{
    open();
    QCOMPARE(timer_->windowTitle(), QStringLiteral(" SessionTimer"));
    QCOMPARE(child<QLineEdit>(timer_, "lengthEdit")->text(), QStringLiteral("30"));
    QCOMPARE(child<QLineEdit>(timer_, "firstEdit")->text(), QStringLiteral("10"));
    QCOMPARE(child<QLineEdit>(timer_, "secondEdit")->text(), QStringLiteral("5"));
    QCOMPARE(child<QLabel>(timer_, "firstLabel")->text(), QStringLiteral("10 minutes left"));
    QCOMPARE(child<QLabel>(timer_, "secondLabel")->text(), QStringLiteral("5 minutes left"));
    QCOMPARE(child<QLabel>(timer_, "firstBox")->text(), QStringLiteral("OK"));
    QCOMPARE(timer_->firstLamp(), Lamp::Ok);
    QCOMPARE(timer_->displayText(), QString());
    // Nothing runs until Start is pressed, and the display stays empty until then.
    QVERIFY(!timer_->isRunning());
    QCOMPARE(timer_->firstThreshold(), 10);
    QCOMPARE(timer_->secondThreshold(), 5);
    // Kept above the program's other windows.
    QVERIFY(timer_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The lamps are lights to read, not controls: no frame, never focused,
    // and Tab goes from field to button past them.
    for (const char *lamp : { "firstBox", "secondBox" }) {
        QLabel *box = child<QLabel>(timer_, lamp);
        QCOMPARE(box->frameShape(), QFrame::NoFrame);
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    }
}

void TestSessionTimer::thresholdsAtTheDefaults()
{
    open();
    press("startButton");
    QVERIFY(timer_->isRunning());
    after(1000);
    QCOMPARE(timer_->displayText(), QStringLiteral("29:59"));
    // The clock now stands 20 minutes past the start of a 30-minute session, leaving exactly ten.
    after(20 * 60000 - 1000); // ten minutes left
    QCOMPARE(timer_->displayText(), QStringLiteral("10:00"));
    // At exactly the threshold the lamp is still Ok. It only turns Green once the time left falls
    // below ten minutes, as the next tick shows.
    QCOMPARE(timer_->firstLamp(), Lamp::Ok);
    after(1000);
    QCOMPARE(timer_->displayText(), QStringLiteral("9:59"));
    QCOMPARE(timer_->firstLamp(), Lamp::Green);
    // A lit lamp shows its colour and no text, while an Ok lamp reads "OK".
    QCOMPARE(child<QLabel>(timer_, "firstBox")->text(), QString());
    QCOMPARE(timer_->secondLamp(), Lamp::Ok);
    after(5 * 60000 - 1000);
    QCOMPARE(timer_->displayText(), QStringLiteral("5:00"));
    QCOMPARE(timer_->secondLamp(), Lamp::Ok);
    after(1000);
    QCOMPARE(timer_->displayText(), QStringLiteral("4:59"));
    QCOMPARE(timer_->secondLamp(), Lamp::Red);
    // Assistive technology reads the countdown and the lamps as they change.
    QAccessibleInterface *display = QAccessible::queryAccessibleInterface(child<QLabel>(timer_, "countdownDisplay"));
    QVERIFY(display);
    QCOMPARE(display->text(QAccessible::Name), QStringLiteral("Time left 4:59"));
    after(1000);
    QCOMPARE(display->text(QAccessible::Name), QStringLiteral("Time left 4:58"));
    QAccessibleInterface *second = QAccessible::queryAccessibleInterface(child<QLabel>(timer_, "secondBox"));
    QCOMPARE(second->text(QAccessible::Name), QStringLiteral("Second warning"));
    QCOMPARE(second->text(QAccessible::Description), QStringLiteral("Red"));
    // Both lamps light at the same time: the first in pure green and the second in pure red, each
    // as its label's window colour.
    QCOMPARE(child<QLabel>(timer_, "secondBox")->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(child<QLabel>(timer_, "firstBox")->palette().color(QPalette::Window), QColor(0, 255, 0));
    QVERIFY(messages_->messages.isEmpty());
}

void TestSessionTimer::oneMinuteSession()
{
    open();
    child<QLineEdit>(timer_, "lengthEdit")->setText(QStringLiteral("1"));
    press("startButton");
    after(1000);
    QCOMPARE(timer_->displayText(), QStringLiteral("0:59"));
    // 1 s + 52 s have gone by, so 7 s are left.
    after(52000);
    QCOMPARE(timer_->displayText(), QStringLiteral("0:07"));
    after(7000);
    // At the full 60 s the session ends: the timer stops, says "Time's up." once with one beep,
    // and leaves the last shown text as it was rather than showing 0:00.
    QVERIFY(!timer_->isRunning());
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Time's up.") });
    QCOMPARE(messages_->messages.first().caption, QStringLiteral("Important Message"));
    QCOMPARE(messages_->beeps, 1);
    QCOMPARE(timer_->displayText(), QStringLiteral("0:07")); // nothing else changes
}

void TestSessionTimer::lateTicksDoNotSlowTheCountdown()
{
    open();
    child<QLineEdit>(timer_, "lengthEdit")->setText(QStringLiteral("1"));
    press("startButton");
    // The time left is taken from the clock, not counted per tick. After 1.999 s, 58.001 s remain,
    // which is shown as 0:58, so part seconds are dropped.
    after(1999); // a late tick
    QCOMPARE(timer_->displayText(), QStringLiteral("0:58"));
    // 41.999 s have gone by, so 18.001 s remain, which shows as 0:18 after one tick.
    after(40000); // a long stall: the display jumps, it does not lag
    QCOMPARE(timer_->displayText(), QStringLiteral("0:18"));
}

void TestSessionTimer::emptyLengthAsksForTime()
{
    open();
    child<QLineEdit>(timer_, "lengthEdit")->clear();
    press("startButton");
    // An empty length is refused before starting, with one message and no timer.
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Oops! Set time.") });
    QVERIFY(!timer_->isRunning());
}

void TestSessionTimer::nonNumericLengthEndsAtFirstTick()
{
    open();
    // Text that is no number still starts the timer without a message, and the session then ends
    // at the first tick, as if its length were zero.
    child<QLineEdit>(timer_, "lengthEdit")->setText(QStringLiteral("half an hour"));
    press("startButton");
    QVERIFY(timer_->isRunning());
    QVERIFY(messages_->messages.isEmpty());
    after(1000);
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Time's up.") });
    QVERIFY(!timer_->isRunning());
    QCOMPARE(messages_->beeps, 1);
}

void TestSessionTimer::thresholdsFollowTheirFields()
{
    open();
    press("startButton");
    after(1000);
    // Editing a threshold updates its caption label at once, but the lamp is only re-judged on a
    // tick.
    child<QLineEdit>(timer_, "firstEdit")->setText(QStringLiteral("30"));
    QCOMPARE(child<QLabel>(timer_, "firstLabel")->text(), QStringLiteral("30 minutes left"));
    QCOMPARE(timer_->firstLamp(), Lamp::Ok); // until the next tick
    after(1000);
    // With 29:58 left, the new 30-minute threshold is crossed, so the first lamp turns Green.
    QCOMPARE(timer_->firstLamp(), Lamp::Green);
    child<QLineEdit>(timer_, "secondEdit")->setText(QStringLiteral("x"));
    // A threshold that is no number counts as 0, and its caption follows.
    QCOMPARE(timer_->secondThreshold(), 0);
    QCOMPARE(child<QLabel>(timer_, "secondLabel")->text(), QStringLiteral("0 minutes left"));
}

void TestSessionTimer::secondThresholdZeroNeverTurnsRed()
{
    open();
    child<QLineEdit>(timer_, "secondEdit")->setText(QStringLiteral("0"));
    child<QLineEdit>(timer_, "lengthEdit")->setText(QStringLiteral("1"));
    press("startButton");
    // 59 ticks of one second bring a one-minute session to 0:01, still short of the end.
    for (int s = 1; s < 60; ++s)
        after(1000);
    QCOMPARE(timer_->displayText(), QStringLiteral("0:01"));
    QCOMPARE(timer_->secondLamp(), Lamp::Ok);
    // With the second threshold at 0 the time left never drops below it before the session ends,
    // so only the first lamp lights.
    QCOMPARE(timer_->firstLamp(), Lamp::Green);
}

void TestSessionTimer::stopThenStartResets()
{
    open();
    child<QLineEdit>(timer_, "lengthEdit")->setText(QStringLiteral("6"));
    press("startButton");
    // 90 s into a six-minute session, 4:30 remain, below the five-minute threshold, so the second
    // lamp is Red.
    after(90000);
    QCOMPARE(timer_->displayText(), QStringLiteral("4:30"));
    QCOMPARE(timer_->secondLamp(), Lamp::Red);
    press("stopButton");
    QVERIFY(!timer_->isRunning());
    // The clock moves ten minutes while the timer is stopped. With no tick the display keeps its
    // last text.
    clock_->advance(10 * 60000);
    QCOMPARE(timer_->displayText(), QStringLiteral("4:30")); // kept while stopped
    press("startButton");
    // Starting again resets both lamps, and their box texts, to Ok.
    QCOMPARE(timer_->firstLamp(), Lamp::Ok);
    QCOMPARE(timer_->secondLamp(), Lamp::Ok);
    QCOMPARE(child<QLabel>(timer_, "secondBox")->text(), QStringLiteral("OK"));
    after(1000);
    // The countdown restarts from the full six minutes, not from 4:30, so one second later it
    // reads 5:59.
    QCOMPARE(timer_->displayText(), QStringLiteral("5:59"));
    QCOMPARE(timer_->secondLamp(), Lamp::Ok);
}

void TestSessionTimer::closingStopsTheTimer()
{
    open();
    press("startButton");
    QVERIFY(timer_->isRunning());
    // Closing the window stops the countdown, and so does Escape after it is reopened and started
    // again.
    timer_->close();
    QVERIFY(!timer_->isRunning());
    timer_->show();
    press("startButton");
    QTest::keyClick(timer_, Qt::Key_Escape);
    QVERIFY(!timer_->isRunning());
}

void TestSessionTimer::severalTimersCountOnTheirOwn()
{
    open();
    // Both dialogs share the one clock, and each keeps its own start time and length.
    std::unique_ptr<CSessionTimerModelessDialog> other(new CSessionTimerModelessDialog(*clock_, nullptr));
    other->show();
    child<QLineEdit>(other.get(), "lengthEdit")->setText(QStringLiteral("50"));
    press("startButton");
    // The first dialog has run a minute before the second one starts.
    clock_->advance(60000);
    child<QPushButton>(other.get(), "startButton")->click();
    after(1000);
    other->Tick();
    // The first dialog has had 61 s of 30 minutes, leaving 28:59. The second has had 1 s of 50
    // minutes, leaving 49:59.
    QCOMPARE(timer_->displayText(), QStringLiteral("28:59"));
    QCOMPARE(other->displayText(), QStringLiteral("49:59"));
    press("stopButton");
    // Stopping one dialog leaves the other running.
    QVERIFY(other->isRunning());
}

void TestSessionTimer::screenshot()
{
    open();
    child<QLineEdit>(timer_, "lengthEdit")->setText(QStringLiteral("15"));
    press("startButton");
    // 10 min 7 s into 15 minutes leaves 4:53, which puts both lamps on for the picture.
    after(10 * 60000 + 7000);
    QCOMPARE(timer_->displayText(), QStringLiteral("4:53"));
    const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ORVIK_SCREENSHOT_DIR"));
    // A picture is only saved when the environment variable names a folder; without it the test
    // still runs the layout check below.
    if (!dir.isEmpty())
        QVERIFY(timer_->grab().save(dir + QStringLiteral("/session-timer.png")));
    // Everything fits: the display shows its whole text.
    QLabel *display = child<QLabel>(timer_, "countdownDisplay");
    // The countdown text's width in the label's own font must not exceed the label's width.
    QVERIFY(display->fontMetrics().horizontalAdvance(display->text()) <= display->width());
}

QTEST_MAIN(TestSessionTimer)
#include "test_session_timer.moc"
