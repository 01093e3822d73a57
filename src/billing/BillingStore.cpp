#include "billing/BillingStore.h"

#include "platform/Windows1252.h"
#include "storage/NumberSource.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane {

BillingStore::BillingStore()
    : file_(QLatin1String(kBillingFileName), BillingRecord::FieldCount)
{
}

void BillingStore::Reset()
{
    records_.clear();
    fileBytesSource_.reset();
    file_ = TaggedStoreFile(QLatin1String(kBillingFileName), BillingRecord::FieldCount);
    damaged_ = false;
    keptThisDamage_ = false;
    keptAside_.clear();
    emit changed();
}

namespace {
// The file is read in pieces this large, each walked while it is still in
// the processor's cache.
constexpr qint64 kReadPiece = qint64(256) << 10;
// Room after the file's bytes: a short field is copied 16 bytes at a time.
constexpr qint64 kBytesPadding = qint64(TaggedSource::kKeepPadding);
constexpr size_t kLargePage = size_t(2) << 20;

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

BillingStore::~BillingStore()
{
    if (fileBytes_)
        ::munmap(fileBytes_, fileBytesReserved_);
}

// Room for `needed` bytes of the file, reserved once and reused; in large
// pages, so a first load does not pay for thousands of small ones.
bool BillingStore::reserveFileBytes(size_t needed)
{
    if (needed > fileBytesReserved_) {
        if (fileBytes_)
            ::munmap(fileBytes_, fileBytesReserved_);
        fileBytes_ = nullptr;
        fileBytesReserved_ = 0;
        const size_t reserved = (needed + kLargePage - 1) / kLargePage * kLargePage;
        void *map
            = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (map == MAP_FAILED)
            return false;
        ::madvise(map, reserved, MADV_HUGEPAGE);
        fileBytes_ = static_cast<char *>(map);
        fileBytesReserved_ = reserved;
    }
    return true;
}

// The bills of a sound file, read in one pass into records of the same form
// the shared reader gives (short fields kept in memory, long ones left in
// the file, each bill written back by copying its bytes while it is
// unchanged), so saving and the check for a file changed by another program
// work on them alike. The file's bytes stay in memory for the next save.
// Anything the shared reader would not take as sound (a damaged mark or
// prefix, a zero byte, a cut record, a file that changes size while it is
// read) stops it, and the shared reader reads the file again by its full
// rules.
bool BillingStore::loadSoundFile()
{
    fileBytesSource_.reset();
    // After a damaged or unreadable file the shared reader keeps its notice
    // and refusal state; it reads until a save or a sound load clears that.
    if (file_.damaged() || file_.savesRefused())
        return false;
    const QString path = file_.path();
    file_.noteFileAsRead();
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
    const QExplicitlySharedDataPointer<TaggedSource> source(new TaggedSource(fd, path, size));
    if (!reserveFileBytes(size_t(size + kBytesPadding)))
        return false;
    char *w = fileBytes_;
    qint64 end = 0; // bytes read
    qint64 at = 0; // where the next bill starts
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
            if (end == size) {
                // Every byte belongs to a bill: the file ends where one does.
                if (at != end)
                    return unsound();
                break;
            }
            const qint64 piece = qMin(kReadPiece, size - end);
            for (qint64 done = 0; done < piece;) {
                const ssize_t got = ::read(fd, w + end + done, size_t(piece - done));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    return unsound(); // shrank while read, or cannot be read
                done += got;
            }
            // A zero byte, or the stored form of one, ends a field's text
            // early: the shared reader tells that damage.
            if (FindTaggedFieldEnd(w + end, piece) >= 0)
                return unsound();
            end += piece;
            continue;
        }
        TaggedRecord::StoredSpan spans[BillingRecord::FieldCount];
        for (int i = 0; i < BillingRecord::FieldCount; ++i) {
            const FieldAt &f = fields[i];
            if (f.length <= TaggedReader::kKeptInMemory) {
                const qint64 kept = source->keepPadded(w + f.at, f.length);
                if (kept < 0)
                    return unsound();
                spans[i] = TaggedRecord::StoredSpan { kept, f.length, true, false };
            } else {
                spans[i] = TaggedRecord::StoredSpan { f.at, f.length, true, true };
            }
        }
        TaggedRecord record = TaggedRecord::fromSpans(source, spans, BillingRecord::FieldCount, true, at, next);
        if (records_.isEmpty())
            records_.reserve(qsizetype(qMin<qint64>(size / (next - at) * 5 / 4 + 16, 1 << 24)));
        records_.append(BillingRecord(std::move(record)));
        at = next;
    }
    fileSize_ = size;
    fileBytesSource_ = TaggedRecord::Source(source.data());
    return true;
}

