// How long the user waits for a window: each window is opened from the real
// main window (its command, or its button on the patient record screen) in a
// fresh process, the way it opens the first time in a day, and timed from
// the command until the new window is shown. Every round also times a bare
// window shown the same way, the floor no window can beat on this machine;
// the medians over the rounds are printed with the floor taken off.
//
// The practice is a temporary copy of the shipped data folder, removed on
// every way out (normal end, Ctrl-C, kill, crash); BENCH_DATA_DIR names a
// folder to use (and keep) instead.

#include "BenchFolder.h"
#include "ScriptedMessagePresenter.h"

#include "app/AppServices.h"
#include "app/CMainFrame.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "patients/CNoteOutput.h"
#include "patients/COverView.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderChoice.h"
#include "platform/Fonts.h"
#include "platform/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

using namespace corvane;

namespace {

const char kHelp[] = "Usage: orvik-windowbench [--rounds N] [--only NAME[,NAME...]]\n"
                     "\n"
                     "Opens each window of the program from the real main window in a fresh\n"
                     "process, N rounds (default 5), and prints per window the median time from\n"
                     "the command to the window shown, the same less the floor (a bare window\n"
                     "shown in the same way in the same round) and the median processor time.\n"
                     "Target: at most 300 ms above the floor.\n"
                     "\n"
                     "Windows: floor patient-record session-timer superbill appointments month-view\n"
                     "         composer trees tree-drawing print-fax print-preview\n"
                     "Run headless: QT_QPA_PLATFORM=offscreen orvik-windowbench\n"
                     "BENCH_DATA_DIR=DIR uses (and keeps) DIR as the practice's data folder.\n";

struct Scenario {
    const char *name;
    // Untimed: what must be open before (the patient record for its buttons).
    std::function<void(CMainFrame &)> setUp;
    // Timed: the command that opens the window.
    std::function<void(CMainFrame &)> open;
};

COverView *PatientRecord()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<COverView *>(w))
            return screen;
    }
    return nullptr;
}

void Dispatch(CMainFrame &frame, int command)
{
    frame.commands()->dispatch(command);
}

void OpenRecord(CMainFrame &frame)
{
    Dispatch(frame, cmd::PatientRecords);
}

void ClickChild(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *button = w->findChild<QAbstractButton *>(QLatin1String(name))) {
            button->click();
            return;
        }
    }
}

std::vector<Scenario> Scenarios()
{
    auto none = [](CMainFrame &) {};
    return {
        { "floor", none,
            [](CMainFrame &) {
                auto *bare = new QWidget;
                bare->setAttribute(Qt::WA_DeleteOnClose);
                bare->resize(400, 300);
                bare->show();
            } },
        { "patient-record", none, OpenRecord },
        { "session-timer", none, [](CMainFrame &f) { Dispatch(f, cmd::SessionTimer); } },
        { "superbill", none, [](CMainFrame &f) { Dispatch(f, cmd::Superbill); } },
        { "appointments", none, [](CMainFrame &f) { Dispatch(f, cmd::Appointments); } },
        { "month-view", [](CMainFrame &f) { Dispatch(f, cmd::Appointments); },
            [](CMainFrame &) { ClickChild("monthRadio"); } },
        { "composer", none, [](CMainFrame &f) { Dispatch(f, cmd::WritePrescription); } },
        { "trees", none, [](CMainFrame &f) { Dispatch(f, cmd::ProcessDecisionTrees); } },
        { "tree-drawing", none, [](CMainFrame &f) { Dispatch(f, cmd::FirstTreeDrawing); } },
        { "print-fax", OpenRecord,
            [](CMainFrame &) {
                if (COverView *screen = PatientRecord())
                    CNoteOutput::Of(screen)->PrintNote();
            } },
        { "print-preview", OpenRecord,
            [](CMainFrame &) {
                if (COverView *screen = PatientRecord())
                    CNoteOutput::Of(screen)->PreviewNote();
            } },
    };
}

// Calls `drawn` once a window not open before has been drawn: right after
// its first update (the paint of all its widgets and the flush to the
// screen) has been delivered.
class PaintWatch : public QObject {
public:
    PaintWatch(const QSet<QWidget *> &before, std::function<void()> drawn)
        : before_(before)
        , drawn_(std::move(drawn))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (done_ || event->type() != QEvent::UpdateRequest || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !window->isVisible() || before_.contains(window))
            return false;
        done_ = true;
        static_cast<QObject *>(window)->event(event); // delivered here, so that the time follows it
        drawn_();
        return true;
    }

private:
    QSet<QWidget *> before_;
    std::function<void()> drawn_;
    bool done_ = false;
};

