// orvik-rxbench: a prescription form printed to a PDF file (the layout, the
// pictures, the ANDed signature and the file written), and the prescription
// store loading and adding one prescription on a file of many.
#include "platform/DataFolder.h"
#include "platform/print/PrintServices.h"
#include "prescriptions/FormPictures.h"
#include "prescriptions/PrescriptionDataTool.h"
#include "prescriptions/PrescriptionStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace corvane;

namespace {
// This returns the upper middle value for an even count, or 0 when there were no runs.
double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The time is wall-clock time, converted from nanoseconds to milliseconds.
template <class F> double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    // A platform set by the caller is kept; otherwise offscreen is used, so the tool runs with no
    // display.
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The first argument sets the run count, with a floor of 3: text that is not a number reads as
    // 0 and becomes 3. With no argument there are 15 runs.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    // When the variable is set but is not a number, the count reads as 0.
    const int stored = qEnvironmentVariableIsSet("ORVIK_BENCH_PRESCRIPTIONS")
        ? qEnvironmentVariableIntValue("ORVIK_BENCH_PRESCRIPTIONS")
        : 5000;
    QTemporaryDir temp;
    // The generated store and the PDF go into the temporary folder, which is removed on exit.
    SetDataFolderOverride(temp.path());

    PrescriptionValues v;
    v.name = QStringLiteral("Dana Whitfield");
    v.address1 = QStringLiteral("12 Elm Street");
    v.address2 = QStringLiteral("Springfield, IL 62701");
    v.telephone = QStringLiteral("(217) 555-0100");
    v.dateOfBirth = QStringLiteral("04/12/1970");
    v.line1 = QStringLiteral("Sertraline 50 mg tablet");
    v.line2 = QStringLiteral("Take one tablet by mouth once daily");
    v.sig = QStringLiteral("1 tab po qd");
    v.dispense = QStringLiteral("#30 (thirty)");
    v.date = QStringLiteral("03/05/26");
    v.gender = 1;
    v.refills = 2;
    v.electronicSignature = true;
    QImage signature(400, 48, QImage::Format_RGB32);
    signature.fill(Qt::white);
    {
        QPainter p(&signature);
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(20, 30, 380, 18);
    }
    const QList<FormItem> items = PrescriptionFormItems(v, PrescriptionHeader::Sample());

    std::vector<double> layoutMs, pdfMs;
    qint64 pdfBytes = 0;
    const QString pdf = QDir(temp.path()).filePath(QStringLiteral("form.pdf"));
    for (int i = 0; i < runs; ++i) {
        layoutMs.push_back(timeMs([&] { (void)PrescriptionFormItems(v, PrescriptionHeader::Sample()); }));
        pdfMs.push_back(timeMs([&] {
            QPrinter printer(QPrinter::HighResolution);
            SetUpPrinter(&printer, QStringLiteral("Prescription"));
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            QPainter p(&printer);
            // The painter is scaled so that 1440 form units span one printer inch: at 1200 dots
            // per inch the scale is 1200 / 1440, about 0.83.
            const double scale = printer.resolution() / 1440.0;
            p.scale(scale, scale);
            PaintPrescriptionForm(p, PrescriptionFormItems(v, PrescriptionHeader::Sample()), signature, 300);
            p.end();
        }));
        // The size reported is that of the last run's file.
        pdfBytes = QFileInfo(pdf).size();
    }

    QString error;
    // If the store cannot be generated, the message goes to stderr and the program exits with 1
    // before any store timing.
    if (!GeneratePrescriptions(temp.path(), stored, 1, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::vector<double> loadMs, addMs;
    PrescriptionStore store;
    // Load and add alternate, so each load reads a file one prescription larger than the one
    // before: stored, then stored + 1, and so on.
    for (int i = 0; i < runs; ++i) {
        loadMs.push_back(timeMs([&] { store.Load(); }));
        addMs.push_back(timeMs([&] {
            store.Append(RecordFromValues(v, store.NextPrescriptionNumber()));
            store.Save(&error);
        }));
    }

    std::printf("prescription form, %d runs (median):\n", runs);
    std::printf("  layout of the form items        %8.3f ms\n", medianMs(layoutMs));
    std::printf("  form printed to PDF             %8.2f ms  (%lld bytes, 1 page)\n", medianMs(pdfMs),
        static_cast<long long>(pdfBytes));
    std::printf("prescription store, %d prescriptions:\n", stored);
    std::printf("  load                            %8.2f ms\n", medianMs(loadMs));
    std::printf("  add one (append and safe save)  %8.2f ms\n", medianMs(addMs));
    return 0;
}
