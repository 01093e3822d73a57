#pragma once

#include "platform/print/PrintServices.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace corvane {

class COverView;
class CTestRichEditPrintView;
class MailService;

// What note output goes through: the print and preview dialogs, and the mail
// hand-off. Left empty, the real ones are used.
struct NoteOutputServices {
    PrintServices print = PrintServices::Defaults();
    // Null: the data folder's attachment folder and the real mail program.
    std::shared_ptr<MailService> mail;
};

// "Print / Fax", "Print Preview" and "Email Note" of the patient record
// screen: the note of the checked type, formatted with the physician header
// and the patient block, printed (or saved as PDF), previewed, or written as
// rich text and handed to the mail program. The work is done in the screen's
// hidden print view; the note editor keeps what it shows throughout.
class CNoteOutput : public QObject {
    Q_OBJECT
public:
    // Connects the screen's output buttons.
    explicit CNoteOutput(COverView *screen);
    ~CNoteOutput() override;

    static CNoteOutput *Of(const COverView *screen);

    void SetServices(NoteOutputServices services);

    // Each outputs the note as the editor shows it; nothing is asked or
    // saved, and unsaved typing stays unsaved.
    // False when nothing was printed (cancelled, or the printer failed,
    // which is reported).
    bool PrintNote();
    void PreviewNote();
    // False when nothing was handed over (failures are reported).
    bool EmailNote();

    CTestRichEditPrintView *PrintView() const { return view_; }
    // The attachment of the last e-mail, for tests.
    QString LastAttachmentPath() const { return lastAttachment_; }
    QString LastSubject() const { return lastSubject_; }

private:
    QString shownNote() const;
    void prepare();
    MailService &mail();
    QString patientName() const;

    COverView *screen_;
    CTestRichEditPrintView *view_ = nullptr;
    NoteOutputServices services_;
    QString lastAttachment_;
    QString lastSubject_;
};

} // namespace corvane
