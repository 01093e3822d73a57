/*
 * Checks the static tree-chart tables and the layouts computed from them, without opening any
 * window. Trees are addressed by index from 0 to kTreeChartCount - 1. Table checks read
 * TreeChartAt directly, geometry checks go through LayoutTreeChart, and scroll checks feed a
 * chart's scrollLimit to ScrolledPosition and ScrollBarFor. The two helpers decide whether a
 * layout arrow ends exactly on a box edge or on another arrow.
 */
#include "dxtrees/TreeChartLayout.h"

#include <QtTest>

using namespace corvane;

namespace {

// Treats a–b as axis-aligned: equal x means vertical, otherwise horizontal, and endpoints count.
// Example: (300, 504) lies on (300, 444)–(300, 504) because x matches and 504 is within 444..504.
bool OnSegment(QPoint p, QPoint a, QPoint b)
{
    if (a.x() == b.x())
        return p.x() == a.x() && p.y() >= std::min(a.y(), b.y()) && p.y() <= std::max(a.y(), b.y());
    return p.y() == a.y() && p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x());
}

// Whether a point lies on a box's edge or on one of the chart's arrows
// (other than the arrow `except`).
bool EndsOnChart(QPoint p, const ChartLayout &layout, int except)
{
    // Only the top and left edges of each box are tested.
    for (const BoxShape &box : layout.boxes) {
        const ChartRect &r = box.rect;
        if (OnSegment(p, { r.left, r.top }, { r.right, r.top })
            || OnSegment(p, { r.left, r.top }, { r.left, r.bottom }))
            return true;
    }
    for (int i = 0; i < layout.arrows.size(); ++i) {
        const QList<QPoint> &path = layout.arrows.at(i).path;
        // The except test sits in the loop condition, so that arrow is skipped whole; its own last
        // segment would always contain its end point.
        for (int k = 1; i != except && k < path.size(); ++k)
            if (OnSegment(p, path.at(k - 1), path.at(k)))
                return true;
    }
    return false;
}

} // namespace

class TestTreeCharts : public QObject {
    Q_OBJECT

private slots:
    void chartsHaveTheirBoxes_data();
    void chartsHaveTheirBoxes();
    void arrowsJoinExistingBoxes_data();
    void arrowsJoinExistingBoxes();
    void anxietyChartEndsWhereExpected();
    void moodScrollSteps();
    void closingTitleShowsAtTheLimit();
};

void TestTreeCharts::chartsHaveTheirBoxes_data()
{
    QTest::addColumn<int>("tree");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("anxiety") << 0 << 32 << 16
                             << "No Anxiety Disorder (symptoms of fear, anxiety, or avoidance that are not "
                                "clinically significant).";
    QTest::newRow("medical") << 1 << 34 << 17 << "No mental disorder due to a General Medical Condition.";
    QTest::newRow("mood") << 2 << 38 << 19 << "No Mood Disorder (mood symptoms that are not clinically significant).";
    QTest::newRow("psychotic") << 3 << 24 << 11 << "298.9 PSYCHOTIC DISORDER NOS";
    QTest::newRow("somatoform") << 4 << 27 << 13
                                << "No Somatoform Disorder (somatoform symptoms that are not clinically "
                                   "significant).";
    QTest::newRow("substance") << 5 << 30 << 15
                               << "No Substance-Induced disorder(substance induced symptoms that are not "
                                  "clinically significant).";
}

void TestTreeCharts::chartsHaveTheirBoxes()
{
    QFETCH(int, tree);
    QFETCH(int, boxes);
    QFETCH(int, lastRow);
    QFETCH(QString, lastText);
    const TreeChart &chart = TreeChartAt(tree);
    QCOMPARE(chart.boxCount, boxes);
    QCOMPARE(chart.boxes[boxes - 1].row, lastRow);
    QCOMPARE(QString::fromLatin1(chart.boxes[boxes - 1].text), lastText);
    bool usesColumn3 = false;
    for (int i = 0; i < chart.boxCount; ++i) {
        QVERIFY(chart.boxes[i].row <= lastRow); // the last box is the lowest
        usesColumn3 = usesColumn3 || chart.boxes[i].column == 3;
    }
    // widened must be set exactly when some box uses column 3, so the test fails either way.
    QCOMPARE(usesColumn3, chart.widened);
}

void TestTreeCharts::arrowsJoinExistingBoxes_data()
{
    QTest::addColumn<int>("tree");
    for (int t = 0; t < kTreeChartCount; ++t)
        QTest::addRow("tree %d", t) << t;
}

