#include "billing/BillingStore.h"

#include "platform/Windows1252.h"
#include "storage/NumberSource.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {
// The file is read through a window this large, reused from load to load;
// a bill of a sound file is far smaller.
constexpr qint64 kReadWindow = qint64(256) << 10;
// Room after the window's bytes: a short field is copied 16 bytes at a time.
constexpr qint64 kWindowPadding = qint64(TaggedSource::kKeepPadding);

// The length a prefix of a sound file states (blanks, then digits to its
// end), -1 for any other prefix.
inline qint64 plainLength(const char *p)
{
    // A bill's fields are short: seven blanks and at most three digits.
    if (std::memcmp(p, "       ", 7) == 0) {
        const unsigned a = unsigned(quint8(p[7])) - unsigned('0');
        const unsigned b = unsigned(quint8(p[8])) - unsigned('0');
        const unsigned c = unsigned(quint8(p[9])) - unsigned('0');
        if (c > 9)
            return -1;
        if (b > 9)
            return p[8] == ' ' && p[7] == ' ' ? qint64(c) : -1;
        if (a > 9)
            return p[7] == ' ' ? qint64(b * 10 + c) : -1;
        return qint64(a * 100 + b * 10 + c);
    }
    int i = 0;
    while (i < kTaggedPrefixSize && p[i] == ' ')
        ++i;
    if (i == kTaggedPrefixSize)
        return -1;
    qint64 value = 0;
    for (; i < kTaggedPrefixSize; ++i) {
        const unsigned digit = unsigned(quint8(p[i])) - unsigned('0');
        if (digit > 9)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

// What the walk over one bill in the window found.
enum class BillScan { Whole, NeedsMore, Unsound };

struct FieldAt {
    qint64 at; // in the window
    qint64 length;
};

// Walks the bill that starts at `at` in the window's `end` bytes: its marks
// and the 43 length prefixes. `next` gets where the following bill starts.
BillScan scanBill(const char *w, qint64 at, qint64 end, FieldAt *fields, qint64 *next)
{
    if (end - at < 6)
        return BillScan::NeedsMore;
    if (std::memcmp(w + at, "BEGIN\n", 6) != 0)
        return BillScan::Unsound;
    qint64 pos = at + 6;
    for (int i = 0; i < BillingRecord::FieldCount; ++i) {
        if (end - pos < kTaggedPrefixSize)
            return BillScan::NeedsMore;
        const qint64 length = plainLength(w + pos);
        if (length < 0)
            return BillScan::Unsound;
        pos += kTaggedPrefixSize;
        if (end - pos < length)
            return BillScan::NeedsMore;
        fields[i] = FieldAt { pos, length };
        pos += length;
    }
    if (end - pos < 4)
        return BillScan::NeedsMore;
    if (std::memcmp(w + pos, "END\n", 4) != 0)
        return BillScan::Unsound;
    *next = pos + 4;
    return BillScan::Whole;
}
} // namespace

// The bills of a sound file, read in one pass through a reused window into
// records of the same form the shared reader gives (short fields kept in
// memory, long ones left in the file, each bill written back by copying its
// bytes while it is unchanged), so saving and the check for a file changed
// by another program work on them alike. Anything the shared reader would
// not take as sound (a damaged mark or prefix, a zero byte, a cut record,
// a file that changes size while it is read) stops it, and the shared reader
// reads the file again by its full rules.
bool BillingStore::loadSoundFile()
{
    // After a damaged or unreadable file the shared reader keeps its notice
    // and refusal state; it reads until a save or a sound load clears that.
    if (file_.damaged() || file_.savesRefused())
        return false;
    const QString path = file_.path();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return false;
    }
    const qint64 size = qint64(st.st_size);
    // The source owns the descriptor from here on.
    const auto source = std::make_shared<TaggedSource>(fd, path, size);
    if (readBuffer_.size() < kReadWindow + kWindowPadding)
        readBuffer_ = QByteArray(qsizetype(kReadWindow + kWindowPadding), Qt::Uninitialized);
    char *w = readBuffer_.data();
    qint64 windowStart = 0; // file offset of w[0]
    qint64 end = 0; // bytes in the window
    qint64 at = 0; // where the next bill starts in the window
    bool atEof = false;
    FieldAt fields[BillingRecord::FieldCount];
    auto unsound = [this] {
        records_.clear();
        return false;
    };
    for (;;) {
        qint64 next = 0;
        const BillScan scan = scanBill(w, at, end, fields, &next);
        if (scan == BillScan::Unsound)
            return unsound();
        if (scan == BillScan::NeedsMore) {
            if (atEof) {
                // Every byte belongs to a bill: the file ends where one does.
                if (at != end)
                    return unsound();
                break;
            }
            // The unread part of the window moves to its start, and the
            // rest is filled from the file.
            if (at == 0 && end == kReadWindow)
                return unsound(); // a bill too long for the window
            const qint64 kept = end - at;
            if (kept > 0 && at > 0)
                std::memmove(w, w + at, size_t(kept));
            windowStart += at;
            at = 0;
            end = kept;
            while (end < kReadWindow) {
                const ssize_t got = ::read(fd, w + end, size_t(kReadWindow - end));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0)
                    return unsound();
                if (got == 0) {
                    atEof = true;
                    break;
                }
                // A zero byte, or the stored form of one, ends a field's
                // text early: the shared reader tells that damage.
                if (FindTaggedFieldEnd(w + end, got) >= 0)
                    return unsound();
                end += got;
                if (windowStart + end > size)
                    return unsound(); // grew while read
            }
            if (atEof && windowStart + end != size)
                return unsound(); // shrank while read
            continue;
        }
        TaggedRecord record = TaggedRecord::forReading(source, BillingRecord::FieldCount);
        for (int i = 0; i < BillingRecord::FieldCount; ++i) {
            const FieldAt &f = fields[i];
            if (f.length <= TaggedReader::kKeptInMemory) {
                const qint64 kept = source->keepPadded(w + f.at, f.length);
                if (kept < 0)
                    return unsound();
                record.setStoredWhileReading(i, kept, f.length, true, false);
            } else {
                record.setStoredWhileReading(i, windowStart + f.at, f.length, true, true);
            }
        }
        record.setWholeInFile(windowStart + at, windowStart + next);
        if (records_.isEmpty())
            records_.reserve(qsizetype(qMin<qint64>(size / (next - at) * 5 / 4 + 16, 1 << 24)));
        records_.append(BillingRecord(std::move(record)));
        at = next;
    }
    return true;
}

void BillingStore::Load(UserMessages *messages)
{
    records_.clear();
    if (loadSoundFile()) {
        damaged_ = false;
        emit changed();
        return;
    }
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
