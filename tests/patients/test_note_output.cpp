// Printing, preview and e-mail of notes from the real patient record screen:
// the PDF read back with pdftotext, the page layout, the e-mail document and
// its hand-off (no real mail program runs), and the editor left as it was.
#include "ModalDriver.h"
#include "PdfText.h"
#include "TestSupport.h"

#include "patients/CNoteOutput.h"
#include "patients/COverView.h"
#include "patients/CPatients.h"
#include "patients/CTestRichEditPrintView.h"
#include "patients/NoteBannerPicture.h"
#include "patients/NotePrintRules.h"
#include "patients/PatientScreenLinks.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "platform/mail/MailService.h"
#include "platform/mail/MailWindowCloser.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"
#include "storage/NumberSource.h"
#include "storage/TaggedRecordFile.h"

#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <sys/stat.h>

using namespace corvane;

namespace {
// Stands in for the mail program: nothing is started. Each command line is recorded, and the
// finish callback is held so a test can end the program later with an exit code of its choice, for
// example 0 for success or 3 for failure.
class RecordingRunner : public MailProgramRunner {
public:
    // The program and its arguments are stored as one list, program first. A later Start replaces
    // the held callback, so only the most recent launch can be finished.
    void Start(const QString &program, const QStringList &arguments, Finished finished) override
    {
        calls.append(QStringList { program } + arguments);
        pending = std::move(finished);
    }
    // One entry per Start, in call order. The tests compare the first entry with the exact
    // xdg-email command they expect.
    QList<QStringList> calls;
    Finished pending;
};

// Banner bitmaps copied into the fresh data folder in init. There are seven names, one for each
// note type that the banners test expects to carry a picture.
const char *const kPictures[] = { "PsychiatricSoapNote.bmp", "PsychiatricProgressNote.bmp",
    "PsychiatricMentalStatusExam.bmp", "Psychiatric5AxisDSMDiagnosisNote.bmp", "PsychiatricMedicationsNote.bmp",
    "CustomNote.bmp", "ReferralNote.bmp" };

// A note of many paragraphs with words that fonts like to join.
QString longNote(int paragraphs)
{
    // Builds one line per paragraph, numbered from 1. For example, longNote(2) gives "Paragraph 1:
    // ..." and "Paragraph 2: ...", each ending in a newline. The long-note tests later search the
    // PDF text for every number.
    QString text;
    for (int i = 0; i < paragraphs; ++i)
        text += QStringLiteral("Paragraph %1: the patient finds it difficult to fulfil official affairs; "
                               "affect flat, sufficient insight.\n")
                    .arg(i + 1);
    return text;
}

// The top of the first word of a page, in page units (1/96 inch).
double firstWordTop(const QString &pdf, int page)
{
    // Runs pdftotext with -bbox on a single page (-f and -l are both that page) and writes the
    // HTML to standard output ("-") so it can be matched here.
    const QString html = test::RunPdfTool(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, QStringLiteral("-") });
    // Only the first <word> element is matched; its yMin, the top edge, is captured.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"")).match(html);
    // pdftotext reports points (1/72 inch), so the value is scaled by 96/72: a yMin of 86.25 pt
    // becomes 115 page units. No word gives -1, which fails every range check that follows.
    return m.hasMatch() ? m.captured(1).toDouble() * 96.0 / 72.0 : -1;
}
} // namespace

// Each slot runs between init and cleanup, which build and tear down a fresh data folder, clock,
// screen and mail service, so no test depends on another's state.
class TestNoteOutput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutBottom_data();
    void layoutBottom();
    void textRectangles();
    void banners();
    void printsSoapNoteToPdf();
    void labReportPrintsWithoutBanner();
    void longNotePrintsEveryPage();
    void pageRangeFromTheDialog();
    void noPrinterSavesPdf();
    void cancelledPrintLeavesEverything();
    void previewShowsThePages();
    void emailSubjects_data();
    void emailSubjects();
    void emailFileNames_data();
    void emailFileNames();
    void emailsTheFormattedNote();
    void emailLabReportWithoutPicture();
    void emailScratchpad();
    void emailWithoutMailProgramSaysSo();
    void emailWithEmptyNames();
    void outputKeepsTypingUnsaved_data();
    void outputKeepsTypingUnsaved();