void BillingStore::Load(UserMessages *messages)
{
    records_.clear();
    if (loadSoundFile()) {
        file_.readSound(records_.size());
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
    fileBytesSource_.reset();
    emit changed();
}

// The store file's own safe save: nothing unstorable is written, and a file
// that was damaged when it was read is kept aside before it is replaced.
bool BillingStore::Save(UserMessages *messages)
{
    QString error;
    QString notice;
    bool cut = false;
    SaveFileStep step;
    if (!file_.saveStep(records_, &cut, &step, &error, &notice)) {
        Tell(messages, error);
        return false;
    }
    const bool saved = SaveFileSafely(
        step.path, [this, &cut](SaveSink &sink) { return writeBills(sink, &cut); }, step.beforeReplace, &error);
    Tell(messages, saved ? notice : error);
    if (saved) {
        file_.savedTogether(records_.size());
        damaged_ = false;
        keptThisDamage_ = false;
    }
    return saved;
}

bool BillingStore::writeBills(SaveSink &sink, bool *cut)
{
    const TaggedSource *kept = fileBytesSource_.data();
    QByteArray &out = saveBuffer_;
    out.resize(0);
    std::vector<const TaggedSource *> sources;
    auto fail = [&sink](const QString &error) {
        sink.setError(error);
        return false;
    };
    auto writeOut = [&sink, &out] {
        const bool ok = out.isEmpty() || sink.write(out.constData(), out.size());
        out.resize(0);
        return ok;
    };
    // Bills unchanged since they were read lie one after the other in the
    // file's bytes: each run of them goes out in one piece.
    qint64 runStart = 0;
    qint64 runEnd = 0;
    auto writeRun = [&] {
        const bool ok = runEnd == runStart || (writeOut() && sink.write(fileBytes_ + runStart, runEnd - runStart));
        runStart = runEnd = 0;
        return ok;
    };
    for (const BillingRecord &r : std::as_const(records_)) {
        const TaggedRecord::Source &source = r.source();
        // Bytes of a file another program changed since are not written.
        if (source && source->hasFile() && std::find(sources.begin(), sources.end(), source.get()) == sources.end()) {
            if (!source->fileUnchanged())
                return fail(ChangedSourceMessage(source->path()));
            sources.push_back(source.get());
        }
        const TaggedRecord::StoredSpan whole = r.wholeInFile();
        if (whole.offset >= 0 && source && source->hasFile()) {
            if (source.data() == kept && whole.offset + whole.length <= fileSize_) {
                if (runEnd > runStart && runEnd == whole.offset) {
                    runEnd += whole.length;
                } else {
                    if (!writeRun())
                        return false;
                    runStart = whole.offset;
                    runEnd = whole.offset + whole.length;
                }
                continue;
            }
            if (!writeRun())
                return false;
            const qsizetype at = out.size();
            out.resize(at + qsizetype(whole.length));
            if (!source->readFileBytes(whole.offset, whole.length, out.data() + at))
                return fail(ChangedSourceMessage(source->path()));
        } else {
            if (!writeRun())
                return false;
            for (int i = 0; i < r.fieldCount(); ++i) {
                bool fieldCut = false;
                r.storedSpan(i, &fieldCut);
                if (fieldCut && cut)
                    *cut = true;
            }
            QString error;
            if (!AppendTaggedRecord(out, r, &error))
                return fail(error);
        }
        if (out.size() >= (qsizetype(1) << 20) && !writeOut())
            return false;
    }
    if (!writeRun() || !writeOut())
        return false;
    // Nor when it changed while they were written.
    for (const TaggedSource *source : sources) {
        if (!source->fileUnchanged())
            return fail(ChangedSourceMessage(source->path()));
    }
    return true;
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

bool BillingStore::AddBill(const BillingRecord &bill, UserMessages *messages)
{
    records_.append(bill);
    if (!Save(messages)) {
        records_.removeLast();
        return false;
    }
    emit changed();
    return true;
}

bool BillingStore::UpdateBill(const QString &number, const BillingRecord &content, UserMessages *messages)
{
    const int at = FindByBillingNumber(number);
    if (at < 0) {
        if (messages)
            messages->beep = true;
        return false;
    }
    const BillingRecord before = records_.at(at);
    BillingRecord &to = records_[at];
    for (int f = 0; f <= BillingRecord::BillingDate; ++f)
        to.setField(f, content.field(f));
    if (!Save(messages)) {
        records_[at] = before;
        return false;
    }
    emit changed();
    return true;
}

bool BillingStore::RemoveBill(const QString &number, UserMessages *messages)
{
    const int at = FindByBillingNumber(number);
    if (at < 0) {
        if (messages)
            messages->beep = true;
        return false;
    }
    const BillingRecord removed = records_.takeAt(at);
    if (!Save(messages)) {
        records_.insert(at, removed);
        return false;
    }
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
