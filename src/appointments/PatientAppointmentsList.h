#pragma once

#include <QTreeWidget>

namespace corvane {

class PatientStore;

// "Patient's Appointments:": the chart entries of the patient of the
// appointment last opened, 14 columns, whole rows selected.
class PatientAppointmentsList : public QTreeWidget {
    Q_OBJECT

public:
    // The rows come from `patients`, which outlives the list.
    explicit PatientAppointmentsList(const PatientStore &patients, QWidget *parent = nullptr);

    // Fills the list from the patient store's chart entries of that patient.
    void ShowPatient(const QString &firstName, const QString &lastName);

    // The ID, Date and Exact Time texts of the selected row (empty when none).
    bool SelectedEntry(QString *id, QString *date, QString *exactTime) const;

private:
    const PatientStore &patients_;
};

} // namespace corvane
