#include "patients/CAddNewPatientDlg.h"

#include "patients/EntryPickers.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/TimeField.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

CAddNewPatientDlg::CAddNewPatientDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CAddNewPatientDlg"));
    setWindowTitle(QStringLiteral(" Add New Patient"));
    auto *form = new QFormLayout;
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

    form->addRow(QStringLiteral("First Name:"), firstName_);
    form->addRow(QStringLiteral("Last Name:"), lastName_);
    form->addRow(QStringLiteral("DOB:"), dob_);
    form->addRow(QStringLiteral("Occupation:"), occupation_);
    form->addRow(QStringLiteral("Address:"), address_);
    form->addRow(QStringLiteral("Telephone:"), telephone_);
    auto *when = new QHBoxLayout;
    when->addWidget(date_, 2);
    when->addWidget(time_, 1);
    form->addRow(QStringLiteral("Date:"), when);
    form->addRow(QStringLiteral("SSN:"), ssn_);
    form->addRow(QStringLiteral("Insurance 1:"), insurance1_);
    form->addRow(QStringLiteral("Insurance 2:"), insurance2_);
    form->addRow(QStringLiteral("Contact:"), contact_);
    form->addRow(QStringLiteral("Email:"), email_);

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
    if (!EntryTimeIsReadable(time_))
        return;
    QDialog::accept();
}

} // namespace corvane
