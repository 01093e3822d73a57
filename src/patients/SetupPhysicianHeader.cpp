/*
 * A dialog that edits the six physician header values, one line edit per value, laid out from
 * kFields in value-index order. The constructor fills the edits from the header file. accept
 * checks the values with PhysicianHeaderProblem and writes the file, and it closes the dialog only
 * when both succeed.
 */
#include "patients/SetupPhysicianHeader.h"

#include "patients/PhysicianHeader.h"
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
// Row i labels value(i), so the order here must match PhysicianHeader::value.
const FieldSpec kFields[PhysicianHeader::kValueCount] = {
    { "Name:", "nameEdit" },
    { "Organization:", "organizationEdit" },
    { "Address 1:", "address1Edit" },
    { "Address 2:", "address2Edit" },
    { "Telephone:", "telephoneEdit" },
    { "Fax:", "faxEdit" },
};
} // namespace

SetupPhysicianHeader::SetupPhysicianHeader(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SetupPhysicianHeader"));
    setWindowTitle(QStringLiteral("Setup Physician Header"));
    PhysicianHeader values;
    // values starts empty rather than as the sample, so a missing file, or missing lines, leave
    // fields empty.
    ReadPhysicianHeaderFile(&values);

    auto *form = new QFormLayout;
    for (int i = 0; i < PhysicianHeader::kValueCount; ++i) {
        fields_[i] = new QLineEdit(values.value(i), this);
        fields_[i]->setObjectName(QString::fromLatin1(kFields[i].objectName));
        form->addRow(QString::fromLatin1(kFields[i].label), fields_[i]);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SetupPhysicianHeader::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The width is fixed at 440 and the height is taken from the layout's hint.
    resize(440, sizeHint().height());
}

void SetupPhysicianHeader::accept()
{
    PhysicianHeader values;
    // The values are gathered by position, the same mapping the file uses.
    for (int i = 0; i < PhysicianHeader::kValueCount; ++i)
        values.value(i) = fields_[i]->text();
    const QString problem = PhysicianHeaderProblem(values);
    if (!problem.isEmpty()) {
        // The dialog stays open with the typing kept, so the missing value can be entered.
        ShowImportantMessage(problem);
        return;
    }
    // A header that could not be written stays in the dialog (the save has
    // said why), so the typing is not lost.
    QString error;
    if (!WritePhysicianHeaderFile(values, &error)) {
        ShowImportantMessage(error);
        return;
    }
    QDialog::accept();
}

} // namespace corvane
