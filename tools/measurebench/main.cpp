// Measures what the user waits for on the score conversion page: a new
// score recomputed (z, T, percentile, stanine) and the plot repainted, on
// the narrowest and the widest scales and in every view.

#include "measurements/CGaussianPlot.h"
#include "measurements/CMeasurementGraph.h"
#include "measurements/CMeasurementSheet.h"
#include "measurements/TestCatalog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace corvane;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MeasurementSession session;
    // The message callback given to the sheet ignores its text, so the run stops for nothing.
    CMeasurementSheet sheet(&session, [](const QString &) {});
    sheet.resize(1280, 680);
    sheet.show();
    CMeasurementGraph *page = sheet.graphPage();
    sheet.pages()->setCurrentWidget(page);
    QApplication::processEvents();
    // The page is made current and events are processed first so the plot is laid out. The pixmap
    // then takes the plot's size, and every repaint below renders into it.
    QPixmap target(page->plot()->size());

    // Wall-clock and processor time: on a busy machine the second tells what
    // the page itself costs.
    std::printf("%-26s %-20s %10s %10s %10s\n", "scale", "view", "median ms", "worst ms", "cpu ms");
    const char *const kViewNames[]
        = { "Standard Deviations", "Test Values", "Z-Score", "T-Score", "Percentiles", "Stanines" };
    double worstOverall = 0;
    double worstCpu = 0;
    for (int scale : { 0, 1, 7 }) {
        page->SelectScale(scale);
        const ScoreScale &s = Scale(scale);
        for (int view = 0; view <= int(PlotView::Stanines); ++view) {
            page->SelectView(PlotView(view));
            std::vector<double> ms;
            std::vector<double> cpu;
            for (int i = 0; i < 25; ++i) {
                const std::clock_t c0 = std::clock();
                // Multiplying by 7919 and taking the remainder over the scale's range spreads the
                // 25 scores across it. For a scale of 0 to 10 (11 values), 7919 % 11 = 10, so the
                // scores run 0, 10, 9, 8 and so on.
                const int score = s.lowest + (i * 7919) % (s.highest - s.lowest + 1);
                QElapsedTimer t;
                t.start();
                page->scoreEdit()->setText(QString::number(score));
                page->CalculateScore();
                page->plot()->render(&target);
                ms.push_back(double(t.nsecsElapsed()) / 1e6);
                cpu.push_back(1000.0 * double(std::clock() - c0) / CLOCKS_PER_SEC);
            }
            // Once sorted, the median is the middle element (the 13th of 25) and the worst is the
            // last.
            std::sort(ms.begin(), ms.end());
            std::sort(cpu.begin(), cpu.end());
            worstOverall = std::max(worstOverall, ms.back());
            worstCpu = std::max(worstCpu, cpu.back());
            // The last column is the median processor time; the worst processor time goes only
            // into the summary line.
            std::printf("%-26s %-20s %10.2f %10.2f %10.2f\n", s.name, kViewNames[view], ms[ms.size() / 2], ms.back(),
                cpu[cpu.size() / 2]);
        }
    }
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 100; ++i)
        FillTestList(AllTestTypes(), i % 90);
    // The figure is the average of one fill, taken over 100 fills, each with a different second
    // argument from 0 to 89.
    std::printf("filling the test list (264 tests): %.3f ms\n", double(t.nsecsElapsed()) / 1e6 / 100);
    std::printf("worst new score, recompute and repaint: %.2f ms wall, %.2f ms processor (target 16 ms)\n",
        worstOverall, worstCpu);
    return 0;
}
