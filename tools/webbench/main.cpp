// Measures what the user waits for in the main window: a local page and a
// PDF document shown through ShowInBrowser, the favourites file with many
// addresses, and tab group switches.

#include "app/MainLayout.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceServices.h"
#include "web/CWebPageForm.h"
#include "web/SavedUrls.h"
#include "web/WebNavigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QStatusBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace corvane;

namespace {

struct Result {
    double median;
    double worst;
};

// Unlike the processor-timed version, only wall time is kept. The median is the element at size/2,
// so for 20 runs it is the 11th fastest. runs must be at least one.
Result Time(int runs, const std::function<void(int)> &body)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        body(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back() };
}

void Report(const char *what, int runs, Result r)
{
    std::printf("%-48s %6d runs  median %9.3f ms  worst %9.3f ms\n", what, runs, r.median, r.worst);
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // If the file cannot be opened, nothing is written and nothing is reported.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SetDataFolderOverride(dir.path());
    for (const char *name : { "A.htm", "B.htm" })
        WriteFile(dir.filePath(QLatin1String(name)), QByteArray("<html><body><h1>") + name + "</h1></body></html>");
    for (const char *name : { "A.pdf", "B.pdf" }) {
        QPdfWriter writer(dir.filePath(QLatin1String(name)));
        QPainter painter(&writer);
        // A new page follows every page but the fifth, so the document has exactly five pages and
        // no blank one at the end.
        for (int page = 0; page < 5; ++page) {
            painter.drawText(QRect(0, 0, 4000, 400), QStringLiteral("Page %1").arg(page + 1));
            if (page < 4)
                writer.newPage();
        }
    }

    QMainWindow window;
    auto *pane = new QLabel(window.statusBar());
    window.statusBar()->addWidget(pane, 1);
    MainLayout layout(window.statusBar(), pane, ReferenceServices(), nullptr);
    window.setCentralWidget(&layout);
    window.resize(1200, 800);
    window.show();
    WebNavigator *navigator = layout.navigator();
    // This first call only starts the engine, so the timed calls below do not pay for that.
    navigator->ShowLocalPage(QStringLiteral("A.htm")); // engine start-up, not measured

    const char *pages[] = { "A.htm", "B.htm" };
    const char *pdfs[] = { "A.pdf", "B.pdf" };
    // Calls alternate between A and B (i % 2), so every call shows a page other than the current
    // one.
    Report("ShowLocalPage, small HTML page", 20,
        Time(20, [&](int i) { navigator->ShowLocalPage(QLatin1String(pages[i % 2])); }));
    Report("ShowLocalPage, 5-page PDF document", 10,
        Time(10, [&](int i) { navigator->ShowLocalPage(QLatin1String(pdfs[i % 2])); }));

    const char *groups[] = { "CommonMeds", "AllMeds", "Billing", "DSM", "Choice", "Conditions" };
    // The six groups are cycled with i % 6, so 600 runs are 100 switches to each group.
    Report("ShowTabGroup (23 tabs, next group)", 600,
        Time(600, [&](int i) { layout.ShowTabGroup(QLatin1String(groups[i % 6])); }));

    const QString urls = dir.filePath(QLatin1String(kSavedUrlsFile));
    const QString temp = dir.filePath(QLatin1String(kTempSavedUrlsFile));
    QByteArray many;
    // Each address ends with a newline, giving 10,000 lines.
    for (int i = 0; i < 10000; ++i)
        many += "https://example.org/page/" + QByteArray::number(i) + "\n";
    WriteFile(urls, many);
    Report("ReadSavedUrls, 10,000 addresses", 20, Time(20, [&](int) { ReadSavedUrls(urls); }));
    Report("DeleteSavedUrl, 10,000 addresses", 20,
        Time(20, [&](int i) { DeleteSavedUrl(urls, temp, QStringLiteral("https://example.org/page/%1").arg(i * 7)); }));
    // This runs after the deletions, so it appends to a file of 9,980 lines.
    Report("AppendSavedUrl", 100,
        Time(100, [&](int i) { AppendSavedUrl(urls, QStringLiteral("https://example.org/new/%1").arg(i)); }));
    return 0;
}
