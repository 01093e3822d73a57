// The composer as the main window reaches it: "Write Electronic
// Prescription", the main window's close held while the composer exists, and
// the interaction checker that cannot be reached.
#include "ModalDriver.h"
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CommandDispatcher.h"
#include "app/PrescriptionCommands.h"
#include "prescriptions/CChangePrescriptionHeader.h"
#include "prescriptions/CPrescriptionDialog.h"
#include "prescriptions/PrescriptionForm.h"
#include "web/CWebBrowser2.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QWebEnginePage>
#include <QtTest>

using namespace corvane;

class TestPrescriptionCommands : public QObject {
    Q_OBJECT

private slots:
    void commandOpensOneComposerAndHoldsTheClose()
    {
        test::TempDataFolder data;
        ScriptedMessagePresenter messages;
        AppServices services;
        CMainFrame frame(services);
        frame.show();
        // The menu action is looked up by its object name on the menu bar; if that name changes,
        // findChild returns null and the QVERIFY fails before anything is triggered.
        QAction *item = frame.menuBar()->findChild<QAction *>(QStringLiteral("command32774"));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        // A QPointer is held rather than a raw pointer so that the composer's later deletion can
        // be seen as the pointer turning null.
        QPointer<CPrescriptionDialog> composer = frame.findChild<CPrescriptionDialog *>();
        QVERIFY(composer);
        QCOMPARE(composer->parentWidget(), &frame);
        QVERIFY(composer->isVisible());
        // Triggering again must not open a second composer: the list of CPrescriptionDialog
        // children must still be exactly the first one.
        item->trigger();
        QCOMPARE(frame.findChildren<CPrescriptionDialog *>(), QList<CPrescriptionDialog *> { composer.data() });

        // While it is open the main window does not close and asks nothing.
        QVERIFY(!frame.close());
        QVERIFY(messages.questions.isEmpty());
        QVERIFY(frame.isVisible());

        composer->close();
        // QTRY_VERIFY keeps the event loop running until the composer has been deleted after its
        // close, which nulls the QPointer.
        QTRY_VERIFY(!composer);
        // The answer is scripted before close() because the question is asked inside it; answering
        // No keeps the frame open, so the check sees close() fail after exactly one question.
        messages.answerNext(Answer::No);
        QVERIFY(!frame.close());
        QCOMPARE(messages.questionTexts(), QStringList { QStringLiteral("Close the Corvane Program?") });
    }

    // The header confirmed in one composer is what "Save New Header" saves
    // from the next one the main window opens.
    void confirmedHeaderOutlivesTheComposer()
    {
        test::TempDataFolder data;
        ScriptedMessagePresenter messages;
        AppServices services;
        CMainFrame frame(services);
        QAction *item = frame.menuBar()->findChild<QAction *>(QStringLiteral("command32774"));
        QVERIFY(item);
        item->trigger();
        QPointer<CPrescriptionDialog> first = frame.findChild<CPrescriptionDialog *>();
        QVERIFY(first);
        // The callback runs once a CChangePrescriptionHeader goes modal; it fills in the name and
        // accepts, and the returned flag records that it ran.
        auto done = test::whenModalOpens<CChangePrescriptionHeader>([](CChangePrescriptionHeader &d) {
            d.field(PrescriptionHeader::Name)->setText(QStringLiteral("MARIA S. OKAFOR, MD"));
            d.accept();
        });
        // The modal is run from inside this call, so the flag is already set when the call
        // returns.
        first->ChangePrescriptionHeader();
        QVERIFY(*done);
        first->close();
        QTRY_VERIFY(!first);

        item->trigger();
        QPointer<CPrescriptionDialog> second = frame.findChild<CPrescriptionDialog *>();
        QVERIFY(second);
        // Earlier messages are dropped so that the check below sees only what SaveNewHeader itself
        // reported.
        messages.clear();
        QVERIFY(second->SaveNewHeader());
        QCOMPARE(messages.messageTexts(), QStringList());
        // The header file read back carries the name typed in the first composer, which is gone by
        // now.
        QCOMPARE(LoadPrescriptionHeader().line(PrescriptionHeader::Name), QStringLiteral("MARIA S. OKAFOR, MD"));
        second->close();
        QTRY_VERIFY(!second);
    }

    void unreachableCheckerSaysNoCheckWasMade()
    {
        // The browser is used on its own, without a main window.
        CWebBrowser2 browser;
        browser.resize(600, 400);
        browser.show();
        const QString address = QStringLiteral("http://127.0.0.1:9/drug-interactionchecker");
        browser.Navigate(QUrl(address));
        // The watcher is given the same address that was navigated to, and the final page text
        // must contain it.
        WatchInteractionCheck(&browser, address);
        QString text;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // toPlainText delivers its result through a callback on a later pass of the event
                // loop, so each poll reads the text captured by an earlier request; QTRY keeps
                // polling for up to 60000 ms.
                browser.page()->toPlainText([&text](const QString &t) { text = t; });
                return text.contains(QStringLiteral("No interaction check was made"));
            }(),
            60000);
        // The address is checked in the last text the callback captured.
        QVERIFY(text.contains(address));
    }
};

QTEST_MAIN(TestPrescriptionCommands)
#include "test_prescription_commands.moc"
