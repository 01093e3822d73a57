#pragma once

#include <QDialog>

class QLineEdit;

namespace corvane {

class PatientScreens;

// " Change Physician Name and Address": the five values of the custom
// header, kept in "CustomHeader.txt". Every field is required. The values
// saved become those of `screens` (when given; it outlives the dialog).
class CChangePhysicianRecordHeader : public QDialog {
    Q_OBJECT

public:
    explicit CChangePhysicianRecordHeader(QWidget *parent = nullptr, PatientScreens *screens = nullptr);

    void accept() override;

private:
    QLineEdit *fields_[5] = {};
    PatientScreens *screens_ = nullptr;
};

} // namespace corvane
