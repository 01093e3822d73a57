/*
 * Dialog with one line edit per custom header value, in kFields order; the edits start empty. OK
 * validates the values, writes them to the header file and only then hands them to the patient
 * screens. If a check or the write fails, it shows the problem or the error and stays open.
 */
#include "patients/CChangePhysicianRecordHeader.h"

#include "patients/CustomHeader.h"
#include "patients/PatientScreenServices.h"
#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

namespace {
struct FieldSpec {
    const char *label;
    const char *objectName;
};
// Index i of this table, of fields_ and of CustomHeader::value(i) all refer to the same value, so
// reordering one changes what is saved where.
const FieldSpec kFields[CustomHeader::kValueCount] = {
    { "Name:", "nameEdit" },
    { "Organization:", "organizationEdit" },
    { "Street Address:", "streetAddressEdit" },
    { "City, State, Zip:", "cityStateZipEdit" },
    { "Telephone:", "telephoneEdit" },
};
} // namespace

CChangePhysicianRecordHeader::CChangePhysicianRecordHeader(QWidget *parent, PatientScreens *screens)
    : QDialog(parent)
    , screens_(screens)
{
    setObjectName(QStringLiteral("CChangePhysicianRecordHeader"));
    setWindowTitle(QStringLiteral(" Change Physician Name and Address"));
    auto *form = new QFormLayout;
    for (int i = 0; i < CustomHeader::kValueCount; ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QString::fromLatin1(kFields[i].objectName));
        form->addRow(QString::fromLatin1(kFields[i].label), fields_[i]);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CChangePhysicianRecordHeader::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(440, sizeHint().height());
}

void CChangePhysicianRecordHeader::accept()
{
    CustomHeader values;
    for (int i = 0; i < CustomHeader::kValueCount; ++i)
        values.value(i) = fields_[i]->text();
    // An empty result means the values passed; only then is the write attempted.
    const QString problem = CustomHeaderProblem(values);
    if (!problem.isEmpty()) {
        ShowImportantMessage(problem);
        return;
    }
    QString error;
    if (!WriteCustomHeaderFile(values, &error)) {
        ShowImportantMessage(error);
        return;
    }
    // The screens take the values only after the file is written, so a failed write leaves them
    // unchanged.
    if (screens_)
        screens_->customHeader() = values;
    QDialog::accept();
}

} // namespace corvane
