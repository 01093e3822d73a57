// The superbill screen on its real window: patients, charges and totals,
// saving, opening, updating and deleting bills, and the invoice printed,
// previewed and e-mailed.
#include "AccessibleTree.h"
#include "PdfText.h"
#include "RecordingMailRunner.h"
#include "TestSupport.h"

#include "billing/BillingCodes.h"
#include "billing/BillingDates.h"
#include "billing/BillingStore.h"
#include "billing/CDiagnosisPicker.h"
#include "billing/CEnterCodeManually.h"
#include "billing/CNewPrintSuperbill.h"
#include "billing/CNewSuperbill.h"
#include "billing/Invoice.h"
#include "patients/PatientStore.h"
#include "platform/mail/MailService.h"
#include "richtext/CAutoRichEditCtrl.h"
#include "storage/TaggedRecordFile.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace corvane;

namespace {
// Builds a patient record for the test store with the given id and name. The other fields are the
// same for every patient, so the tests can check the phone shown for any of them. The date field
// holds a full weekday name, which the patients list is expected to show in its weekday column.
PatientRecord entry(const QString &id, const QString &first, const QString &last)
{
    PatientRecord p;
    p.setText(PatientRecord::Id, id);
    p.setText(PatientRecord::FirstName, first);
    p.setText(PatientRecord::LastName, last);
    p.setText(PatientRecord::Dob, QStringLiteral("04/12/1970"));
    p.setText(PatientRecord::Address, QStringLiteral("12 Elm Street"));
    p.setText(PatientRecord::Telephone, QStringLiteral("555-0100"));
    p.setText(PatientRecord::Date, QStringLiteral("Tuesday, March 04, 2014"));
    p.setText(PatientRecord::Time, QStringLiteral("2:05:33 PM"));
    return p;
}

// Builds a stored bill with two charges totalling $243.40 ($144.31 + $99.09) and $100.00 paid. The
// second charge's code, 90806, is one the screen marks as retired. The additional information
// holds a CRLF line break so the tests can check it is shown with LF and written back with CRLF.
// Only the patient id, billing number and billing date vary between bills.
BillingRecord storedBill(const QString &patientId, const QString &number, const QString &date)
{
    BillingRecord r;
    r.setField(BillingRecord::PatientName, QStringLiteral("Ana Abbott"));
    r.setField(BillingRecord::InsuranceId, QStringLiteral("XK-1"));
    r.setField(BillingRecord::PrimaryDiagnosis, QStringLiteral("296.32"));
    r.setCharge(1, QStringLiteral("90801"), QStringLiteral("Diagnostic Evaluation"), QStringLiteral("$144.31"));
    r.setCharge(2, QStringLiteral("90806"), QStringLiteral("Individual psychotherapy"), QStringLiteral("$99.09"));
    r.setField(BillingRecord::TotalBilled, QStringLiteral("$   243.40"));
    r.setField(BillingRecord::AmountPaid, QStringLiteral("$   100.00"));
    r.setField(BillingRecord::AdditionalInformation, QStringLiteral("Line one\r\nLine two"));
    r.setField(BillingRecord::BillingDate, date);
    r.setField(BillingRecord::BillingNumber, number);
    r.setField(BillingRecord::PatientId, patientId);
    return r;
}
// A word of a PDF page as pdftotext places it, in page units (1/96 inch).
struct PdfWord {
    QString text;
    // Edges of the word's box: left and right are the minimum and maximum x, top and bottom the
    // minimum and maximum y, with y growing down the page.
    double left;
    double top;
    double right;
    double bottom;
};

// Returns the words of one PDF page in reading order, with their boxes converted to page units.
// The caller compares these positions with layout rules stated in those units.
QList<PdfWord> pdfWords(const QString &pdf, int page)
{
    // Asks pdftotext for one page (first page and last page both set to page) in its -bbox form,
    // written to standard output ("-").
    const QString html = test::RunPdfTool(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, QStringLiteral("-") });
    // Matches one word element of the -bbox output. Groups 1 to 4 hold xMin, yMin, xMax and yMax,
    // and group 5 holds the word's text.
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    // pdftotext reports points (1/72 inch), so each coordinate is multiplied by 96/72 to give page
    // units. For example, 72 points becomes 96 units, which is one inch.
    const double unit = 96.0 / 72.0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({ m.captured(5), m.captured(1).toDouble() * unit, m.captured(2).toDouble() * unit,
            m.captured(3).toDouble() * unit, m.captured(4).toDouble() * unit });
    }
    return words;
}

// Linear search for the first word whose text equals the given text exactly, starting at index
// from. It returns -1 when no word from there on matches, and callers chain searches by passing an
// earlier result as from.
qsizetype indexOfWord(const QList<PdfWord> &words, const QString &text, qsizetype from = 0)
{
    for (qsizetype i = from; i < words.size(); ++i) {
        if (words.at(i).text == text)
            return i;
    }
    return -1;
}
} // namespace