private:
    void addPatient(const QString &first, const QString &last);
    void setNote(NoteType type, const QString &text);
    void checkType(NoteType type);
    void printToPdf(const QString &path, int from = 0, int to = 0);
    // The note output object attached to the screen. init verifies that it exists before any test
    // uses it.
    CNoteOutput *output() const { return CNoteOutput::Of(screen_); }
    // A snapshot of the editor's RTF. Tests take it before output and compare afterwards to prove
    // that printing, preview and e-mail leave the editor as it was.
    QString editorRtf() const { return screen_->noteEditor()->GetRTF(); }

    PatientStore patients_; // the store the test hands to its screens
    // Members are constructed in declaration order, so patients_ exists before screens_ is built
    // on it. Swapping the two lines would hand screens_ an unconstructed store.
    PatientScreens screens_ { patients_ };
    // This and the raw pointers below are created in init and deleted in cleanup, once per test.
    test::TempDataFolder *data_ = nullptr;
    ScriptedMessagePresenter *messages_ = nullptr;
    ManualClock *clock_ = nullptr;
    QMainWindow *mainWindow_ = nullptr;
    COverView *screen_ = nullptr;
    QTemporaryDir *out_ = nullptr;
    // Shared with mail_, so the test can read the recorded calls and fire the finish callback
    // itself.
    std::shared_ptr<RecordingRunner> runner_;
    std::shared_ptr<MailService> mail_;
    // Collects every text passed to the print showMessage service. It is cleared in init and
    // compared by the no-printer and cancel tests.
    QStringList printMessages_;
};

void TestNoteOutput::init()
{
    // A new temporary data folder for each test. The default notes, dictionaries and banner
    // pictures are copied into it below.
    data_ = new test::TempDataFolder;
    // A QVERIFY failure inside init ends init at once, so a missing default file stops the test
    // before the screen opens.
    for (const char *name : { "DefaultSoapNote.txt", "DefaultLabResultsNote.txt", "EDXDIC.DIC", "EDXMYAUX1DIC.TXT" })
        QVERIFY(data_->seedFromDefaults(QString::fromLatin1(name)));
    for (const char *name : kPictures)
        QVERIFY(data_->seedFromDefaults(QString::fromLatin1(name)));
    messages_ = new ScriptedMessagePresenter;
    // A manual clock with a fixed start and counter keeps every run the same. The counter, as set
    // later with setCounter, is the number that appears in e-mail attachment names.
    clock_ = new ManualClock(QDateTime(QDate(2014, 3, 4), QTime(14, 5, 33)), 123456);
    NumberSource::ForgetIssued();
    patients_.Reset();
    // Services are reset to their defaults, then showTimedInfo is replaced with a no-op so timed
    // pop-ups never appear during a test.
    screens_.services() = PatientScreenServices();
    screens_.services().showTimedInfo = [](const QString &) {};
    out_ = new QTemporaryDir;
    mainWindow_ = new QMainWindow;
    // The main window is shown before the screen opens. The wait for exposure makes sure clicks
    // and key presses reach real, visible widgets.
    mainWindow_->show();
    screen_ = COverView::Open(screens_, mainWindow_);
    QVERIFY(QTest::qWaitForWindowExposed(screen_));
    runner_ = std::make_shared<RecordingRunner>();
    // Attachments are written into the data folder, and the mail program is started through
    // runner_, never for real.
    mail_ = std::make_shared<MailService>(MailAttachmentFolder(data_->path()), runner_);
    printMessages_.clear();
    // These defaults hold unless a test replaces them. There is one printer, "Office". The print
    // dialog returns false, as if cancelled, so PrintNote fails unless printToPdf overrides it.
    // askPdfPath returns an empty path, and runDialog does nothing instead of running a modal
    // dialog.
    NoteOutputServices services;
    services.mail = mail_;
    services.print.showMessage = [this](const QString &text) { printMessages_ << text; };
    services.print.installedPrinters = [] { return QStringList { QStringLiteral("Office") }; };
    services.print.runPrintDialog = [](QPrinter *, int, QWidget *) { return false; };
    services.print.askPdfPath = [](const QString &, QWidget *) { return QString(); };
    services.print.runDialog = [](QDialog *) {};
    // Checked before SetServices so that a missing output object fails the test instead of
    // dereferencing null.
    QVERIFY(output());
    output()->SetServices(services);
}

void TestNoteOutput::cleanup()
{
    // Marked clean before the screen is deleted, so typing a test leaves unsaved is not carried
    // into teardown.
    patients_.Current().unsavedChanges = false;
    // The screen is deleted before the window it was opened in.
    delete screen_;
    delete mainWindow_;
    // The mail service is released before the runner it was built with.
    mail_.reset();
    runner_.reset();
    screens_.services() = PatientScreenServices();
    patients_.Reset();
    // screens_ is a member that outlives each test, and layoutBottom and longNotePrintsEveryPage
    // change its margin through the combo box. This puts back the 1.25 used by textRectangles.
    screens_.setBottomMargin(1.25);
    // Deleted roughly in reverse of creation. The data folder goes last.
    delete out_;
    delete clock_;
    delete messages_;
    delete data_;
}

