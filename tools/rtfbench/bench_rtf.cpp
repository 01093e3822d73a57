// Timings of the note reader and writer. A note is read each time its chart
// entry is shown, so reading must take time in proportion to the note:
//   - a 1 MB note of 30,000 format changes and 20,000 list items (numbered
//     lists with bulleted sub-lists), read and written; targets 200 ms and
//     100 ms;
//   - the shapes that used to take quadratic time: 16,000 format changes in
//     one paragraph, 32,000 bullets in one list as WordPad writes them, a
//     numbered list of 5,000 items;
//   - the memory a document of a million empty paragraphs takes;
//   - the size of a saved note against the file it was read from: the 1 MB
//     note, and 1 MB notes of long lists as WordPad and Word write them;
//     target at most 1.2 times;
//   - what the user waits for: the 1 MB note opened in the note editor shown
//     on screen (read, laid out and painted), against the reader alone, and
//     a keystroke in the middle of it; targets 250 ms, 1.3x the reader, and
//     16 ms for the 95th percentile of the keystrokes.
//
//   QT_QPA_PLATFORM=offscreen bench_rtf [google benchmark options]
// RTFBENCH_RUNS sets the runs of the summary, RTFBENCH_SAVE_NOTE=<file> saves
// the big note for a profiler (and <file>.saved.rtf, the note as saved),
// ORVIK_SCREENSHOT_DIR=<folder> the open note as a picture.
#include "richtext/CRulerRichEditCtrl.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <utility>
#include <vector>

using namespace corvane;

namespace {

struct Note {
    QByteArray rtf;
    int formatChanges = 0;
    int listItems = 0;
};

// The big note, in the compact form Word and WordPad write: sections of a
// heading and a two-level list (numbered items with bulleted sub-items, the
// list table's \ls and \ilvl), words in bold, italic and colour.
Note BigNote()
{
    Note note;
    QByteArray &rtf = note.rtf;
    rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 "
          "Symbol;}}\n"
          "{\\colortbl ;\\red200\\green0\\blue0;}\n"
          "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
          "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
          "{\\levelnumbers;}\\fi-360\\li1440}\\listid1}}\n"
          "{\\*\\listoverridetable";
    // Each section's list is a list of its own, numbered from one.
    for (int i = 1; i <= 1000; ++i)
        rtf += "{\\listoverride\\listid1\\listoverridecount0\\ls" + QByteArray::number(i) + "}";
    rtf += "}\n\\viewkind4\\uc1\\f0\\fs20\n";
    static const char *const kOn[] = { "\\b ", "\\i ", "\\cf1 " };
    static const char *const kOff[] = { "\\b0 ", "\\i0 ", "\\cf0 " };
    int section = 0;
    while (note.listItems < 20000) {
        rtf += "\\pard\\sb120 Visit " + QByteArray::number(++section) + ": \\b mood\\b0  low, improving\\par\n";
        note.formatChanges += 2;
        for (int item = 0; item < 20 && note.listItems < 20000; ++item) {
            const int level = item % 2;
            rtf += level ? "{\\listtext\\f1\\'b7\\tab}"
                         : QByteArray("{\\listtext " + QByteArray::number(item / 2 + 1) + ".\\tab}");
            rtf += "\\pard\\fi-360\\li" + QByteArray::number(720 * (level + 1)) + "\\ls" + QByteArray::number(section)
                + "\\ilvl" + QByteArray::number(level) + ' ';
            rtf += level ? "effect " : "drug ";
            if (item % 4 != 3) {
                rtf += kOn[item % 3];
                rtf += "none";
                rtf += kOff[item % 3];
                note.formatChanges += 2;
            } else {
                rtf += "none ";
            }
            rtf += "noted\\par\n";
            ++note.listItems;
        }
    }
    rtf += "}";
    return note;
}

const Note &TheNote()
{
    static const Note note = BigNote();
    return note;
}

QByteArray OneParagraph(int changes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\pard ";
    for (int i = 0; i < changes; ++i)
        rtf += (i % 2) ? "\\b0 word " : "\\b word ";
    rtf += "\\par}";
    return rtf;
}

QByteArray WordPadBullets(int items)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                     "{\\f1\\fnil\\fcharset2 Symbol;}}\\viewkind4\\uc1";
    for (int i = 0; i < items; ++i) {
        rtf += "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 item ";
        rtf += QByteArray::number(i);
        rtf += "\\par\n";
    }
    rtf += "}";
    return rtf;
}