QSet<QWidget *> ShownWindows()
{
    QSet<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            shown.insert(w);
    }
    return shown;
}

// In the child: starts the program's main window on the folder, opens the
// scenario's window and prints "<ms> <cpu ms>". 1 when no window came.
int RunChild(const QString &name, const QString &folder)
{
    const std::vector<Scenario> all = Scenarios();
    const auto it
        = std::find_if(all.begin(), all.end(), [&](const Scenario &s) { return name == QLatin1String(s.name); });
    if (it == all.end())
        return 2;
    SetDataFolderOverride(folder);
    InstallFontSubstitutions();
    QApplication::setFont(InterfaceFont());
    InstallWindowFitting(qApp);
    ScriptedMessagePresenter messages; // no question waits for a hand
    AppServices services;
    CMainFrame frame(services);
    bool started = false;
    QObject::connect(&frame, &CMainFrame::startupFinished, &frame, [&] { started = true; });
    frame.show();
    QElapsedTimer wait;
    wait.start();
    while (!started && wait.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    it->setUp(frame);
    // What the set-up opened settles as it would before the user's next
    // click.
    wait.restart();
    while (wait.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);

    // The window counts as open once it has been drawn (the first paint of
    // a new window has been delivered); a modal one (a print dialog) is
    // closed again as soon as it is.
    const QSet<QWidget *> before = ShownWindows();
    double ms = -1;
    QElapsedTimer clock;
    const std::clock_t cpu0 = std::clock();
    std::clock_t cpu1 = cpu0;
    PaintWatch painted(before, [&] {
        ms = double(clock.nsecsElapsed()) / 1e6;
        cpu1 = std::clock();
    });
    qApp->installEventFilter(&painted);
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : ShownWindows()) {
            if (before.contains(w) || ms < 0)
                continue;
            if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isModal())
                dialog->reject();
        }
    });
    clock.start();
    poll.start();
    it->open(frame);
    while (ms < 0 && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    poll.stop();
    if (ms < 0)
        return 1;
    std::printf("%.3f %.3f\n", ms, 1000.0 * double(cpu1 - cpu0) / CLOCKS_PER_SEC);
    std::fflush(stdout);
    std::_Exit(0); // the program's own shutdown is not what is measured
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int RunRounds(int rounds, const QStringList &only, const QString &folder)
{
    std::vector<Scenario> all = Scenarios();
    std::map<std::string, std::vector<double>> wall, cpu, aboveFloor;
    for (int round = 0; round < rounds; ++round) {
        double floorMs = 0;
        for (const Scenario &s : all) {
            const QString name = QLatin1String(s.name);
            if (!only.isEmpty() && !only.contains(name) && name != QLatin1String("floor"))
                continue;
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), name, folder });
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                child.kill();
                child.waitForFinished();
                std::fprintf(stderr, "%s: no window (exit %d)\n", s.name, child.exitCode());
                continue;
            }
            const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
            const double ms = parts.value(0).toDouble();
            if (name == QLatin1String("floor"))
                floorMs = ms;
            wall[s.name].push_back(ms);
            cpu[s.name].push_back(parts.value(1).toDouble());
            aboveFloor[s.name].push_back(ms - floorMs);
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }
    std::printf("%-16s %10s %12s %10s %8s\n", "window", "median ms", "above floor", "cpu ms", "<=300");
    for (const Scenario &s : all) {
        if (!wall.count(s.name))
            continue;
        const double above = Median(aboveFloor[s.name]);
        std::printf("%-16s %10.1f %12.1f %10.1f %8s\n", s.name, Median(wall[s.name]), above, Median(cpu[s.name]),
            above <= 300 ? "yes" : "NO");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (args.size() == 4 && args.at(1) == QLatin1String("--child"))
        return RunChild(args.at(2), args.at(3));

    int rounds = 5;
    QStringList only;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size())
            only = args.at(++i).split(QLatin1Char(','));
        else {
            std::fprintf(stderr, "orvik-windowbench: unknown argument %s\n%s", qPrintable(args.at(i)), kHelp);
            return 2;
        }
    }
    bench::BenchFolder folder(std::getenv("BENCH_DATA_DIR"), QStringLiteral("corvane-windowbench-XXXXXX"));
    QString error;
    if (!folder.valid() || !SeedDataFolder(QCoreApplication::applicationDirPath(), folder.path(), &error)) {
        std::fprintf(stderr, "orvik-windowbench: no data folder: %s\n", qPrintable(error));
        return 1;
    }
    return RunRounds(rounds, only, folder.path());
}