void TestNoteOutput::addPatient(const QString &first, const QString &last)
{
    PatientIdentity who;
    who.firstName = first;
    who.lastName = last;
    // Fixed identity fields. The print and e-mail tests look for these exact strings in the
    // output.
    who.address = QStringLiteral("12 Elm Street, Salem");
    who.occupation = QStringLiteral("Librarian");
    who.dob = QStringLiteral("05/06/1971");
    who.telephone = QStringLiteral("555-0199");
    // A failing QVERIFY here returns only from this helper. The calling test goes on, but it is
    // already marked failed.
    QVERIFY(patients_.AddPatient(
        who, QStringLiteral("Tuesday, March 04, 2014"), QStringLiteral("2:05:33 PM"), test::Presented()));
    const CurrentPatient &cur = patients_.Current();
    // Brings the new patient's chart entry onto the screen using the store's current id, date and
    // time.
    QVERIFY(screen_->ShowChartEntry(cur.id, cur.date, cur.time));
}

void TestNoteOutput::checkType(NoteType type)
{
    // Buttons are named from the enum's number. SoapNote, which is 1 in the subject table, is
    // "noteType1". A missing button would be a null pointer here.
    screen_->findChild<QRadioButton *>(QStringLiteral("noteType%1").arg(int(type)))->click();
    QCOMPARE(screen_->checkedNoteType(), type);
}

void TestNoteOutput::setNote(NoteType type, const QString &text)
{
    // The type is chosen first, so the text goes into that type's note and is stored under it.
    checkType(type);
    screen_->noteEditor()->SetRTF(text);
    // Stores the note. Only typing done after this counts as unsaved.
    QVERIFY(screen_->UpdateRecord());
}

void TestNoteOutput::printToPdf(const QString &path, int from, int to)
{
    // These services replace the ones from init. The print dialog is "accepted" and points the
    // printer at a PDF file instead of a device.
    NoteOutputServices services;
    services.mail = mail_;
    services.print.showMessage = [this](const QString &text) { printMessages_ << text; };
    services.print.installedPrinters = [] { return QStringList { QStringLiteral("Office") }; };
    // path, from and to are captured by value because the lambda stays in the services after this
    // helper returns.
    services.print.runPrintDialog = [path, from, to](QPrinter *printer, int, QWidget *) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        // A from of 0 means all pages. Otherwise the range from..to is set, as a user would set it
        // in the dialog.
        if (from > 0) {
            printer->setPrintRange(QPrinter::PageRange);
            printer->setFromTo(from, to);
        }
        return true;
    };
    output()->SetServices(services);
    // Printing starts from the screen's own button, going the same way a user's click does.
    screen_->findChild<QPushButton *>(QStringLiteral("printButton"))->click();
}

void TestNoteOutput::layoutBottom_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("bottom");
    // Expected layout bottoms in page units, one for each of the ten margin choices. They fall as
    // the margin widens, from 931 at the first choice to 727 at the last.
    const int bottoms[] = { 931, 909, 886, 863, 840, 818, 795, 772, 750, 727 };
    // Each row is named after the choice's label. BottomMarginChoices must therefore have at least
    // ten entries.
    for (int i = 0; i < 10; ++i)
        QTest::newRow(qPrintable(BottomMarginChoices().at(i))) << i << bottoms[i];
}

void TestNoteOutput::layoutBottom()
{
    QFETCH(int, position);
    QFETCH(int, bottom);
    QCOMPARE(NoteLayoutBottom(BottomMarginAt(position)), bottom);
    // Chosen on the screen, the margin moves the bottom of every page.
    screen_->findChild<QComboBox *>(QStringLiteral("marginList"))->setCurrentIndex(position);
    // QRect::bottom() is inclusive, hence the +1. The text area ends 13 units below the layout
    // bottom on both page 1 and page 2. At choice 0 that is 931 + 13 = 944.
    QCOMPARE(NoteTextRect(1, screens_.bottomMargin()).bottom() + 1, bottom + 13);
    QCOMPARE(NoteTextRect(2, screens_.bottomMargin()).bottom() + 1, bottom + 13);
}

void TestNoteOutput::textRectangles()
{
    // At a 1.25 margin, the text spans x 75 up to 718 (exclusive). The first page starts at 115,
    // lower than the 75 used from page 2 onward; page 7 shows that every later page shares that
    // top.
    const QRect first = NoteTextRect(1, 1.25);
    QCOMPARE(first.left(), 75);
    QCOMPARE(first.right() + 1, 718);
    QCOMPARE(first.top(), 115);
    QCOMPARE(NoteTextRect(2, 1.25).top(), 75);
    QCOMPARE(NoteTextRect(7, 1.25).top(), 75);
}

