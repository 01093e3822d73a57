#pragma once

#include "platform/print/PrintServices.h"
#include "prescriptions/PrescriptionForm.h"
#include "prescriptions/PrescriptionHeader.h"
#include "prescriptions/drugs/CPrescriptionMedications.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane {

class CAutoRichEditCtrl;
class CPrintTestView;
class MailService;
class PrescriptionStore;

// What the composers of one main window keep for the whole program run: the
// header last confirmed in the header dialog (empty lines until then), which
// "Save New Header" saves, and the drug text chosen last in a medication
// list.
struct PrescriptionMemory {
    PrescriptionHeader pendingHeader;
    QString chosenDrugText;
};

// What the composer reaches outside prescriptions. The main window fills
// these in; tests hand in their own.
struct PrescriptionServices {
    PrintServices print = PrintServices::Defaults();
    // Null: the data folder's attachment folder and the real mail program.
    std::shared_ptr<MailService> mail;
    // A document of the data folder in the main window's web view.
    std::function<void(const QString &bareName)> showLocalPage;
    // An address in the pop-up browser; when it cannot be reached the
    // browser says that no interaction check was made.
    std::function<void(const QString &address)> checkInteractions;
    // An address in the pop-up browser (a drug's information link from the
    // medication list).
    std::function<void(const QString &address)> showInPopupBrowser;
    // Shared by the composers of one main window; null: the composer keeps
    // its own.
    std::shared_ptr<PrescriptionMemory> memory;
};

// The patient a composer opened from a patient's record starts with, as the
// chart holds it (the chart keeps no gender: that stays the user's choice).
struct PrescriptionPatient {
    QString name; // first and last name
    QString address; // one field; a line break or the first comma splits it
    QString telephone;
    QString dateOfBirth;
};

// "Fill In Prescription Data": the prescription composer. The user fills in
// a prescription, sees it on the prescription form, prints, previews or
// e-mails it, and keeps it in the prescription store. A modeless window.
class CPrescriptionDialog : public QWidget {
    Q_OBJECT
public:
    // The prescriptions are kept in `store`, which outlives the composer.
    CPrescriptionDialog(PrescriptionServices services, PrescriptionStore &store, QWidget *parent = nullptr);
    ~CPrescriptionDialog() override;

    // The operations of the composer's buttons.
    bool FormatPrescription();
    void ClearAllFields();
    bool AddPrescription();
    bool DeletePrescription();
    void OpenSavedPrescription(QTreeWidgetItem *item);
    void ChangePrescriptionHeader();
    bool SaveNewHeader();
    bool PrintPrescription();
    void PreviewPrescription();
    bool EmailPrescription();
    void CheckInteractions();
    void ShowAbbreviations();
    // Puts a drug text chosen in the medication list into the first
    // prescription line.
    void SetPrescriptionLine1(const QString &text);
    // Fills the patient's fields; what the user typed there already stays.
    void FillPatient(const PrescriptionPatient &patient);

    const PrescriptionValues &Current() const { return current_; }
    CPrintTestView *formView() const { return view_; }
    QTreeWidget *savedList() const { return saved_; }
    QDateEdit *datePicker() const { return date_; }
    QComboBox *conditionBox() const { return condition_; }
    QCheckBox *showMedicationsBox() const { return showMedications_; }
    CPrescriptionMedications *medicationsWindow() const { return medications_; }
    // The attachment and subject of the last e-mail, for tests.
    QString LastAttachmentPath() const { return lastAttachment_; }
    QString LastSubject() const { return lastSubject_; }

    enum Column { NumberCol = 0, NameCol, DateCol, MedicationCol, ColumnCount };

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's parts, built once by the constructor.
    void addPatientFields(QGridLayout *left, int *row);
    void addPrescriptionFields(QGridLayout *left, int *row);
    void addSavedList(QGridLayout *left, int row);
    QLayout *formPane();
    void connectFields();
    QLineEdit *edit(const QString &objectName);
    void reloadList();
    void addRow(const PrescriptionRecord &record);
    void showForm();
    void medicationsToggled(bool on);
    void conditionChosen(const QString &text);
    MailService &mail();
    QString buildEmailDocument(const QString &picturePath);

    PrescriptionServices services_;
    PrescriptionStore *store_;
    // The header the composer shows: loaded when it opens, changed by the
    // header dialog.
    PrescriptionHeader header_;
    PrescriptionValues current_;
    QLineEdit *name_ = nullptr;
    QLineEdit *address1_ = nullptr;
    QLineEdit *address2_ = nullptr;
    QLineEdit *phone_ = nullptr;
    QLineEdit *dob_ = nullptr;
    QLineEdit *line1_ = nullptr;
    QLineEdit *line2_ = nullptr;
    QLineEdit *dispense_ = nullptr;
    QLineEdit *sig_ = nullptr;
    QRadioButton *male_ = nullptr;
    QRadioButton *female_ = nullptr;
    QButtonGroup *gender_ = nullptr;
    QButtonGroup *refills_ = nullptr;
    QComboBox *condition_ = nullptr;
    QCheckBox *showMedications_ = nullptr;
    QCheckBox *electronicSignature_ = nullptr;
    QCheckBox *officeUse_ = nullptr;
    QCheckBox *doNotSubstitute_ = nullptr;
    QDateEdit *date_ = nullptr;
    QTreeWidget *saved_ = nullptr;
    CPrintTestView *view_ = nullptr;
    CAutoRichEditCtrl *emailField_ = nullptr;
    QPointer<CPrescriptionMedications> medications_;
    QString lastAttachment_;
    QString lastSubject_;
    bool listing_ = false;
};

} // namespace corvane
