/*
 * Shows one labelled line edit per billing header line, each opening on the caller's current
 * header text. On OK, every edit is written back into that header and the name line is required.
 * The header is then saved with SaveBillingHeader, and the dialog closes only when saving
 * succeeds.
 */
#include "billing/CChangeProviderInfo.h"

#include "billing/BillingHeader.h"
#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane {

CChangeProviderInfo::CChangeProviderInfo(BillingHeader &header, QWidget *parent)
    : QDialog(parent)
    , header_(header)
{
    setObjectName(QStringLiteral("CChangeProviderInfo"));
    setWindowTitle(QStringLiteral(" Change Provider's Billing Header"));
    auto *form = new QFormLayout;
    // One row is made per label. accept reads the first BillingHeader::LineCount fields, so there
    // must be at least that many labels.
    const QStringList labels = BillingHeaderDialogLabels();
    for (int i = 0; i < labels.size(); ++i) {
        auto *edit = new QLineEdit(header.line(i), this);
        // Object names are one-based: headerLine1, headerLine2, and so on.
        edit->setObjectName(QStringLiteral("headerLine%1").arg(i + 1));
        edit->setMinimumWidth(320);
        auto *label = new QLabel(labels.at(i), this);
        label->setBuddy(edit);
        edit->setAccessibleName(labels.at(i));
        form->addRow(label, edit);
        fields_.append(edit);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChangeProviderInfo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChangeProviderInfo::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CChangeProviderInfo::accept()
{
    BillingHeader &header = header_;
    // The caller's header is overwritten before the name check, so after a refusal or a failed
    // save it still holds what was typed.
    for (int i = 0; i < BillingHeader::LineCount; ++i)
        header.lines[size_t(i)] = fields_.at(i)->text();
    if (header.line(BillingHeader::Name).isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please fill out all of the fields."));
        return;
    }
    // A header that cannot be written has been reported; the dialog stays so
    // nothing typed is lost.
    QString error;
    // On failure, SaveBillingHeader fills error with the message shown; the dialog stays open for
    // another try.
    if (!SaveBillingHeader(header, &error)) {
        ShowImportantMessage(error);
        return;
    }
    QDialog::accept();
}

} // namespace corvane
