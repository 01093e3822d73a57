// The Billing menu's "Superbill" command opens a superbill screen of its own.
#include "ModalDriver.h"
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/BillingCommands.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "billing/BillingStore.h"
#include "billing/CChangeProviderInfo.h"
#include "billing/CNewSuperbill.h"
#include "patients/PatientStore.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using namespace corvane;

// QtTest cases for the Superbill command. Each case runs against a temporary data folder with a
// scripted message presenter, and every case ends by requiring that no message was shown.
class TestBillingCommands : public QObject {
    Q_OBJECT

private slots:
    void superbillCommandOpensTheSuperbillScreen();
    void providerHeaderIsSharedByOpenScreens();
};

void TestBillingCommands::superbillCommandOpensTheSuperbillScreen()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;

    QWidget mainWindow;
    CommandDispatcher dispatcher;
    // A fresh dispatcher has no handler for Superbill, so the command is unavailable until
    // ConnectBilling installs one.
    QVERIFY(!dispatcher.isAvailable(cmd::Superbill));
    ConnectBilling(&dispatcher, &mainWindow, services.billing, services.patients);
    QVERIFY(dispatcher.isAvailable(cmd::Superbill));

    QVERIFY(dispatcher.dispatch(cmd::Superbill));
    // The screen is a top-level window yet still a child of mainWindow, which is why findChildren
    // on mainWindow finds it.
    QCOMPARE(mainWindow.findChildren<CNewSuperbill *>().size(), 1);
    QPointer<CNewSuperbill> first = mainWindow.findChild<CNewSuperbill *>();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QVERIFY(first->isWindow());
    QCOMPARE(first->parentWidget(), &mainWindow);
    QCOMPARE(first->windowTitle(), QStringLiteral(" Superbill, Codes, Services, Fees, and Payments"));
    QVERIFY(QTest::qWaitForWindowExposed(first));

    // Each choice opens another screen; closing one deletes it.
    QVERIFY(dispatcher.dispatch(cmd::Superbill));
    // QList::value gives a null pointer when fewer than two screens exist, so QVERIFY(second)
    // fails instead of crashing.
    QPointer<CNewSuperbill> second = mainWindow.findChildren<CNewSuperbill *>().value(1);
    QVERIFY(second);
    QVERIFY(second != first);
    QCOMPARE(mainWindow.findChildren<CNewSuperbill *>().size(), 2);
    first->close();
    // QTRY_VERIFY spins the event loop until the QPointer turns null, since the deletion after
    // close need not be immediate.
    QTRY_VERIFY(!first);
    QCOMPARE(mainWindow.findChildren<CNewSuperbill *>().size(), 1);
    QVERIFY(messages.messageTexts().isEmpty());
}

// A header changed on one screen is the header of every screen the main
// window has open.
void TestBillingCommands::providerHeaderIsSharedByOpenScreens()
{
    test::TempDataFolder data;
    ScriptedMessagePresenter messages;
    AppServices services;
    QWidget mainWindow;
    CommandDispatcher dispatcher;
    ConnectBilling(&dispatcher, &mainWindow, services.billing, services.patients);
    QVERIFY(dispatcher.dispatch(cmd::Superbill));
    QVERIFY(dispatcher.dispatch(cmd::Superbill));
    const QList<CNewSuperbill *> screens = mainWindow.findChildren<CNewSuperbill *>();
    QCOMPARE(screens.size(), 2);

    auto done = test::whenModalOpens<CChangeProviderInfo>([](CChangeProviderInfo &d) {
        for (int i = 0; i < BillingHeader::LineCount; ++i)
            d.field(i)->setText(QStringLiteral("line %1").arg(i + 1));
        d.field(0)->setText(QStringLiteral("Dr. Who"));
        d.accept();
    });
    screens.at(0)->ChangeProviderInfo();
    QVERIFY(*done);
    screens.at(1)->CollectInvoice();
    QCOMPARE(screens.at(1)->CurrentInvoice().header.line(0), QStringLiteral("Dr. Who"));
    QCOMPARE(LoadBillingHeader().line(0), QStringLiteral("Dr. Who"));
    QVERIFY(messages.messageTexts().isEmpty());
    // The screens are deleted here, so they leave mainWindow's children before mainWindow itself
    // is destroyed.
    qDeleteAll(screens);
}

QTEST_MAIN(TestBillingCommands)
#include "test_billing_commands.moc"
