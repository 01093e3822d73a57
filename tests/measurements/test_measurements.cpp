// The test catalogue by age and the conversion of scores, through the core
// rules and the real sheet.

#include "TestSupport.h"

#include "measurements/CMeasurementGraph.h"
#include "measurements/CMeasurementSheet.h"
#include "measurements/CMeasurementTypes.h"
#include "measurements/ScoreConversion.h"
#include "measurements/TestCatalog.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

using namespace corvane;

namespace {

// The trailing space is part of the catalogue name, as catalogueLines shows, and Find compares
// names exactly.
const QString kBdi = QStringLiteral("Beck Depression Inventory-II (BDI-II) ");
const QString kBsid = QStringLiteral("Bayley Scales of Infant Development - 2 (BSID-II)");
const QString kAsiep = QStringLiteral("Autism Screening Instrument for Educational Planning (ASIEP-2)");

// Returns a pointer into list; where list is a temporary, as below, the pointer is used only
// within the same full expression.
const ListedTest *Find(const QList<ListedTest> &list, const QString &name)
{
    for (const ListedTest &t : list) {
        if (t.test.name == name)
            return &t;
    }
    return nullptr;
}

// The standard normal distribution, computed apart from the program.
double TrueNormalPercentile(double z)
{
    // Gives the normal CDF as a percentage through the complementary error function: z = 1 gives
    // 50 × erfc(-0.7071) ≈ 84.13.
    return 50.0 * std::erfc(-z / std::sqrt(2.0));
}

// The z of a percentile, by halving the interval.
double ZOfPercentile(double percentile)
{
    // Bisection over [-10, 10], relying on TrueNormalPercentile rising with z; 200 halvings
    // exhaust double precision. A percentile of 84 converges to z ≈ 0.994, shown as 0.99.
    double low = -10;
    double high = 10;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        (TrueNormalPercentile(mid) < percentile ? low : high) = mid;
    }
    return (low + high) / 2;
}

int TrueStanine(double percentile)
{
    int stanine = 1;
    // Counts the cuts at or below the percentile: 84 passes the first six, giving 7, and exactly
    // 4.0 already gives 2.
    for (double cut : { 4.0, 11.0, 23.0, 40.0, 60.0, 77.0, 89.0, 96.0 })
        stanine += percentile >= cut ? 1 : 0;
    return stanine;
}

} // namespace

