// Measures what the user waits for in the decision tree drawing window: a
// whole paint of each chart and a sweep down and up its scroll range line by
// line. With --png DIR it writes, for every chart, the window as shown at
// the top and at the bottom and the whole chart unscrolled.

#include "SmallScreen.h"
#include "dxtrees/CDrawDecisionTree.h"
#include "dxtrees/TreeChartPainter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace corvane;

namespace {

struct Timing {
    double median = 0;
    double worst = 0;
    double cpu = 0; // processor time per run
};

template <typename Run> Timing Measure(int runs, Run run)
{
    std::vector<double> ms;
    const std::clock_t c0 = std::clock();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double cpu = 1000.0 * double(std::clock() - c0) / CLOCKS_PER_SEC / runs;
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back(), cpu };
}

void WritePictures(CDrawDecisionTree &window, const QString &dir)
{
    const int tree = window.tree();
    window.ScrollTo(0);
    window.grab().save(QDir(dir).filePath(QStringLiteral("tree%1-top.png").arg(tree)));
    window.ScrollTo(window.scrollLimit());
    window.grab().save(QDir(dir).filePath(QStringLiteral("tree%1-bottom.png").arg(tree)));
    window.ScrollTo(0);
    const ChartLayout &layout = window.chartPainter().layout();
    QImage whole(window.width(), layout.lowestBottom + 100, QImage::Format_RGB32);
    QPainter painter(&whole);
    window.chartPainter().Paint(painter, 0, window.frameGeometry().width(), whole.rect());
    painter.end();
    whole.save(QDir(dir).filePath(QStringLiteral("tree%1-whole.png").arg(tree)));
}

} // namespace

int main(int argc, char **argv)
{
    UseSmallScreen(); // the window as it opens on a 1280 x 720 screen
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int pngAt = int(args.indexOf(QStringLiteral("--png")));
    const QString pngDir = pngAt > 0 && pngAt + 1 < args.size() ? args.at(pngAt + 1) : QString();

    std::printf("%-6s %-6s %12s %12s %10s %14s %14s\n", "tree", "boxes", "paint med ms", "paint worst", "cpu ms",
        "sweep steps", "sweep ms/step");
    double worstPaint = 0;
    for (int tree = 0; tree < kTreeChartCount; ++tree) {
        CDrawDecisionTree window(tree);
        window.show();
        QApplication::processEvents();
        if (!pngDir.isEmpty())
            WritePictures(window, pngDir);
        // A whole paint of the window at spread positions, as the window
        // paints itself.
        QPixmap target(window.size());
        window.render(&target); // glyphs cached, as after the first paint
        const Timing paint = Measure(60, [&](int i) {
            window.ScrollTo((i * 37) % (window.scrollLimit() + 1));
            window.render(&target);
        });
        worstPaint = std::max(worstPaint, paint.median);
        // Down the whole range and back up, one line at a time.
        int steps = 0;
        const Timing sweep = Measure(1, [&](int) {
            window.ScrollTo(0);
            for (auto request : { ScrollRequest::LineDown, ScrollRequest::LineUp }) {
                for (int last = -1; last != window.scrollPosition(); ++steps) {
                    last = window.scrollPosition();
                    window.Scroll(request);
                    window.repaint();
                }
            }
        });
        std::printf("%-6d %-6d %12.2f %12.2f %10.2f %14d %14.3f\n", tree, TreeChartAt(tree).boxCount, paint.median,
            paint.worst, paint.cpu, steps, sweep.median / std::max(steps, 1));
    }
    std::printf("worst median paint: %.2f ms (target <= 16 ms)\n", worstPaint);
    return 0;
}
