#include "storage/TaggedRecord.h"

#include "platform/Windows1252.h"
#include "storage/TaggedRecordFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {
bool statOf(int fd, qint64 *size, qint64 *modifiedNs, qint64 *changedNs)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    *size = qint64(st.st_size);
    *modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    *changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}
} // namespace

TaggedSource::TaggedSource(QByteArray bytes)
    : memory_(std::move(bytes))
{
}

namespace {
constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kSmallPage = 4096;
}

TaggedSource::TaggedSource(int fd, const QString &path, qint64 size)
    : fd_(fd)
    , path_(path)
{
    statOf(fd_, &size_, &modifiedNs_, &changedNs_);
    // Kept bytes never outgrow the file. A record's table takes 16 bytes a
    // field and a field at least its length prefix in the file, so one
    // region reserved at once holds the tables of a sound file: no fresh
    // small pages one after another while it is read. Damaged files that
    // need more get further chunks.
    region_ = reserveRegion(size_t(qMax<qint64>(size, 1)) + kKeepPadding);
    tableChunk_ = qBound(size_t(64) << 10, size_t(size) / 4, size_t(8) << 20);
    const Region tables = reserveRegion(size_t(qMax<qint64>(size, 0)) / kTaggedPrefixSize * 16 + tableChunk_);
    if (tables.base)
        tables_.push_back(tables);
}

TaggedSource::~TaggedSource()
{
    releaseRegion(region_);
    for (Region &r : tables_)
        releaseRegion(r);
    if (fd_ >= 0)
        ::close(fd_);
}

TaggedSource::Region TaggedSource::reserveRegion(size_t bytes)
{
    const bool large = bytes >= 2 * kLargePage;
    const size_t page = large ? kLargePage : kSmallPage;
    const size_t reserved = (bytes + page - 1) / page * page;
    void *map = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED)
        return Region {};
    if (large)
        ::madvise(map, reserved, MADV_HUGEPAGE);
    return Region { static_cast<char *>(map), reserved, 0 };
}

void TaggedSource::releaseRegion(Region &region)
{
    if (region.base)
        ::munmap(region.base, region.reserved);
    region = Region {};
}

qint64 TaggedSource::keepSlow(const char *bytes, qint64 n)
{
    if (region_.base)
        return -1; // cannot happen: kept bytes are bytes of the file
    const qint64 at = memory_.size();
    memory_.append(bytes, qsizetype(n));
    return at;
}

void TaggedSource::truncateKept(qint64 size)
{
    if (region_.base)
        region_.used = qMin(region_.used, size_t(size));
    else
        memory_.truncate(qsizetype(size));
}

void *TaggedSource::tableRoom(size_t bytes)
{
    if (fd_ < 0 || bytes > tableChunk_)
        return nullptr;
    bytes = (bytes + 15) / 16 * 16;
    if (tables_.empty() || tables_.back().used + bytes > tables_.back().reserved) {
        const Region r = reserveRegion(tableChunk_);
        if (!r.base)
            return nullptr;
        tables_.push_back(r);
    }
    Region &r = tables_.back();
    void *at = r.base + r.used;
    r.used += bytes;
    return at;
}

const char *TaggedSource::fileBytes(qint64 offset, qint64 length, QByteArray &scratch) const
{
    if (length < 0)
        return nullptr;
    if (scratch.size() < length)
        scratch.resize(qsizetype(length));
    return readFileBytes(offset, length, scratch.data()) ? scratch.constData() : nullptr;
}

