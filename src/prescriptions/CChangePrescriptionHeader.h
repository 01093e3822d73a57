#pragma once

#include "prescriptions/PrescriptionHeader.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;

namespace corvane {

// " Change Prescription Header": seven fields filled from the current
// header. "OK" copies them into the pending header and closes (nothing is
// written to disk); "Cancel" closes without change. "Personal" is always
// disabled.
class CChangePrescriptionHeader : public QDialog {
    Q_OBJECT
public:
    explicit CChangePrescriptionHeader(const PrescriptionHeader &current, QWidget *parent = nullptr);

    // The field of a header line.
    QLineEdit *field(PrescriptionHeader::Line line) const;
    // The seven fields as a header.
    PrescriptionHeader Entered() const;

public slots:
    void accept() override;

private:
    QList<QLineEdit *> fields_; // in header line order
};

} // namespace corvane
