// Times the drug picker: each keystroke narrows the whole drug list (the
// filter, the list's model and the repaint of the shown dialog). Runs on the
// shipped drug file of the data folder (or the file given as the argument)
// and on a list twenty times as long. Prints the median and the slowest
// keystroke against the target (10 ms).
#include "prescriptions/drugs/CSelectDrug.h"
#include "prescriptions/drugs/DrugFiles.h"

#include "platform/DataFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace corvane;

namespace {

constexpr double kTargetMs = 10.0;

// What a user types: a few names, letter by letter, with backspaces.
QStringList Keystrokes()
{
    QStringList texts;
    for (const char *word : {"Lexapro", "zol", "mg", "Seroquel", "xr", "ambien", "q"}) {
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
    std::vector<double> ms;
    const QStringList keys = Keystrokes();
    for (int round = 0; round < 5; ++round) {
        for (const QString &text : keys) {
            QElapsedTimer timer;
            timer.start();
            picker.setFilterText(text);
            QApplication::processEvents();
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    out << qSetFieldWidth(34) << Qt::left << label << qSetFieldWidth(0)
        << QStringLiteral(" rows %1  keystrokes %2  median %3 ms  p99 %4 ms  worst %5 ms  (target %6 ms) %7\n")
               .arg(names.size())
               .arg(ms.size())
               .arg(median, 0, 'f', 3)
               .arg(p99, 0, 'f', 3)
               .arg(ms.back(), 0, 'f', 3)
               .arg(kTargetMs, 0, 'f', 0)
               .arg(p99 <= kTargetMs ? QStringLiteral("ok") : QStringLiteral("SLOW"));
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : GetDataFilePath(QString::fromLatin1(kDrugFileName));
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
