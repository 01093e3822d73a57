// Filling and painting the month calendar with a busy month: 1,000
// appointments (about 32 a day) among a store of other months' ones. A paint
// must stay well inside a frame (16 ms) so that scrolling and resizing the
// calendar stay smooth.
//
//   QT_QPA_PLATFORM=offscreen build/bin/bench_month_calendar
//   ORVIK_BENCH_MONTH_APPOINTMENTS=2000 ... to change the month's load

#include "appointments/AppointmentStore.h"
#include "appointments/CCalCtrlDlg.h"
#include "appointments/CWMDateCtrl.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace corvane;

namespace {
const QDate kMonth(2015, 3, 10);
QList<AppointmentRecord> g_records;
CWMDateCtrl *g_control = nullptr;

int envInt(const char *name, int fallback)
{
    const char *value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// `inMonth` appointments spread over the month's days between 7 AM and 7 PM,
// and `elsewhere` in the months around it, in the forms the calendar writes.
QList<AppointmentRecord> practice(int inMonth, int elsewhere)
{
    QList<AppointmentRecord> records;
    const QStringList first = QStringLiteral("Ann,Bob,Carla,Dan,Eve,Frank,Gina,Hugo").split(u',');
    const QStringList last = QStringLiteral("Lee,Stone,Diaz,Wu,Moss,Hale,Park,Bell,Okafor").split(u',');
    const QDate start(kMonth.year(), kMonth.month(), 1);
    const int days = kMonth.daysInMonth();
    quint32 number = 1000;
    const auto add = [&](const QDate &date, int i) {
        const int minutes = 7 * 60 + (i * 25) % (12 * 60);
        records.append(MakeAppointmentRecord(last.at(i % last.size()), first.at(i % first.size()),
            CalendarTimeText(minutes / 60, minutes % 60), CalendarDateText(date), QStringLiteral("50"),
            QStringLiteral("99213   Low complexity follow-up"), QString::number(++number), QString(),
            QLatin1String(kDefaultAppointmentColour)));
    };
    for (int i = 0; i < inMonth; ++i)
        add(start.addDays(i % days), i);
    for (int i = 0; i < elsewhere; ++i)
        add(start.addDays(-400 + (i % 800) + (i % 800 >= 400 ? days : 0)), i);
    return records;
}

void BM_FillMonth(benchmark::State &state)
{
    for (auto _ : state)
        CCalCtrlDlg::FillControl(g_control, g_records, kMonth);
    state.counters["items"] = g_control->sheet().itemCount();
}

void paintOnce(QImage &image)
{
    QPainter painter(&image);
    g_control->PaintSheet(painter);
}

void BM_PaintMonth(benchmark::State &state)
{
    CCalCtrlDlg::FillControl(g_control, g_records, kMonth);
    const QSize size(int(state.range(0)), int(state.range(1)));
    g_control->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintOnce(image);
}

// Resizing: every paint at a new size lays the sheet and its items out anew.
void BM_ResizeAndPaint(benchmark::State &state)
{
    CCalCtrlDlg::FillControl(g_control, g_records, kMonth);
    const QSize base(int(state.range(0)), int(state.range(1)));
    QImage image(base + QSize(16, 16), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        ++step;
        g_control->resize(base + QSize(step % 16, (step * 3) % 16));
        paintOnce(image);
    }
}

void BM_FillAndPaint(benchmark::State &state)
{
    const QSize size(int(state.range(0)), int(state.range(1)));
    g_control->resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        CCalCtrlDlg::FillControl(g_control, g_records, kMonth);
        paintOnce(image);
    }
}

// A maximised calendar on a 1280 x 720 screen, and on a 1920 x 1080 one.
BENCHMARK(BM_FillMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMonth)->Args({ 1260, 574 })->Args({ 1900, 934 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeAndPaint)->Args({ 1260, 574 })->Args({ 1900, 934 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndPaint)->Args({ 1260, 574 })->Unit(benchmark::kMillisecond);

class TargetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                ms[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
    std::map<std::string, double> cpu; // on a busy machine the fairer figure
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int inMonth = envInt("ORVIK_BENCH_MONTH_APPOINTMENTS", 1000);
    const int elsewhere = envInt("ORVIK_BENCH_OTHER_APPOINTMENTS", 4000);
    g_records = practice(inMonth, elsewhere);
    CWMDateCtrl control;
    control.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    control.SetItemImageList(CCalCtrlDlg::ItemImages());
    g_control = &control;

    benchmark::Initialize(&argc, argv);
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%d appointments in the month, %d in other months\n", inMonth, elsewhere);
    std::printf("%-32s %10s %10s\n", "", "wall", "processor");
    for (const auto &[name, ms] : reporter.ms) {
        const bool paints = name.rfind("BM_PaintMonth", 0) == 0 || name.rfind("BM_ResizeAndPaint", 0) == 0;
        std::printf("%-32s %7.2f ms %7.2f ms%s\n", name.c_str(), ms, reporter.cpu[name],
            paints ? "  (target <= 16 per paint)" : "");
    }
    return 0;
}
