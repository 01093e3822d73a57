#pragma once

#include <QDialog>

class QDateEdit;

namespace corvane {

class TimeField;

// " Add New Chart Entry": the date and time of a new visit of the patient
// shown (whose names it shows only).
class CAddNewChartEntry : public QDialog {
    Q_OBJECT

public:
    CAddNewChartEntry(const QString &firstName, const QString &lastName, QWidget *parent = nullptr);

    QString dateText() const;
    QString timeText() const;

private:
    QDateEdit *date_ = nullptr;
    TimeField *time_ = nullptr;
};

} // namespace corvane
