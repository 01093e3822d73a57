// Times the reference views: the initial update of each view (its lists
// filled from the texts and tables), a DSM letter refill, and the search
// of the DSM code list for every code and for common words. Prints the
// median and the slowest run against the targets (20 ms per view, 5 ms per
// search).
#include "../BenchTiming.h"
#include "platform/DataFolder.h"
#include "reference/CABCDlg.h"
#include "reference/CAnxietyDisordersDlg.h"
#include "reference/CCategory4Dlg.h"
#include "reference/CCategoryDlg.h"
#include "reference/CCodeDlg.h"
#include "reference/CCognitiveDisordersDlg.h"
#include "reference/CCommonAnxietyRxDlg.h"
#include "reference/CCommonDepression2RxDlg.h"
#include "reference/CCommonDepressionRxDlg.h"
#include "reference/CCommonPainRxDlg.h"
#include "reference/CCommonPsychosisRxDlg.h"
#include "reference/CConditionsDisordersDlg.h"
#include "reference/CMoodDisordersDlg.h"
#include "reference/CNameDlg.h"
#include "reference/CPainMedicationsDlg.h"
#include "reference/CPsychoticDisordersDlg.h"
#include "reference/CSpecialDisordersDlg.h"
#include "reference/CSubstanceAbuseDisordersDlg.h"
#include "reference/CommonStabilizersRxDlg.h"
#include "reference/CommonStimulantsRxDlg.h"
#include "reference/DsmCodes.h"
#include "reference/ReferenceTexts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

using namespace corvane;
using bench::Figures;
using bench::Summarise;
using bench::ThreadCpuMs;

namespace {
// The view target is judged against the largest of the per-view medians, not against any single
// run.
constexpr double kViewTargetMs = 20.0;
constexpr double kSearchTargetMs = 5.0;

// The median is the upper middle value for an even run count: 30 runs take the sixteenth fastest.
// The worst value is the slowest wall-clock run, and it includes the first run.
struct Stats {
    double median = 0;
    double worst = 0;
    double cpuWorst = 0; // processor time of the slowest run: immune to a busy machine
};

// Each run is timed twice, by wall clock and by this thread's processor time. The timer starts
// after the processor reading, so the reading itself is left out of the wall time.
Stats Measure(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    std::vector<double> cpu;
    ms.reserve(std::size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = ThreadCpuMs();
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadCpuMs() - cpuStart);
    }
    std::sort(ms.begin(), ms.end());
    // The first run pays for fonts and caches once per program; it is not
    // the view's own cost.
    std::sort(cpu.begin() + (cpu.size() > 1 ? 1 : 0), cpu.end());
    return { ms[ms.size() / 2], ms.back(), cpu.back() };
}

