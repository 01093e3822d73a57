#pragma once

#include "patients/NoteOutput.h"
#include "patients/NoteType.h"

#include <QList>
#include <QWidget>

class QPrinter;

namespace corvane {

class CRichEditCtrl;

// The print view of the patient record screen: a hidden window holding the
// formatted note being printed, previewed or e-mailed, so that the note
// editor the user works in is never disturbed by output. It lays the note
// out page by page: the note type's banner on page 1, the text in the
// layout rectangle (see NotePrintRules.h) with its bottom set by the bottom
// print margin.
class CTestRichEditPrintView : public QWidget {
    Q_OBJECT
public:
    explicit CTestRichEditPrintView(QWidget *screen);

    // The formatted note of a type: physician header, patient block, text.
    void FormatNote(NoteType type, const PatientBlockValues &patient, const QString &noteText);
    CRichEditCtrl &Editor() const { return *editor_; }
    NoteType Type() const { return type_; }

    // The number of pages the note takes on the printer.
    int CountPages(QPrinter *printer) const;

    // Draws pages fromPage to toPage (0: to the end) on the printer; false
    // when the printer (or PDF file) could not be opened. The starts of the
    // pages laid out are kept (PageStarts).
    bool Paint(QPrinter *printer, int fromPage = 1, int toPage = 0);

    // Whether a print job or preview is under way.
    bool IsPrinting() const { return printing_; }
    void SetPrinting(bool printing) { printing_ = printing; }

    // The character position each page laid out by the last Paint begins at.
    const QList<int> &PageStarts() const { return pageStarts_; }

private:
    CRichEditCtrl *editor_ = nullptr;
    NoteType type_ = NoteType::SoapNote;
    bool printing_ = false;
    QList<int> pageStarts_;
};

} // namespace corvane
