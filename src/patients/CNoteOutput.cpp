/*
 * Prints, previews and emails the note shown on a patient record screen. It lives as a direct
 * child of the screen named "noteOutput", which is how Of finds it, and it connects the screen's
 * print, preview and email buttons by name. Each output first lays the note out in a print view
 * owned by the screen, using the checked note type, the patient block and the editor's current
 * RTF. Printing and previewing go through the injected print services; email goes through a mail
 * service created on first use unless one was injected.
 */
#include "patients/CNoteOutput.h"

#include "patients/COverView.h"
#include "patients/CTestRichEditPrintView.h"
#include "patients/InsertHeaderPicture.h"
#include "patients/NotePrintRules.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "platform/BusyCursor.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "platform/mail/MailFromScreen.h"
#include "platform/mail/MailService.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>

#include <functional>

namespace corvane {

namespace {
QString printFailedMessage(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("The note could not be saved as PDF: the file %1 could not be written.")
            .arg(QDir::toNativeSeparators(printer.outputFileName()));
    return QStringLiteral("The note could not be printed: the printer \"%1\" could not be opened.")
        .arg(printer.printerName());
}
} // namespace

CNoteOutput::CNoteOutput(COverView *screen)
    : QObject(screen)
    , screen_(screen)
{
    setObjectName(QStringLiteral("noteOutput"));
    view_ = new CTestRichEditPrintView(screen);
    // A button missing from the screen is skipped. Each found button is enabled and connected with
    // this object as context, so the connection ends when this object is destroyed.
    auto hook = [this, screen](const char *name, const std::function<void()> &run) {
        if (auto *button = screen->findChild<QPushButton *>(QString::fromLatin1(name))) {
            button->setEnabled(true);
            connect(button, &QPushButton::clicked, this, run);
        }
    };
    hook("printButton", [this] { PrintNote(); });
    hook("printPreviewButton", [this] { PreviewNote(); });
    hook("emailNoteButton", [this] { EmailNote(); });
}

CNoteOutput::~CNoteOutput() = default;

CNoteOutput *CNoteOutput::Of(const COverView *screen)
{
    return screen ? screen->findChild<CNoteOutput *>(QStringLiteral("noteOutput"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void CNoteOutput::SetServices(NoteOutputServices services)
{
    services_ = std::move(services);
}

MailService &CNoteOutput::mail()
{
    // Created on first use for the data folder's attachment folder; a later SetServices replaces
    // it.
    if (!services_.mail)
        services_.mail = std::make_shared<MailService>(MailAttachmentFolder(DataFolder()));
    return *services_.mail;
}

QString CNoteOutput::patientName() const
{
    const PatientBlockValues v = screen_->patientBlock();
    return v.firstName + QLatin1Char(' ') + v.lastName;
}

// The note is output as the editor shows it, typed changes included: output
// is no edit of the record, so nothing is asked or saved and typing not yet
// saved stays marked so (the screen still asks before it is dropped).
QString CNoteOutput::shownNote() const
{
    return screen_->noteEditor()->GetRTF();
}

void CNoteOutput::prepare()
{
    view_->FormatNote(screen_->checkedNoteType(), screen_->patientBlock(), shownNote());
}

bool CNoteOutput::PrintNote()
{
    prepare();
    QPrinter printer(QPrinter::HighResolution);
    const QString documentName = QStringLiteral("Patient Record for %1").arg(patientName().trimmed());
    SetUpPrinter(&printer, documentName);
    const int pages = view_->CountPages(&printer);
    // A PDF file name in the home folder, built from the document name, passed to ChoosePrinter as
    // the suggested file.
    const QString suggested = QDir::home().filePath(SafeAttachmentFileName(documentName + QStringLiteral(".pdf")));
    // A false result here means nothing is painted and no output is made.
    if (!ChoosePrinter(services_.print, &printer, pages, suggested, screen_))
        return false;
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (!view_->Paint(&printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0)) {
        // The message names the PDF file when printing to PDF and the printer otherwise, and it is
        // shown only when a message callback is set.
        if (services_.print.showMessage)
            services_.print.showMessage(printFailedMessage(printer));
        return false;
    }
    return true;
}

void CNoteOutput::PreviewNote()
{
    {
        // Formatting a long note takes a moment before the preview shows.
        const BusyCursor busy;
        prepare();
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(&printer, QStringLiteral("Patient Record for %1").arg(patientName().trimmed()));
    // The print view is marked as printing only while the preview runs, and the mark is cleared
    // once it returns.
    view_->SetPrinting(true);
    RunPrintPreview(services_.print, &printer, screen_, [this](QPrinter *target) { view_->Paint(target); });
    view_->SetPrinting(false);
}

bool CNoteOutput::EmailNote()
{
    const NoteType type = screen_->checkedNoteType();
    const QString name = patientName();
    const QString subject = EmailNoteSubject(type, name);
    CRichEditCtrl &editor = view_->Editor();

    // The header picture ("Load Bitmap failed" when there is none: the
    // message goes out without it), then the formatted note.
    editor.SetRTF(QString());
    InsertHeaderPicture(editor, type);
    const QString picturePart = editor.GetRTF();
    view_->FormatNote(type, screen_->patientBlock(), shownNote());
    const QString notePart = editor.GetRTF();

    // An empty line, the picture, a line break and the formatted note.
    editor.SetRTF(picturePart);
    // Everything from position 2 to the end of the picture part is replaced by a line break
    // followed by the formatted note's RTF.
    editor.SetSel(2, -1);
    editor.ReplaceSel(QStringLiteral("\n"), false);
    editor.ReplaceSelRTF(notePart);
    // The combined RTF is sent as Latin-1 bytes.
    const QByteArray document = editor.GetRTF().toLatin1();

    // The attachment name uses the number from the store's NewPatientId, and
    // EmailDocumentFromScreen is given the addresses of lastAttachment_ and lastSubject_.
    const long number = screen_->screens().store().NewPatientId().toLong();
    return EmailDocumentFromScreen(
        mail(), screen_, EmailNoteFileName(name, number), document, subject, { &lastAttachment_, &lastSubject_ });
}

} // namespace corvane
