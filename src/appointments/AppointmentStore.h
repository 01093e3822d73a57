#pragma once

#include "appointments/AppointmentRecord.h"
#include "appointments/AppointmentWhen.h"
#include "storage/TaggedStoreFile.h"

#include <QList>
#include <QObject>

namespace corvane {

inline constexpr const char *kAppointmentFileName = "SavedAppointments.txt";

// Every appointment of the practice, in insertion order, mirrored by
// "SavedAppointments.txt". One instance for the process; the appointments
// screen loads it when it opens and it stays loaded afterwards. Every change
// rewrites the whole file; a failed write leaves the list as it was and gives
// the reason to the caller, which shows it. changed() follows every change of
// the list; the screens showing it redraw.
class AppointmentStore : public QObject {
    Q_OBJECT

public:
    AppointmentStore();
    ~AppointmentStore() override;

    const QList<AppointmentRecord> &Records() const { return records_; }
    int size() const { return int(records_.size()); }

    // Empties the list and reads the file; a missing file gives an empty list,
    // a damaged one its notice in `messages`.
    void Load(UserMessages *messages);
    // Rewrites the file; false with the reason in `messages`.
    bool Save(UserMessages *messages);
    // Adds at the end and saves; when the save fails the record is taken out
    // again.
    bool Append(const AppointmentRecord &record, UserMessages *messages);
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

    // Counts the changes: a screen that has drawn the list of one generation
    // knows whether a later changed() is news to it.
    quint64 generation() const { return generation_; }

signals:
    // The list changed (read, added to, removed from).
    void changed();

private:
    void announce();

    quint64 generation_ = 0;
    QList<AppointmentRecord> records_;
    TaggedStoreFile file_;
};

// Builds the nine fields of a record in file order.
AppointmentRecord MakeAppointmentRecord(const QString &lastName, const QString &firstName, const QString &time,
    const QString &date, const QString &length, const QString &type, const QString &number, const QString &comment,
    const QString &colour);

} // namespace corvane
