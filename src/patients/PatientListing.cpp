// The store's lookups and its two listings.
#include "patients/PatientStore.h"

#include "patients/EntryDateTime.h"

#include <QSet>

#include <algorithm>

namespace corvane {

namespace {
constexpr int kMaxListedEntries = 199;
constexpr int kEntryTextWidth = 40;
} // namespace

bool SplitChartEntryText(const QString &text, QString *datePart, QString *timePart)
{
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0)
        return false;
    *datePart = text.left(tab);
    *timePart = text.mid(tab + 2);
    return true;
}

QString ChartEntryText(const QString &date, const QString &time)
{
    QString text = date + QLatin1Char('\t');
    if (text.size() < kEntryTextWidth)
        text.append(QString(kEntryTextWidth - text.size(), QLatin1Char(' ')));
    return text + time + QLatin1Char('\t');
}

int PatientStore::FindChartEntry(const QString &id, const QString &date, const QString &time) const
{
    for (int i = 0; i < patients_.size(); ++i) {
        const PatientRecord &r = patients_.at(i);
        if (r.fieldEquals(PatientRecord::Id, id) && r.fieldEquals(PatientRecord::Date, date)
            && r.fieldEquals(PatientRecord::Time, time))
            return i;
    }
    return -1;
}

int PatientStore::FindChartEntryInText(const QString &datePart, const QString &timePart) const
{
    return findEntryOf(QString(), datePart, timePart);
}

// The first entry whose date and time lie within the two parts; with an id,
// only that patient's entries count.
int PatientStore::findEntryOf(const QString &id, const QString &datePart, const QString &timePart) const
{
    for (int i = 0; i < patients_.size(); ++i) {
        const PatientRecord &r = patients_.at(i);
        if (!id.isNull() && !r.fieldEquals(PatientRecord::Id, id))
            continue;
        if (datePart.contains(r.date()) && timePart.contains(r.time()))
            return i;
    }
    return -1;
}

int PatientStore::FindPatientById(const QString &id) const
{
    for (int i = 0; i < patients_.size(); ++i) {
        if (patients_.at(i).fieldEquals(PatientRecord::Id, id))
            return i;
    }
    return -1;
}

int PatientStore::FindClinicalById(const QString &id) const
{
    for (int i = 0; i < clinicals_.size(); ++i) {
        if (clinicals_.at(i).fieldEquals(ClinicalRecord::Id, id))
            return i;
    }
    return -1;
}

QList<QStringList> PatientStore::ListPatients() const
{
    QList<QStringList> rows;
    QSet<QByteArray> listed;
    listed.reserve(patients_.size());
    QByteArray key;
    for (const PatientRecord &r : patients_) {
        // One row per patient identifier: two patients may share a name.
        // Compared in their stored form: only the listed rows are decoded.
        key.clear();
        r.appendFieldKey(PatientRecord::Id, key);
        const qsizetype before = listed.size();
        listed.insert(key);
        if (listed.size() == before)
            continue;
        const QString last = r.lastName();
        const QString first = r.firstName();
        const QString date = r.date();
        const QString time = r.time();
        const EntryDateTime when = ParseEntryDateTime(date, time);
        rows.append({ last, first, when.weekdayText, when.monthText, when.dayText, when.yearText, time, r.id(),
            r.text(PatientRecord::Dob), r.text(PatientRecord::Address), r.text(PatientRecord::Occupation),
            r.text(PatientRecord::Telephone), date });
    }
    return rows;
}

QStringList PatientStore::ListChartEntries(const QString &firstName, const QString &lastName) const
{
    return listEntries([&firstName, &lastName](const PatientRecord &r) {
        return r.fieldEquals(PatientRecord::FirstName, firstName) && r.fieldEquals(PatientRecord::LastName, lastName);
    });
}

QStringList PatientStore::ListChartEntriesOf(const QString &id) const
{
    return listEntries([&id](const PatientRecord &r) { return r.fieldEquals(PatientRecord::Id, id); });
}

QStringList PatientStore::listEntries(const std::function<bool(const PatientRecord &)> &take) const
{
    struct Entry {
        EntryDateTime when;
        QString text;
    };
    std::vector<Entry> entries;
    for (const PatientRecord &r : patients_) {
        if (!take(r))
            continue;
        const QString date = r.date();
        const QString time = r.time();
        entries.push_back({ ParseEntryDateTime(date, time), ChartEntryText(date, time) });
        if (int(entries.size()) == kMaxListedEntries)
            break;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.when < b.when; });
    QStringList out;
    out.reserve(int(entries.size()));
    for (const Entry &e : entries)
        out.append(e.text);
    return out;
}

} // namespace corvane
