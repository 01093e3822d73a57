// Measures what the clinician waits for in the spelling check: loading the
// dictionaries when the patient record screen opens, checking a 5,000-word
// note end to end (lines read from the editor, every word looked up, the
// unknown ones marked), clearing the marks, and the suggestions for a
// misspelt word.

#include "../BenchTiming.h"
#include "ScriptedMessagePresenter.h"
#include "patients/SpellingScreen.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "platform/spelling/HunspellEngine.h"
#include "platform/spelling/SpellingSession.h"
#include "richtext/CRichEditCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace corvane;
using bench::Figures;
using bench::Summarise;
using bench::ThreadCpuMs;
using namespace Qt::StringLiterals;

namespace {

// Wall-clock time, and the processor time of this thread: on a machine
// busy with other work the second shows what the code itself costs.
struct Result {
    // Time fills this with the middle of the sorted wall times, index size/2: for 15 runs that is
    // the 8th fastest, and for an even count the upper of the two middle values.
    double median;
    double worst;
    double cpuMedian;
};

// Each run is timed on both clocks, and the two lists are sorted separately, so cpuMedian need not
// come from the same run as median. runs must be at least one, because the result reads from the
// sorted vectors.
Result Time(int runs, const std::function<void(int)> &body)
{
    std::vector<double> ms;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        // The processor reading is taken before the timer starts and after it is read, so the
        // processor window encloses the wall-clock one.
        const double cpuStart = ThreadCpuMs();
        t.start();
        body(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadCpuMs() - cpuStart);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    // With a single run, all three figures come from that one run.
    return { ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2] };
}

void Report(const char *what, int runs, Result r)
{
    std::printf("%-50s %3d runs  median %8.3f ms  worst %8.3f ms  (processor %8.3f ms)\n", what, runs, r.median,
        r.worst, r.cpuMedian);
}

// A progress note as a psychiatrist writes it: sentences of clinical and
// everyday words, about one word in a hundred misspelt.
QString ClinicalNote(int words)
{
    // The words are split on single spaces, so entries such as "goal-directed", "0.5" and "PHQ-9"
    // stay whole here.
    const QStringList vocabulary = QStringLiteral(
        "patient reports improved mood and sleep since the last visit denies suicidal or homicidal "
        "ideation appetite is fair energy low concentration poor anxiety persists in the evenings "
        "continue sertraline 100 mg daily increase bupropion to 300 mg XL every morning lorazepam 0.5 mg "
        "PRN for panic attacks discussed side effects including nausea headache insomnia and akathisia "
        "mental status exam alert and oriented times three cooperative with good eye contact speech "
        "normal rate and rhythm affect constricted thought process linear and goal-directed no "
        "hallucinations or delusions insight and judgment fair PHQ-9 score 14 down from 19 GAD-7 score "
        "11 plan psychotherapy weekly with CBT focus follow up in four weeks lithium level and TSH "
        "ordered schizoaffective disorder bipolar type ADHD combined presentation history of PTSD "
        "after the accident her husband attends sessions she works part-time as a teacher aripiprazole "
        "quetiapine lamotrigine titration reviewed risks benefits alternatives consent obtained")
                                       .split(u' ', Qt::SkipEmptyParts);
    // These are drawn only when the roll is 0, so about 1 word in 100.
    const QStringList misspelt = { u"pateint"_s, u"anxeity"_s, u"teh"_s, u"recieved"_s, u"sleeep"_s,
        u"hallucinatoins"_s, u"medicaton"_s, u"apetite"_s };
    // A third of the words from a wider vocabulary, so that the note holds
    // about as many different words as a long real one (some 1,500).
    QStringList wider;
    // If this file cannot be opened, wider stays empty and rolls 1 to 33 fall back to the fixed
    // vocabulary.
    QFile english(HunspellEngine::DefaultSystemFolder() + u"/en_US.dic"_s);
    if (english.open(QIODevice::ReadOnly)) {
        // The fixed seed draws the same sample on every run, as long as the dictionary file is the
        // same.
        QRandomGenerator pick(5);
        const QList<QByteArray> lines = english.readAll().split('\n');
        // Lines are drawn with replacement until 2,000 words are kept, so the same word can be
        // kept twice.
        while (wider.size() < 2000 && !lines.isEmpty()) {
            // Entries look like "word/FLAGS", so only the part before the slash is kept:
            // "running/SM" gives "running".
            const QByteArray w = lines.at(pick.bounded(int(lines.size()))).split('/').first();
            // A word is plain when it has 3 to 12 bytes, all lowercase ASCII. This drops
            // capitalised names, the numeric first line, short words like "it" and anything with
            // accents or apostrophes.
            bool plain = w.size() >= 3 && w.size() <= 12;
            for (char c : w)
                plain = plain && c >= 'a' && c <= 'z';
            if (plain)
                wider.append(QString::fromLatin1(w));
        }
    }
    // A fixed seed, so the note is the same from run to run when wider is the same.
    QRandomGenerator random(17);
    QString note;
    for (int i = 0; i < words; ++i) {
        // Roll 0 picks a misspelling (1%), rolls 1 to 33 pick from wider (33%), and rolls 34 to 99
        // pick from the vocabulary (66%).
        const int roll = int(random.bounded(100));
        QString word = roll == 0              ? misspelt.at(random.bounded(int(misspelt.size())))
            : (roll < 34 && !wider.isEmpty()) ? wider.at(random.bounded(int(wider.size())))
                                              : vocabulary.at(random.bounded(int(vocabulary.size())));
        // Words 0, 12, 24 and so on start a sentence and are capitalised.
        if (i % 12 == 0 && !word.isEmpty())
            word[0] = word.at(0).toUpper();
        note += word;
        // Every 12th word ends a sentence, and every 8th sentence (i = 95, 191, ...) also ends the
        // line. For 5,000 words that gives 52 lines, and the last word (i = 4999, 4999 % 12 = 7)
        // is followed by a space.
        if (i % 12 == 11)
            note += (i % 96 == 95) ? u".\n"_s : u". "_s;
        else
            note += u' ';
    }
    return note;
}

} // namespace

