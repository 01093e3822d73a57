// Measures what the clinician waits for when a long note goes out: "Print /
// Fax" to a PDF file and "Print Preview" of a 20-page note, through the
// patient record screen as the buttons run them. Checks that the PDF's text
// extracts as whole words and that its fonts are embedded.

#include "ScriptedMessagePresenter.h"
#include "patients/CNoteOutput.h"
#include "patients/COverView.h"
#include "patients/CTestRichEditPrintView.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "platform/print/PrintServices.h"
#include "richtext/CRulerRichEditCtrl.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace corvane;

namespace {

// The median and the slowest time of a set of runs, in milliseconds.
struct Result {
    double median;
    double worst;
};

// Runs the body the given number of times, each on its own timer, then sorts the times. The median
// is element runs / 2: the third of five, or the upper of the two middle ones when the count is
// even. At least one run is needed, which main ensures with qMax.
Result Time(int runs, const std::function<void()> &body)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        body();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms.back() };
}

void Report(const char *what, int runs, Result r, double targetMs)
{
    // "ok" needs the worst run under the target, so a good median alone does not pass.
    std::printf("%-44s %3d runs  median %8.1f ms  worst %8.1f ms  target < %.0f ms  %s\n", what, runs, r.median,
        r.worst, targetMs, r.worst < targetMs ? "ok" : "OVER");
}

// Starts the tool, waits up to 60 seconds and returns its standard output as UTF-8. A tool that
// cannot start gives an empty text, and the figures drawn from it below then come out as zero.
QString Run(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Paragraph(int i)
{
    // Each paragraph carries its number and the ligature-prone words that the PDF check below
    // looks for.
    return QStringLiteral("Session %1. The patient reports sufficient sleep and finds it difficult to fulfil "
                          "official affairs at the office; affect is flat but reactive, thought form logical, "
                          "no suicidal ideation. Plan: continue current medication, follow up in two weeks.\n")
        .arg(i);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScriptedMessagePresenter messages; // answers No, records what was shown
    // All data goes into a temporary folder, which QTemporaryDir removes at exit along with the
    // PDF.
    QTemporaryDir dir;
    SetDataFolderOverride(dir.path());
    // The first argument sets the number of runs, at least 1; without it there are 5.
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    PatientStore patientStore;
    PatientScreens screens(patientStore);
    screens.services().showTimedInfo = [](const QString &) {};
    COverView *screen = COverView::Open(screens, nullptr);
    PatientIdentity who;
    who.firstName = QStringLiteral("Office");
    who.lastName = QStringLiteral("Affleck");
    PatientStore &store = patientStore;
    UserMessages told;
    if (!store.AddPatient(who, QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("2:05:33 PM"), &told)) {
        std::fprintf(stderr, "cannot add the patient: %s\n", qPrintable(told.texts.join(QLatin1Char('\n'))));
        return 1;
    }
    // Opens the chart entry just added, so the screen holds a record whose note can be printed.
    screen->ShowChartEntry(store.Current().id, store.Current().date, store.Current().time);

    // A note of exactly 20 pages at the default margin.
    CNoteOutput *output = CNoteOutput::Of(screen);
    QPrinter measure(QPrinter::HighResolution);
    SetUpPrinter(&measure, QString());
    QString note;
    int paragraphs = 0;
    int pages = 0;
    // Finds the longest note that fits in 20 pages by steps of 200, then 20, then 1 paragraphs,
    // keeping each step while the count stays at 20 or fewer. If 430 paragraphs fit: 200 and 400
    // are kept and 600 is too many; 420 is kept and 440 too many; 421 to 430 are kept and 431 too
    // many. Each try formats the whole note and counts its pages on a printer set up by
    // SetUpPrinter.
    for (int step : { 200, 20, 1 }) {
        while (true) {
            QString more = note;
            for (int i = 0; i < step; ++i)
                more += Paragraph(paragraphs + i + 1);
            output->PrintView()->FormatNote(NoteType::SoapNote, screen->patientBlock(), more);
            const int n = output->PrintView()->CountPages(&measure);
            if (n > 20)
                break;
            note = more;
            paragraphs += step;
            pages = n;
        }
    }
    // The note goes into the editor and the record so that printing and preview work on it as the
    // buttons would.
    screen->noteEditor()->SetRTF(note);
    screen->UpdateRecord();
    std::printf("note: %d paragraphs, %lld characters, %d pages\n", paragraphs, qlonglong(note.size()), pages);

    const QString pdf = dir.filePath(QStringLiteral("note.pdf"));
    NoteOutputServices services;
    // One printer is listed, and the print dialog accepts at once with PDF output to the temporary
    // file, so printing writes a file and asks nothing.
    services.print.installedPrinters = [] { return QStringList { QStringLiteral("bench") }; };
    services.print.runPrintDialog = [&pdf](QPrinter *printer, int, QWidget *) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    };
    int previewPages = 0;
    // Shows the preview dialog, makes its QPrintPreviewWidget lay out the pages, processes events,
    // records the page count and closes the dialog.
    services.print.runDialog = [&previewPages](QDialog *dialog) {
        dialog->show();
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        preview->updatePreview();
        QApplication::processEvents();
        previewPages = preview->pageCount();
        dialog->close();
    };
    output->SetServices(services);

    // Each timed run is a whole PrintNote or PreviewNote. Every print rewrites the same PDF, so
    // the checks below read the last one.
    const Result print = Time(runs, [&] { output->PrintNote(); });
    const Result preview = Time(runs, [&] { output->PreviewNote(); });
    std::printf("\n");
    Report("print to PDF, 20-page note", runs, print, 1000);
    Report("print preview, 20-page note", runs, preview, 1000);

    // Takes the number after "Pages:" in pdfinfo's output, up to the end of that line; it is 0 if
    // the tool gave nothing.
    const int pdfPages = Run(QStringLiteral("pdfinfo"), { pdf })
                             .section(QStringLiteral("Pages:"), 1)
                             .trimmed()
                             .section(QLatin1Char('\n'), 0, 0)
                             .toInt();
    const QString text = Run(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    int whole = 0;
    // A word counts once if pdftotext gives it at least once between word boundaries. A word whose
    // letters came out as a ligature character would not match.
    for (const char *w : { "sufficient", "difficult", "fulfil", "official", "affairs", "office", "affect", "Affleck" })
        whole += text.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(w)))) > 0 ? 1 : 0;
    // The first two lines of pdffonts output are its header and rule, so they are dropped.
    const QStringList fonts
        = Run(QStringLiteral("pdffonts"), { pdf }).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    int embedded = 0;
    for (const QString &row : fonts) {
        const QStringList cells = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The embedded column is read as the fifth cell from the end, because font names and types
        // can hold blanks and so shift the cells counted from the start.
        embedded += cells.size() >= 7 && cells.at(cells.size() - 5) == QLatin1String("yes");
    }
    std::printf("PDF: %d pages (preview %d), %d of 8 ligature-prone words whole in pdftotext, "
                "%d of %lld fonts embedded, %lld KB\n",
        pdfPages, previewPages, whole, embedded, qlonglong(fonts.size()), qlonglong(QFileInfo(pdf).size() / 1024));
    delete screen;
    // The exit code depends only on all 8 words being whole and every listed font being embedded;
    // the timings do not change it.
    return whole == 8 && embedded == fonts.size() ? 0 : 1;
}
