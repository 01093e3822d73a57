/*
 * Tests the timed information box, the clipboard copy that confirms with it, and the about box. A
 * modal box blocks the test until it closes, so watchForInfoBox is queued on a timer before it
 * opens, polls for the active modal widget and records what it shows into a SeenBox the test reads
 * afterwards. The timer inside the box is checked for closing it and for stopping when the user
 * closes first. The about box is checked for its size, its picture order, its fade-in and closing
 * on a click or Escape.
 */
#include "TestSupport.h"

#include "app/CAboutDialog.h"
#include "app/CMyInfoDialog.h"
#include "app/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace corvane;

namespace {
// What the timed box showed while it was open.
struct SeenBox {
    QString title;
    QString label;
    int width = 0;
    int textWidth = 0;
    bool seen = false;
};

// Polls every 2 ms, up to 300 times, for a CMyInfoDialog to become the active modal widget; if
// none appears, seen stays false and the test fails on it.
void watchForInfoBox(SeenBox *seen, int attempt = 0)
{
    auto *box = qobject_cast<CMyInfoDialog *>(QApplication::activeModalWidget());
    if (!box) {
        if (attempt < 300)
            QTimer::singleShot(2, [seen, attempt] { watchForInfoBox(seen, attempt + 1); });
        return;
    }
    seen->seen = true;
    seen->title = box->windowTitle();
    seen->label = box->findChild<QLabel *>(QStringLiteral("messageLabel"))->text();
    seen->width = box->width();
    // Measured with the box's own font, so the test can compare the width with the larger of this
    // plus 10 and 60.
    seen->textWidth = box->fontMetrics().horizontalAdvance(box->message());
}
} // namespace

class TestInfoBoxes : public QObject {
    Q_OBJECT

private slots:
    void timedBoxClosesItself();
    void timedBoxClosesAfterHalfASecond();
    void timedBoxClosedByUserStopsTimer();
    void copyConfirmsWithTimedBox_data();
    void copyConfirmsWithTimedBox();
    void aboutVersionAndPictures();
    void aboutFadesInAndClosesOnClick();
};

void TestInfoBoxes::timedBoxClosesItself()
{
    SeenBox seen;
    QTimer::singleShot(0, [&seen] { watchForInfoBox(&seen); });
    const QString message = QStringLiteral("296.32 copied to clipboard");
    ShowTimedInfoBox(message); // returns only once the box has closed itself
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, message);
    QCOMPARE(seen.label, message);
    // A message 120 pixels wide gives a box 130 wide; a very short one still gets 60.
    QCOMPARE(seen.width, qMax(seen.textWidth + 10, 60));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestInfoBoxes::timedBoxClosesAfterHalfASecond()
{
    CMyInfoDialog box(QStringLiteral("F41.1 copied to clipboard"));
    QSignalSpy accepted(&box, &QDialog::accepted);
    box.open();
    QVERIFY(box.isVisible());
    QVERIFY(box.timerRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!box.isVisible(), 3000);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!box.timerRunning());
}

void TestInfoBoxes::timedBoxClosedByUserStopsTimer()
{
    CMyInfoDialog box(QStringLiteral("x"));
    box.show();
    QVERIFY(box.timerRunning());
    box.reject();
    QVERIFY(!box.timerRunning());
    QVERIFY(!box.isVisible());
}

void TestInfoBoxes::copyConfirmsWithTimedBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("code") << "296.23";
    QTest::newRow("code with letters") << "F32.1";
    QTest::newRow("phrase") << "Major depressive disorder, single episode";
}

void TestInfoBoxes::copyConfirmsWithTimedBox()
{
    QFETCH(QString, text);
    // The scripted presenter takes any message box, so an empty list shows the copy confirmed only
    // through the timed box.
    ScriptedMessagePresenter seam;
    SeenBox seen;
    QTimer::singleShot(0, [&seen] { watchForInfoBox(&seen); });
    QVERIFY(CopyTextToClipboard(text));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, text + QStringLiteral(" copied to clipboard"));
    QVERIFY(seam.messages.isEmpty());
}

void TestInfoBoxes::aboutVersionAndPictures()
{
    QCOMPARE(CAboutDialog::VersionText(), QStringLiteral("Version 1.00"));
    CAboutDialog box;
    QCOMPARE(box.size(), QSize(393 + 12, 266 + 140));
    QCOMPARE(box.currentPicture(), 220);
    QList<int> order;
    for (int i = 0; i < 6; ++i) {
        box.advancePicture();
        order << box.currentPicture();
    }
    // Starting from 220, the pictures go 222, 221, 223, 224, 220 and then back to 222, a cycle of
    // five.
    QCOMPARE(order, (QList<int> { 222, 221, 223, 224, 220, 222 }));
}

void TestInfoBoxes::aboutFadesInAndClosesOnClick()
{
    CAboutDialog box;
    QCOMPARE(box.opacityStep(), 0);
    QCOMPARE(box.windowOpacity(), 0.0);
    box.show();
    QVERIFY(box.fading());
    QTRY_VERIFY_WITH_TIMEOUT(!box.fading(), 10000);
    QCOMPARE(box.opacityStep(), CAboutDialog::kFullOpacity);
    // Full opacity is step 244 of 255, so the box stays slightly see-through.
    QVERIFY(qAbs(box.windowOpacity() - 244.0 / 255.0) < 0.01);

    // A click in the box rejects it.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(40, 100));
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Rejected));

    CAboutDialog second;
    second.show();
    QTest::keyClick(&second, Qt::Key_Escape);
    QVERIFY(!second.isVisible());
}

QTEST_MAIN(TestInfoBoxes)
#include "test_infoboxes.moc"