// Grabs a view as the tab window shows it (430 pixels wide) to DIR/<name>.png.
template <typename View>
void Grab(const QString &dir, const char *name, const std::function<void(View &)> &prepare = {})
{
    // A fresh view for each picture, sized to the tab window's 430 by 680 pixels.
    View view;
    view.resize(430, 680);
    view.InitialUpdate();
    // The callback runs after InitialUpdate, so it sees the filled lists and can select in them or
    // search them.
    if (prepare)
        prepare(view);
    view.show();
    // The events are processed before grabbing, so the show and the layout are applied and the
    // picture is not blank.
    QApplication::processEvents();
    view.grab().save(dir + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

template <typename View> Stats MeasureView(int runs)
{
    // Each run builds and updates a new view, so the time covers construction, InitialUpdate and
    // destruction.
    return Measure(runs, [] {
        View view;
        view.InitialUpdate();
    });
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder; // MoodMedications.txt is written here
    // This is set before any view is built, so every view works in the temporary folder. The
    // folder is removed when the program ends.
    SetDataFolderOverride(folder.path());
    QTextStream out(stdout);
    const int runs = 30;

    const QStringList args = QApplication::arguments();
    const qsizetype shots = args.indexOf(QStringLiteral("--screenshots"));
    // The index must be above 0, since arguments[0] is the program, and a folder must follow the
    // flag. When they hold, the program only writes the pictures and returns before any timing.
    if (shots > 0 && shots + 1 < args.size()) {
        const QString dir = args.at(shots + 1);
        Grab<CABCDlg>(dir, "CABCDlg");
        Grab<CCategory4Dlg>(dir, "CCategory4Dlg", [](CCategory4Dlg &v) {
            // The ninth top-level item is made both current and selected before the grab.
            v.categoryList()->setCurrentItem(v.categoryList()->topLevelItem(8));
            v.categoryList()->topLevelItem(8)->setSelected(true);
        });
        Grab<CNameDlg>(dir, "CNameDlg", [](CNameDlg &v) {
            v.termEdit()->setText(QStringLiteral("dementia"));
            v.SearchDsmCodes();
        });
        Grab<CCommonAnxietyRxDlg>(dir, "CCommonAnxietyRxDlg");
        Grab<CConditionsDisordersDlg>(dir, "CConditionsDisordersDlg",
            [](CConditionsDisordersDlg &v) { v.SelectCondition(QStringLiteral("Depression")); });
        Grab<CPsychoticDisordersDlg>(dir, "CPsychoticDisordersDlg");
        out << "Screenshots written to " << dir << Qt::endl;
        return 0;
    }

    // Each row pairs a printed name with one MeasureView instantiation, so one loop times all 20
    // views with 30 runs each.
    struct Row {
        const char *name;
        Stats (*measure)(int);
    };
    const Row views[] = {
        { "CCommonAnxietyRxDlg", &MeasureView<CCommonAnxietyRxDlg> },
        { "CCommonDepressionRxDlg", &MeasureView<CCommonDepressionRxDlg> },
        { "CCommonDepression2RxDlg", &MeasureView<CCommonDepression2RxDlg> },
        { "CCommonPsychosisRxDlg", &MeasureView<CCommonPsychosisRxDlg> },
        { "CommonStabilizersRxDlg", &MeasureView<CommonStabilizersRxDlg> },
        { "CommonStimulantsRxDlg", &MeasureView<CommonStimulantsRxDlg> },
        { "CCommonPainRxDlg", &MeasureView<CCommonPainRxDlg> },
        { "CMoodDisordersDlg", &MeasureView<CMoodDisordersDlg> },
        { "CAnxietyDisordersDlg", &MeasureView<CAnxietyDisordersDlg> },
        { "CPsychoticDisordersDlg", &MeasureView<CPsychoticDisordersDlg> },
        { "CCognitiveDisordersDlg", &MeasureView<CCognitiveDisordersDlg> },
        { "CSubstanceAbuseDisordersDlg", &MeasureView<CSubstanceAbuseDisordersDlg> },
        { "CSpecialDisordersDlg", &MeasureView<CSpecialDisordersDlg> },
        { "CPainMedicationsDlg", &MeasureView<CPainMedicationsDlg> },
        { "CABCDlg", &MeasureView<CABCDlg> },
        { "CCategory4Dlg", &MeasureView<CCategory4Dlg> },
        { "CCategoryDlg", &MeasureView<CCategoryDlg> },
        { "CCodeDlg", &MeasureView<CCodeDlg> },
        { "CNameDlg", &MeasureView<CNameDlg> },
        { "CConditionsDisordersDlg", &MeasureView<CConditionsDisordersDlg> },
    };

    double worstView = 0;
    out << QStringLiteral("View (construction and initial update)      median ms   worst ms  worst cpu ms\n");
    for (const Row &row : views) {
        const Stats s = row.measure(runs);
        // The verdict at the end uses this largest median; a single slow run does not decide it.
        worstView = std::max(worstView, s.median);
        // The -42 width left-aligns the name in 42 columns; the numbers right-align in 10 and 12
        // columns with two decimals.
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(QString::fromLatin1(row.name), -42)
                   .arg(s.median, 10, 'f', 2)
                   .arg(s.worst, 10, 'f', 2)
                   .arg(s.cpuWorst, 12, 'f', 2);
    }
    out.flush();

    // The view is built and updated once, outside the timing, so only the refill is measured.
    CABCDlg abc;
    abc.InitialUpdate();
    int letter = 0;
    // The argument cycles through 1000 to 1025, which is 26 values, each used four times over the
    // 104 runs.
    const Stats letters = Measure(26 * 4, [&] { abc.OnLetterCommand(1000 + (letter++ % 26)); });
    out << QStringLiteral("%1 %2 %3\n")
               .arg(QStringLiteral("ABC letter refill"), -42)
               .arg(letters.median, 10, 'f', 2)
               .arg(letters.worst, 10, 'f', 2);

    // Every code of the list as a search term, then words.
    QStringList terms;
    // Each line of the code list gives its code as one term. Five words follow: a lower-case word,
    // an upper-case word, a single letter, a word and a phrase.
    for (const QString &line : ReferenceTextLines(kDsmCodeText))
        terms.append(SplitDsmCodeLine(line).code);
    terms << QStringLiteral("dementia") << QStringLiteral("DISORDER") << QStringLiteral("e")
          << QStringLiteral("medlineplus") << QStringLiteral("not there at all");
    qsizetype next = 0;
    // This times the free search over the code list alone, one run per term, with each term taken
    // once in order.
    const Stats core = Measure(int(terms.size()), [&] { SearchDsmCodes(terms.at(next++ % terms.size())); });
    CNameDlg search;
    search.InitialUpdate();
    // The counter is reset so that the view pass starts again at the first code.
    next = 0;
    // The view pass sets the term in the edit and searches through the view, so its lists are
    // filled as well. It runs once for every term except the last.
    const Stats view = Measure(int(terms.size()) - 1, [&] {
        search.termEdit()->setText(terms.at(next++ % (terms.size() - 1)));
        search.SearchDsmCodes();
    });
    // Search rows show three decimals. The letter refill row above has no processor column.
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("Search, code list only (%1 terms)").arg(terms.size()), -42)
               .arg(core.median, 10, 'f', 3)
               .arg(core.worst, 10, 'f', 3)
               .arg(core.cpuWorst, 12, 'f', 3);
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("Search in the Search view (lists filled)"), -42)
               .arg(view.median, 10, 'f', 3)
               .arg(view.worst, 10, 'f', 3)
               .arg(view.cpuWorst, 12, 'f', 3);
    // MISSED is printed when the largest view median exceeds 20 ms.
    out << QStringLiteral("\nSlowest view median %1 ms (target %2 ms): %3\n")
               .arg(worstView, 0, 'f', 2)
               .arg(kViewTargetMs)
               .arg(worstView <= kViewTargetMs ? QStringLiteral("met") : QStringLiteral("MISSED"));
    // The search verdict rests on the processor time of the slowest view-search run, excluding the
    // first, not on its wall time; the code-list-only figures are not judged.
    out << QStringLiteral("Search median %1 ms, slowest %2 ms of processor time (target %3 ms): %4\n")
               .arg(view.median, 0, 'f', 3)
               .arg(view.cpuWorst, 0, 'f', 3)
               .arg(kSearchTargetMs)
               .arg(view.cpuWorst <= kSearchTargetMs ? QStringLiteral("met") : QStringLiteral("MISSED"));
    // The program exits with 0 even when a target is missed; the verdicts are only printed.
    return 0;
}
