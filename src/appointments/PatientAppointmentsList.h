#pragma once

#include <QTreeWidget>

namespace corvane {

// "Patient's Appointments:": the chart entries of the patient of the
// appointment last opened, 14 columns, whole rows selected.
class PatientAppointmentsList : public QTreeWidget {
    Q_OBJECT

public:
    explicit PatientAppointmentsList(QWidget *parent = nullptr);

    // Fills the list from the patient store's chart entries of that patient.
    void ShowPatient(const QString &firstName, const QString &lastName);

    // The ID, Date and Exact Time texts of the selected row (empty when none).
    bool SelectedEntry(QString *id, QString *date, QString *exactTime) const;
};

} // namespace corvane
