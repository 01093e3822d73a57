#pragma once

#include "patients/CurrentPatient.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;

namespace corvane {

class TimeField;

// " Add New Patient": the identity of a new patient and the date and time of
// the first chart entry (now, unless changed). OK refuses empty names.
class CAddNewPatientDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAddNewPatientDlg(QWidget *parent = nullptr);

    PatientIdentity identity() const;
    QString dateText() const;
    QString timeText() const;

    void accept() override;

private:
    QLineEdit *addField(const char *objectName);

    QLineEdit *firstName_ = nullptr;
    QLineEdit *lastName_ = nullptr;
    QLineEdit *dob_ = nullptr;
    QLineEdit *occupation_ = nullptr;
    QLineEdit *address_ = nullptr;
    QLineEdit *telephone_ = nullptr;
    QLineEdit *ssn_ = nullptr;
    QLineEdit *insurance1_ = nullptr;
    QLineEdit *insurance2_ = nullptr;
    QLineEdit *contact_ = nullptr;
    QLineEdit *email_ = nullptr;
    QDateEdit *date_ = nullptr;
    TimeField *time_ = nullptr;
};

} // namespace corvane
