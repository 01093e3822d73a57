#pragma once

#include "patients/PatientRecord.h"

#include <QList>
#include <QStringList>

namespace corvane {

// The 14 columns of the "Patient's Appointments:" list: title and width in
// pixels.
struct PatientAppointmentColumn {
    const char *title;
    int width;
};
extern const PatientAppointmentColumn kPatientAppointmentColumns[14];

// Column indexes the list is read back by.
enum PatientAppointmentColumnIndex { ColumnId = 7, ColumnDate = 12, ColumnExactTime = 13 };

// One row per chart entry whose first and last name equal these exactly, in
// list order: last name, first name, weekday, month, day and year of the
// entry's date, the half-hour label of its time, then ID, DOB, address,
// occupation, phone, date and exact time.
QList<QStringList> PatientAppointmentRows(
    const QList<PatientRecord> &records, const QString &firstName, const QString &lastName);

} // namespace corvane