void TestNoteOutput::banners()
{
    for (NoteType t : { NoteType::SoapNote, NoteType::ProgressReport, NoteType::MentalStatusExam,
             NoteType::DsmDiagnosis, NoteType::Medications, NoteType::CustomReport, NoteType::WriteReferral }) {
        // Each of these seven types must have a banner of 632×42 pixels at 24 bits per pixel.
        const QImage banner = NoteBannerPicture(t);
        QCOMPARE(banner.size(), QSize(632, 42));
        QCOMPARE(banner.depth(), 24);
    }
    // Lab reports, scratchpad and allergies have no banner picture.
    for (NoteType t : { NoteType::LabReports, NoteType::Scratchpad, NoteType::Allergies })
        QVERIFY(NoteBannerPicture(t).isNull());
    QCOMPARE(BannerOf(NoteType::WriteReferral).resource, 1192);
}

void TestNoteOutput::printsSoapNoteToPdf()
{
    addPatient(QStringLiteral("Jon"), QStringLiteral("Vik"));
    setNote(NoteType::SoapNote, QStringLiteral("Subjective: difficulty with office affairs.\nPlan: follow up."));
    // Ctrl+End puts the cursor after the stored note, so " typed" is appended and stays unsaved.
    QTest::keyClick(&screen_->noteEditor()->GetRichEditCtrl(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&screen_->noteEditor()->GetRichEditCtrl(), QStringLiteral(" typed"));
    // The snapshot includes the typing, so the later comparison shows that printing neither saved
    // nor reverted it.
    const QString shown = editorRtf();
    const QString pdf = out_->filePath(QStringLiteral("soap.pdf"));
    printToPdf(pdf);
    QVERIFY(QFileInfo::exists(pdf));
    const QString text = test::PdfText(pdf);
    const QStringList words = test::PdfWords(pdf);
    // The physician header, the patient block and the note, word for word.
    // The data folder has no header of its own: the page says it is a sample.
    for (const char *expected :
        { "SAMPLE HEADER - not this practice's; enter your own header", "Margaret A. Linden, M.D., Ph.D.",
            "Riverside Behavioral Health Hospital", "Telephone: (503) 555-0147", "Fax: (503) 555-0148" })
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    QVERIFY(text.contains(QStringLiteral("Patient's Name:")));
    QVERIFY(text.contains(QStringLiteral("Jon Vik")));
    QVERIFY(text.contains(QStringLiteral("12 Elm Street, Salem")));
    QVERIFY(text.contains(QStringLiteral("Librarian")));
    // Checked as whole words from PdfWords rather than substrings, so words with joined letters
    // such as "difficulty" and "office" must come back intact.
    for (const char *w : { "Subjective:", "difficulty", "office", "affairs.", "typed" })
        QVERIFY2(words.contains(QLatin1String(w)), qPrintable(text));
    // Exactly one page carries an image: page 1, with the SOAP banner.
    QCOMPARE(test::PdfImagePages(pdf), QList<int> { 1 }); // the banner
    // Every font row reported for the PDF must have "yes" in its fifth column from the end.
    for (const QStringList &font : test::PdfFonts(pdf))
        QCOMPARE(font.at(font.size() - 5), QStringLiteral("yes"));
    // The editor shows what it showed; the typing is printed, not saved.
    QCOMPARE(editorRtf(), shown);
    QVERIFY(messages_->questions.isEmpty());
    // Printing left the unsaved flag set, and the print view is hidden again afterwards.
    QVERIFY(screen_->hasUnsavedChanges());
    QVERIFY(printMessages_.isEmpty());
    QVERIFY(!output()->PrintView()->isVisible());
}

void TestNoteOutput::labReportPrintsWithoutBanner()
{
    addPatient(QStringLiteral("Ann"), QStringLiteral("Lee"));
    // Eighty paragraphs are enough to run past one page.
    setNote(NoteType::LabReports, longNote(80));
    const QString shown = editorRtf();
    const QString pdf = out_->filePath(QStringLiteral("lab.pdf"));
    printToPdf(pdf);
    // A lab report has no banner, so no page has an image.
    QVERIFY(test::PdfImagePages(pdf).isEmpty());
    QVERIFY(test::PdfPageCount(pdf) >= 2);
    // Page 1 starts below where the banner would be, later pages higher up.
    const double first = firstWordTop(pdf, 1);
    const double second = firstWordTop(pdf, 2);
    // (The physician header starts with an empty line.)
    QVERIFY2(first >= 115 && first < 140, qPrintable(QString::number(first)));
    QVERIFY2(second >= 75 && second < 85, qPrintable(QString::number(second)));
    QCOMPARE(editorRtf(), shown);
}

void TestNoteOutput::longNotePrintsEveryPage()
{
    addPatient(QStringLiteral("Eve"), QStringLiteral("Ng"));
    setNote(NoteType::ProgressReport, longNote(150));
    const QString pdf = out_->filePath(QStringLiteral("long.pdf"));
    printToPdf(pdf);
    // A 150-paragraph note must fill at least four pages.
    const int pages = test::PdfPageCount(pdf);
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
    // The print view records one start for each printed page, so its count must equal the PDF's.
    QCOMPARE(output()->PrintView()->PageStarts().size(), pages);
    const QString text = test::PdfText(pdf);
    for (int i = 1; i <= 150; ++i)
        QVERIFY2(text.contains(QStringLiteral("Paragraph %1:").arg(i)), qPrintable(QString::number(i)));
    // A wider bottom margin ends every page sooner.
    const QList<int> starts = output()->PrintView()->PageStarts();
    // Index 9 is the widest margin, with a layout bottom of 727, so each page holds less text.
    screen_->findChild<QComboBox *>(QStringLiteral("marginList"))->setCurrentIndex(9);
    printToPdf(out_->filePath(QStringLiteral("long3.pdf")));
    const QList<int> shorter = output()->PrintView()->PageStarts();
    QVERIFY(shorter.size() >= starts.size());
    // With less room per page, pages 2 and 3 begin earlier in the note, and there are at least as
    // many pages.
    QVERIFY(shorter.at(1) < starts.at(1));
    QVERIFY(shorter.at(2) < starts.at(2));
}

void TestNoteOutput::pageRangeFromTheDialog()
{
    addPatient(QStringLiteral("Eve"), QStringLiteral("Ng"));
    setNote(NoteType::ProgressReport, longNote(150));
    const QString pdf = out_->filePath(QStringLiteral("range.pdf"));
    // Pages 2 to 3 only. The result has two pages and lacks the banner and patient block, which
    // are printed on page 1.
    printToPdf(pdf, 2, 3);
    QCOMPARE(test::PdfPageCount(pdf), 2);
    QVERIFY(test::PdfImagePages(pdf).isEmpty()); // the banner is on page 1 only
    QVERIFY(!test::PdfText(pdf).contains(QStringLiteral("Patient's Name:")));
}

void TestNoteOutput::noPrinterSavesPdf()
{
    addPatient(QStringLiteral("Jon"), QStringLiteral("Vik"));
    const QString pdf = out_->filePath(QStringLiteral("filed"));
    QString suggested;
    NoteOutputServices services;
    services.mail = mail_;
    services.print.showMessage = [this](const QString &text) { printMessages_ << text; };
    // No installed printer, so PrintNote shows the no-printer message and asks for a PDF path
    // instead.
    services.print.installedPrinters = [] { return QStringList(); };
    // Captures by reference are valid because PrintNote calls askPdfPath before it returns, while
    // suggested and pdf are still in scope.
    services.print.askPdfPath = [&](const QString &s, QWidget *) {
        suggested = s;
        return pdf;
    };
    output()->SetServices(services);
    QVERIFY(output()->PrintNote());
    QCOMPARE(printMessages_, QStringList { NoPrinterMessage() });
    // The suggested name is built from the patient's name.
    QVERIFY(suggested.endsWith(QStringLiteral("Patient Record for Jon Vik.pdf")));
    // The chosen path has no extension, and the PDF is read back with ".pdf" added.
    QVERIFY(test::PdfText(pdf + QStringLiteral(".pdf")).contains(QStringLiteral("Jon Vik")));

    // A PDF that cannot be written is reported, not passed over.
    printMessages_.clear();
    // A directory that does not exist. PrintNote now returns false, after the no-printer message
    // and then the failure message, two in all.
    services.print.askPdfPath = [](const QString &, QWidget *) { return QStringLiteral("/nonexistent/dir/x.pdf"); };
    output()->SetServices(services);
    QVERIFY(!output()->PrintNote());
    QCOMPARE(printMessages_.size(), 2);
    QCOMPARE(printMessages_.last(),
        QStringLiteral("The note could not be saved as PDF: the file "
                       "/nonexistent/dir/x.pdf could not be written."));
}

void TestNoteOutput::cancelledPrintLeavesEverything()
{
    addPatient(QStringLiteral("Jon"), QStringLiteral("Vik"));
    // Typing with no UpdateRecord leaves a draft that is not saved.
    QTest::keyClicks(&screen_->noteEditor()->GetRichEditCtrl(), QStringLiteral("draft"));
    const QString shown = editorRtf();
    // Any question asked during printing is answered No.
    messages_->answerNext(Answer::No);
    // The dialog set up in init returns false. Nothing is printed, no print message appears, and
    // the editor keeps the draft.
    QVERIFY(!output()->PrintNote()); // the dialog (scripted in init) is cancelled
    QCOMPARE(editorRtf(), shown);
    QVERIFY(printMessages_.isEmpty());
}

void TestNoteOutput::previewShowsThePages()
{
    addPatient(QStringLiteral("Eve"), QStringLiteral("Ng"));
    setNote(NoteType::SoapNote, longNote(150));
    const QString shown = editorRtf();
    int pages = 0;
    QString title;
    bool printingDuring = false;
    NoteOutputServices services;
    services.mail = mail_;
    // Stands in for running the preview modally. The dialog is shown, the preview is forced to lay
    // out its pages, and the page count, the title and whether the print view is in printing mode
    // are recorded before the dialog is closed. A screenshot is saved only when the environment
    // variable is set.
    services.print.runDialog = [&](QDialog *dialog) {
        dialog->show();
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        // A failed QVERIFY here returns only from the lambda, so the later comparison of page
        // counts fails too.
        QVERIFY(preview);
        preview->updatePreview();
        pages = preview->pageCount();
        title = dialog->windowTitle();
        printingDuring = output()->PrintView()->IsPrinting();
        const QString shot = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (!shot.isEmpty())
            dialog->grab().save(shot + QStringLiteral("/note_preview.png"));
        dialog->close();
    };
    output()->SetServices(services);
    screen_->findChild<QPushButton *>(QStringLiteral("printPreviewButton"))->click();
    // A high-resolution printer set up as the output sets one up, with no printer name, must give
    // the same page count the preview showed.
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(&printer, QString());
    QCOMPARE(pages, output()->PrintView()->CountPages(&printer));
    QVERIFY(pages >= 4);
    // Printing mode is on while the preview is open and off once it closes.
    QVERIFY(printingDuring);
    QVERIFY(!output()->PrintView()->IsPrinting());
    QCOMPARE(title, QStringLiteral("Print Preview"));
    QCOMPARE(editorRtf(), shown);
}

void TestNoteOutput::emailSubjects_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("subject");
    // Numbers are NoteType values. Labs (7) and allergies (11) have no subject, and 8 is not
    // listed.
    QTest::newRow("soap") << 1 << QStringLiteral("Formatted SOAP Note for Jon Vik attached.");
    QTest::newRow("progress") << 2 << QStringLiteral("Formatted Progress Note for Jon Vik attached.");
    QTest::newRow("mse") << 3 << QStringLiteral("Formatted Mental Status Exam Note for Jon Vik attached.");
    QTest::newRow("dsm") << 4 << QStringLiteral("Formatted 5-Axis DSM Diagnosis Note for Jon Vik attached.");
    QTest::newRow("meds") << 5 << QStringLiteral("Formatted Patient Medications Note for Jon Vik attached.");
    QTest::newRow("custom") << 6 << QStringLiteral("Formatted Custom Note for Jon Vik attached.");
    QTest::newRow("labs") << 7 << QString();
    QTest::newRow("referral") << 9 << QStringLiteral("Referral Note for Jon Vik attached.");
    QTest::newRow("scratchpad") << 10 << QStringLiteral("Scratchpad Note");
    QTest::newRow("allergies") << 11 << QString();
}

