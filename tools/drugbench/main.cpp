// Times the drug picker: each keystroke narrows the whole drug list (the
// filter, the list's model and the repaint of the shown dialog). Runs on the
// shipped drug file of the data folder (or the file given as the argument)
// and on a list twenty times as long. Prints the median and the slowest
// keystroke against the target (10 ms).
#include "../BenchTiming.h"
#include "prescriptions/drugs/CPrescriptionMedications.h"
#include "prescriptions/drugs/CSelectDrug.h"
#include "prescriptions/drugs/DrugFiles.h"

#include "platform/DataFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

using namespace corvane;
using bench::Figures;
using bench::Summarise;
using bench::ThreadCpuMs;

namespace {

constexpr double kTargetMs = 10.0;

// What a user types: a few names, letter by letter, with backspaces.
QStringList Keystrokes()
{
    QStringList texts;
    for (const char *word : { "Lexapro", "zol", "mg", "Seroquel", "xr", "ambien", "q" }) {
        const QString w = QString::fromLatin1(word);
        for (int i = 1; i <= w.size(); ++i)
            texts.append(w.left(i));
        for (int i = w.size() - 1; i >= 0; --i)
            texts.append(w.left(i));
    }
    return texts;
}

void Run(QTextStream &out, const QString &label, const QStringList &names)
{
    CSelectDrug picker(names, nullptr);
    picker.show();
    QApplication::processEvents();
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> filterOnly;
    const QStringList keys = Keystrokes();
    for (int round = 0; round < 5; ++round) {
        for (const QString &text : keys) {
            QElapsedTimer timer;
            const double cpuStart = ThreadCpuMs();
            timer.start();
            picker.setFilterText(text);
            QApplication::processEvents();
            wall.push_back(double(timer.nsecsElapsed()) / 1e6);
            cpu.push_back(ThreadCpuMs() - cpuStart);
            timer.restart();
            const QList<int> shown = FilterDrugNames(names, text);
            Q_UNUSED(shown);
            filterOnly.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    const Figures w = Summarise(wall);
    const Figures c = Summarise(cpu);
    const Figures f = Summarise(filterOnly);
    out << label
        << QStringLiteral(": %1 rows, %2 keystrokes (target %3 ms per keystroke)\n")
               .arg(names.size())
               .arg(wall.size())
               .arg(kTargetMs, 0, 'f', 0);
    const auto line = [&out](const char *what, const Figures &x) {
        out << QStringLiteral("  %1 median %2 ms  p99 %3 ms  worst %4 ms\n")
                   .arg(QString::fromLatin1(what), -28)
                   .arg(x.median, 0, 'f', 3)
                   .arg(x.p99, 0, 'f', 3)
                   .arg(x.worst, 0, 'f', 3);
    };
    line("keystroke, elapsed", w);
    line("keystroke, processor time", c);
    line("filter alone, elapsed", f);
    out << (c.p99 <= kTargetMs ? "  within target\n" : "  OVER TARGET\n");
    out.flush();
}

} // namespace

// Pictures of the medication list window (Depression) and of the picker
// narrowed to a typed text, for review.
int Screenshots(const QString &folder)
{
    QString chosenDrugText;
    CPrescriptionMedications window(QString(), chosenDrugText, nullptr);
    window.LoadConditionList(QStringLiteral("Depression"));
    window.show();
    QApplication::processEvents();
    const bool ok1 = window.grab().save(folder + QStringLiteral("/medications-depression.png"));

    CSelectDrug picker(QString(), nullptr);
    picker.show();
    picker.setFilterText(QStringLiteral("lex"));
    QApplication::processEvents();
    const bool ok2 = picker.grab().save(folder + QStringLiteral("/select-drug.png"));
    return ok1 && ok2 ? 0 : 1;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc > 2 && qstrcmp(argv[1], "--screenshots") == 0)
        return Screenshots(QString::fromLocal8Bit(argv[2]));
    const QString path
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : GetDataFilePath(QString::fromLatin1(kDrugFileName));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out << "cannot read " << path << "\n";
        return 1;
    }
    const QStringList names = DrugNamesFromDrugFile(file.readAll());
    Run(out, QStringLiteral("shipped drug list"), names);

    QStringList larger;
    larger.reserve(names.size() * 20);
    for (int copy = 0; copy < 20; ++copy) {
        for (const QString &name : names)
            larger.append(copy == 0 ? name : name + QStringLiteral(" %1").arg(copy));
    }
    Run(out, QStringLiteral("twenty times the list"), larger);
    return 0;
}
