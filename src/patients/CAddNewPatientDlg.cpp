/*
 * Dialog collecting a new patient's identity in plain line edits, plus the date and time of the
 * first chart entry, preset to the current time. The fields are created first under object names.
 * A table of labels and object names then lays them out, finds each one with findChild and sets
 * the Tab order in table order. accept checks the last name, then the first name, then the time
 * before closing; callers read identity, dateText and timeText afterwards.
 */
#include "patients/CAddNewPatientDlg.h"

#include "patients/EntryPickers.h"
#include "platform/AccessibleNames.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/TimeField.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

CAddNewPatientDlg::CAddNewPatientDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CAddNewPatientDlg"));
    setWindowTitle(QStringLiteral(" Add New Patient"));
    auto *form = new QFormLayout;
    // Creation order here does not decide the layout; the kLabels loop does. It looks each edit up
    // by the object name given here, so the names in both places must match.
    firstName_ = addField("firstNameEdit");
    lastName_ = addField("lastNameEdit");
    dob_ = addField("dobEdit");
    occupation_ = addField("occupationEdit");
    address_ = addField("addressEdit");
    telephone_ = addField("telephoneEdit");
    ssn_ = addField("ssnEdit");
    insurance1_ = addField("insurance1Edit");
    insurance2_ = addField("insurance2Edit");
    contact_ = addField("contactEdit");
    email_ = addField("emailEdit");
    const QDateTime now = Clock::instance().now();
    date_ = NewEntryDatePicker(now.date(), this);
    time_ = NewEntryTimePicker(now.time(), this);

    // Each field has its own label, the time too, and Tab goes through them
    // in the order they are shown.
    static const LabelledControl kLabels[] = { { "First Name:", "firstNameEdit" }, { "Last Name:", "lastNameEdit" },
        { "DOB:", "dobEdit" }, { "Occupation:", "occupationEdit" }, { "Address:", "addressEdit" },
        { "Telephone:", "telephoneEdit" }, { "Date:", "dateEdit" }, { "Time:", "timeEdit" }, { "SSN:", "ssnEdit" },
        { "Insurance 1:", "insurance1Edit" }, { "Insurance 2:", "insurance2Edit" }, { "Contact:", "contactEdit" },
        { "Email:", "emailEdit" } };
    QWidget *previous = nullptr;
    QHBoxLayout *when = nullptr;
    // The date row must come before the time row, because it creates the `when` layout that the
    // time label and picker are added to. The pickers are recognised only by comparing the found
    // widget with date_ and time_.
    for (const LabelledControl &row : kLabels) {
        auto *label = new QLabel(QString::fromLatin1(row.label), this);
        auto *field = findChild<QWidget *>(QString::fromLatin1(row.control));
        if (field == time_) {
            when->addWidget(label);
            when->addWidget(time_, 1);
        } else if (field == date_) {
            when = new QHBoxLayout;
            when->addWidget(date_, 2);
            form->addRow(label, when);
        } else {
            form->addRow(label, field);
        }
        // Each control is chained after the previous one, so Tab follows the table: Telephone,
        // Date, Time, then SSN.
        if (previous)
            setTabOrder(previous, field);
        previous = field;
    }
    NameControlsByLabels(this, std::begin(kLabels), std::end(kLabels));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAddNewPatientDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAddNewPatientDlg::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(460, sizeHint().height());
}

QLineEdit *CAddNewPatientDlg::addField(const char *objectName)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

PatientIdentity CAddNewPatientDlg::identity() const
{
    // The texts are copied as typed, with no trimming.
    PatientIdentity p;
    p.lastName = lastName_->text();
    p.firstName = firstName_->text();
    p.dob = dob_->text();
    p.address = address_->text();
    p.occupation = occupation_->text();
    p.telephone = telephone_->text();
    p.ssn = ssn_->text();
    p.insurance1 = insurance1_->text();
    p.insurance2 = insurance2_->text();
    p.contact = contact_->text();
    p.email = email_->text();
    return p;
}

QString CAddNewPatientDlg::dateText() const
{
    return EntryDateText(date_);
}

QString CAddNewPatientDlg::timeText() const
{
    return EntryTimeText(time_);
}

void CAddNewPatientDlg::accept()
{
    // The last name is checked before the first name, so with both empty only the last-name
    // message shows and focus goes to that field.
    if (lastName_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the patient's last name."));
        lastName_->setFocus();
        return;
    }
    if (firstName_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the patient's first name."));
        firstName_->setFocus();
        return;
    }
    // Once both names pass, an unreadable time still keeps the dialog open.
    if (!EntryTimeIsReadable(time_))
        return;
    QDialog::accept();
}

} // namespace corvane