void TestNoteOutput::emailSubjects()
{
    QFETCH(int, type);
    QFETCH(QString, subject);
    QCOMPARE(EmailNoteSubject(NoteType(type), QStringLiteral("Jon Vik")), subject);
    // With a 300-character name, a subject that contains a name is always 199 characters long.
    // Scratchpad (10) is skipped because its subject has no name in it.
    if (!subject.isEmpty() && type != 10)
        QCOMPARE(EmailNoteSubject(NoteType(type), QString(300, u'x')).size(), 199);
}

void TestNoteOutput::emailFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qlonglong>("number");
    QTest::addColumn<QString>("fileName");
    // The number follows the name directly and is padded with spaces to eight characters. For
    // example, 1234567 becomes "1234567 " and 12345 becomes "12345   ". Longer numbers stay as
    // they are.
    QTest::newRow("seven digits") << QStringLiteral("Jon Vik") << 1234567LL
                                  << QStringLiteral("Patient Record for Jon Vik1234567 .rtf");
    QTest::newRow("eight digits") << QStringLiteral("Jon Vik") << 12345678LL
                                  << QStringLiteral("Patient Record for Jon Vik12345678.rtf");
    QTest::newRow("nine digits") << QStringLiteral("Jon Vik") << 123456789LL
                                 << QStringLiteral("Patient Record for Jon Vik123456789.rtf");
    QTest::newRow("five digits") << QStringLiteral("A B") << 12345LL
                                 << QStringLiteral("Patient Record for A B12345   .rtf");
    // A name of one space still yields two spaces before the number.
    QTest::newRow("no names") << QStringLiteral(" ") << 1234567LL << QStringLiteral("Patient Record for  1234567 .rtf");
}