class TestMeasurements : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test routes program messages to messages_, cleared first, and cleanup detaches it
        // again.
        SetMessagePresenter(&messages_);
        messages_.clear();
    }
    void cleanup() { SetMessagePresenter(nullptr); }

    void catalogueLines()
    {
        // The line is tab-separated: leading tabs, then name, type, minimum age, maximum age and a
        // YES/NO flag. Trailing spaces in name and type are kept.
        const TestRow row = ParseTestLine(
            QStringLiteral("\t\t\tBeck Depression Inventory-II (BDI-II) \t Behavior Rating Scale \t13\t80\tYES"));
        QCOMPARE(row.name, kBdi);
        QCOMPARE(row.type, QStringLiteral("Behavior Rating Scale "));
        QCOMPARE(row.ageRangeText(), QStringLiteral("13 through 80"));
        const TestRow half = ParseTestLine(QStringLiteral("\t\t\t\t?\tX (Y)\tZ\t1.5\t100\tNO"));
        // A minimum age of 1.5 is stored as 1, while ageRangeText still shows 1.5.
        QCOMPARE(half.minimumAge, 1);
        QCOMPARE(half.maximumAge, 100);
        QCOMPARE(half.ageRangeText(), QStringLiteral("1.5 through 100"));

        const QStringList types = TestTypeNames();
        // 55 entries: ALL Types first, then an empty string, and the rest include names with
        // trailing spaces.
        QCOMPARE(types.size(), 55);
        QCOMPARE(types.first(), QStringLiteral("ALL Types"));
        QCOMPARE(types.at(1), QString());
        QCOMPARE(types.last(), QStringLiteral("Symptom Checklist"));
        QVERIFY(types.contains(QStringLiteral("Malingering Screen ")));
        QVERIFY(types.contains(QStringLiteral("Proj-Inkblot ")));

        const QList<TestRow> &all = TestCatalog();
        QCOMPARE(all.size(), 264);
        for (const TestRow &t : all) {
            QVERIFY2(!t.name.isEmpty() && !t.type.isEmpty(), qPrintable(t.name));
            // Each test's ages are ordered and end no later than 105.
            QVERIFY2(t.minimumAge <= t.maximumAge && t.maximumAge <= 105, qPrintable(t.name));
            // Every test's type is one of the listed types.
            QVERIFY2(types.contains(t.type), qPrintable(t.type));
        }
    }

    void typesAndAges()
    {
        // With every type at age 24, all 264 tests are listed, ending with YMRS after YBOCS.
        // checked marks those whose age range holds the age, so BDI-II (13 to 80) is ticked and
        // the infant scale is not; ASIEP-2 is ticked at age 1.
        const QList<ListedTest> all = FillTestList(AllTestTypes(), 24);
        QCOMPARE(all.size(), 264);
        QCOMPARE(all.last().test.name, QStringLiteral("Young Mania Rating Scale (YMRS)"));
        QCOMPARE(all.at(all.size() - 2).test.name, QStringLiteral("Yale-Brown Obsessive Compulsive Scale (YBOCS)"));
        // The BDI-II is reached through its own type.
        QVERIFY(Find(FillTestList(QStringLiteral("Depression Scale"), 24), kBdi));
        QVERIFY(Find(all, kBdi) && Find(all, kBdi)->checked);
        QVERIFY(Find(all, kBsid) && !Find(all, kBsid)->checked);
        QVERIFY(Find(FillTestList(AllTestTypes(), 1), kAsiep)->checked);

        for (const QString &type :
            { QStringLiteral("Neuro: Visual"), QStringLiteral("Symptom Checklist"), QStringLiteral("IQ") }) {
            const QList<ListedTest> some = FillTestList(type, 24);
            QVERIFY2(!some.isEmpty(), qPrintable(type));
            for (const ListedTest &t : some)
                QVERIFY(t.test.type.contains(type));
        }
        // "IQ" also lists the types that contain it.
        bool cognitive = false;
        for (const ListedTest &t : FillTestList(QStringLiteral("IQ"), 24))
            cognitive = cognitive || t.test.type == QStringLiteral("Cognitive/IQ");
        QVERIFY(cognitive);
        // An empty type lists all 264, and the match is case-sensitive, so iq lists none.
        QCOMPARE(FillTestList(QString(), 24).size(), 264);
        QCOMPARE(FillTestList(QStringLiteral("iq"), 24).size(), 0);
    }

    void ageFields()
    {
        // The age is the current year minus the birth year, 2014 - 1990 = 24, and the other field
        // gets the value with " (?) " appended; the reverse gives 2014 - 30 = 1984. An empty birth
        // year gives 2014, as 2014 - 0, and a non-numeric age gives 0.
        QCOMPARE(AgeFromBirthYear(QStringLiteral("1990"), 2014).otherFieldText, QStringLiteral("24 (?) "));
        QCOMPARE(AgeFromBirthYear(QStringLiteral("1990"), 2014).clientAge, 24);
        QCOMPARE(AgeFromAgeField(QStringLiteral("30"), 2014).otherFieldText, QStringLiteral("1984 (?) "));
        QCOMPARE(AgeFromBirthYear(QString(), 2014).clientAge, 2014);
        QCOMPARE(AgeFromAgeField(QStringLiteral("abc"), 2014).clientAge, 0);
    }

    void sheetBirthYearEnter()
    {
        // ManualClock fixes the current time in 2014 for the age arithmetic below.
        ManualClock clock(QDateTime(QDate(2014, 6, 1), QTime(9, 0)));
        MeasurementSession session;
        QStringList opened;
        // The callback collects every address the sheet opens, so searches are counted without
        // launching anything.
        CMeasurementSheet sheet(&session, [&](const QString &a) { opened.append(a); });
        sheet.show();
        CMeasurementTypes *page = sheet.typesPage();
        QCOMPARE(page->ageEdit()->text(), QStringLiteral("24"));
        QCOMPARE(page->testList()->topLevelItemCount(), 264);
        QVERIFY(opened.isEmpty());

        // The ticks follow the age shown: BDI-II (13 to 80) and WAIS-IV (16 to
        // 90) are ticked for 24, the infant scale is not.
        auto checked = [page](const QString &name) {
            // A row counts as ticked only if an exact-name match exists and its first column is
            // Checked.
            const auto items = page->testList()->findItems(name, Qt::MatchExactly, 0);
            return !items.isEmpty() && items.first()->checkState(0) == Qt::Checked;
        };
        QCOMPARE(session.clientAge, 24);
        QVERIFY(checked(kBdi));
        QVERIFY(checked(QStringLiteral("Wechsler Adult Intelligence Scale, Fourth Edition (WAIS-IV)")));
        QVERIFY(!checked(kBsid));

        page->birthYearEdit()->setText(QStringLiteral("1990"));
        // Return in the birth-year field fills the age field with 2014 - 1990 and keeps the
        // session's age at 24.
        QTest::keyClick(page->birthYearEdit(), Qt::Key_Return);
        QCOMPARE(page->ageEdit()->text(), QStringLiteral("24 (?) "));
        QCOMPARE(session.clientAge, 24);
        QVERIFY(checked(QStringLiteral("Wechsler Adult Intelligence Scale, Fourth Edition (WAIS-IV)")));
        QVERIFY(!checked(kBsid));

        // Escape in the age field confirms the age and leaves the sheet open.
        page->ageEdit()->setText(QStringLiteral("2"));
        QTest::keyClick(page->ageEdit(), Qt::Key_Escape);
        QVERIFY(sheet.isVisible());
        // Age 2 gives birth year 2014 - 2 = 2012, and the infant scale becomes ticked.
        QCOMPARE(page->birthYearEdit()->text(), QStringLiteral("2012 (?) "));
        QVERIFY(checked(kBsid));

        // A type narrows the list; a click on a test searches for it once.
        const int visual = page->typeCombo()->findText(QStringLiteral("Neuro: Visual"));
        QVERIFY(visual > 0);
        page->typeCombo()->setCurrentIndex(visual);
        // setCurrentIndex alone does not emit activated, so the user's choice is emitted by hand.
        emit page->typeCombo()->activated(visual);
        // The list then equals FillTestList for that type at age 2, the age confirmed last.
        QCOMPARE(page->testList()->topLevelItemCount(), FillTestList(QStringLiteral("Neuro: Visual"), 2).size());
        QTreeWidgetItem *first = page->testList()->topLevelItem(0);
        // Making the first row current opens exactly one search.
        page->testList()->setCurrentItem(first);
        QCOMPARE(opened.size(), 1);
        // The opened address ends with ?q= followed by the test's name.
        QVERIFY(opened.first().endsWith(QStringLiteral("?q=") + first->text(0)));
        first->setCheckState(0, Qt::Unchecked); // the same row again: no second search
        QCOMPARE(opened.size(), 1);

        // The next opening shows the age confirmed last, and ticks by it.
        CMeasurementSheet again(&session, {});
        // The second sheet shows exactly 2, without the (?) mark, and is given an empty callback
        // ({}).
        QCOMPARE(again.typesPage()->ageEdit()->text(), QStringLiteral("2"));
        const auto bsid = again.typesPage()->testList()->findItems(kBsid, Qt::MatchExactly, 0);
        QVERIFY(!bsid.isEmpty() && bsid.first()->checkState(0) == Qt::Checked);
    }

    // One score has one standing whatever the view; the percentile scale goes
    // through the inverse normal distribution; T is rounded.
    void conversions_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("view");
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("z");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("percentile");
        QTest::addColumn<int>("stanine");
        // Views travel as ints in the data table and are cast back to PlotView in conversions.
        const int sd = int(PlotView::StandardDeviations);
        const int percentiles = int(PlotView::Percentiles);
        // On scale 1, 130 gives z = 2.00, T = 50 + 10 × 2 = 70, percentile 97.7 and stanine 9, the
        // same in any view.
        QTest::newRow("IQ 130, SD view") << 1 << sd << 130.0 << "2.00"
                                         << "70"
                                         << "97.7" << 9;
        QTest::newRow("IQ 130, percentiles") << 1 << percentiles << 130.0 << "2.00"
                                             << "70"
                                             << "97.7" << 9;
        QTest::newRow("IQ 100") << 1 << int(PlotView::ZScore) << 100.0 << "0.00"
                                << "50"
                                << "50.0" << 5;
        QTest::newRow("subtest 13, SD view") << 0 << sd << 13.0 << "1.00"
                                             << "60"
                                             << "84.1" << 7;
        QTest::newRow("subtest 13, percentiles") << 0 << percentiles << 13.0 << "1.00"
                                                 << "60"
                                                 << "84.1" << 7;
        QTest::newRow("subtest 13, stanines") << 0 << int(PlotView::Stanines) << 13.0 << "1.00"
                                              << "60"
                                              << "84.1" << 7;
        // 75 gives z = -25 / 15 = -1.67 and T 33.3, rounded to 33; the percentile 4.8 is at or
        // above the cut 4, hence stanine 2.
        QTest::newRow("IQ 75") << 1 << sd << 75.0 << "-1.67"
                               << "33"
                               << "4.8" << 2;
        QTest::newRow("IQ 82") << 1 << sd << 82.0 << "-1.20"
                               << "38"
                               << "11.5" << 3;
        // On the percentile scale the score is the percentile: 84 maps back to z 0.994, shown as
        // 0.99, and T 59.9 rounds to 60.
        QTest::newRow("percentile 84") << kPercentileScale << sd << 84.0 << "0.99"
                                       << "60"
                                       << "84.0" << 7;
        QTest::newRow("percentile 84, T view") << kPercentileScale << int(PlotView::TScore) << 84.0 << "0.99"
                                               << "60"
                                               << "84.0" << 7;
        QTest::newRow("percentile 2") << kPercentileScale << sd << 2.0 << "-2.05"
                                      << "29"
                                      << "2.0" << 1;
        // Scale 4 takes z itself: -1.53 gives T 34.7, rounded to 35.
        QTest::newRow("z -1.53") << 4 << sd << -1.53 << "-1.53"
                                 << "35"
                                 << "6.3" << 2;
        // At 4 SD above the mean, a percentile of 99.997 prints as 100.0.
        QTest::newRow("top of the range") << 1 << sd << 160.0 << "4.00"
                                          << "90"
                                          << "100.0" << 9;
        QTest::newRow("bottom of the range") << 1 << sd << 40.0 << "-4.00"
                                             << "10"
                                             << "0.0" << 1;
    }

    void conversions()
    {
        QFETCH(int, scale);
        QFETCH(int, view);
        QFETCH(double, score);
        const Conversion c = Convert(scale, PlotView(view), score);
        // int(score) truncates, so -1.53 passes -1 as the integer score.
        const ResultTexts texts = FormatResults(scale, true, int(score), score, c);
        QTEST(texts.z, "z");
        QTEST(texts.t, "t");
        QTEST(texts.percentile, "percentile");
        QTEST(c.stanine, "stanine");
    }

    // Every scale, both sides of its mean, every view, against the normal
    // distribution computed here apart from the program: from the score to
    // its standing, and from the standing back to the score.
    void conversionsAgreeWithTheNormalDistribution()
    {
        for (int scale = 0; scale < kScaleCount; ++scale) {
            const ScoreScale &s = Scale(scale);
            // 41 scores run from lowest to highest in fortieths of the range; the 1e-9 slack keeps
            // the top score despite accumulated rounding.
            const double step = (s.highest - s.lowest) / 40.0;
            for (double score = s.lowest; score <= s.highest + 1e-9; score += step) {
                // Percentile-scale scores are percentiles, so their z comes from bisection rather
                // than from (score - mean) / sd.
                const double z = scale == kPercentileScale ? ZOfPercentile(score) : (score - s.mean) / double(s.sd);
                const double percentile = TrueNormalPercentile(z);
                const long t = std::lround(50 + 10 * z);
                const QString where = QStringLiteral("%1, %2").arg(QLatin1String(s.name)).arg(score);
                // Views 0 through Stanines are each checked against the same z and percentile.
                for (int view = 0; view <= int(PlotView::Stanines); ++view) {
                    const Conversion c = Convert(scale, PlotView(view), score);
                    QVERIFY2(std::abs(c.z - z) < 1e-9, qPrintable(where));
                    QVERIFY2(std::abs(c.percentile - percentile) < 1e-7, qPrintable(where));
                    QCOMPARE(FormatResults(scale, true, int(score), score, c).t, QString::number(t));
                    QCOMPARE(c.stanine, TrueStanine(percentile));
                    // Drawn where its z lies on the view's axis.
                    const PlotFrame frame = FrameFor(s, PlotView(view));
                    // In the view's frame, the plotted value must reduce to z: (plotted -
                    // frame.mean) / frame.sd.
                    QVERIFY2(std::abs((c.plotted - frame.mean) / frame.sd - z) < 1e-9, qPrintable(where));
                }
                // Back from the standing to the score.
                const double back = scale == kPercentileScale ? corvane::NormalPercentile(ZOfScore(scale, score))
                                                              : s.mean + ZOfScore(scale, score) * s.sd;
                QVERIFY2(std::abs(back - score) < 1e-7, qPrintable(where));
                // NormalQuantile takes a fraction, hence percentile / 100.
                QVERIFY2(std::abs(NormalQuantile(percentile / 100) - z) < 1e-7, qPrintable(where));
            }
        }
    }

    // The standard cuts: each begins the next stanine.
    void stanines()
    {
        const struct {
            double percentile;
            int stanine;
        } cases[] = { { 0.5, 1 }, { 3.99, 1 }, { 4.0, 2 }, { 10.99, 2 }, { 11.0, 3 }, { 22.99, 3 }, { 23.0, 4 },
            { 39.99, 4 }, { 40.0, 5 }, { 59.99, 5 }, { 60.0, 6 }, { 76.99, 6 }, { 77.0, 7 }, { 88.99, 7 }, { 89.0, 8 },
            { 95.99, 8 }, { 96.0, 9 }, { 100.0, 9 } };
        // Each cut is an inclusive lower bound: 3.99 stays in stanine 1, and 4.0 begins stanine 2.
        for (const auto &c : cases)
            QVERIFY2(StanineOf(c.percentile) == c.stanine, qPrintable(QString::number(c.percentile)));
        // The drawn stanine boundaries lie at the cuts.
        const QList<double> bounds = StanineBoundaries();
        QCOMPARE(bounds.size(), 8);
        const double cuts[] = { 4, 11, 23, 40, 60, 77, 89, 96 };
        for (int i = 0; i < 8; ++i)
            QVERIFY(std::abs(TrueNormalPercentile((bounds.at(i) - 50) / 12.25) - cuts[i]) < 1e-6);
    }

    void scoreChecks()
    {
        double score = 0;
        QString message;
        // An empty field gets the general message. A value out of range names the scale's range,
        // 40 to 160 for scale 1, and 39.9 fails as below it.
        QVERIFY(!CheckScore(QString(), 1, &score, &message));
        QCOMPARE(message, QStringLiteral("Please enter a score in the range shown."));
        QVERIFY(!CheckScore(QStringLiteral("161"), 1, &score, &message));
        QCOMPARE(message, QStringLiteral("Please enter a score in the range from 40 to 160"));
        QVERIFY(!CheckScore(QStringLiteral("39.9"), 1, &score, &message));
        // 40.9 is kept unrounded.
        QVERIFY(CheckScore(QStringLiteral("40.9"), 1, &score, &message));
        QCOMPARE(score, 40.9);
        // Text after the leading number is ignored: -3.5x reads as -3.5 on scale 4.
        QVERIFY(CheckScore(QStringLiteral("-3.5x"), 4, &score, &message));
        QCOMPARE(score, -3.5);
        // Parsing stops at the second dot, and a lone minus reads as 0.
        QCOMPARE(LeadingNumber(QStringLiteral(".5.5")), 0.5);
        QCOMPARE(LeadingNumber(QStringLiteral("-")), 0.0);
    }

    void axisLabels()
    {
        const QList<AxisLabel> sd = SdAxisLabels(1, PlotView::StandardDeviations);
        // Nine labels cover -4 to +4 SD. Index 4 is the mean, and its band carries +1sd and 34.100
        // %.
        QCOMPARE(sd.size(), 9);
        QCOMPARE(sd.first().text, QStringLiteral("-4"));
        QCOMPARE(sd.at(4).text, QStringLiteral("  0"));
        QCOMPARE(sd.last().text, QStringLiteral("  4"));
        QCOMPARE(sd.at(4).bandText, QStringLiteral("+1sd"));
        QCOMPARE(sd.at(3).bandText, QStringLiteral("-1sd"));
        QCOMPARE(sd.at(4).bandShare, QStringLiteral("34.100 %"));
        // The z view writes two decimals, and the T view at +2 SD writes 70.
        QCOMPARE(SdAxisLabels(1, PlotView::ZScore).at(2).text, QStringLiteral("-2.00"));
        QCOMPARE(SdAxisLabels(1, PlotView::TScore).at(6).text, QStringLiteral(" 70"));
        // Test values outside the scale's scores (beyond one point) are not written.
        const QList<AxisLabel> act = SdAxisLabels(10, PlotView::TestValues);
        // On scale 10, -4 SD lies more than a point below the lowest score and stays blank; -3 SD
        // shows 1 and +4 SD shows 36.
        QCOMPARE(act.first().text, QString()); // -4
        QCOMPARE(act.at(1).text, QStringLiteral("  1"));
        QCOMPARE(act.last().text, QStringLiteral(" 36"));
        QCOMPARE(StanineBands().size(), 9);
        // There are nine stanine bands, and the fifth covers percentiles 40-59.
        QCOMPARE(StanineBands().at(4).range, QStringLiteral("40-59"));
        // Percentiles are written as percentiles at the SD lines.
        const QList<AxisLabel> percentiles = SdAxisLabels(1, PlotView::Percentiles);
        // The outer SD lines show <0.1 and >99.9; -2 SD gives 2.3, the mean 50.0 and +1 SD 84.1.
        QCOMPARE(percentiles.at(0).text, QStringLiteral("<0.1"));
        QCOMPARE(percentiles.at(2).text, QStringLiteral("2.3"));
        QCOMPARE(percentiles.at(4).text, QStringLiteral("50.0"));
        QCOMPARE(percentiles.at(5).text, QStringLiteral("84.1"));
        QCOMPARE(percentiles.at(8).text, QStringLiteral(">99.9"));
        // The percentile scale's test value at -1 SD reads 15.9, its percentile there.
        QCOMPARE(SdAxisLabels(kPercentileScale, PlotView::TestValues).at(3).text, QStringLiteral("15.9"));
    }

    void graphPage()
    {
        MeasurementSession session;
        QStringList opened;
        CMeasurementSheet sheet(&session, [&](const QString &a) { opened.append(a); });
        sheet.resize(1200, 680);
        sheet.show();
        CMeasurementGraph *page = sheet.graphPage();
        sheet.pages()->setCurrentWidget(page);
        // The graph page starts on the IQ scale.
        QCOMPARE(page->scaleCombo()->currentText(), QStringLiteral("IQ (Wechsler) test"));

        // Shading with no score asks for one.
        page->SelectShading(MeasurementSession::Shading::Above);
        QCOMPARE(messages_.messageTexts(), QStringList { QStringLiteral("Please enter a score in the range shown.") });

        QTest::keyClicks(page->scoreEdit(), QStringLiteral("130"));
        // CalculateScore returns true for a valid score and fills the result labels, here with
        // scale 1's SD of 15.00 and range of 40 to 160.
        QVERIFY(page->CalculateScore());
        QCOMPARE(page->resultLabel(QStringLiteral("z-Score:"))->text(), QStringLiteral("2.00"));
        QCOMPARE(page->resultLabel(QStringLiteral("T-Score:"))->text(), QStringLiteral("70"));
        QCOMPARE(page->resultLabel(QStringLiteral("Percentile:"))->text(), QStringLiteral("97.7"));
        QCOMPARE(page->resultLabel(QStringLiteral("Stanine:"))->text(), QStringLiteral("9"));
        QCOMPARE(page->resultLabel(QStringLiteral("Standard Deviation:"))->text(), QStringLiteral("15.00"));
        QCOMPARE(page->resultLabel(QStringLiteral("Range:"))->text(), QStringLiteral("40 to 160"));

        // The results are read by assistive technology with their captions.
        QAccessibleInterface *z = QAccessible::queryAccessibleInterface(page->resultLabel(QStringLiteral("z-Score:")));
        QVERIFY(z);
        // The accessible name joins the caption, without its colon, and the value.
        QCOMPARE(z->text(QAccessible::Name), QStringLiteral("z-Score 2.00"));

        // A score out of range leaves the previous results.
        page->scoreEdit()->setText(QStringLiteral("161"));
        QVERIFY(!page->CalculateScore());
        QCOMPARE(messages_.messageTexts().last(), QStringLiteral("Please enter a score in the range from 40 to 160"));
        // integerScore keeps 130 from the last valid calculation.
        QCOMPARE(session.integerScore, 130);

        // The percentile scale shows the entered score and has no percentile view.
        page->scoreEdit()->setText(QStringLiteral("84"));
        page->SelectScale(kPercentileScale);
        QVERIFY(page->CalculateScore());
        // The percentile view is disabled on the percentile scale and enabled again on scale 0.
        QVERIFY(!page->viewButton(PlotView::Percentiles)->isEnabled());
        QCOMPARE(page->resultLabel(QStringLiteral("Percentile:"))->text(), QStringLiteral("84.0"));
        QCOMPARE(page->resultLabel(QStringLiteral("z-Score:"))->text(), QStringLiteral("0.99"));
        QCOMPARE(page->resultLabel(QStringLiteral("T-Score:"))->text(), QStringLiteral("60"));
        QCOMPARE(page->resultLabel(QStringLiteral("Stanine:"))->text(), QStringLiteral("7"));
        // The plot page names its standard deviation as such.
        QStringList captions;
        for (const QLabel *label : page->plot()->parentWidget()->findChildren<QLabel *>())
            captions << label->text();
        QVERIFY(captions.contains(QStringLiteral("Standard Deviation:")));
        QVERIFY(!captions.contains(QStringLiteral("Variance:")));
        page->SelectScale(0);
        QVERIFY(page->viewButton(PlotView::Percentiles)->isEnabled());
        page->scoreEdit()->setText(QStringLiteral("13"));
        // Scale 0 with score 13 gives z 1.00, percentile 84.1 and stanine 7, which the loop below
        // checks in every view.
        page->SelectShading(MeasurementSession::Shading::Below);

        // Every view paints the curve; an emptied score field empties the results.
        auto curveDrawn = [page] {
            // The curve counts as drawn if any pixel in a grab of the plot is exactly QColor(0, 0,
            // 225).
            const QImage image = page->plot()->grab().toImage();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixelColor(x, y) == QColor(0, 0, 225))
                        return true;
                }
            }
            return false;
        };
        const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        for (int view = 0; view <= int(PlotView::Stanines); ++view) {
            page->SelectView(PlotView(view));
            QVERIFY(curveDrawn());
            // The view changes the labels, never the results.
            QCOMPARE(page->resultLabel(QStringLiteral("z-Score:"))->text(), QStringLiteral("1.00"));
            QCOMPARE(page->resultLabel(QStringLiteral("Percentile:"))->text(), QStringLiteral("84.1"));
            QCOMPARE(page->resultLabel(QStringLiteral("Stanine:"))->text(), QStringLiteral("7"));
            if (!shots.isEmpty()) // to look at: every view of one score
                sheet.grab().save(QDir(shots).filePath(QStringLiteral("score-view-%1.png").arg(view)));
        }
        page->scoreEdit()->clear();
        // Clearing the field empties the results, yet the curve is still painted.
        QCOMPARE(page->resultLabel(QStringLiteral("z-Score:"))->text(), QString());
        QVERIFY(curveDrawn());

        const int last = page->linksCombo()->count() - 1;
        // The links list holds kScaleCount + 5 entries. Activating the last one opens a single
        // address whose query holds an https link.
        QCOMPARE(page->linksCombo()->count(), kScaleCount + 5);
        emit page->linksCombo()->activated(last);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().contains(QStringLiteral("?q=https://")));
    }

private:
    ScriptedMessagePresenter messages_;
};

QTEST_MAIN(TestMeasurements)
#include "test_measurements.moc"
