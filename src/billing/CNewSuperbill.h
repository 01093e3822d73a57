#pragma once

#include "billing/BillingHeader.h"
#include "billing/BillingRecord.h"
#include "billing/FeeSchedule.h"
#include "billing/Invoice.h"
#include "platform/print/PrintServices.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCloseEvent;
class QDateEdit;
class QGridLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

namespace corvane {

class BillingStore;
class CAutoRichEditCtrl;
class CNewPrintSuperbill;
class MailService;
class PatientStore;

// What the superbill screen reaches outside billing. The main window fills
// these in; tests hand in their own.
struct SuperbillServices {
    PrintServices print = PrintServices::Defaults();
    // Null: the data folder's attachment folder and the real mail program.
    std::shared_ptr<MailService> mail;
    std::function<void(const QString &text)> showTimedInfo;
    std::function<void(const QString &topic)> openHelpTopic;
    // The manual charge dialog; true with the charge on "OK".
    std::function<bool(QWidget *parent, BillingCharge *charge)> enterCodeManually;
    // The provider's billing header the screens show and their invoices
    // copy, shared by the screens of one main window: loaded when a screen
    // opens, changed by the header dialog. Null: the screen keeps its own.
    std::shared_ptr<BillingHeader> header;
    // The practice's fee schedule, shared like the header; read when the
    // first screen opens. Null: the screen reads its own.
    std::shared_ptr<FeeScheduleStore> fees;
};

// The built-in fee schedule, offered while the practice has none of its own.
QList<BillingCharge> SuperbillCatalogue();

// The limit message for an eleventh charge.
QString ChargeLimitMessage();

// " Superbill, Codes, Services, Fees, and Payments": a bill for a patient of
// the patient store. The user picks the patient, lists the services from the
// fee schedule or by hand (at most ten), enters what was reimbursed, and
// saves the bill, previews, prints or e-mails it as an invoice. The
// patient's earlier bills are listed and can be opened, updated and
// deleted. A modeless window; several may be open.
class CNewSuperbill : public QWidget {
    Q_OBJECT
public:
    // The bills are kept in `bills`, the patients come from `patients`; both
    // outlive the screen.
    CNewSuperbill(
        BillingStore &bills, const PatientStore &patients, SuperbillServices services = {}, QWidget *parent = nullptr);
    ~CNewSuperbill() override;

    // Opens a new screen as a window of its own.
    static CNewSuperbill *Open(
        BillingStore &bills, const PatientStore &patients, SuperbillServices services, QWidget *parent = nullptr);

    // Patients list columns (records list likewise).
    enum Column {
        LastNameCol = 0,
        FirstNameCol,
        WeekdayCol,
        MonthCol,
        DayCol,
        YearCol,
        TimeCol,
        IdCol,
        DobCol,
        AddressCol,
        OccupationCol,
        PhoneCol,
        DateSeenCol,
        InsuranceCol,
        BillingNumberCol,
        TotalFeeCol,
        AmountPaidCol,
        ColumnCount
    };

    // The operations of the screen's controls.
    void SelectPatient(int row);
    // Chooses the patient with the key `patientId` (as opened from that
    // patient's record); nothing happens for a key not listed.
    void SelectPatientById(const QString &patientId);
    void SelectRecord(int row);
    void AddCatalogueCharge(int row);
    void AddManualCharge();
    void ClearCharges();
    void AddNewBill();
    void UpdateBill();
    void DeleteBill();
    void CollectInvoice();
    // The invoice last collected from the fields (the totals follow them).
    const Invoice &CurrentInvoice() const { return currentInvoice_; }
    void RecomputeTotals();
    void LoadPatientBills();

    // Fills the hidden field with the invoice text; its length in characters.
    QString BuildInvoiceText(int *length = nullptr);
    // The lines of "Additional Information:" as the field shows them.
    QStringList AdditionalInformationLines() const;

    bool PrintInvoice();
    void PreviewInvoice();
    bool EmailInvoice();
    void ChangeProviderInfo();
    // "Fee Schedule...": the practice's fees, edited in a modal dialog.
    void EditFeeSchedule();

    int ChargeCount() const;
    bool IsChanged() const { return changed_; }
    // The billing number of the bill the screen opened, empty for a new bill.
    QString OpenBillNumber() const { return billNumber_; }
    QString SelectedPatientId() const { return patientId_; }
    CAutoRichEditCtrl &InvoiceField() const { return *invoiceField_; }
    CNewPrintSuperbill &InvoiceView() const { return *invoiceView_; }
    // The attachment and subject of the last e-mail, for tests.
    QString LastAttachmentPath() const { return lastAttachment_; }
    QString LastSubject() const { return lastSubject_; }

    QTreeWidget *patientsList() const { return patients_; }
    QTreeWidget *recordsList() const { return records_; }
    QTreeWidget *invoiceList() const { return invoice_; }
    QTreeWidget *catalogueList() const { return catalogue_; }
    QDateEdit *billingDatePicker() const { return billingDate_; }

protected:
    // Unsaved charges are asked about first, as before a patient switch.
    void closeEvent(QCloseEvent *event) override;

private:
    void followBillStore();
    QGridLayout *patientFields();
    void addPatientLists(QVBoxLayout *left);
    QLayout *invoiceSide();
    QLineEdit *edit(const QString &objectName);
    QPushButton *button(const QString &objectName, const QString &text);
    void fillPatients();
    void fillCatalogue();
    void addInvoiceRow(const BillingCharge &charge);
    bool addCharge(const BillingCharge &charge);
    bool askAboutChanges();
    void startNewBill();
    void fillRecords();
    int openBillRow() const;
    bool listsCode(const QString &code) const;
    double chargesTotal() const;
    void showDue();
    BillingRecord recordFromScreen() const;
    void showBillButtons(bool addNew, bool updateDelete);
    MailService &mail();
    QString invoiceDocumentName() const;

    BillingStore &billStore_;
    const PatientStore &patientStore_;
    SuperbillServices services_;
    // The invoice last collected from the fields.
    Invoice currentInvoice_;
    QLineEdit *name_ = nullptr;
    QLineEdit *address_ = nullptr;
    QLineEdit *phone_ = nullptr;
    QLineEdit *dob_ = nullptr;
    QLineEdit *insurance_ = nullptr;
    QLineEdit *servicesDate_ = nullptr;
    QLineEdit *diagnosis_ = nullptr;
    QLineEdit *total_ = nullptr;
    QLineEdit *reimbursed_ = nullptr;
    QLineEdit *due_ = nullptr;
    QDateEdit *billingDate_ = nullptr;
    QPlainTextEdit *information_ = nullptr;
    QTreeWidget *patients_ = nullptr;
    QTreeWidget *records_ = nullptr;
    QTreeWidget *invoice_ = nullptr;
    QTreeWidget *catalogue_ = nullptr;
    QPushButton *addNew_ = nullptr;
    QPushButton *update_ = nullptr;
    QPushButton *delete_ = nullptr;
    CAutoRichEditCtrl *invoiceField_ = nullptr;
    CNewPrintSuperbill *invoiceView_ = nullptr;
    int chargeCount_ = 0;
    // The patient row chosen, and the key of the bill opened (empty: a new
    // bill). Updates and deletes go to that bill, whatever the lists show.
    int patientRow_ = -1;
    QString billNumber_;
    bool changed_ = false;
    QString patientId_;
    QString billingDateText_;
    QString lastAttachment_;
    QString lastSubject_;
};

} // namespace corvane