void TestTreeCharts::arrowsJoinExistingBoxes()
{
    QFETCH(int, tree);
    const TreeChart &chart = TreeChartAt(tree);
    QCOMPARE(chart.arrowCount, chart.boxCount - 1);
    for (int i = 0; i < chart.arrowCount; ++i) {
        const ChartArrow &a = chart.arrows[i];
        // source and target are 1-based box numbers, checked before they index boxes with -1
        // below.
        QVERIFY2(a.source >= 1 && a.source <= chart.boxCount && a.target >= 1 && a.target <= chart.boxCount,
            qPrintable(QStringLiteral("arrow %1").arg(i)));
        const ChartBox &s = chart.boxes[a.source - 1];
        const ChartBox &t = chart.boxes[a.target - 1];
        // Each form fixes where the target sits in the grid. Right keeps the row, Down keeps the
        // column, Elbow drops exactly one row and DownRight drops any number of rows; all but Down
        // move to a higher column. RightUp must not appear in a table at all.
        switch (a.form) {
        case ArrowForm::Right:
            QVERIFY(s.row == t.row && t.column > s.column);
            break;
        case ArrowForm::Down:
            QVERIFY(s.column == t.column && t.row > s.row);
            break;
        case ArrowForm::Elbow:
            QVERIFY(t.row == s.row + 1 && t.column > s.column);
            break;
        case ArrowForm::DownRight:
            QVERIFY(t.row > s.row && t.column > s.column);
            break;
        case ArrowForm::RightUp:
            QFAIL("right-up arrows only join other arrows");
        }
    }
    // Arrows that end on another arrow's line end exactly on it.
    const ChartLayout layout = LayoutTreeChart(tree);
    // Layout arrows from index arrowCount on are beyond the table, and each passes its own index
    // as except.
    for (int i = chart.arrowCount; i < layout.arrows.size(); ++i)
        QVERIFY(EndsOnChart(layout.arrows.at(i).path.last(), layout, i));
}

void TestTreeCharts::anxietyChartEndsWhereExpected()
{
    const ChartLayout layout = LayoutTreeChart(0);
    QCOMPARE(layout.lowestBottom, 1744);
    // B7's "No" elbow: down 60 pixels from its bottom middle, right to B9.
    const ArrowShape &elbow = layout.arrows.at(8);
    QCOMPARE(elbow.path, (QList<QPoint> { { 300, 444 }, { 300, 504 }, { 430, 504 } }));
    // The head stroke starts 10 pixels back along the last segment and 5 above the tip (430, 504);
    // the label sits 2 pixels right of the start.
    QCOMPARE(elbow.headStroke1, QPoint(420, 499));
    QCOMPARE(elbow.labelAt, QPoint(302, 444));
    QCOMPARE(elbow.label, QStringLiteral("No"));
}

void TestTreeCharts::moodScrollSteps()
{
    const int limit = TreeChartAt(2).scrollLimit;
    QCOMPARE(limit, 760);
    // The line step is 7 and the page step 38, clamped to 0..limit: 756 + 7 = 763 gives 760, and
    // 20 - 38 = -18 gives 0.
    QCOMPARE(ScrolledPosition(ScrollRequest::LineDown, 0, limit), 7);
    QCOMPARE(ScrolledPosition(ScrollRequest::PageDown, 0, limit), 38);
    QCOMPARE(ScrolledPosition(ScrollRequest::LineDown, 756, limit), 760);
    QCOMPARE(ScrolledPosition(ScrollRequest::LineDown, 760, limit), 760);
    QCOMPARE(ScrolledPosition(ScrollRequest::PageUp, 20, limit), 0);
    QCOMPARE(ScrolledPosition(ScrollRequest::LineUp, 0, limit), 0);
    int position = 0;
    // Twenty pages reach 20 × 38 = 760 exactly, and the other ten stay clamped there.
    for (int i = 0; i < 30; ++i)
        position = ScrolledPosition(ScrollRequest::PageDown, position, limit);
    QCOMPARE(position, 760);
    const ScrollBarMetrics bar = ScrollBarFor(limit);
    // The thumb's maximum follows from these: 820 - 82 + 1 = 739.
    QCOMPARE(bar.rangeMax, 820);
    QCOMPARE(bar.pageSize, 82);
    QCOMPARE(bar.thumbMax, 739);
}

void TestTreeCharts::closingTitleShowsAtTheLimit()
{
    for (int tree = 0; tree < kTreeChartCount; ++tree) {
        const int limit = TreeChartAt(tree).scrollLimit;
        // This is the closing title's top at the scroll limit, lowestBottom - 2 × limit + 50; its
        // 40-pixel band must fit within 494..634 for every tree.
        const int top = LayoutTreeChart(tree).lowestBottom - 2 * limit + 50;
        QVERIFY2(top >= 494 && top + 40 <= 634, qPrintable(QString::number(tree)));
    }
}

QTEST_GUILESS_MAIN(TestTreeCharts)
#include "test_tree_charts.moc"
