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
//     target at most 1.2 times.
//
//   QT_QPA_PLATFORM=offscreen bench_rtf [google benchmark options]
// RTFBENCH_RUNS sets the runs of the summary, RTFBENCH_SAVE_NOTE=<file> saves
// the big note for a profiler (and <file>.saved.rtf, the note as saved).
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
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
// against the targets.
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

} // namespace

int main(int argc, char **argv)
{
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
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
        read.first <= 200 ? "ok" : "OVER");
    std::printf("Write of the 1 MB note: %7.1f / %7.1f ms (target <= 100 ms) %s\n", write.first, write.second,
        write.first <= 100 ? "ok" : "OVER");
    PrintSavedSize("1 MB note", note.rtf);
    PrintSavedSize("long lists as WordPad writes them", WordPadLongLists());
    PrintSavedSize("long lists as Word writes them", WordLongLists());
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
