#pragma once

#include "billing/BillingHeader.h"

#include <QDialog>
#include <QList>

class QLineEdit;

namespace corvane {

// " Change Provider's Billing Header": eight fields that replace the billing
// header. The fields open on the current header, so the provider edits what
// invoices show rather than typing it all again. "OK" copies them into it
// and, when the name is filled in, saves it and closes; an empty name is
// refused with "Please fill out all of the fields." and nothing is written.
class CChangeProviderInfo : public QDialog {
    Q_OBJECT
public:
    // `header` is the current header, which outlives the dialog.
    explicit CChangeProviderInfo(BillingHeader &header, QWidget *parent = nullptr);

    QLineEdit *field(int line) const { return fields_.value(line); }

public slots:
    void accept() override;

private:
    BillingHeader &header_;
    QList<QLineEdit *> fields_;
};

} // namespace corvane
