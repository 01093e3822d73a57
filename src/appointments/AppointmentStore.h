#pragma once

#include "appointments/AppointmentRecord.h"
#include "appointments/AppointmentWhen.h"
#include "storage/TaggedStoreFile.h"

#include <QList>

namespace corvane {

inline constexpr const char *kAppointmentFileName = "SavedAppointments.txt";

// Every appointment of the practice, in insertion order, mirrored by
// "SavedAppointments.txt". One instance for the process; the appointments
// screen loads it when it opens and it stays loaded afterwards. Every change
// rewrites the whole file; a failed write leaves the list as it was (the
// failure has been shown by then).
class AppointmentStore
{
public:
    static AppointmentStore &instance();

    const QList<AppointmentRecord> &Records() const { return records_; }
    int size() const { return int(records_.size()); }

    // Empties the list and reads the file; a missing file gives an empty list.
    void Load();
    bool Save();
    // Adds at the end and saves; when the save fails the record is taken out
    // again.
    bool Append(const AppointmentRecord &record);
    // Takes one record out of the list without saving (callers save).
    bool RemoveAt(int position);
    // Position of the first record with exactly this number, -1 when none.
    int FindByNumber(const QString &number) const;
    // A fresh number from the millisecond counter, never one in the list or
    // one given out before in this run.
    QString NewNumber() const;

    static AppointmentWhen ParseWhen(const AppointmentRecord &record);
    // Whether some appointment lies in that hour of that day; minutes are not
    // compared.
    bool HasAppointmentInHour(int year, int month, int day, int hour) const;

    // Clears the list and the file's memory of damage (tests).
    void Reset();

    TaggedStoreFile &file() { return file_; }

private:
    AppointmentStore();

    QList<AppointmentRecord> records_;
    TaggedStoreFile file_;
};

// Builds the nine fields of a record in file order.
AppointmentRecord MakeAppointmentRecord(const QString &lastName, const QString &firstName,
                                        const QString &time, const QString &date,
                                        const QString &length, const QString &type,
                                        const QString &number, const QString &comment,
                                        const QString &colour);

} // namespace corvane