int main(int argc, char **argv)
{
    // This must come before QApplication is built, because the platform is chosen then. A value
    // the caller already set is kept.
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ScriptedMessagePresenter messages; // no message boxes during the runs

    // A data folder of its own with the shipped word lists.
    QTemporaryDir folder;
    // The word lists must sit beside the program. Either one missing ends the run with 1.
    const QString shipped = QCoreApplication::applicationDirPath();
    for (const char *name : { "EDXDIC.DIC", "EDXMYAUX1DIC.TXT" }) {
        const QString bare = QString::fromLatin1(name);
        if (!QFile::copy(shipped + u'/' + bare, folder.filePath(bare))) {
            std::fprintf(stderr, "%s not found beside the program\n", name);
            return 1;
        }
    }
    // The data folder is pointed at the copy before any spelling object is created.
    SetDataFolderOverride(folder.path());

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *check = new QCheckBox(u"Check Spelling"_s, &window);
    auto *status = new QLabel(&window);
    auto *editor = new CRichEditCtrl(&window);
    auto *show = new QCheckBox(u"Show Personal Dictionary"_s, &window);
    auto *area = new QGroupBox(u" Personal Dictionary "_s, &window);
    for (QWidget *w : std::initializer_list<QWidget *> { check, status, editor, show, area })
        layout->addWidget(w);
    // The personal dictionary area starts hidden, and the show box is left unticked.
    area->hide();
    window.resize(900, 700);
    window.show();

    SpellingSession session(BuiltInSpellingLibrary());
    SpellingScreen spelling({ &window, editor, check, status, show, area }, session, &window);
    QElapsedTimer loading;
    loading.start();
    // Only the preparation is timed here, once.
    spelling.PrepareSpelling();
    const double loadMs = double(loading.nsecsElapsed()) / 1e6;
    // On failure, the texts the scripted presenter collected are joined to say why.
    if (!spelling.ready()) {
        std::fprintf(stderr, "the spelling engine could not be prepared: %s\n",
            qPrintable(messages.messageTexts().join(u"; "_s)));
        return 1;
    }
    std::printf("%-52s %5d runs  %16.3f ms\n", "load the dictionaries (screen opening)", 1, loadMs);

    const int kWords = 5000;
    const QString note = ClinicalNote(kWords);
    editor->SetRTF(note);
    // Events queued by loading the text are handled before any timing starts.
    QCoreApplication::processEvents();
    // The first check after the screen opened looks every word up afresh;
    // later ones find most words in the engine's memory of lookups.
    const Result first = Time(1, [&](int) {
        spelling.CheckSpelling(true);
        QCoreApplication::processEvents();
    });
    // This clear is untimed, so the timed runs below start from unmarked text.
    spelling.CheckSpelling(false);
    Report("first check of a 5,000-word note (all new words)", 1, first);
    int marked = 0;
    const int runs = 15;
    // Each run marks, counts and clears, so the figure includes the count. marked is reset per run
    // and keeps the last run's total.
    const Result check5000 = Time(runs, [&](int) {
        spelling.CheckSpelling(true);
        marked = 0;
        // This counts text fragments with a dotted underline, taken as the marks. Adjacent text of
        // one format is a single fragment.
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                marked += it.fragment().charFormat().underlineStyle() == QTextCharFormat::DotLine ? 1 : 0;
        spelling.CheckSpelling(false);
    });
    Report("check a 5,000-word note and clear its marks", runs, check5000);
    QSet<QString> different;
    // Distinct words are counted without regard to case, after splitting on anything that is not a
    // letter or digit: "PHQ-9" gives "phq" and "9".
    for (const QString &w : note.split(QRegularExpression(u"[^A-Za-z0-9]+"_s), Qt::SkipEmptyParts))
        different.insert(w.toLower());
    std::printf("    (%d display lines, %d different words, %d words marked)\n", editor->GetLineCount(),
        int(different.size()), marked);

    // Only the first run starts from unmarked text (cleared by the loop above). Later runs check
    // text that is already marked.
    const Result checkOnly = Time(runs, [&](int) {
        spelling.CheckSpelling(true);
        QCoreApplication::processEvents(); // the editor repaints the marks
    });
    Report("check a 5,000-word note (marks kept, repainted)", runs, checkOnly);
    // The first run removes the marks left by the previous loop. Later runs clear text that is
    // already clear.
    const Result clearOnly = Time(runs, [&](int) {
        spelling.CheckSpelling(false);
        QCoreApplication::processEvents();
    });
    Report("clear the marks of a 5,000-word note", runs, clearOnly);

    // The lookups alone, without the editor.
    QStringList lines = note.split(u'\n');
    const Result lookups = Time(runs, [&](int) {
        bool error = false;
        // offset is where each line starts in the whole note. The +1 accounts for the newline
        // removed by the split: if line one has 80 characters, line two starts at 81.
        int offset = 0;
        for (const QString &line : std::as_const(lines)) {
            session.CheckLine(line, offset, &error);
            offset += int(line.size()) + 1;
        }
    });
    Report("look up the 5,000 words (no editor)", runs, lookups);

    const QStringList misspelt = { u"teh"_s, u"pateint"_s, u"anxeity"_s, u"schizofrenia"_s, u"antidepresant"_s,
        u"hallucinatoins"_s, u"psychotherpy"_s, u"sertralin"_s, u"lamotrigene"_s, u"concentraton"_s, u"akathesia"_s,
        u"disassociative"_s };
    std::vector<double> perWord;
    std::vector<double> perWordCpu;
    for (const QString &word : misspelt) {
        int count = 0;
        // Five runs per word. count is reset inside the run, so it holds the number of guesses
        // from the last run.
        const Result r = Time(5, [&](int) {
            session.LookUpInEngine(word);
            QString s;
            count = 0;
            while (session.NextGuess(&s))
                ++count;
        });
        std::printf("    suggestions for %-18s %3d  median %8.3f ms  worst %8.3f ms  (processor %8.3f ms)\n",
            qPrintable(word), count, r.median, r.worst, r.cpuMedian);
        perWord.push_back(r.median);
        perWordCpu.push_back(r.cpuMedian);
    }
    // After sorting, back() is the slowest word's median.
    std::sort(perWord.begin(), perWord.end());
    std::sort(perWordCpu.begin(), perWordCpu.end());

    std::printf("\nTargets (wall clock; processor time in brackets)\n");
    // The target counts as met only when both the first check and the repeated check have a median
    // of at most 100 ms.
    std::printf("  5,000-word note checked end to end: first %.1f ms (%.1f ms), then median %.1f ms (%.1f ms), "
                "target <= 100 ms: %s\n",
        first.median, first.cpuMedian, checkOnly.median, checkOnly.cpuMedian,
        first.median <= 100 && checkOnly.median <= 100 ? "met" : "NOT MET");
    std::printf("  suggestions for a word, slowest of %d words: %.1f ms (%.1f ms), target <= 50 ms: %s\n",
        int(perWord.size()), perWord.back(), perWordCpu.back(), perWord.back() <= 50 ? "met" : "NOT MET");
    // The result is 0 whether or not the targets are met.
    return 0;
}