void TestNoteOutput::emailFileNames()
{
    QFETCH(QString, name);
    QFETCH(qlonglong, number);
    QFETCH(QString, fileName);
    QCOMPARE(EmailNoteFileName(name, long(number)), fileName);
}

void TestNoteOutput::emailsTheFormattedNote()
{
    addPatient(QStringLiteral("Jon"), QStringLiteral("Vik"));
    setNote(NoteType::SoapNote, QStringLiteral("Assessment: stable, sufficient sleep."));
    // The counter becomes the number in the attachment name, as in the "seven digits" row.
    clock_->setCounter(1234567);
    const QString shown = editorRtf();
    screen_->findChild<QPushButton *>(QStringLiteral("emailNoteButton"))->click();
    // One click starts the mail program once, with the subject and the attachment path as
    // arguments.
    QCOMPARE(runner_->calls.size(), 1);
    const QString path = output()->LastAttachmentPath();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Patient Record for Jon Vik1234567 .rtf"));
    QCOMPARE(runner_->calls.first(),
        (QStringList { QStringLiteral("xdg-email"), QStringLiteral("--subject"),
            QStringLiteral("Formatted SOAP Note for Jon Vik attached."), QStringLiteral("--attach"), path }));
    // The document: the header picture, a line break, the formatted note.
    const QByteArray rtf = test::ReadAll(path);
    QVERIFY(rtf.startsWith("{\\rtf"));
    // The document must not end in a NUL byte.
    QVERIFY(!rtf.endsWith('\0'));
    QVERIFY(rtf.contains("\\pict"));
    // The header picture comes before the patient block.
    QVERIFY(rtf.indexOf("\\pict") < rtf.indexOf("Patient's Name:"));
    QVERIFY(rtf.contains("Margaret A. Linden"));
    QVERIFY(rtf.contains("Assessment: stable, sufficient sleep."));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The attachment is readable and writable by its owner only (0600).
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QVERIFY(messages_->messages.isEmpty());
    // Read (here by the test, as the mail program reads it) and the program
    // ended: the mail program has taken the file and it leaves the folder.
    // The closer runs.
    runner_->pending(0, QString());
    QVERIFY(!QFile::exists(path));
    QVERIFY(screen_->findChild<MailWindowCloser *>());
    QCOMPARE(editorRtf(), shown);
}