// Drives a real superbill window through its widgets, with every outside effect replaced by a
// recorder: messages, timed notices, help topics, manual code entry, the print dialog and the mail
// runner. Each test gets new stores, a new temporary data folder and a new window from init(), and
// cleanup() tears them down.
class TestSuperbill : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. The stores are reset and the window is created last, because the
    // window is built from the stores, the services and the data folder.
    void init()
    {
        // A new temporary data folder per test, so the files saved or read by one test
        // (BillingRecords.txt, FeeSchedule.txt, PDFs) never reach another.
        data_ = std::make_unique<test::TempDataFolder>();
        messages_ = std::make_unique<ScriptedMessagePresenter>();
        billing_.Reset();
        billing_.SetNumberPause(0);
        PatientStore &patients = patients_;
        patients.Reset();
        // Three rows, two of them with the same id 1001. The patients list is expected to show all
        // three, and selecting row 0 is expected to list both of that id's stored bills in the
        // openUpdateAndDelete test.
        patients.MutablePatients() = { entry(QStringLiteral("1001"), QStringLiteral("Ana"), QStringLiteral("Abbott")),
            entry(QStringLiteral("1002"), QStringLiteral("Brian"), QStringLiteral("Baptiste")),
            entry(QStringLiteral("1001"), QStringLiteral("Ana"), QStringLiteral("Abbott")) };
        // Kept so tests can count the calls the mail service made to it, without any real mail
        // program being run.
        runner_ = std::make_shared<test::RecordingMailRunner>();
        SuperbillServices services;
        services.mail = std::make_shared<MailService>(MailAttachmentFolder(data_->path()), runner_);
        services.showTimedInfo = [this](const QString &text) { infos_ << text; };
        services.openHelpTopic = [this](const QString &topic) { topics_ << topic; };
        // Stands in for the manual-entry dialog. It hands out the queued charges in order, and
        // when the queue is empty it returns false and leaves the charge untouched.
        services.enterCodeManually = [this](QWidget *, BillingCharge *charge) {
            if (manual_.isEmpty())
                return false;
            *charge = manual_.takeFirst();
            return true;
        };
        services.print.showMessage = [this](const QString &text) { printMessages_ << text; };
        services.print.installedPrinters = [] { return QStringList { QStringLiteral("Office") }; };
        // Stands in for the print dialog. It records the page count the screen passes and sends
        // the output to the PDF file at pdf_, so each printing test must set pdf_ before calling
        // PrintInvoice.
        services.print.runPrintDialog = [this](QPrinter *printer, int pages, QWidget *) {
            dialogPages_ = pages;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf_);
            return true;
        };
        // The window is created with the services above, and the stores are passed in. It is
        // deleted in cleanup().
        screen_ = new CNewSuperbill(billing_, patients_, services);
        // Kept within 1280 by 720, which opensWithPatientsAndCatalogue checks.
        screen_->resize(1260, 690);
        screen_->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen_));
    }
    // screen_ is deleted first, while the stores, the message presenter and the data folder it was
    // built with still exist. The recording lists are emptied so each test starts counting from
    // zero.
    void cleanup()
    {
        delete screen_;
        messages_.reset();
        billing_.Reset();
        patients_.Reset();
        data_.reset();
        infos_.clear();
        topics_.clear();
        manual_.clear();
        printMessages_.clear();
    }

    void opensWithPatientsAndCatalogue()
    {
        QCOMPARE(screen_->windowTitle(), QStringLiteral(" Superbill, Codes, Services, Fees, and Payments"));
        // Three rows, so the duplicate id 1001 is listed twice rather than merged.
        QCOMPARE(screen_->patientsList()->topLevelItemCount(), 3);
        QCOMPARE(screen_->patientsList()->topLevelItem(0)->text(CNewSuperbill::LastNameCol), QStringLiteral("Abbott"));
        QCOMPARE(screen_->patientsList()->topLevelItem(0)->text(CNewSuperbill::WeekdayCol), QStringLiteral("Tuesday"));
        QCOMPARE(screen_->patientsList()->topLevelItem(0)->text(CNewSuperbill::IdCol), QStringLiteral("1001"));
        // Column 8 differs between the two lists: the patients list shows DOB there and the
        // records list shows Age.
        QCOMPARE(screen_->patientsList()->headerItem()->text(8), QStringLiteral("DOB"));
        QCOMPARE(screen_->recordsList()->headerItem()->text(8), QStringLiteral("Age"));
        // Without a fee schedule of the practice: the built-in one.
        QCOMPARE(screen_->catalogueList()->topLevelItemCount(), int(BuiltInFeeSchedule().size()));
        QCOMPARE(screen_->catalogueList()->topLevelItem(0)->text(0), QStringLiteral("90791"));
        QCOMPARE(screen_->invoiceList()->headerItem()->text(3), QStringLiteral("Note"));
        // No patient is chosen yet, so none of the record buttons is offered.
        QVERIFY(button("addNewButton")->isHidden());
        QVERIFY(button("updateButton")->isHidden());
        QVERIFY(button("deleteButton")->isHidden());
        QVERIFY(screen_->width() <= 1280 && screen_->height() <= 720);
        button("helpButton")->click();
        QCOMPARE(topics_, QStringList { QStringLiteral("BILLINGINVOICE.HTM") });
    }

    void totalsOfTwoCodesAndReimbursement()
    {
        // Rows 0 and 3 of the built-in catalogue give a total of $175.00 + $105.00 = $280.00.
        pickCatalogue(0);
        pickCatalogue(3);
        // 90791 at $175.00 and 90834 at $105.00.
        QCOMPARE(screen_->invoiceList()->topLevelItem(1)->text(0), QStringLiteral("90834"));
        QCOMPARE(field("totalBilled")->text(), QStringLiteral("$   280.00"));
        // setText alone does not reformat the amount. RecomputeTotals reads "100", writes it back
        // as "$   100.00", and sets due to 280 - 100 = 180.
        field("reimbursed")->setText(QStringLiteral("100"));
        screen_->RecomputeTotals();
        QCOMPARE(field("reimbursed")->text(), QStringLiteral("$   100.00"));
        QCOMPARE(field("due")->text(), QStringLiteral("$   180.00"));
        QVERIFY(screen_->IsChanged());
        // A paid amount with its thousands comma reads back as itself.
        field("reimbursed")->setText(QStringLiteral("1234.5"));
        screen_->RecomputeTotals();
        QCOMPARE(field("reimbursed")->text(), QStringLiteral("$  1,234.50"));
        // Recomputing again reads "$  1,234.50" back. If the comma were dropped or ended the
        // number, the amount would change here.
        screen_->RecomputeTotals();
        QCOMPARE(field("reimbursed")->text(), QStringLiteral("$  1,234.50"));
        QCOMPARE(screen_->CurrentInvoice().amountPaid, QStringLiteral("$  1,234.50"));
    }

    // The fee is typed with and without a dollar sign. Both must count as 75 in the total, while
    // the charge row keeps the fee exactly as typed.
    void manualFees_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::newRow("plain") << "75";
        QTest::newRow("dollar") << "$75";
    }
    void manualFees()
    {
        QFETCH(QString, fee);
        manual_ << BillingCharge { QStringLiteral("90899"), QStringLiteral("Unlisted service"), fee };
        button("manualButton")->click();
        QCOMPARE(screen_->ChargeCount(), 1);
        QCOMPARE(field("totalBilled")->text(), QStringLiteral("$    75.00"));
        QCOMPARE(screen_->invoiceList()->topLevelItem(0)->text(2), fee);
    }

    // Ten charges is the limit. An eleventh is refused both from the catalogue and from manual
    // entry, with one limit message each time.
    void eleventhChargeIsRefused()
    {
        // Rows 0 to 9 fill the invoice without any message being shown.
        for (int i = 0; i < 10; ++i)
            pickCatalogue(i);
        QCOMPARE(screen_->ChargeCount(), 10);
        QVERIFY(messages_->messages.isEmpty());
        pickCatalogue(11);
        QCOMPARE(screen_->ChargeCount(), 10);
        QCOMPARE(messages_->messageTexts(), QStringList { ChargeLimitMessage() });
        QVERIFY(ChargeLimitMessage().startsWith(QStringLiteral("The maximum number of charges per invoice is 10.\n")));
        // This queued charge would be the eleventh. It is not added, and a second message is
        // shown.
        manual_ << BillingCharge { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") };
        button("manualButton")->click();
        QCOMPARE(screen_->ChargeCount(), 10);
        QCOMPARE(messages_->messages.size(), 2);
    }

    // Setting the current item to the row that is already current and selected changes neither the
    // current item nor the selection, so no second charge is added and no duplicate question is
    // asked.
    void sameCatalogueRowTwiceAddsOnce()
    {
        pickCatalogue(2);
        screen_->catalogueList()->setCurrentItem(screen_->catalogueList()->topLevelItem(2));
        QCOMPARE(screen_->ChargeCount(), 1);
        QVERIFY(messages_->questions.isEmpty());
    }

    // A code the invoice already lists is added again only when the user
    // says so (the same service twice on one bill is rare, a double click
    // that bills it twice is not).
    void listedCodeIsAskedAboutBeforeAddingAgain()
    {
        pickCatalogue(2);
        pickCatalogue(4);
        // Row 2 (90832) is picked again after row 4, so its code is already listed and the
        // question is asked. No answer is scripted for it, and the charge is not added.
        pickCatalogue(2);
        const QString question = QStringLiteral("This invoice already lists code 90832.\nAdd it again?");
        QCOMPARE(messages_->questionTexts(), QStringList { question });
        QCOMPARE(screen_->ChargeCount(), 2);
        // Only the two charges of rows 2 and 4 count towards the total.
        QCOMPARE(field("totalBilled")->text(), QStringLiteral("$   230.00"));
        // Scripts Yes for the next question, so the repeated pick of row 4 (90837) adds a third
        // charge.
        messages_->answerNext(Answer::Yes);
        pickCatalogue(4);
        QCOMPARE(screen_->ChargeCount(), 3);
        QCOMPARE(screen_->invoiceList()->topLevelItem(2)->text(0), QStringLiteral("90837"));
        QCOMPARE(messages_->questions.size(), 2);
    }

    // accept() checks the fields in order (code, then service, then fee) and names only the first
    // empty one. The dialog stays rejected until all three hold text.
    void manualDialogNamesTheFirstEmptyField()
    {
        CEnterCodeManually dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Billing Code, Service Provided, and Fee"));
        dialog.accept();
        QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Oops! Please enter a value for the code.") });
        dialog.codeField()->setText(QStringLiteral("90801"));
        dialog.accept();
        QCOMPARE(messages_->messageTexts().last(),
            QStringLiteral("Oops! Please enter a description of the service provided."));
        dialog.serviceField()->setPlainText(QStringLiteral("Evaluation"));
        dialog.accept();
        QCOMPARE(
            messages_->messageTexts().last(), QStringLiteral("Oops! Please enter a value for the fee to be charged."));
        // With the fee still empty, the dialog has not been accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialog.feeField()->setText(QStringLiteral("$10"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Charge(),
            (BillingCharge { QStringLiteral("90801"), QStringLiteral("Evaluation"), QStringLiteral("$10") }));
    }

    // Choosing a patient who has no stored bills fills the patient fields, leaves the bill fields
    // empty and offers only "Add New".
    void patientWithoutBills()
    {
        selectPatient(1);
        QCOMPARE(field("patientName")->text(), QStringLiteral("Brian Baptiste"));
        QCOMPARE(field("phone")->text(), QStringLiteral("555-0100"));
        QCOMPARE(screen_->recordsList()->topLevelItemCount(), 0);
        QVERIFY(field("insuranceId")->text().isEmpty());
        QVERIFY(field("dateServicesRendered")->text().isEmpty());
        QVERIFY(field("reimbursed")->text().isEmpty());
        QVERIFY(!button("addNewButton")->isHidden());
        QVERIFY(button("updateButton")->isHidden());
    }

    // Saves a new bill after Clear and checks that the charges removed by Clear are not saved with
    // it.
    void newBillAfterClearHasOneCharge()
    {
        selectPatient(1);
        pickCatalogue(0);
        pickCatalogue(1);
        // Clear empties the charges and leaves the screen counted as unchanged, so the later save
        // holds only the charge picked after it.
        button("clearButton")->click();
        QCOMPARE(screen_->ChargeCount(), 0);
        QVERIFY(!screen_->IsChanged());
        pickCatalogue(3);
        field("dateServicesRendered")->setText(QStringLiteral("03/04/2014"));
        messages_->answerNext(Answer::Yes);
        // The scripted Yes answers the confirmation question, and the bill is written to
        // BillingRecords.txt in the data folder.
        button("addNewButton")->click();
        QCOMPARE(messages_->questionTexts(),
            QStringList { QStringLiteral("Is all the information for the new billing record current?") });
        QCOMPARE(infos_, QStringList { QStringLiteral("Record saved.") });
        QVERIFY(!screen_->IsChanged());

        const QList<TaggedRecord> file = ReadTaggedRecordFile(data_->file(QStringLiteral("BillingRecords.txt")), 43);
        QCOMPARE(file.size(), 1);
        // The record read back from the file, not the one in memory, is checked.
        const BillingRecord bill { TaggedRecord(file.at(0)) };
        QCOMPARE(bill.patientId(), QStringLiteral("1002"));
        QCOMPARE(bill.chargeCode(1), QStringLiteral("90834"));
        QCOMPARE(ChargesOf(bill).size(), 1);
        // Charge slots run from 1 to 10. Every slot after the first must hold no code, service or
        // fee.
        for (int i = 2; i <= 10; ++i)
            QVERIFY(bill.chargeCode(i).isEmpty() && bill.chargeService(i).isEmpty() && bill.chargeFee(i).isEmpty());
        QCOMPARE(bill.field(BillingRecord::TotalBilled), QStringLiteral("$   105.00"));
        // The screen gives a new bill an 8-character billing number, and the records list shows
        // the same number.
        QCOMPARE(bill.billingNumber().size(), 8);
        QCOMPARE(screen_->recordsList()->topLevelItemCount(), 1);
        QCOMPARE(screen_->recordsList()->topLevelItem(0)->text(CNewSuperbill::BillingNumberCol), bill.billingNumber());

        // Answered No: nothing is added.
        messages_->answerNext(Answer::No);
        // With No scripted, the store still holds only the one bill saved above.
        button("addNewButton")->click();
        QCOMPARE(billing_.size(), 1);
    }

    // Opens, updates and deletes stored bills. The stores start empty, and the bills are read from
    // BillingRecords.txt when a patient is chosen.
    void openUpdateAndDelete()
    {
        // "5123456 " has a trailing space, making it 8 characters. Lookups by billing number must
        // use it as stored, space included.
        QList<BillingRecord> bills { storedBill(QStringLiteral("1001"), QStringLiteral("5123456 "),
                                         QStringLiteral("Monday, March 05, 2012")),
            storedBill(QStringLiteral("1002"), QStringLiteral("22222222"), QStringLiteral("Friday, June 01, 2012")),
            storedBill(QStringLiteral("1001"), QStringLiteral("33333333"), QStringLiteral("Tuesday, April 03, 2012")) };
        QVERIFY(WriteTaggedRecordFile(data_->file(QStringLiteral("BillingRecords.txt")), bills, test::Presented()));
        selectPatient(0);
        // All three bills are loaded, but only the two with patient id 1001 are listed for row 0.
        QCOMPARE(billing_.size(), 3);
        QCOMPARE(screen_->recordsList()->topLevelItemCount(), 2);
        QCOMPARE(field("insuranceId")->text(), QStringLiteral("XK-1"));
        QCOMPARE(screen_->ChargeCount(), 2);
        // Retired codes of a stored bill: shown as stored, marked with what
        // replaced them, and printed as stored.
        const QTreeWidgetItem *old = screen_->invoiceList()->topLevelItem(1);
        QCOMPARE(old->text(0), QStringLiteral("90806"));
        QCOMPARE(old->text(2), QStringLiteral("$99.09"));
        QCOMPARE(old->text(3), QStringLiteral("Retired 2013: now 90834"));
        QCOMPARE(old->toolTip(0), QStringLiteral("Retired 2013: now 90834"));
        // CollectInvoice fills CurrentInvoice from the screen. The charges there keep the stored
        // codes and fees, with no retirement note.
        screen_->CollectInvoice();
        QCOMPARE(screen_->CurrentInvoice().charges.at(0),
            (BillingCharge {
                QStringLiteral("90801"), QStringLiteral("Diagnostic Evaluation"), QStringLiteral("$144.31") }));
        QCOMPARE(field("totalBilled")->text(), QStringLiteral("$   243.40"));
        // The printed text is the concatenation of the invoice runs. It keeps the stored code
        // 90806, and the retirement note appears only on screen.
        QString printed;
        for (const InvoiceRun &run : BuildInvoiceRuns(screen_->CurrentInvoice(), {}))
            printed += run.text;
        QVERIFY(printed.contains(QStringLiteral("CPT Code:  90806")));
        QVERIFY(!printed.contains(QStringLiteral("Retired")));

        screen_->recordsList()->setCurrentItem(screen_->recordsList()->topLevelItem(0));
        QCOMPARE(screen_->billingDatePicker()->date(), QDate(2012, 3, 5));
        QCOMPARE(field("reimbursed")->text(), QStringLiteral("$   100.00"));
        // The CRLF of the stored text is shown as a single line break.
        QCOMPARE(screen_->findChild<QPlainTextEdit *>(QStringLiteral("additionalInformation"))->toPlainText(),
            QStringLiteral("Line one\nLine two"));
        QVERIFY(button("addNewButton")->isHidden());
        QVERIFY(!button("updateButton")->isHidden());

        field("primaryDiagnosis")->setText(QStringLiteral("F33.1"));
        button("updateButton")->click();
        QCOMPARE(infos_, QStringList { QStringLiteral("Record Updated.") });
        // Reloads the store from the file, so the checks below read what the update wrote.
        billing_.Load(test::Presented());
        const int at = billing_.FindByBillingNumber(QStringLiteral("5123456 "));
        QCOMPARE(at, 0);
        QCOMPARE(billing_.at(0).field(BillingRecord::PrimaryDiagnosis), QStringLiteral("F33.1"));
        QCOMPARE(billing_.at(0).patientId(), QStringLiteral("1001"));
        // Written back with CRLF, as it was stored, though the screen showed LF.
        QCOMPARE(billing_.at(0).field(BillingRecord::AdditionalInformation), QStringLiteral("Line one\r\nLine two"));

        // Delete answered No keeps the bill but still empties the screen.
        messages_->answerNext(Answer::No);
        // With No scripted, the stored bill is kept, but the screen is still emptied.
        button("deleteButton")->click();
        QCOMPARE(messages_->questionTexts().last(), QStringLiteral("Are you sure you want to delete this record?"));
        QCOMPARE(billing_.size(), 3);
        QVERIFY(field("patientName")->text().isEmpty());
        QVERIFY(field("totalBilled")->text().isEmpty());
        QCOMPARE(screen_->ChargeCount(), 0);

        // The emptied screen is a new bill: it deletes nothing more.
        QVERIFY(!button("addNewButton")->isHidden());
        QVERIFY(button("deleteButton")->isHidden());
        messages_->answerNext(Answer::Yes);
        // The emptied screen is a new bill. Even with Yes scripted, neither the store nor the file
        // loses a bill.
        button("deleteButton")->click();
        QCOMPARE(billing_.size(), 3);
        QCOMPARE(ReadTaggedRecordFile(data_->file(QStringLiteral("BillingRecords.txt")), 43).size(), 3);

        // Opening the first listed bill again makes Delete act on it, and Yes removes it from the
        // store and the list.
        screen_->recordsList()->setCurrentItem(screen_->recordsList()->topLevelItem(0));
        messages_->answerNext(Answer::Yes);
        button("deleteButton")->click();
        QCOMPARE(billing_.size(), 2);
        QCOMPARE(billing_.FindByBillingNumber(QStringLiteral("5123456 ")), -1);
        QCOMPARE(screen_->recordsList()->topLevelItemCount(), 1);
        screen_->recordsList()->setCurrentItem(screen_->recordsList()->topLevelItem(0));
        // A picture of the screen with a bill open, for whoever asks for one.
        if (qEnvironmentVariableIsSet("ORVIK_SCREENSHOT_DIR"))
            screen_->grab().save(
                QDir(qEnvironmentVariable("ORVIK_SCREENSHOT_DIR")).filePath(QStringLiteral("superbill.png")));
    }

    // A patient switch with an unsaved charge asks first. Answering Yes cancels the switch.
    void unsavedChargesAreAskedAbout()
    {
        pickCatalogue(0);
        // Yes answers the save question raised by the switch to row 1, so no patient is loaded.
        messages_->answerNext(Answer::Yes);
        selectPatient(1);
        QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
        // Yes: the user saves first; the screen stays as it was, the list
        // shows no other patient chosen, and the charge is still unsaved.
        QCOMPARE(screen_->ChargeCount(), 1);
        QVERIFY(field("patientName")->text().isEmpty());
        QVERIFY(screen_->patientsList()->selectedItems().isEmpty());
        QVERIFY(screen_->IsChanged());
    }

    // A patient switch starts a new bill: nothing of the previous patient's
    // bill reaches the next one's.
    void patientSwitchStartsANewBill()
    {
        // Fills every bill field for row 1, so the switch below can show that none of them is
        // carried over.
        selectPatient(1);
        field("primaryDiagnosis")->setText(QStringLiteral("F20.9 Schizophrenia"));
        information()->setPlainText(QStringLiteral("Bob private note"));
        field("insuranceId")->setText(QStringLiteral("BB-9"));
        field("dateServicesRendered")->setText(QStringLiteral("01/02/2013"));
        screen_->billingDatePicker()->setDate(QDate(2013, 1, 2));
        pickCatalogue(0);
        field("reimbursed")->setText(QStringLiteral("20"));

        // No discards the unsaved bill, and the switch to row 0 goes ahead.
        messages_->answerNext(Answer::No);
        selectPatient(0);
        QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
        QCOMPARE(field("patientName")->text(), QStringLiteral("Ana Abbott"));
        for (const char *name :
            { "primaryDiagnosis", "insuranceId", "dateServicesRendered", "reimbursed", "totalBilled", "due" })
            QVERIFY2(field(name)->text().isEmpty(), name);
        QVERIFY(information()->toPlainText().isEmpty());
        QCOMPARE(screen_->ChargeCount(), 0);
        // The billing date returns to today rather than keeping the date set for the previous
        // patient.
        QCOMPARE(screen_->billingDatePicker()->date(), QDate::currentDate());

        pickCatalogue(3);
        messages_->answerNext(Answer::Yes);
        button("addNewButton")->click();
        const QList<TaggedRecord> file = ReadTaggedRecordFile(data_->file(QStringLiteral("BillingRecords.txt")), 43);
        QCOMPARE(file.size(), 1);
        const BillingRecord bill { TaggedRecord(file.at(0)) };
        QCOMPARE(bill.patientId(), QStringLiteral("1001"));
        QCOMPARE(bill.field(BillingRecord::PatientName), QStringLiteral("Ana Abbott"));
        QVERIFY(bill.field(BillingRecord::PrimaryDiagnosis).isEmpty());
        QVERIFY(bill.field(BillingRecord::AdditionalInformation).isEmpty());
        QVERIFY(bill.field(BillingRecord::InsuranceId).isEmpty());
        QVERIFY(bill.field(BillingRecord::DateServicesRendered).isEmpty());
        QCOMPARE(ChargesOf(bill).size(), 1);
        QCOMPARE(bill.field(BillingRecord::TotalBilled), QStringLiteral("$   105.00"));
        // The reimbursed field was left empty, so the saved amount paid is zero in the screen's
        // money format.
        QCOMPARE(bill.field(BillingRecord::AmountPaid), QStringLiteral("$     0.00"));
        QCOMPARE(ParseBillingDate(bill.field(BillingRecord::BillingDate)), QDate::currentDate());
    }

    // Closing with charges not saved asks as a patient switch does: Yes
    // keeps the window open to save, No closes it.
    void closingWithUnsavedChargesAsks()
    {
        // With no charges picked, closing asks nothing and succeeds.
        selectPatient(1);
        QVERIFY(screen_->close());
        QVERIFY(messages_->questions.isEmpty());
        screen_->show();
        pickCatalogue(0);
        messages_->answerNext(Answer::Yes);
        // Yes keeps the window open so the user can save. close() returns false, and the charge
        // stays.
        QVERIFY(!screen_->close());
        QVERIFY(screen_->isVisible());
        QCOMPARE(messages_->questionTexts(), QStringList { QStringLiteral("Save any changes made to your records?") });
        QCOMPARE(screen_->ChargeCount(), 1);
        // No lets the second close go ahead.
        messages_->answerNext(Answer::No);
        QVERIFY(screen_->close());
        QVERIFY(!screen_->isVisible());
        QCOMPARE(messages_->questions.size(), 2);
    }

    // "Update Record" after "Delete Record" changes no other bill: the
    // emptied screen is a new bill, and an update goes to the bill that was
    // opened, by its number.
    void updateAfterDeleteTouchesNoOtherBill()
    {
        const QList<BillingRecord> bills { storedBill(QStringLiteral("1001"), QStringLiteral("5123456 "),
                                               QStringLiteral("Monday, March 05, 2012")),
            storedBill(QStringLiteral("1001"), QStringLiteral("33333333"), QStringLiteral("Tuesday, April 03, 2012")) };
        const QString path = data_->file(QStringLiteral("BillingRecords.txt"));
        QVERIFY(WriteTaggedRecordFile(path, bills, test::Presented()));
        selectPatient(0);
        screen_->recordsList()->setCurrentItem(screen_->recordsList()->topLevelItem(0));
        // Yes confirms deleting the bill with number "5123456 ", which leaves only "33333333" in
        // the file.
        messages_->answerNext(Answer::Yes);
        button("deleteButton")->click();
        QVERIFY(!button("addNewButton")->isHidden());
        QVERIFY(button("updateButton")->isHidden());
        QVERIFY(button("deleteButton")->isHidden());

        // A charge picked on the emptied screen. The Update click that follows must change
        // nothing: no notice, and the file keeps only the other bill unchanged.
        pickCatalogue(7);
        button("updateButton")->click();
        QVERIFY(infos_.isEmpty());
        QList<TaggedRecord> file = ReadTaggedRecordFile(path, 43);
        QCOMPARE(file.size(), 1);
        // The remaining record's texts are compared field by field with the bill as it was
        // written.
        QCOMPARE(file.at(0).texts(), bills.at(1).texts());

        // The bill opened is the one updated, whatever row it then has.
        messages_->answerNext(Answer::No);
        screen_->recordsList()->setCurrentItem(screen_->recordsList()->topLevelItem(0));
        field("primaryDiagnosis")->setText(QStringLiteral("F33.1"));
        button("updateButton")->click();
        QCOMPARE(infos_, QStringList { QStringLiteral("Record Updated.") });
        file = ReadTaggedRecordFile(path, 43);
        QCOMPARE(
            BillingRecord(TaggedRecord(file.at(0))).field(BillingRecord::PrimaryDiagnosis), QStringLiteral("F33.1"));
        QCOMPARE(BillingRecord(TaggedRecord(file.at(0))).billingNumber(), QStringLiteral("33333333"));
    }

    // "Due:" follows "Reimbursed:" while it is typed.
    void dueFollowsReimbursedAsTyped()
    {
        // Row 0 bills $175.00.
        pickCatalogue(0);
        field("reimbursed")->clear();
        // Key clicks change the due field at once, without RecomputeTotals, and the typed text is
        // left unformatted. After "100", due is 175 - 100 = 75.
        QTest::keyClicks(field("reimbursed"), QStringLiteral("100"));
        QCOMPARE(field("reimbursed")->text(), QStringLiteral("100"));
        QCOMPARE(field("due")->text(), QStringLiteral("$    75.00"));
        // Backspace leaves "10", so due becomes 175 - 10 = 165.
        QTest::keyClick(field("reimbursed"), Qt::Key_Backspace);
        QCOMPARE(field("due")->text(), QStringLiteral("$   165.00"));
    }

    // Read by assistive technology: a window, each field by its label's
    // words (no "&" of the access key in a name).
    void readAsAWindowWithNamedFields()
    {
        // The window itself must be exposed with the Window role.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(screen_);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        // Every widget's accessible name is checked, not only the named fields below.
        for (QWidget *w : screen_->findChildren<QWidget *>())
            QVERIFY2(!w->accessibleName().contains(QLatin1Char('&')), qPrintable(w->accessibleName()));
        // Each entry pairs an object name with the accessible name expected for it.
        static const test::ExpectedName expected[] = {
            { "patientName", "Patient's Name", true },
            { "address", "Address", true },
            { "phone", "Phone", true },
            { "dob", "DOB", true },
            { "insuranceId", "Insurance ID #", true },
            { "billingDate", "Billing Date", true },
            { "dateServicesRendered", "Date Services Rendered", true },
            { "primaryDiagnosis", "Primary Diagnosis", true },
            { "totalBilled", "Total Billed", true },
            { "reimbursed", "Reimbursed", true },
            { "due", "Due", true },
            { "additionalInformation", "Additional Information", true },
        };
        test::VerifyControlNames(screen_, expected);
    }

    void invoicePrintsToPdf()
    {
        fillInvoice(2);
        pdf_ = data_->file(QStringLiteral("invoice.pdf"));
        QVERIFY(screen_->PrintInvoice());
        QVERIFY(printMessages_.isEmpty());
        const QString text = test::PdfText(pdf_);
        QVERIFY2(text.contains(QStringLiteral("Billing Date:")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Jordan A. Ellery, MD, PhD")));
        // Made with the placeholder header, the invoice says so.
        QVERIFY(text.contains(QStringLiteral("SAMPLE HEADER - not this practice's; enter your own billing header")));
        QVERIFY(text.contains(QStringLiteral("Psychiatric diagnostic evaluation")));
        QVERIFY(text.contains(QStringLiteral("280.00")));
        QVERIFY(test::PdfWords(pdf_).contains(QStringLiteral("Insurance")));
        // The screen told the print dialog that two charges make one page.
        QCOMPARE(dialogPages_, 1);
    }

    // A long address goes on under itself, never under the labels.
    void longAddressStaysInItsColumn()
    {
        // The long address is set after fillInvoice, so it replaces the address of the selected
        // patient.
        fillInvoice(1);
        field("address")->setText(QStringLiteral(
            "Apartment 1204, 10250 Northwest Lakeview Boulevard East, Springfield Township, IL 62701-4410"));
        pdf_ = data_->file(QStringLiteral("address.pdf"));
        QVERIFY(screen_->PrintInvoice());
        // Positions in page units, so the one-unit tolerances below are about 1/96 inch.
        const QList<PdfWord> words = pdfWords(pdf_, 1);
        const qsizetype first = indexOfWord(words, QStringLiteral("Apartment"));
        QVERIFY(first >= 0);
        // The address column is taken to be the left edge of its first word.
        const double column = words.at(first).left;
        const qsizetype label
            = indexOfWord(words, QStringLiteral("Address:"), indexOfWord(words, QStringLiteral("Patient")));
        QVERIFY(label >= 0 && words.at(label).right < column);
        // Every line of the address starts at the address's column.
        const qsizetype dob = indexOfWord(words, QStringLiteral("DOB:"), first);
        QVERIFY(dob > first);
        QMap<int, double> lineStarts; // top -> leftmost word
        for (qsizetype i = first; i < dob; ++i) {
            const int top = qRound(words.at(i).top);
            // For each line, keeps the leftmost left edge among its words.
            lineStarts[top] = lineStarts.contains(top) ? qMin(lineStarts[top], words.at(i).left) : words.at(i).left;
        }
        for (const double left : std::as_const(lineStarts))
            QVERIFY2(qAbs(left - column) < 1.0, qPrintable(QString::number(left)));
        const qsizetype lines = lineStarts.size();
        // At least two lines, so the address really wrapped.
        QVERIFY(lines >= 2);
    }

    // Page 1 starts below the banner, and each charge is one row: code,
    // service and fee side by side, a long service wrapping in its column.
    void invoiceRowsBelowTheBanner()
    {
        // Prints rows 0, 2 and 19 (90791, 90832 and 99213). The service text of 99213 is long
        // enough to wrap.
        selectPatient(0);
        for (int row : { 0, 2, 19 })
            pickCatalogue(row);
        pdf_ = data_->file(QStringLiteral("rows.pdf"));
        QVERIFY(screen_->PrintInvoice());
        const QList<PdfWord> words = pdfWords(pdf_, 1);
        // More than 50 words, so the page is not blank or cut short.
        QVERIFY(words.size() > 50);
        // The banner covers 70 to 112 page units (1/96 inch) from the top.
        for (const PdfWord &w : words)
            QVERIFY2(w.top >= 112.0, qPrintable(QStringLiteral("%1 at %2").arg(w.text).arg(w.top)));
        // Code, "Service:" and "Fee:" of a charge share their line.
        auto onLineOf = [&words](const PdfWord &of, const QString &text) -> const PdfWord * {
            // Returns the first word with the given text whose top is within one unit of the
            // reference word's top and which lies to its right, or null if there is none.
            for (const PdfWord &w : words) {
                if (w.text == text && qAbs(w.top - of.top) < 1.0 && w.left > of.left)
                    return &w;
            }
            return nullptr;
        };
        // For each code, "Service:" must be on the code's line and to the right of the code, and
        // "Fee:" on the same line further right.
        for (const char *code : { "90791", "90832", "99213" }) {
            const qsizetype at = indexOfWord(words, QString::fromLatin1(code));
            QVERIFY2(at >= 0, code);
            const PdfWord *service = onLineOf(words.at(at), QStringLiteral("Service:"));
            QVERIFY2(service, code);
            const PdfWord *fee = onLineOf(*service, QStringLiteral("Fee:"));
            QVERIFY2(fee, code);
            QVERIFY(service->left > words.at(at).right);
        }
        // The long service wraps within its column, between code and fee.
        const PdfWord &code = words.at(indexOfWord(words, QStringLiteral("99213")));
        const PdfWord *service = onLineOf(code, QStringLiteral("Service:"));
        const PdfWord *fee = onLineOf(*service, QStringLiteral("Fee:"));
        // "(20" is part of the long service of 99213. It must be on a lower line than the code and
        // lie between the left edge of "Service:" and the left edge of "Fee:", with half a unit of
        // slack on the left.
        const PdfWord &minutes = words.at(indexOfWord(words, QStringLiteral("(20")));
        QVERIFY(minutes.top > code.top);
        QVERIFY(minutes.left >= service->left - 0.5 && minutes.right < fee->left);
        // A blank line stands before the rows and after them.
        const PdfWord &codes = words.at(indexOfWord(words, QStringLiteral("Codes,")));
        const PdfWord &current = words.at(indexOfWord(words, QStringLiteral("Current")));
        // The height of the "Codes," word stands for one line of text.
        const double line = codes.bottom - codes.top;
        // The row block is every word strictly between the bottom of "Codes," and the top of
        // "Current". The starting values give the full gap if no word falls there.
        double rowsTop = current.top;
        double rowsBottom = codes.bottom;
        for (const PdfWord &w : words) {
            if (w.top > codes.bottom && w.bottom < current.top) {
                rowsTop = qMin(rowsTop, w.top);
                rowsBottom = qMax(rowsBottom, w.bottom);
            }
        }
        // The gaps above and below the rows must each exceed one line height, which means there is
        // a blank line before and after them.
        QVERIFY2(rowsTop - codes.bottom > line, qPrintable(QString::number(rowsTop - codes.bottom)));
        QVERIFY2(current.top - rowsBottom > line, qPrintable(QString::number(current.top - rowsBottom)));
        // Words looked up in the page's full text rather than by position, for the services, the
        // heading and the three fees.
        const QStringList all = test::PdfWords(pdf_);
        for (const char *word : { "Psychiatric", "diagnostic", "medical", "established", "decision", "making",
                 "Billing", "Date:", "$175.00", "$80.00", "$90.00" })
            QVERIFY2(all.contains(QString::fromLatin1(word)), word);
        // The invoice for whoever asks for a picture of it.
        if (qEnvironmentVariableIsSet("ORVIK_SCREENSHOT_DIR")) {
            const QString copy
                = QDir(qEnvironmentVariable("ORVIK_SCREENSHOT_DIR")).filePath(QStringLiteral("invoice.pdf"));
            QFile::remove(copy);
            QFile::copy(pdf_, copy);
        }
    }

    // Ten charges and 60 lines of notes force more than one page. The last page must hold the last
    // note.
    void longInvoicePrintsEveryPage()
    {
        fillInvoice(10);
        QString info;
        // Numbered notes 0 to 59, so the last one proves nothing was cut off.
        for (int i = 0; i < 60; ++i)
            info += QStringLiteral("Session note %1 for the insurer.\n").arg(i);
        screen_->findChild<QPlainTextEdit *>(QStringLiteral("additionalInformation"))->setPlainText(info);
        pdf_ = data_->file(QStringLiteral("long.pdf"));
        QVERIFY(screen_->PrintInvoice());
        QVERIFY(dialogPages_ >= 2);
        // Reads only the last page, whose number is the page count the screen gave the print
        // dialog.
        const QString last = test::PdfText(pdf_, dialogPages_);
        QVERIFY2(last.contains(QStringLiteral("Session note 59")), qPrintable(last));
        // The invoice view's page starts must agree with that page count.
        QCOMPARE(screen_->InvoiceView().PageStarts().size(), dialogPages_);
    }

    // Mails one charge through the recording runner. The attachment is an RTF file whose name
    // begins with the patient's name.
    void invoiceGoesByMail()
    {
        fillInvoice(1);
        QVERIFY(screen_->EmailInvoice());
        // Exactly one call reached the mail runner.
        QCOMPARE(runner_->calls.size(), 1);
        QVERIFY(screen_->LastSubject().startsWith(
            QStringLiteral("Invoice from Jordan A. Ellery, MD, PhD for Ana Abbott attached. Date = ")));
        const QString name = QFileInfo(screen_->LastAttachmentPath()).fileName();
        QVERIFY2(name.startsWith(QStringLiteral("Invoice for Ana Abbott")) && name.endsWith(QStringLiteral(".rtf")),
            qPrintable(name));
        const QByteArray rtf = test::ReadAll(screen_->LastAttachmentPath());
        // Checks the RTF header and the service text inside the attachment.
        QVERIFY(rtf.startsWith("{\\rtf"));
        QVERIFY(rtf.contains("Psychiatric diagnostic evaluation"));
        // No letterhead picture in this data folder: said once, mail goes out.
        QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Load Bitmap failed") });
    }

    void catalogueFollowsTheFeeSchedule()
    {
        // A fee schedule store kept in the data folder. Only the second screen below is given it.
        auto fees = std::make_shared<FeeScheduleStore>(data_->file(QStringLiteral("FeeSchedule.txt")));
        // Hides 90791 and sets the fee of 90792 to $210.
        QVERIFY(test::WriteAll(fees->path(), "Corvane fee schedule 1\r\nhide\t90791\r\nfee\t90792\t$210\r\n"));
        SuperbillServices services;
        services.fees = fees;
        // Built on the same stores as screen_ but not shown, so only its catalogue is read.
        CNewSuperbill second(billing_, patients_, services);
        QTreeWidget *list = second.catalogueList();
        // One row fewer than the built-in schedule, because 90791 is hidden. That is why 90792
        // becomes the first row.
        QCOMPARE(list->topLevelItemCount(), int(BuiltInFeeSchedule().size()) - 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("90792"));
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("$210"));
        // A schedule saved elsewhere (the dialog of another screen) shows at once.
        FeeSchedule changed = fees->Schedule();
        changed.entries.append(
            { QStringLiteral("X1"), QStringLiteral("School letter"), QStringLiteral("$40"), false, false });
        // Collects what Save reports, so nothing should reach the scripted message presenter.
        UserMessages told;
        QVERIFY(fees->Save(changed, &told));
        // The hidden row stays out and the new entry is added, so the count is back to the
        // built-in size. The list follows the save without the screen being rebuilt.
        QCOMPARE(list->topLevelItemCount(), int(BuiltInFeeSchedule().size()));
        QCOMPARE(list->topLevelItem(list->topLevelItemCount() - 1)->text(1), QStringLiteral("School letter"));
        QVERIFY(messages_->messages.isEmpty());
    }

    // The diagnosis field suggests entries from the words or the code typed, in any order.
    // Choosing one fills the field, and free text is kept as typed.
    void diagnosisPickedByWordsOrCodeAndPrinted()
    {
        selectPatient(0);
        auto *picker = screen_->findChild<CDiagnosisPicker *>(QStringLiteral("primaryDiagnosis"));
        QVERIFY(picker);
        const QString f331 = QStringLiteral("F33.1 Major depressive disorder, recurrent, moderate");
        // "recurrent moderate" matches F33.1 by two of its words, though they are not in the order
        // the entry lists them.
        QTest::keyClicks(picker, QStringLiteral("recurrent moderate"));
        QVERIFY(picker->Suggestions().contains(f331));
        picker->Choose(int(picker->Suggestions().indexOf(f331)));
        QCOMPARE(picker->text(), f331);
        picker->clear();
        // Typing the code puts its entry first among the suggestions.
        QTest::keyClicks(picker, QStringLiteral("F33.1"));
        QCOMPARE(picker->Suggestions().first(), f331);
        // The pop-up lists the suggestions; the first fills the field.
        QVERIFY(picker->picker()->popup()->isVisible());
        QCOMPARE(picker->picker()->popup()->model()->rowCount(), int(picker->Suggestions().size()));
        picker->Choose(0);
        QCOMPARE(picker->text(), f331);
        QVERIFY(!picker->picker()->popup()->isVisible());
        screen_->CollectInvoice();
        QString printed;
        for (const InvoiceRun &run : BuildInvoiceRuns(screen_->CurrentInvoice(), {}))
            printed += run.text;
        // The text is compared after simplified() because the invoice wraps the diagnosis within
        // its column, splitting it across lines.
        QVERIFY(printed.simplified().contains(f331)); // wrapped at its column
        // Free text stays as typed.
        picker->clear();
        // Text matching no entry gives no suggestions and stays in the field as typed.
        QTest::keyClicks(picker, QStringLiteral("Rule out xyzzy"));
        QVERIFY(picker->Suggestions().isEmpty());
        QCOMPARE(picker->text(), QStringLiteral("Rule out xyzzy"));
    }

    // A FeeSchedule.txt that cannot be read produces one message naming the file and line, and the
    // full built-in catalogue is used instead.
    void damagedFeeScheduleIsToldAndTheBuiltInOneUsed()
    {
        QVERIFY(test::WriteAll(data_->file(QStringLiteral("FeeSchedule.txt")), "90834 $100\r\n"));
        CNewSuperbill second(billing_, patients_, SuperbillServices());
        // Built with default services, so the schedule is read from the data folder, and the
        // second screen shows exactly one message.
        QCOMPARE(messages_->messageTexts().size(), 1);
        QVERIFY2(messages_->messageTexts().first().startsWith(
                     QStringLiteral("The fee schedule \"FeeSchedule.txt\" could not be read: line 1: ")),
            qPrintable(messages_->messageTexts().first()));
        QCOMPARE(second.catalogueList()->topLevelItemCount(), int(BuiltInFeeSchedule().size()));
    }

private:
    // Looks up a child push button by its object name.
    QPushButton *button(const char *name) const { return screen_->findChild<QPushButton *>(QLatin1String(name)); }
    // Looks up a child line edit by its object name. The fields are reached by these names rather
    // than by accessors of the screen.
    QLineEdit *field(const char *name) const { return screen_->findChild<QLineEdit *>(QLatin1String(name)); }
    // Picks a catalogue row the way a click would.
    void pickCatalogue(int row)
    {
        QTreeWidget *list = screen_->catalogueList();
        // Clearing first means that a row which is already current is deselected and then selected
        // again, so picking it still changes the selection.
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(row));
    }
    QPlainTextEdit *information() const
    {
        return screen_->findChild<QPlainTextEdit *>(QStringLiteral("additionalInformation"));
    }
    void selectPatient(int row) { screen_->patientsList()->setCurrentItem(screen_->patientsList()->topLevelItem(row)); }
    // Selects patient row 0, adds charges, and fills the insurance and diagnosis fields that the
    // invoice prints.
    void fillInvoice(int charges)
    {
        selectPatient(0);
        // Alternates rows 0 and 3 (90791 and 90834). Two charges give $280.00.
        for (int i = 0; i < charges; ++i)
            pickCatalogue(i % 2 == 0 ? 0 : 3);
        field("insuranceId")->setText(QStringLiteral("XK-7"));
        field("primaryDiagnosis")->setText(QStringLiteral("296.32 Major depressive disorder"));
    }

    // The stores of the process while the test runs.
    BillingStore billing_;
    PatientStore patients_;
    // Removed in cleanup() after screen_ is deleted.
    std::unique_ptr<test::TempDataFolder> data_;
    // The tests read from it the messages and questions the window showed, and script its answers
    // with answerNext.
    std::unique_ptr<ScriptedMessagePresenter> messages_;
    // Shared with the mail service built in init(), so the test can count its calls.
    std::shared_ptr<test::RecordingMailRunner> runner_;
    // Owned by the test: created in init() and deleted in cleanup().
    CNewSuperbill *screen_ = nullptr;
    QStringList infos_;
    QStringList topics_;
    QStringList printMessages_;
    QList<BillingCharge> manual_;
    QString pdf_;
    // The page count the screen last passed to the print dialog.
    int dialogPages_ = 0;
};

QTEST_MAIN(TestSuperbill)
#include "test_superbill.moc"