QByteArray NumberedList(int items)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\viewkind4\\uc1";
    for (int i = 0; i < items; ++i) {
        rtf += "\\pard{\\pntext\\f0 " + QByteArray::number(i + 1)
            + ".\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720 step ";
        rtf += QByteArray::number(i);
        rtf += "\\par\n";
    }
    rtf += "}";
    return rtf;
}

void Read(benchmark::State &state, const QByteArray &rtf)
{
    for (auto _ : state) {
        QTextDocument doc;
        RtfReader::Read(rtf, &doc);
        benchmark::DoNotOptimize(doc.blockCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}

void BM_ReadNote(benchmark::State &state)
{
    Read(state, TheNote().rtf);
}

void BM_WriteNote(benchmark::State &state)
{
    QTextDocument doc;
    RtfReader::Read(TheNote().rtf, &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfWriter::Write(doc).size());
}

void BM_ReadOneParagraph16000Changes(benchmark::State &state)
{
    static const QByteArray rtf = OneParagraph(16000);
    Read(state, rtf);
}

void BM_ReadWordPad32000Bullets(benchmark::State &state)
{
    static const QByteArray rtf = WordPadBullets(32000);
    Read(state, rtf);
}

void BM_ReadNumberedList5000(benchmark::State &state)
{
    static const QByteArray rtf = NumberedList(5000);
    Read(state, rtf);
}

BENCHMARK(BM_ReadNote)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WriteNote)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ReadOneParagraph16000Changes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadWordPad32000Bullets)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadNumberedList5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bytes the heap holds in use.
double HeapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1048576.0;
}

// Processor time of this thread, in milliseconds: the machine is shared, so
// wall time says more about the neighbours than about the reader.
double CpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The lowest and the median processor time of a few runs, for the summary
// against the targets (judged on the median).
std::pair<double, double> CpuTimes(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = CpuMs();
        work();
        times.push_back(CpuMs() - start);
    }
    std::sort(times.begin(), times.end());
    return { times.front(), times[times.size() / 2] };
}

// About 1 MB of long lists as WordPad writes them: \pn on a list's first
// item, the items after it only their bullet or number as text.
QByteArray WordPadLongLists()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
                     "{\\f1\\fnil\\fcharset2 Symbol;}}\n\\viewkind4\\uc1\n";
    for (int section = 1; rtf.size() < 1000000; ++section) {
        rtf += "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 Visit " + QByteArray::number(section) + "\\par\n";
        rtf += "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
               "\\fi-360\\li720\\sa200\\sl276\\slmult1 ";
        for (int item = 0; item < 150; ++item)
            rtf += (item ? "{\\pntext\\f1\\'B7\\tab}" : "") + QByteArray("sleep ") + QByteArray::number(item)
                + "\\par\n";
        rtf += "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}"
               "\\fi-360\\li720\\sa200\\sl276\\slmult1 ";
        for (int item = 0; item < 150; ++item) {
            if (item)
                rtf += "{\\pntext\\f0 " + QByteArray::number(item + 1) + ".\\tab}";
            rtf += "step " + QByteArray::number(item) + "\\par\n";
        }
    }
    rtf += "}";
    return rtf;
}

// The same lists as Word writes them, compactly: the list table, and each
// item's \listtext, \pard and \ls.
QByteArray WordLongLists()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Calibri;}"
                     "{\\f1\\fnil\\fcharset2 Symbol;}}\n"
                     "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01"
                     "\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li720}\\listid1}{\\list\\listtemplateid2{\\listlevel"
                     "\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}"
                     "\\listid2}}\n{\\*\\listoverridetable";
    QByteArray body;
    int section = 1;
    for (; body.size() < 1000000; ++section) {
        body += "\\pard\\sa200\\f0\\fs22 Visit " + QByteArray::number(section) + "\\par\n";
        for (int item = 0; item < 150; ++item) {
            body += "{\\listtext\\f1\\'b7\\tab}\\pard\\fi-360\\li720\\sa200\\ls" + QByteArray::number(2 * section - 1)
                + "\\ilvl0 sleep " + QByteArray::number(item) + "\\par\n";
        }
        for (int item = 0; item < 150; ++item) {
            body += "{\\listtext " + QByteArray::number(item + 1) + ".\\tab}\\pard\\fi-360\\li720\\sa200\\ls"
                + QByteArray::number(2 * section) + "\\ilvl0 step " + QByteArray::number(item) + "\\par\n";
        }
    }
    for (int ls = 1; ls < 2 * section; ++ls) {
        rtf += "{\\listoverride\\listid" + QByteArray::number(2 - ls % 2) + "\\listoverridecount0\\ls"
            + QByteArray::number(ls) + "}";
    }
    rtf += "}\n\\viewkind4\\uc1\n" + body + "}";
    return rtf;
}

