// Times the "Primary Diagnosis:" picker of the superbill: each keystroke
// searches the whole ICD-10-CM list (codes and titles) and shows what
// matches. Prints, per keystroke, the search alone and the whole keystroke
// (search, list model, pop-up shown) against the target of 5 ms, and the
// floor: one pass of a plain substring search over the same text, the least
// any search of every title must do.
#include "../BenchTiming.h"
#include "billing/CDiagnosisPicker.h"
#include "reference/Icd10Codes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace corvane;
using bench::Figures;
using bench::Summarise;
using bench::ThreadCpuMs;

namespace {

constexpr double kTargetMs = 5.0;

// What a user types: codes and words, letter by letter, with backspaces.
QStringList Keystrokes()
{
    QStringList texts;
    for (const char *typed : { "F33.1", "major depressive recurrent", "generalized anxiety", "f90", "alcohol use mild",
             "ptsd", "z63", "bipolar current episode depressed" }) {
        const QString w = QString::fromLatin1(typed);
        for (int i = 1; i <= w.size(); ++i)
            texts.append(w.left(i));
        for (int i = w.size() - 1; i >= 1; --i)
            texts.append(w.left(i));
    }
    return texts;
}

void Line(QTextStream &out, const char *what, const Figures &x)
{
    out << QStringLiteral("  %1 median %2 ms  p99 %3 ms  worst %4 ms\n")
               .arg(QString::fromLatin1(what), -34)
               .arg(x.median, 0, 'f', 4)
               .arg(x.p99, 0, 'f', 4)
               .arg(x.worst, 0, 'f', 4);
}

} // namespace

// The offscreen platform's notes about pop-ups would bury the figures.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtWarningMsg || !text.startsWith(QLatin1String("This plugin does not support")))
        QTextStream(stderr) << text << '\n';
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler(QuietPlatformNotes);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral(
        "Times one keystroke of the superbill's diagnosis picker on the whole ICD-10-CM list against a plain "
        "substring pass over the same text (target 5 ms a keystroke). Run headless with QT_QPA_PLATFORM=offscreen."));
    options.addHelpOption();
    const QCommandLineOption roundsOption(QStringLiteral("rounds"),
        QStringLiteral("Times each keystroke N times (default 20)."), QStringLiteral("N"), QStringLiteral("20"));
    options.addOption(roundsOption);
    options.process(app);
    const int rounds = std::max(1, options.value(roundsOption).toInt());

    QTextStream out(stdout);
    const Icd10Search search;
    // The floor's text: every code and title, lower case, one string.
    QString all;
    for (const Icd10Code &c : search.entries())
        all += c.code.toLower() + QLatin1Char(' ') + c.title.toLower() + QLatin1Char('\n');

    CDiagnosisPicker picker;
    picker.resize(420, picker.sizeHint().height());
    picker.show();
    QApplication::processEvents();

    std::vector<double> searchMs, searchCpu, floorMs, keyWall, keyCpu;
    const QStringList keys = Keystrokes();
    qsizetype sink = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &text : keys) {
            const QString lower = text.toLower();
            QElapsedTimer timer;
            timer.start();
            sink += all.count(lower);
            floorMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            double cpu = ThreadCpuMs();
            timer.restart();
            sink += search.Find(text).size();
            searchMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            searchCpu.push_back(ThreadCpuMs() - cpu);
            cpu = ThreadCpuMs();
            timer.restart();
            picker.setText(text);
            picker.OfferFor(text);
            QApplication::processEvents();
            keyWall.push_back(double(timer.nsecsElapsed()) / 1e6);
            keyCpu.push_back(ThreadCpuMs() - cpu);
        }
    }
    const Figures s = Summarise(searchMs);
    const Figures f = Summarise(floorMs);
    const Figures kc = Summarise(keyCpu);
    out << QStringLiteral("ICD-10-CM list: %1 billable codes, %2 characters; %3 keystrokes (target %4 ms)\n")
               .arg(search.entries().size())
               .arg(all.size())
               .arg(searchMs.size())
               .arg(kTargetMs, 0, 'f', 0);
    Line(out, "floor: one substring pass", f);
    Line(out, "search, elapsed", s);
    Line(out, "search, processor", Summarise(searchCpu));
    Line(out, "keystroke with pop-up, elapsed", Summarise(keyWall));
    Line(out, "keystroke with pop-up, processor", kc);
    out << QStringLiteral("  search / floor (medians): %1\n").arg(s.median / std::max(f.median, 1e-6), 0, 'f', 1);
    out << (kc.p99 <= kTargetMs ? "  within target\n" : "  OVER TARGET\n");
    out << QStringLiteral("(%1)\n").arg(sink > 0 ? QStringLiteral("done") : QStringLiteral("nothing found"));
    return kc.p99 <= kTargetMs ? 0 : 1;
}
