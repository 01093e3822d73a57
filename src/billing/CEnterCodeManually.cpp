/*
 * Collects one charge typed by hand: a code, a service description and a fee, on a light blue
 * dialog with white fields. accept checks the fields in the order code, service, fee and stops at
 * the first empty one with its message, moving focus there. Ask runs the dialog modally and hands
 * back Charge() only when it was accepted.
 */
#include "billing/CEnterCodeManually.h"

#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvane {

CEnterCodeManually::CEnterCodeManually(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CEnterCodeManually"));
    setWindowTitle(QStringLiteral("Enter Billing Code, Service Provided, and Fee"));
    QPalette blue = palette();
    // Only the dialog background is blue; add() gives each field a white base with black text so
    // the fields stand out.
    blue.setColor(QPalette::Window, QColor(211, 231, 251));
    setPalette(blue);
    setAutoFillBackground(true);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("manualCode"));
    service_ = new QPlainTextEdit(this);
    service_->setObjectName(QStringLiteral("manualService"));
    // Tab moves focus to the fee field instead of inserting a tab character into the description.
    service_->setTabChangesFocus(true);
    service_->setFixedHeight(70);
    fee_ = new QLineEdit(this);
    fee_->setObjectName(QStringLiteral("manualFee"));
    auto *form = new QFormLayout;
    // For each field, this adds a label whose buddy is the field, uses the label text as the
    // field's accessible name, and sets the white palette.
    auto add = [this, form](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, this);
        label->setBuddy(field);
        field->setAccessibleName(text);
        QPalette white = field->palette();
        white.setColor(QPalette::Base, Qt::white);
        white.setColor(QPalette::Text, Qt::black);
        field->setPalette(white);
        form->addRow(label, field);
    };
    add(QStringLiteral("Code:"), code_);
    add(QStringLiteral("Service Provided:"), service_);
    add(QStringLiteral("Fee:"), fee_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEnterCodeManually::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEnterCodeManually::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The width is fixed at 460 pixels, and the height is the one the layout asks for.
    resize(460, sizeHint().height());
}

BillingCharge CEnterCodeManually::Charge() const
{
    // Texts are returned as typed, without trimming, in the order code, service, fee.
    return { code_->text(), service_->toPlainText(), fee_->text() };
}

void CEnterCodeManually::accept()
{
    // isEmpty tests only length, so a field holding just spaces passes the check.
    if (code_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Oops! Please enter a value for the code."));
        // Focus moves to the empty field so the user can type straight into it.
        code_->setFocus();
        return;
    }
    if (service_->toPlainText().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Oops! Please enter a description of the service provided."));
        service_->setFocus();
        return;
    }
    if (fee_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Oops! Please enter a value for the fee to be charged."));
        fee_->setFocus();
        return;
    }
    QDialog::accept();
}

bool CEnterCodeManually::Ask(QWidget *parent, BillingCharge *charge)
{
    // A local modal dialog; on Cancel *charge is left untouched.
    CEnterCodeManually dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *charge = dialog.Charge();
    return true;
}

} // namespace corvane
