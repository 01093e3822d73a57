#include "billing/BillingStore.h"

#include "platform/Messages.h"
#include "storage/NumberSource.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"
#include "storage/Windows1252.h"

#include <QFileInfo>
#include <QThread>

namespace corvane {

BillingStore &BillingStore::instance()
{
    static BillingStore store;
    return store;
}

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

void BillingStore::Load()
{
    records_.clear();
    QList<TaggedRecord> read = file_.load();
    damaged_ = file_.damaged();
    records_.reserve(read.size());
    for (TaggedRecord &r : read)
        records_.append(BillingRecord(std::move(r)));
    emit changed();
}

namespace {
// Appends the 10-character right-aligned length of a field.
void appendLength(QByteArray &out, qint64 length)
{
    char digits[kTaggedPrefixSize];
    int n = kTaggedPrefixSize;
    do {
        digits[--n] = char('0' + length % 10);
        length /= 10;
    } while (length > 0 && n > 0);
    while (n > 0)
        digits[--n] = ' ';
    out.append(digits, kTaggedPrefixSize);
}
} // namespace

void BillingStore::Clear()
{
    records_.clear();
    emit changed();
}

// Bills are many small fields, so the file is written here in large pieces:
// a field read from the file is copied as it was stored, a field set since is
// encoded, an empty one is its length alone. The rules are those of every
// record file: nothing unstorable is written, and a file that was damaged
// when it was read is kept aside before it is replaced.
bool BillingStore::Save()
{
    QString unstorable;
    bool cut = false;
    const QString path = file_.path();
    const bool saved = SaveFileSafely(
        path,
        [this, &cut, &unstorable](SaveSink &sink) {
            constexpr qsizetype kPiece = 1 << 20;
            QByteArray out;
            out.reserve(kPiece + 4096);
            for (const BillingRecord &r : std::as_const(records_)) {
                out.append("BEGIN\n", 6);
                const char *source = r.source() ? r.source()->constData() : nullptr;
                for (int i = 0; i < r.fieldCount(); ++i) {
                    bool fieldCut = false;
                    const TaggedRecord::StoredSpan span = r.storedSpan(i, &fieldCut);
                    cut = cut || fieldCut;
                    if (span.offset >= 0 && source) {
                        appendLength(out, span.length);
                        out.append(source + span.offset, qsizetype(span.length));
                        continue;
                    }
                    const QString text = r.text(i);
                    if (text.isEmpty()) {
                        appendLength(out, 0);
                        continue;
                    }
                    const qsizetype at = out.size();
                    appendLength(out, 0);
                    if (!AppendWindows1252(out, text, kTaggedByteShift)) {
                        // Nothing is written: the old file stays as it was.
                        unstorable = UnstorableCharacters(text);
                        return false;
                    }
                    const qint64 length = out.size() - at - kTaggedPrefixSize;
                    if (length > kTaggedMaxFieldSize)
                        return false;
                    QByteArray prefix;
                    appendLength(prefix, length);
                    std::copy(prefix.constBegin(), prefix.constEnd(), out.begin() + at);
                }
                out.append("END\n", 4);
                if (out.size() >= kPiece) {
                    if (!sink.write(out.constData(), out.size()))
                        return false;
                    out.resize(0); // keeps the buffer for the next piece
                }
            }
            return out.isEmpty() || sink.write(out.constData(), out.size());
        },
        [this, &cut, &path] {
            if (!(damaged_ || cut) || keptThisDamage_ || !QFileInfo::exists(path))
                return true;
            keptAside_ = KeepDamagedFileAside(path);
            if (keptAside_.isEmpty()) {
                ShowImportantMessage(QStringLiteral("The file %1 was damaged and could not be kept "
                                                    "aside, so it was not overwritten.")
                                         .arg(path));
                return false;
            }
            keptThisDamage_ = true;
            ShowImportantMessage(QStringLiteral("The file %1 was damaged when it was read. Its "
                                                "original is kept unchanged as %2.")
                                     .arg(path, keptAside_));
            return true;
        });
    if (!unstorable.isEmpty())
        ShowImportantMessage(UnstorableTextMessage(unstorable));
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
    const quint32 number = NumberSource::NextNumber(
        [this](quint32 n) { return FindByBillingNumber(FormatBillingNumber(n)) >= 0; });
    if (numberPauseMs_ > 0)
        QThread::msleep(ulong(numberPauseMs_));
    return FormatBillingNumber(number);
}

} // namespace corvane
