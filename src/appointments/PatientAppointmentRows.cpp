/*
 * Builds the rows of the patient's appointment list from chart entries. Each record whose first
 * and last name both match becomes one row of 14 texts, in the same order as
 * kPatientAppointmentColumns, which the list widget uses for its headers and widths.
 */
#include "appointments/PatientAppointmentRows.h"

#include "appointments/AppointmentWhen.h"
#include "appointments/EnglishNames.h"

namespace corvane {

// The order here must match the cell order built below and the ColumnId, ColumnDate and
// ColumnExactTime indexes (7, 12, 13) the list reads rows back by.
const PatientAppointmentColumn kPatientAppointmentColumns[14] = {
    { "Last Name", 110 },
    { "First Name", 90 },
    { "Day of Week", 75 },
    { "Month", 60 },
    { "Day", 35 },
    { "Year", 50 },
    { "Time", 100 },
    { "ID", 60 },
    { "DOB", 110 },
    { "Address", 160 },
    { "Occupation", 160 },
    { "Phone", 100 },
    { "Date", 160 },
    { "Exact Time", 160 },
};

QList<QStringList> PatientAppointmentRows(
    const QList<PatientRecord> &records, const QString &firstName, const QString &lastName)
{
    QList<QStringList> rows;
    for (const PatientRecord &r : records) {
        // A record failing either name comparison is skipped, so the rows keep the order of
        // `records`.
        if (!r.fieldEquals(PatientRecord::FirstName, firstName) || !r.fieldEquals(PatientRecord::LastName, lastName))
            continue;
        // Date and time are parsed once per row. Weekday and month are used here as 1-based, hence
        // the -1 before each name lookup.
        const AppointmentWhen w = ParseWhenTexts(r.date(), r.time());
        // An unreadable date leaves its columns empty rather than showing
        // "Illegal month" and -1 as if they were data.
        rows.append({ r.lastName(), r.firstName(), w.hasDate() ? EnglishWeekdayName(w.weekday - 1) : QString(),
            w.hasDate() ? EnglishMonthName(w.month - 1) : QString(), w.hasDate() ? QString::number(w.day) : QString(),
            w.hasDate() ? QString::number(w.year) : QString(), SlotLabel(w.slot), r.id(), r.text(PatientRecord::Dob),
            r.text(PatientRecord::Address), r.text(PatientRecord::Occupation), r.text(PatientRecord::Telephone),
            r.date(), r.time() });
    }
    return rows;
}

} // namespace corvane
