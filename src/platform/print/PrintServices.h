#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace corvane {

// The dialogs and system look-ups printing goes through. The defaults are
// the real ones; tests hand in their own, so no dialog waits for a click and
// no printer is needed.
struct PrintServices {
    // The names of the installed printers.
    std::function<QStringList()> installedPrinters;
    // The print dialog on the printer, offering pages 1 to pageCount; false
    // when it was cancelled. The printer's own choices (a printer or "Print
    // to File (PDF)", the page range) are left on it.
    std::function<bool(QPrinter *printer, int pageCount, QWidget *parent)> runPrintDialog;
    // Where to save a PDF file (suggested path given); empty when cancelled.
    std::function<QString(const QString &suggestedPath, QWidget *parent)> askPdfPath;
    // Runs a dialog (the print preview) until it is closed.
    std::function<void(QDialog *dialog)> runDialog;
    // Shows a message to the user.
    std::function<void(const QString &text)> showMessage;

    static PrintServices Defaults();
};

// A printer set up the way our documents are laid out: letter paper, the
// whole sheet addressable, high resolution.
void SetUpPrinter(QPrinter *printer, const QString &documentName);

// What the user is told when there is no printer to print on.
QString NoPrinterMessage();

// Chooses where a job goes. With a printer installed, the print dialog (which
// also offers "Print to File (PDF)"); without one, the user is told so and
// may save the job as a PDF file instead, so printing never fails silently.
// False when the user cancelled.
bool ChoosePrinter(
    const PrintServices &services, QPrinter *printer, int pageCount, const QString &suggestedPdfPath, QWidget *parent);

// Opens the print preview of the printer; `paint` draws every page on the
// printer it is given whenever the preview needs them.
void RunPrintPreview(
    const PrintServices &services, QPrinter *printer, QWidget *parent, const std::function<void(QPrinter *)> &paint);

} // namespace corvane