void TestNoteOutput::emailLabReportWithoutPicture()
{
    addPatient(QStringLiteral("Jon"), QStringLiteral("Vik"));
    setNote(NoteType::LabReports, QStringLiteral("Lithium level 0.8 mmol/L."));
    const QString shown = editorRtf();
    QVERIFY(output()->EmailNote());
    // With no banner for lab reports, "Load Bitmap failed" is shown, but the e-mail still goes
    // out.
    QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Load Bitmap failed") });
    // The lab subject is empty, so the command has no --subject pair, only --attach.
    QCOMPARE(runner_->calls.first(),
        (QStringList { QStringLiteral("xdg-email"), QStringLiteral("--attach"), output()->LastAttachmentPath() }));
    const QByteArray rtf = test::ReadAll(output()->LastAttachmentPath());
    QVERIFY(!rtf.contains("\\pict"));
    QVERIFY(rtf.contains("Lithium level 0.8 mmol/L."));
    QCOMPARE(editorRtf(), shown);
}

void TestNoteOutput::emailScratchpad()
{
    addPatient(QStringLiteral("Jon"), QStringLiteral("Vik"));
    setNote(NoteType::Scratchpad, QStringLiteral("Call pharmacy."));
    QVERIFY(output()->EmailNote());
    // The scratchpad subject is fixed. The test still expects a picture in its attachment.
    QCOMPARE(output()->LastSubject(), QStringLiteral("Scratchpad Note"));
    QVERIFY(test::ReadAll(output()->LastAttachmentPath()).contains("\\pict"));
    QVERIFY(messages_->messages.isEmpty());
}

void TestNoteOutput::emailWithoutMailProgramSaysSo()
{
    addPatient(QStringLiteral("Jon"), QStringLiteral("Vik"));
    const QString shown = editorRtf();
    QVERIFY(output()->EmailNote());
    const QString path = output()->LastAttachmentPath();
    // A non-zero exit code shows the mail service's failure message and still removes the
    // attachment.
    runner_->pending(3, QString());
    QCOMPARE(messages_->messageTexts(),
        QStringList { MailService::FailureMessage(QStringLiteral("xdg-email"), 3, QString()) });
    QVERIFY(!QFile::exists(path));
    QCOMPARE(editorRtf(), shown);
}