bool TaggedSource::readFileBytes(qint64 offset, qint64 length, char *into) const
{
    if (fd_ < 0 || offset < 0 || length < 0 || offset + length > size_)
        return false;
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd_, into + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool TaggedSource::fileUnchanged() const
{
    if (fd_ < 0)
        return true;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    // Not the change time: a second name given to the file (keeping it aside,
    // the way back of a save) changes that, and not its bytes.
    return statOf(fd_, &size, &modified, &changed) && size == size_ && modified == modifiedNs_;
}

TaggedRecord::TaggedRecord(int fieldCount)
    : fields_(size_t(qMax(0, fieldCount)))
    , count_(qMax(0, fieldCount))
{
}

TaggedRecord::TaggedRecord(const QStringList &texts)
    : fields_(size_t(texts.size()))
    , count_(int(texts.size()))
{
    for (int i = 0; i < texts.size(); ++i)
        setText(i, texts.at(i));
}

QString TaggedRecord::text(int i) const
{
    if (i < 0 || i >= fieldCount())
        return QString();
    const Field &f = field(i);
    if (f.offset < 0) {
        const QString *owned = ownedText(f);
        return owned ? *owned : QString();
    }
    const StoredSpan span = storedSpan(i);
    QByteArray scratch;
    const char *src = storedBytes(span, scratch);
    if (!src)
        return QString();
    QString out(span.length, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qint64 k = 0; k < span.length; ++k)
        dst[k] = Windows1252Char(quint8(src[k] - kTaggedByteShift));
    return out;
}

void TaggedRecord::setText(int i, const QString &text)
{
    if (i < 0)
        return;
    detach();
    if (i >= fieldCount())
        resize(i + 1);
    Field &f = fields_[size_t(i)];
    if (f.offset < kEmpty) {
        owned_[size_t(-f.offset - 2)] = text;
        return;
    }
    f = Field {};
    if (text.isEmpty())
        return;
    owned_.push_back(text);
    f.offset = -qint64(owned_.size()) - 1;
}

QStringList TaggedRecord::texts() const
{
    QStringList out;
    out.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        out.append(text(i));
    return out;
}

bool TaggedRecord::fieldEquals(int i, const QString &text) const
{
    if (i < 0 || i >= fieldCount())
        return text.isEmpty();
    const Field &f = field(i);
    if (f.offset < 0) {
        const QString *owned = ownedText(f);
        return owned ? *owned == text : text.isEmpty();
    }
    // One pass, without searching the whole field for its end first: the
    // text matches when every byte before its length matches and the field
    // ends there (its stored end, or a byte that ends a field's text).
    const qint64 n = text.size();
    if (qint64(f.length) < n)
        return false;
    QByteArray scratch;
    const char *src = f.inFile ? source_->fileBytes(f.offset, qMin<qint64>(f.length, n + 1), scratch)
                               : source_->memory() + f.offset;
    if (!src)
        return false;
    for (qint64 k = 0; k < n; ++k) {
        const quint8 b = quint8(src[k]);
        if (b == 0 || b == kTaggedByteShift)
            return false;
        if (Windows1252Char(quint8(b - kTaggedByteShift)) != text.at(k).unicode())
            return false;
    }
    if (qint64(f.length) == n)
        return true;
    const quint8 next = quint8(src[n]);
    return !f.checked && (next == 0 || next == kTaggedByteShift);
}

void TaggedRecord::appendFieldKey(int i, QByteArray &key) const
{
    const StoredSpan span = storedSpan(i);
    QByteArray scratch;
    const char *stored = span.offset >= 0 ? storedBytes(span, scratch) : nullptr;
    if (stored) {
        key.append('S');
        key.append(stored, qsizetype(span.length));
        key.append('\0');
        return;
    }
    const QString t = text(i);
    const qsizetype at = key.size();
    key.append('S');
    if (AppendWindows1252(key, t, kTaggedByteShift)) {
        key.append('\0');
        return;
    }
    // A text no file can hold never equals a stored one.
    key.truncate(at);
    key.append('U');
    key.append(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
    key.append("\0\0", 2);
}

void TaggedRecord::resize(int fieldCount)
{
    if (qMax(0, fieldCount) == count_)
        return;
    detach();
    fields_.resize(size_t(qMax(0, fieldCount)));
    count_ = int(fields_.size());
}

void TaggedRecord::detach()
{
    // Changed: no longer the bytes it was read from.
    wholeStart_ = -1;
    wholeEnd_ = -1;
    if (!shared_)
        return;
    fields_.assign(shared_, shared_ + count_);
    shared_ = nullptr;
}

TaggedRecord TaggedRecord::forReading(const std::shared_ptr<TaggedSource> &source, int fieldCount)
{
    fieldCount = qMax(0, fieldCount);
    void *room = source->tableRoom(sizeof(Field) * size_t(fieldCount));
    if (!room) {
        TaggedRecord record(fieldCount);
        record.source_ = source;
        return record;
    }
    TaggedRecord record;
    record.source_ = source;
    record.shared_ = static_cast<Field *>(room);
    record.count_ = fieldCount;
    for (int i = 0; i < fieldCount; ++i)
        new (record.shared_ + i) Field();
    return record;
}

void TaggedRecord::setStored(int i, const Source &source, qint64 offset, qint64 length, bool checked, bool inFile)
{
    if (i < 0)
        return;
    detach();
    if (i >= fieldCount())
        resize(i + 1);
    // A record's stored fields come from one file.
    source_ = source;
    Field &f = fields_[size_t(i)];
    if (f.offset < kEmpty)
        owned_[size_t(-f.offset - 2)] = QString(); // the slot stays unused
    // Only bytes in memory are searched late.
    f = Field { offset, quint32(length), quint16(checked || inFile ? 1 : 0), quint16(inFile ? 1 : 0) };
}

const char *TaggedRecord::storedBytes(const StoredSpan &span, QByteArray &scratch) const
{
    if (span.offset < 0 || !source_)
        return nullptr;
    if (span.inFile)
        return source_->fileBytes(span.offset, span.length, scratch);
    return source_->memory() + span.offset;
}

TaggedRecord::StoredSpan TaggedRecord::searchedSpan(StoredSpan span, bool *cut) const
{
    const qint64 end = FindTaggedFieldEnd(source_->memory() + span.offset, span.length);
    if (end >= 0) {
        span.length = end;
        if (cut)
            *cut = true;
    }
    span.checked = true;
    return span;
}

} // namespace corvane