// What a note takes once read and saved, against its file.
void PrintSavedSize(const char *name, const QByteArray &rtf)
{
    QTextDocument doc;
    RtfReader::Read(rtf, &doc);
    const QByteArray saved = RtfWriter::Write(doc);
    const double ratio = double(saved.size()) / double(rtf.size());
    QTextDocument again;
    RtfReader::Read(saved, &again);
    const bool same = again.toPlainText() == doc.toPlainText() && again.blockCount() == doc.blockCount();
    std::printf("Saved %s: %.2f MB from %.2f MB, %.2fx (target <= 1.2x) %s, %s\n", name, saved.size() / 1048576.0,
        rtf.size() / 1048576.0, ratio, ratio <= 1.2 ? "ok" : "OVER",
        same ? "reads back the same text" : "READS BACK OTHER TEXT");
}

// Wall-clock and processor time of this process, in milliseconds.
double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

double Percentile95(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))];
}

// Time of one piece of work, wall clock and processor.
struct Span {
    double wall = 0, cpu = 0;
};

Span Timed(const std::function<void()> &work)
{
    const double w = WallMs();
    const double c = ProcessCpuMs();
    work();
    return { WallMs() - w, ProcessCpuMs() - c };
}

// The note editor as the patient record screen shows it, on screen.
struct ShownEditor {
    CRulerRichEditCtrl editor;
    ShownEditor()
    {
        editor.resize(900, 600);
        editor.show();
        QApplication::processEvents();
    }
    // Opens the note as a chart entry is shown: until it is painted.
    void open(const QString &text)
    {
        editor.SetRTF(text);
        QApplication::processEvents();
        editor.repaint();
    }
    // The former way, for comparison: read into the shown document.
    void openInShownDocument(const QByteArray &rtf)
    {
        CRichEditCtrl &edit = editor.GetRichEditCtrl();
        RtfReader::Read(rtf, edit.document());
        edit.setTextCursor(QTextCursor(edit.document()));
        QApplication::processEvents();
        editor.repaint();
    }
};

// A keystroke at the caret, until the editor is painted again.
void Keystroke(CRichEditCtrl &edit)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(edit.viewport(), &press);
    QApplication::sendEvent(edit.viewport(), &release);
    QApplication::processEvents();
    edit.viewport()->repaint();
}

