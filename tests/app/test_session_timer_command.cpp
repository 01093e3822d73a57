/*
 * Checks that the session-timer command is offered only after ConnectSessionTimer wires it to a
 * dispatcher and an owner window. Each dispatch then opens a further visible, modeless timer
 * dialog as a child of that window, counted through findChildren.
 */
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "app/SessionTimerCommands.h"
#include "appointments/CSessionTimerModelessDialog.h"

#include <QApplication>
#include <QtTest>

using namespace corvane;

namespace {
QList<CSessionTimerModelessDialog *> openTimers(QWidget *owner)
{
    return owner->findChildren<CSessionTimerModelessDialog *>();
}
} // namespace

class TestSessionTimerCommand : public QObject {
    Q_OBJECT

private slots:
    void eachChoiceOpensANewTimer();
};

void TestSessionTimerCommand::eachChoiceOpensANewTimer()
{
    QWidget mainWindow;
    CommandDispatcher dispatcher;
    QVERIFY(!dispatcher.isAvailable(cmd::SessionTimer));
    ConnectSessionTimer(&dispatcher, &mainWindow);
    QVERIFY(dispatcher.isAvailable(cmd::SessionTimer));

    QVERIFY(dispatcher.dispatch(cmd::SessionTimer));
    QVERIFY(dispatcher.dispatch(cmd::SessionTimer));
    const QList<CSessionTimerModelessDialog *> timers = openTimers(&mainWindow);
    QCOMPARE(timers.size(), 2);
    for (CSessionTimerModelessDialog *timer : timers) {
        QVERIFY(timer->isVisible());
        QVERIFY(!timer->isModal());
        QCOMPARE(timer->windowTitle(), QStringLiteral(" SessionTimer"));
    }
    // Closing one deletes it; the other stays.
    QPointer<CSessionTimerModelessDialog> first = timers.first();
    first->close();
    // QTRY_VERIFY waits for the QPointer to turn null once the closed dialog is destroyed.
    QTRY_VERIFY(!first);
    QCOMPARE(openTimers(&mainWindow).size(), 1);
}

QTEST_MAIN(TestSessionTimerCommand)
#include "test_session_timer_command.moc"
