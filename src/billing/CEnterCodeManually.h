#pragma once

#include "billing/BillingRecord.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace corvane {

// "Enter Billing Code, Service Provided, and Fee": one charge typed by hand.
// "OK" refuses an empty field with its message (the first empty one, in
// order) and stays open.
class CEnterCodeManually : public QDialog {
    Q_OBJECT
public:
    explicit CEnterCodeManually(QWidget *parent = nullptr);

    BillingCharge Charge() const;
    QLineEdit *codeField() const { return code_; }
    QPlainTextEdit *serviceField() const { return service_; }
    QLineEdit *feeField() const { return fee_; }

    // Runs the dialog; true with the charge on "OK".
    static bool Ask(QWidget *parent, BillingCharge *charge);

public slots:
    void accept() override;

private:
    QLineEdit *code_;
    QPlainTextEdit *service_;
    QLineEdit *fee_;
};

} // namespace corvane
