/*
 * Keeps the appointment list in memory next to a TaggedStoreFile that mirrors it. Load replaces
 * the list from the file. Append saves the whole list and keeps the new record only when the save
 * works, while RemoveAt changes memory alone. Each change of the list ends in announce, which
 * raises the generation and then emits changed, so screens can tell whether a signal is news to
 * them. Notices and errors from the file go to the caller's UserMessages through Tell.
 */
#include "appointments/AppointmentStore.h"

#include "storage/NumberSource.h"

namespace corvane {

AppointmentStore::~AppointmentStore() = default;

AppointmentStore::AppointmentStore()
    : file_(QLatin1String(kAppointmentFileName), AppointmentRecord::FieldCount, QStringLiteral("appointments"))
{
}

void AppointmentStore::Reset()
{
    records_.clear();
    // A fresh file object drops whatever state the old one kept.
    file_ = TaggedStoreFile(
        QLatin1String(kAppointmentFileName), AppointmentRecord::FieldCount, QStringLiteral("appointments"));
    announce();
}

void AppointmentStore::announce()
{
    // The generation is raised before the signal, so handlers already read the new value.
    ++generation_;
    emit changed();
}

void AppointmentStore::Load(UserMessages *messages)
{
    records_.clear();
    QString notice;
    QList<TaggedRecord> read = file_.load(&notice);
    Tell(messages, notice);
    records_.reserve(read.size());
    for (TaggedRecord &r : read)
        records_.append(AppointmentRecord(std::move(r)));
    announce();
}

bool AppointmentStore::Save(UserMessages *messages)
{
    QString error;
    QString notice;
    const bool saved = file_.save(records_, &error, &notice);
    // The user sees the notice after a successful save or the error after a failed one, never
    // both.
    Tell(messages, saved ? notice : error);
    return saved;
}

bool AppointmentStore::Append(const AppointmentRecord &record, UserMessages *messages)
{
    records_.append(record);
    if (Save(messages)) {
        announce();
        return true;
    }
    // The record added above is taken off again, so the list matches the file and no changed() is
    // sent.
    records_.removeLast();
    return false;
}

bool AppointmentStore::RemoveAt(int position)
{
    if (position < 0 || position >= records_.size())
        return false;
    records_.removeAt(position);
    // Announced at once, although nothing has been written yet.
    announce();
    return true;
}

int AppointmentStore::FindByNumber(const QString &number) const
{
    for (int i = 0; i < records_.size(); ++i) {
        if (records_.at(i).fieldEquals(AppointmentRecord::Number, number))
            return i;
    }
    return -1;
}

QString AppointmentStore::NewNumber() const
{
    // NextNumber is handed a test for whether a number is already taken in the list.
    const quint32 number
        = NumberSource::NextNumber([this](quint32 n) { return FindByNumber(QString::number(n)) >= 0; });
    return QString::number(number);
}

AppointmentWhen AppointmentStore::ParseWhen(const AppointmentRecord &record)
{
    return ParseWhenTexts(record.date(), record.time());
}

bool AppointmentStore::HasAppointmentInHour(int year, int month, int day, int hour) const
{
    for (const AppointmentRecord &r : records_) {
        const AppointmentWhen w = ParseWhen(r);
        // A record without a readable date and time can never match.
        if (w.hasDate() && w.hasTime() && w.year == year && w.month == month && w.day == day && w.hour == hour)
            return true;
    }
    return false;
}

AppointmentRecord MakeAppointmentRecord(const QString &lastName, const QString &firstName, const QString &time,
    const QString &date, const QString &length, const QString &type, const QString &number, const QString &comment,
    const QString &colour)
{
    // The default record already has nine empty fields, so every setText below has its place.
    AppointmentRecord r;
    r.setText(AppointmentRecord::LastName, lastName);
    r.setText(AppointmentRecord::FirstName, firstName);
    r.setText(AppointmentRecord::Time, time);
    r.setText(AppointmentRecord::Date, date);
    r.setText(AppointmentRecord::Length, length);
    r.setText(AppointmentRecord::Type, type);
    r.setText(AppointmentRecord::Number, number);
    r.setText(AppointmentRecord::Comment, comment);
    r.setText(AppointmentRecord::Colour, colour);
    return r;
}

} // namespace corvane
