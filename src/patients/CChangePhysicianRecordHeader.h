#pragma once

#include <QDialog>

class QLineEdit;

namespace corvane {

// " Change Physician Name and Address": the five values of the custom
// header, kept in "CustomHeader.txt". Every field is required.
class CChangePhysicianRecordHeader : public QDialog {
    Q_OBJECT

public:
    explicit CChangePhysicianRecordHeader(QWidget *parent = nullptr);

    void accept() override;

private:
    QLineEdit *fields_[5] = {};
};

} // namespace corvane