void TestNoteOutput::emailWithEmptyNames()
{
    // No patient has been added. The name becomes one space, as in the "no names" row, and the
    // note type stays SOAP.
    clock_->setCounter(7654321);
    QVERIFY(output()->EmailNote());
    QCOMPARE(QFileInfo(output()->LastAttachmentPath()).fileName(), QStringLiteral("Patient Record for  7654321 .rtf"));
    // "for", the one-space name and " attached" give three spaces in a row.
    QCOMPARE(output()->LastSubject(), QStringLiteral("Formatted SOAP Note for   attached."));
}

void TestNoteOutput::outputKeepsTypingUnsaved_data()
{
    QTest::addColumn<QString>("button");
    // One row for each output button on the screen.
    QTest::newRow("Print / Fax") << QStringLiteral("printButton");
    QTest::newRow("Print Preview") << QStringLiteral("printPreviewButton");
    QTest::newRow("Email Note") << QStringLiteral("emailNoteButton");
}

// Output prints what the editor shows without asking; the typing stays
// unsaved, so switching patient still asks, and Yes stores it.
void TestNoteOutput::outputKeepsTypingUnsaved()
{
    QFETCH(QString, button);
    addPatient(QStringLiteral("Bo"), QStringLiteral("Berg"));
    clock_->advance(1000);
    addPatient(QStringLiteral("Ann"), QStringLiteral("Lee"));
    CRichEditCtrl &editor = screen_->noteEditor()->GetRichEditCtrl();
    // The cursor is moved to the end, so the typing follows Ann's stored note and is not saved.
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral(" typed words"));
    QVERIFY(screen_->hasUnsavedChanges());

    // Only the print button needs printToPdf to accept the dialog. Preview and e-mail complete
    // with the services from init.
    if (button == QLatin1String("printButton"))
        printToPdf(out_->filePath(QStringLiteral("typed.pdf")));
    else
        screen_->findChild<QPushButton *>(button)->click();
    QVERIFY(messages_->questions.isEmpty());
    // The print view's editor received the typing too, so output uses what is shown, not what is
    // stored.
    QVERIFY(output()->PrintView()->Editor().toPlainText().contains(QStringLiteral("typed words")));
    if (button == QLatin1String("printButton"))
        QVERIFY(test::PdfWords(out_->filePath(QStringLiteral("typed.pdf"))).contains(QStringLiteral("typed")));
    QVERIFY(editor.toPlainText().contains(QStringLiteral("typed words")));
    QVERIFY(screen_->hasUnsavedChanges());

    // Another patient chosen in the patients list: the question comes.
    bool listed = false;
    // When the patients dialog opens, the single row reading exactly "Berg" (-1 searches every
    // row) is selected. If it is missing, the dialog is rejected so the test does not hang.
    test::whenModalOpens<CPatients>([&listed](CPatients &d) {
        const QAbstractItemModel *rows = d.list()->model();
        const QModelIndexList berg
            = rows->match(rows->index(0, 0), Qt::DisplayRole, QStringLiteral("Berg"), -1, Qt::MatchExactly);
        listed = berg.size() == 1;
        if (listed)
            d.list()->setCurrentIndex(berg.first());
        else
            d.reject();
    });
    // The queued Yes answers the save question that switching patients raises.
    messages_->answerNext(Answer::Yes);
    screen_->findChild<QAbstractButton *>(QStringLiteral("selectPatientButton"))->click();
    QVERIFY(listed);
    QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
    // QTRY_COMPARE waits, because the switch to Bo may land only after the event loop runs.
    QTRY_COMPARE(screen_->patientBlock().lastName, QStringLiteral("Berg"));
    QVERIFY(!editor.toPlainText().contains(QStringLiteral("typed words")));

    // The typing is in Ann's stored chart entry, not in Bo's.
    const QList<TaggedRecord> entries
        = ReadTaggedRecordFile(data_->file(QStringLiteral("SavedPatientRecords.db")), PatientRecord::FieldCount);
    // Two stored entries, one per patient. Only the one whose last name is Lee holds the typing.
    QCOMPARE(entries.size(), 2);
    for (const TaggedRecord &r : entries)
        QCOMPARE(r.text(PatientRecord::SoapNote).contains(QStringLiteral("typed words")),
            r.text(PatientRecord::LastName) == QLatin1String("Lee"));
}

// Creates the application and runs every private slot, each wrapped in init and cleanup.
QTEST_MAIN(TestNoteOutput)
#include "test_note_output.moc"
