#include "billing/BillingStore.h"

#include "platform/TheOne.h"
#include "platform/Windows1252.h"
#include "storage/NumberSource.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"

#include <QFileInfo>
#include <QThread>

namespace corvane {

BillingStore &BillingStore::instance()
{
    return TheOne<BillingStore>::required("BillingStore");
}

BillingStore::~BillingStore() = default;

BillingStore::BillingStore()
    : file_(QLatin1String(kBillingFileName), BillingRecord::FieldCount)
{
}

void BillingStore::Reset()
{
    records_.clear();
    file_ = TaggedStoreFile(QLatin1String(kBillingFileName), BillingRecord::FieldCount);
    damaged_ = false;
    keptThisDamage_ = false;
    keptAside_.clear();
    emit changed();
}

void BillingStore::Load(UserMessages *messages)
{
    records_.clear();
    QString notice;
    QList<TaggedRecord> read = file_.load(&notice);
    Tell(messages, notice);
    damaged_ = file_.damaged();
    records_.reserve(read.size());
    for (TaggedRecord &r : read)
        records_.append(BillingRecord(std::move(r)));
    emit changed();
}

void BillingStore::Clear()
{
    records_.clear();
    emit changed();
}

// The store file's own safe save: nothing unstorable is written, and a file
// that was damaged when it was read is kept aside before it is replaced.
bool BillingStore::Save(UserMessages *messages)
{
    QString error;
    QString notice;
    const bool saved = file_.save(records_, &error, &notice);
    Tell(messages, saved ? notice : error);
    if (saved) {
        damaged_ = false;
        keptThisDamage_ = false;
    }
    return saved;
}

void BillingStore::Append(const BillingRecord &record)
{
    records_.append(record);
    emit changed();
}

int BillingStore::FindByBillingNumber(const QString &number) const
{
    const int at = BillingRecord::FileIndex(BillingRecord::BillingNumber);
    for (int i = 0; i < records_.size(); ++i) {
        if (records_.at(i).fieldEquals(at, number))
            return i;
    }
    return -1;
}

bool BillingStore::RemoveAt(int position)
{
    if (position < 0 || position >= records_.size())
        return false;
    records_.removeAt(position);
    emit changed();
    return true;
}

bool BillingStore::ReplaceContent(int position, const BillingRecord &from)
{
    if (position < 0 || position >= records_.size())
        return false;
    BillingRecord &to = records_[position];
    for (int f = 0; f <= BillingRecord::BillingDate; ++f)
        to.setField(f, from.field(f));
    emit changed();
    return true;
}

QString BillingStore::FormatBillingNumber(quint32 number)
{
    return QString::number(number).leftJustified(8, QLatin1Char(' '));
}

QString BillingStore::NewBillingNumber() const
{
    const quint32 number
        = NumberSource::NextNumber([this](quint32 n) { return FindByBillingNumber(FormatBillingNumber(n)) >= 0; });
    if (numberPauseMs_ > 0)
        QThread::msleep(ulong(numberPauseMs_));
    return FormatBillingNumber(number);
}

} // namespace corvane
