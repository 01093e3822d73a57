/*
 * Builds the header dialog: one line edit per header field, filled from the given header and
 * indexed by header line, plus OK, Cancel and a Personal button that is always disabled. After
 * exec returns Accepted, the caller reads the edits back through Entered; accept itself only
 * closes the dialog.
 */
#include "prescriptions/CChangePrescriptionHeader.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

CChangePrescriptionHeader::CChangePrescriptionHeader(const PrescriptionHeader &current, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CChangePrescriptionHeader"));
    setWindowTitle(QStringLiteral(" Change Prescription Header"));
    // Filling the list with nulls first lets the loop store each edit at its own line's index, in
    // whatever order kPrescriptionHeaderFields lists the fields.
    for (int i = 0; i < PrescriptionHeader::LineCount; ++i)
        fields_.append(nullptr);
    auto *form = new QFormLayout;
    for (const PrescriptionHeaderField &f : kPrescriptionHeaderFields) {
        auto *edit = new QLineEdit(current.line(f.line), this);
        edit->setObjectName(QStringLiteral("headerLine%1").arg(int(f.line) + 1));
        edit->setMinimumWidth(340);
        auto *label = new QLabel(QLatin1String(f.label), this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        fields_[f.line] = edit;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *personal = buttons->addButton(QStringLiteral("Personal"), QDialogButtonBox::ActionRole);
    personal->setObjectName(QStringLiteral("personalButton"));
    personal->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChangePrescriptionHeader::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChangePrescriptionHeader::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QLineEdit *CChangePrescriptionHeader::field(PrescriptionHeader::Line line) const
{
    // value gives null for a line outside the list, where at would not.
    return fields_.value(int(line));
}

PrescriptionHeader CChangePrescriptionHeader::Entered() const
{
    PrescriptionHeader h;
    // Every line from 0 to LineCount - 1 must have an edit from the constructor's loop, because
    // each slot is dereferenced here.
    for (int i = 0; i < PrescriptionHeader::LineCount; ++i)
        h.lines[size_t(i)] = fields_.at(i)->text();
    return h;
}

void CChangePrescriptionHeader::accept()
{
    QDialog::accept();
}

} // namespace corvane
