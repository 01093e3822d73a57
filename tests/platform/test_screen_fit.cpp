// Windows kept on the screen: the rectangle arithmetic behind fitting a
// window and arranging two side by side.
#include "platform/ScreenFit.h"

#include <QtTest>

using namespace corvane;

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void fitFrame_data();
    void fitFrame();
    void sideBySide_data();
    void sideBySide();
};

void TestScreenFit::fitFrame_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");

    const QRect laptop(0, 0, 1280, 720);
    // A panel at the top and a dock on the left.
    const QRect panelled(64, 27, 1216, 693);
    QTest::newRow("inside stays") << QRect(100, 50, 800, 600) << laptop << QRect(100, 50, 800, 600);
    QTest::newRow("exactly the area") << laptop << laptop << laptop;
    QTest::newRow("off the right") << QRect(1350, 40, 842, 600) << laptop << QRect(438, 40, 842, 600);
    QTest::newRow("below the bottom") << QRect(40, 300, 1200, 600) << laptop << QRect(40, 120, 1200, 600);
    QTest::newRow("title bar above") << QRect(20, -60, 1180, 600) << laptop << QRect(20, 0, 1180, 600);
    QTest::newRow("left of the screen") << QRect(-300, 10, 400, 300) << laptop << QRect(0, 10, 400, 300);
    QTest::newRow("taller than the area") << QRect(20, -50, 1180, 900) << laptop << QRect(20, 0, 1180, 720);
    QTest::newRow("larger both ways") << QRect(-10, -10, 1600, 1000) << laptop << laptop;
    QTest::newRow("under the panel") << QRect(0, 0, 800, 600) << panelled << QRect(64, 27, 800, 600);
    QTest::newRow("larger than the panelled area") << QRect(0, 0, 1309, 840) << panelled << panelled;
    QTest::newRow("on a second screen") << QRect(2000, 100, 800, 600) << QRect(1280, 0, 1920, 1080)
                                        << QRect(2000, 100, 800, 600);
    QTest::newRow("off a second screen") << QRect(3000, 900, 800, 600) << QRect(1280, 0, 1920, 1080)
                                         << QRect(2400, 480, 800, 600);
}

void TestScreenFit::fitFrame()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, fitted);
    QCOMPARE(FitFrameInto(frame, available), fitted);
    QVERIFY(available.contains(FitFrameInto(frame, available)));
}

void TestScreenFit::sideBySide_data()
{
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("firstPlaced");
    QTest::addColumn<QRect>("secondPlaced");

    const QRect wide(0, 0, 2560, 1440);
    const QRect large(0, 0, 1600, 1000);
    const QRect laptop(0, 0, 1280, 720);
    const QRect laptopPanel(0, 27, 1280, 693);
    // Where both fit, the written arrangement: x = 20, then 20 pixels right
    // of the first; each keeps its y and size.
    QTest::newRow("room for both") << QRect(300, 100, 1180, 700) << QRect(500, 80, 842, 700) << wide << wide
                                   << QRect(20, 100, 1180, 700) << QRect(1220, 80, 842, 700);
    // The second would start at x = 1220 and end beyond 1600: pulled back.
    QTest::newRow("second off the right") << QRect(300, 100, 1180, 700) << QRect(500, 80, 842, 700) << large << large
                                          << QRect(20, 100, 1180, 700) << QRect(758, 80, 842, 700);
    // A 1280 screen: the second would start beyond its edge.
    QTest::newRow("second beyond the screen") << QRect(50, 0, 1180, 680) << QRect(60, 0, 842, 680) << laptop << laptop
                                              << QRect(20, 0, 1180, 680) << QRect(438, 0, 842, 680);
    // The first's title bar above the screen, and taller than the area.
    QTest::newRow("first above the screen") << QRect(50, -40, 1180, 760) << QRect(60, 10, 842, 600) << laptop
                                            << laptopPanel << QRect(20, 27, 1180, 693) << QRect(438, 27, 842, 600);
    // A screen that lies to the right of another: x = 20 on that screen.
    QTest::newRow("second screen") << QRect(1700, 100, 600, 500) << QRect(2400, 100, 600, 500)
                                   << QRect(1280, 0, 1920, 1080) << QRect(1280, 0, 1920, 1080)
                                   << QRect(1300, 100, 600, 500) << QRect(1920, 100, 600, 500);
}

void TestScreenFit::sideBySide()
{
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    QFETCH(QRect, screen);
    QFETCH(QRect, available);
    QFETCH(QRect, firstPlaced);
    QFETCH(QRect, secondPlaced);
    const SideBySide placed = ArrangeSideBySide(first, second, screen, available, 20, 20);
    QCOMPARE(placed.first, firstPlaced);
    QCOMPARE(placed.second, secondPlaced);
}

QTEST_GUILESS_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
