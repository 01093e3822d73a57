/*
 * Fills PrintServices with Qt's real print dialog, file dialog, preview runner and message box,
 * and uses such a set to route a print job. A job goes to an installed printer through the print
 * dialog or, with none installed, to a PDF file the user names. Every function is called through
 * the struct, and a missing one counts as no printers, a cancel or nothing shown.
 */
#include "platform/print/PrintServices.h"

#include "platform/Messages.h"

#include <QDialog>
#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace corvane {

PrintServices PrintServices::Defaults()
{
    PrintServices s;
    s.installedPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
    s.runPrintDialog = [](QPrinter *printer, int pageCount, QWidget *parent) {
        QPrintDialog dialog(printer, parent);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
            | QAbstractPrintDialog::PrintShowPageSize);
        // A page count of 0 still offers the range 1 to 1.
        dialog.setMinMax(1, qMax(1, pageCount));
        return dialog.exec() == QDialog::Accepted;
    };
    s.askPdfPath = [](const QString &suggestedPath, QWidget *parent) {
        return QFileDialog::getSaveFileName(
            parent, QStringLiteral("Save as PDF"), suggestedPath, QStringLiteral("PDF files (*.pdf)"));
    };
    s.runDialog = [](QDialog *dialog) { dialog->exec(); };
    s.showMessage = [](const QString &text) { ShowImportantMessage(text); };
    return s;
}

void SetUpPrinter(QPrinter *printer, const QString &documentName)
{
    printer->setDocName(documentName);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageOrientation(QPageLayout::Portrait);
    // Full-page mode puts the painter's origin at the paper's corner rather than at the printable
    // area's.
    printer->setFullPage(true);
}

QString NoPrinterMessage()
{
    return QStringLiteral("No printer is installed on this computer. You can save the document as a PDF "
                          "file instead: choose where to keep it.");
}

bool ChoosePrinter(
    const PrintServices &services, QPrinter *printer, int pageCount, const QString &suggestedPdfPath, QWidget *parent)
{
    const QStringList printers = services.installedPrinters ? services.installedPrinters() : QStringList();
    if (!printers.isEmpty()) {
        return services.runPrintDialog && services.runPrintDialog(printer, pageCount, parent);
    }
    if (services.showMessage)
        services.showMessage(NoPrinterMessage());
    QString path = services.askPdfPath ? services.askPdfPath(suggestedPdfPath, parent) : QString();
    if (path.isEmpty())
        return false;
    // "report" becomes "report.pdf"; "Report.PDF" is kept as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    // No print dialog ran to pick a range, so the whole job goes to the file.
    printer->setPrintRange(QPrinter::AllPages);
    return true;
}

void RunPrintPreview(
    const PrintServices &services, QPrinter *printer, QWidget *parent, const std::function<void(QPrinter *)> &paint)
{
    QPrintPreviewDialog dialog(printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter *target) { paint(target); });
    if (parent)
        dialog.resize(qMin(1000, qMax(800, parent->width())), 680);
    if (services.runDialog)
        services.runDialog(&dialog);
}

} // namespace corvane
