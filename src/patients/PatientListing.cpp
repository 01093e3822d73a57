// The store's lookups and its two listings.
#include "patients/PatientStore.h"

#include "patients/EntryDateTime.h"

#include <algorithm>
#include <vector>

namespace corvane {

namespace {
// A patient's chart list shows at most this many entries, the newest ones; listEntries reports how
// many older entries it left out.
constexpr int kMaxListedEntries = 199;
// ChartEntryText pads the date and its tab with blanks to this width so the times line up; a
// longer date gets no padding.
constexpr int kEntryTextWidth = 40;
} // namespace

// With no tab, returns false and leaves both outputs unchanged. The time part starts two
// characters after the tab and keeps any remaining blanks and the trailing tab; findEntryOf
// matches by containment, so these extra characters do not stop a match.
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
    // For example, a 10-character date plus its tab is 11 characters, so 29 blanks follow before
    // the time and the closing tab.
    QString text = date + QLatin1Char('\t');
    if (text.size() < kEntryTextWidth)
        text.append(QString(kEntryTextWidth - text.size(), QLatin1Char(' ')));
    return text + time + QLatin1Char('\t');
}

int PatientStore::FindChartEntry(const QString &id, const QString &date, const QString &time) const
{
    // Needs an exact match on id, date and time; the first entry in file order wins, and -1 means
    // none matched.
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
    // A null QString means any patient. findEntryOf tests isNull, so an empty but non-null id
    // would instead restrict the search to records whose id equals it.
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
        // The stored date and time only need to appear somewhere inside the given parts, so padded
        // text from SplitChartEntryText still matches.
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

QList<int> PatientStore::ListPatientEntries() const
{
    // One row per patient identifier: two patients may share a name. The
    // identifiers are compared in their stored form, nothing is decoded: an
    // open table of their hashes holds the first entry of each, and only
    // equal hashes compare the bytes.
    struct Slot {
        size_t hash = 0;
        int entry = -1;
    };
    // The size is a power of two, at least 16 and at least twice the patient count, so the table
    // is at most half full, probing always reaches an empty slot, and size - 1 works as a mask; 20
    // patients step 16, 32, 64.
    size_t size = 16;
    while (size < size_t(patients_.size()) * 2)
        size *= 2;
    std::vector<Slot> table(size);
    QList<int> entries;
    QByteArray key;
    QByteArray other;
    for (int i = 0; i < patients_.size(); ++i) {
        key.clear();
        patients_.at(i).appendFieldKey(PatientRecord::Id, key);
        const size_t hash = qHash(key);
        size_t at = hash & (size - 1);
        bool listed = false;
        // Linear probing stops at an empty slot or at a slot holding the same identifier bytes;
        // when nothing matched, at is left on the empty slot the new entry takes.
        for (; table[at].entry >= 0 && !listed; at = (at + 1) & (size - 1)) {
            if (table[at].hash != hash)
                continue;
            other.clear();
            patients_.at(table[at].entry).appendFieldKey(PatientRecord::Id, other);
            listed = other == key;
        }
        if (!listed) {
            table[at] = { hash, i };
            // Entries are appended in file order, so each identifier is listed by its first entry
            // in the file.
            entries.append(i);
        }
    }
    return entries;
}

QStringList PatientStore::PatientRow(int entry) const
{
    const PatientRecord &r = patients_.at(entry);
    const QString date = r.date();
    const QString time = r.time();
    const EntryDateTime when = ParseEntryDateTime(date, time);
    // Thirteen columns: last and first name; the parsed weekday, month, day and year; the raw
    // time, id, DOB, address, occupation and telephone; and the raw date.
    return { r.lastName(), r.firstName(), when.weekdayText, when.monthText, when.dayText, when.yearText, time, r.id(),
        r.text(PatientRecord::Dob), r.text(PatientRecord::Address), r.text(PatientRecord::Occupation),
        r.text(PatientRecord::Telephone), date };
}

QList<QStringList> PatientStore::ListPatients() const
{
    QList<QStringList> rows;
    for (int entry : ListPatientEntries())
        rows.append(PatientRow(entry));
    return rows;
}

QStringList PatientStore::ListChartEntries(const QString &firstName, const QString &lastName, int *older) const
{
    return listEntries(
        [&firstName, &lastName](const PatientRecord &r) {
            // Both names must match exactly, so patients who share a full name have their entries
            // listed together.
            return r.fieldEquals(PatientRecord::FirstName, firstName)
                && r.fieldEquals(PatientRecord::LastName, lastName);
        },
        older);
}

QStringList PatientStore::ListChartEntriesOf(const QString &id, int *older) const
{
    return listEntries([&id](const PatientRecord &r) { return r.fieldEquals(PatientRecord::Id, id); }, older);
}

QStringList PatientStore::listEntries(const std::function<bool(const PatientRecord &)> &take, int *older) const
{
    struct Entry {
        EntryDateTime when;
        int index;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < patients_.size(); ++i) {
        const PatientRecord &r = patients_.at(i);
        if (take(r))
            entries.push_back({ ParseEntryDateTime(r.date(), r.time()), i });
    }
    // The newest visits: an update moves its entry to the end of the file,
    // so the file's order says nothing about which visits are recent.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.when < b.when; });
    // The sort is stable, so entries with equal date and time keep file order. For example, 250
    // matching entries leave out the oldest 51 and list the last 199, oldest first; older may be
    // nullptr when the count is not wanted.
    const size_t left = entries.size() > size_t(kMaxListedEntries) ? entries.size() - kMaxListedEntries : 0;
    if (older)
        *older = int(left);
    QStringList out;
    out.reserve(int(entries.size() - left));
    for (size_t i = left; i < entries.size(); ++i) {
        const PatientRecord &r = patients_.at(entries[i].index);
        out.append(ChartEntryText(r.date(), r.time()));
    }
    return out;
}

} // namespace corvane
