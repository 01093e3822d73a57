/*
 * Keeps the prescriptions in memory, mirrors them to the tagged store file and holds the counter
 * that new prescription numbers come from. Load replaces the list from the file. Append and
 * RemoveAt change only memory, so Save must follow for the file to match. Each change to the list
 * emits changed().
 */
#include "prescriptions/PrescriptionStore.h"

#include <QFileInfo>

namespace corvane {

namespace {
TaggedStoreFile makeFile()
{
    return TaggedStoreFile(
        QLatin1String(kPrescriptionFileName), PrescriptionRecord::FieldCount, QStringLiteral("prescriptions"));
}
} // namespace

PrescriptionStore::PrescriptionStore()
    : file_(makeFile())
{
}

PrescriptionStore::~PrescriptionStore() = default;

void PrescriptionStore::Reset()
{
    records_.clear();
    file_ = makeFile();
    counter_ = 0;
    emit changed();
}

int PrescriptionStore::HighestNumber(const QList<PrescriptionRecord> &records)
{
    int highest = 0;
    for (const PrescriptionRecord &r : records) {
        bool ok = false;
        // Text that is not a whole number after trimming, such as "12a", is skipped; " 7 " counts
        // as 7.
        const int n = r.number().trimmed().toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return highest;
}

void PrescriptionStore::Load(QString *notice)
{
    if (notice)
        notice->clear();
    records_.clear();
    // Checked before loading, so that a missing file keeps the counter instead of dropping it to
    // 0.
    const bool present = QFileInfo::exists(file_.path());
    QList<TaggedRecord> read = file_.load(notice);
    records_.reserve(read.size());
    for (TaggedRecord &r : read)
        records_.append(PrescriptionRecord(std::move(r)));
    if (present)
        counter_ = HighestNumber(records_);
    emit changed();
}

bool PrescriptionStore::Save(QString *error, QString *notice)
{
    return file_.save(records_, error, notice);
}

void PrescriptionStore::Append(const PrescriptionRecord &record)
{
    records_.append(record);
    emit changed();
}

int PrescriptionStore::FindByPrescriptionNumber(const QString &number) const
{
    for (int i = 0; i < records_.size(); ++i) {
        // The first match wins, so a duplicated number only ever finds its earlier record.
        if (records_.at(i).fieldEquals(PrescriptionRecord::Number, number))
            return i;
    }
    return -1;
}

bool PrescriptionStore::RemoveAt(int position)
{
    if (position < 0 || position >= records_.size())
        return false;
    records_.removeAt(position);
    emit changed();
    return true;
}

} // namespace corvane