// The editor path: rounds of the reader alone and the note opened in the
// editor, interleaved; then keystrokes in the middle of the open note.
void EditorSummary(const Note &note, int runs)
{
    const QString text = QString::fromLatin1(note.rtf);
    std::vector<double> readWall, readCpu, openWall, openCpu, ratioWall, ratioCpu, formerWall, formerCpu;
    ShownEditor shown;
    std::printf("\nThe note in the note editor (each round: the reader alone, the editor, and for comparison\n"
                "the former way, read into the shown document):\n");
    std::printf("round  reader ms (cpu)   editor open ms (cpu)   former ms (cpu)\n");
    for (int r = 1; r <= runs; ++r) {
        const Span read = Timed([&] {
            QTextDocument d;
            RtfReader::Read(note.rtf, &d);
        });
        shown.open(QStringLiteral("Startup text"));
        const Span open = Timed([&] { shown.open(text); });
        shown.open(QStringLiteral("Startup text"));
        const Span former = Timed([&] { shown.openInShownDocument(note.rtf); });
        shown.open(text);
        std::printf("%5d  %9.1f (%5.1f)  %14.1f (%5.1f)  %10.1f (%6.1f)\n", r, read.wall, read.cpu, open.wall, open.cpu,
            former.wall, former.cpu);
        formerWall.push_back(former.wall);
        formerCpu.push_back(former.cpu);
        std::fflush(stdout);
        readWall.push_back(read.wall);
        readCpu.push_back(read.cpu);
        openWall.push_back(open.wall);
        openCpu.push_back(open.cpu);
        ratioWall.push_back(open.wall / read.wall);
        ratioCpu.push_back(open.cpu / read.cpu);
    }
    if (const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR"); !shots.isEmpty())
        shown.editor.grab().save(shots + QStringLiteral("/note-1mb-in-editor.png"));
    // A keystroke in the middle, once the note is open there.
    CRichEditCtrl &edit = shown.editor.GetRichEditCtrl();
    QTextCursor middle(edit.document());
    middle.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(middle);
    QApplication::processEvents();
    edit.viewport()->repaint();
    std::vector<double> keyWall, keyCpu;
    for (int i = 0; i < 60; ++i) {
        const Span key = Timed([&] { Keystroke(edit); });
        keyWall.push_back(key.wall);
        keyCpu.push_back(key.cpu);
    }
    const double open = Median(openWall);
    const double ratio = Median(ratioWall);
    const double key = Percentile95(keyWall);
    std::printf("Medians of %d rounds                 wall clock  processor time\n", runs);
    std::printf("Reader alone                         %7.1f ms  %7.1f ms\n", Median(readWall), Median(readCpu));
    std::printf("Open in the editor                   %7.1f ms  %7.1f ms  (target <= 250 ms) %s\n", open,
        Median(openCpu), open <= 250 ? "met" : "MISSED");
    std::printf("Open in the editor / reader alone    %7.2f     %7.2f     (target <= 1.3) %s\n", ratio,
        Median(ratioCpu), ratio <= 1.3 ? "met" : "MISSED");
    std::printf("Former way, read into the shown one  %7.1f ms  %7.1f ms\n", Median(formerWall), Median(formerCpu));
    std::printf("Keystroke in the middle, 95th pct.   %7.1f ms  %7.1f ms  (target <= 16 ms) %s  (median %.1f ms)\n",
        key, Percentile95(keyCpu), key <= 16 ? "met" : "MISSED", Median(keyWall));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const Note &note = TheNote();
    if (const QString out = qEnvironmentVariable("RTFBENCH_SAVE_NOTE"); !out.isEmpty()) {
        // The note itself, for a profiler.
        QFile file(out);
        if (file.open(QIODevice::WriteOnly))
            file.write(note.rtf);
        // And as it is saved, beside it.
        QTextDocument doc;
        RtfReader::Read(note.rtf, &doc);
        QFile saved(out + QStringLiteral(".saved.rtf"));
        if (saved.open(QIODevice::WriteOnly))
            saved.write(RtfWriter::Write(doc));
    }
    std::printf("Note: %.2f MB, %d format changes, %d list items\n", note.rtf.size() / 1048576.0, note.formatChanges,
        note.listItems);
    benchmark::RunSpecifiedBenchmarks();
    const int runs
        = qEnvironmentVariableIntValue("RTFBENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("RTFBENCH_RUNS") : 9;
    const auto read = CpuTimes(runs, [&] {
        QTextDocument d;
        RtfReader::Read(note.rtf, &d);
    });
    QTextDocument doc;
    RtfReader::Read(note.rtf, &doc);
    const auto write = CpuTimes(runs, [&] { RtfWriter::Write(doc); });
    std::printf("Processor time, lowest / median of %d runs:\n", runs);
    std::printf("Read of the 1 MB note:  %7.1f / %7.1f ms (target <= 200 ms) %s\n", read.first, read.second,
        read.second <= 200 ? "met" : "MISSED");
    std::printf("Write of the 1 MB note: %7.1f / %7.1f ms (target <= 100 ms) %s\n", write.first, write.second,
        write.second <= 100 ? "met" : "MISSED");
    PrintSavedSize("1 MB note", note.rtf);
    PrintSavedSize("long lists as WordPad writes them", WordPadLongLists());
    PrintSavedSize("long lists as Word writes them", WordLongLists());
    EditorSummary(note, runs);
    // Memory: a million empty paragraphs, against the size of the file, and
    // what Qt itself spends on a million paragraphs.
    QByteArray empty = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
    for (int i = 0; i < 1000000; ++i)
        empty += "\\par\n";
    empty += "}";
    double before = HeapMb();
    {
        QTextDocument d;
        RtfReader::Read(empty, &d);
        const double grown = HeapMb() - before;
        std::printf("1 million empty paragraphs (%.1f MB): the document holds %.1f MB (%.1fx the file)\n",
            empty.size() / 1048576.0, grown, grown * 1048576.0 / empty.size());
    }
    before = HeapMb();
    {
        QTextDocument d;
        d.setUndoRedoEnabled(false);
        QTextCursor c(&d);
        c.beginEditBlock();
        for (int i = 0; i < 1000000; ++i)
            c.insertBlock();
        c.endEditBlock();
        std::printf("Qt's own floor: %.0f bytes per empty paragraph\n", (HeapMb() - before) * 1048576.0 / 1e6);
    }
    return 0;
}
