/*
 * Holds the stored bytes of fields read from a record file, and the records that point into them.
 * A TaggedSource keeps those bytes either in a QByteArray or in one anonymous mapping that is
 * reserved once and never moves. When it was built on a descriptor, it also reads long fields back
 * from the file with pread. The reader takes a window at the start of that mapping, keeps short
 * fields after it and asks tableRoom for each sound record's CompactTable, so those pointers live
 * as long as the source does. A TaggedRecord holds the shared source plus either a CompactTable or
 * an Own table of Field entries; detach must turn the first into the second before any change.
 * Fields are decoded only when asked for, by taking the shift off each byte and mapping it as
 * Windows-1252.
 */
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
// Turns fstat's seconds and nanoseconds into single nanosecond counts, so two calls can be
// compared exactly.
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
    // size_ and the two times come from fstat, not from `size`, which only sizes the region;
    // should fstat fail, size_ stays 0 and readFileBytes refuses every read. For a 1,000,000-byte
    // file the region asks for 3,000,000 + 524,288 bytes.
    statOf(fd_, &size_, &modifiedNs_, &changedNs_);
    // Kept bytes never outgrow the file, and a record's table takes less
    // than three times the bytes the record takes in the file, so the
    // region (with room for the reader's window) never needs to grow. Only
    // what is used is ever touched.
    region_ = reserveRegion(size_t(qMax<qint64>(size, 0)) * 3 + (size_t(512) << 10));
}

// Records point into this region and into memory_ through their tables and spans, so the source
// has to outlive every record that holds it; their shared source_ pointer ensures that.
TaggedSource::~TaggedSource()
{
    releaseRegion(region_);
    if (fd_ >= 0)
        ::close(fd_);
}

// Rounds up to whole pages: 600,000 bytes becomes 147 small pages (602,112 bytes), and 5,000,000
// bytes becomes 3 large pages (6,291,456 bytes).
TaggedSource::Region TaggedSource::reserveRegion(size_t bytes)
{
    // Large pages are used only for a request of at least two of them, that is 4 MiB.
    const bool large = bytes >= 2 * kLargePage;
    const size_t page = large ? kLargePage : kSmallPage;
    const size_t reserved = (bytes + page - 1) / page * page;
    void *map = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // With no region, memory() and keepSlow fall back to memory_, and tableRoom gives nullptr, so
    // every record then gets a table of its own.
    if (map == MAP_FAILED)
        return Region {};
    // A page touched for the first time costs about as much as reading a
    // few dozen kilobytes: large pages make that a few page faults.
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

// Reached when the region is full or absent; -1 tells the caller that the bytes were not kept.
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
    // Only ever shrinks what is used: a size past the current end leaves it as it is.
    if (region_.base)
        region_.used = qMin(region_.used, size_t(size));
    else
        memory_.truncate(qsizetype(size));
}

char *TaggedSource::takeWindow(size_t bytes)
{
    // The window must be the first thing taken, and it still has to leave room for the 16-byte
    // over-copy of keepPadded.
    if (!region_.base || region_.used != 0 || bytes + kKeepPadding > region_.reserved)
        return nullptr;
    // Rounded up to 64 bytes, so the kept bytes begin on a 64-byte boundary: a 100-byte window
    // uses 128.
    region_.used = (bytes + 63) / 64 * 64;
    return region_.base;
}

void *TaggedSource::tableRoom(size_t bytes)
{
    if (!region_.base)
        return nullptr;
    // Aligns for the table's 8-byte fields: with 13 bytes used, the table starts at 16.
    const size_t at = (region_.used + 7) / 8 * 8;
    if (at + bytes + kKeepPadding > region_.reserved)
        return nullptr;
    region_.used = at + bytes;
    return region_.base + at;
}

const char *TaggedSource::fileBytes(qint64 offset, qint64 length, QByteArray &scratch) const
{
    if (length < 0)
        return nullptr;
    // scratch only grows, so one buffer reused across fields is resized at most to the longest
    // field read.
    if (scratch.size() < length)
        scratch.resize(qsizetype(length));
    return readFileBytes(offset, length, scratch.data()) ? scratch.constData() : nullptr;
}

bool TaggedSource::readFileBytes(qint64 offset, qint64 length, char *into) const
{
    // Bounds are checked against the size recorded when the source was built, so a file that has
    // since grown is never read past that point.
    if (fd_ < 0 || offset < 0 || length < 0 || offset + length > size_)
        return false;
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd_, into + done, size_t(length - done), off_t(offset + done));
        // Interrupted reads are retried; a read of 0 means the file ended early, and it fails the
        // whole call.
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
    // A source built from bytes in memory has no file that could change.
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
    : own_(new Own)
{
    // A negative count gives no fields, but unlike a default-built record this one always has an
    // Own table.
    own_->fields.resize(size_t(qMax(0, fieldCount)));
}

TaggedRecord::TaggedRecord(const QStringList &texts)
    : TaggedRecord(int(texts.size()))
{
    for (int i = 0; i < texts.size(); ++i)
        setText(i, texts.at(i));
}

// The source is shared and the compact table pointer is copied as is, since the shared source
// keeps that table alive; only an own table is copied deeply.
TaggedRecord::TaggedRecord(const TaggedRecord &other)
    : source_(other.source_)
    , compact_(other.compact_)
    , own_(other.own_ ? new Own(*other.own_) : nullptr)
{
}

TaggedRecord &TaggedRecord::operator=(const TaggedRecord &other)
{
    if (this != &other) {
        source_ = other.source_;
        compact_ = other.compact_;
        own_.reset(other.own_ ? new Own(*other.own_) : nullptr);
    }
    return *this;
}

TaggedRecord::TaggedRecord(TaggedRecord &&other) noexcept
    : source_(std::move(other.source_))
    , compact_(other.compact_)
    , own_(std::move(other.own_))
{
    // The moved-from record has neither table, so it reads as a record of no fields.
    other.compact_ = nullptr;
}

TaggedRecord &TaggedRecord::operator=(TaggedRecord &&other) noexcept
{
    if (this != &other) {
        source_ = std::move(other.source_);
        compact_ = other.compact_;
        own_ = std::move(other.own_);
        other.compact_ = nullptr;
    }
    return *this;
}

TaggedRecord::~TaggedRecord() = default;

QString TaggedRecord::text(int i) const
{
    if (i < 0 || i >= fieldCount())
        return QString();
    // Owned texts are returned as they were set; kEmpty and stored fields fall through, and a
    // kEmpty span has offset -1, so storedBytes gives nullptr and the result is empty.
    if (!compact_) {
        const Field &f = own_->fields[size_t(i)];
        if (f.offset < 0) {
            const QString *owned = ownedText(f);
            return owned ? *owned : QString();
        }
    }
    const StoredSpan span = storedSpan(i);
    QByteArray scratch;
    const char *src = storedBytes(span, scratch);
    if (!src)
        return QString();
    // One UTF-16 unit per stored byte, since every Windows-1252 byte maps to a single BMP
    // character.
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
    // Detaching first means a compact record never writes through its table, which lies in the
    // shared source's memory.
    detach();
    if (i >= fieldCount())
        resize(i + 1);
    Field &f = own_->fields[size_t(i)];
    // Field already owns a slot: it is overwritten in place, even with an empty text, so slots are
    // never freed or reused by other fields.
    if (f.offset < kEmpty) {
        own_->owned[size_t(-f.offset - 2)] = text;
        return;
    }
    f = Field {};
    if (text.isEmpty())
        return;
    own_->owned.push_back(text);
    // First owned text: owned.size() is 1, offset -2, index -(-2) - 2 = 0; the second gets -3 and
    // index 1.
    f.offset = -qint64(own_->owned.size()) - 1;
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
    // A field past the end reads as empty, so it equals only an empty text.
    if (i < 0 || i >= fieldCount())
        return text.isEmpty();
    StoredSpan raw; // not searched for its end: the comparison does that
    if (compact_) {
        raw = compactSpan(i);
    } else {
        const Field &f = own_->fields[size_t(i)];
        if (f.offset < 0) {
            const QString *owned = ownedText(f);
            return owned ? *owned == text : text.isEmpty();
        }
        raw = StoredSpan { f.offset, qint64(f.length), f.checked != 0, f.inFile != 0 };
    }
    // One pass, without searching the whole field for its end first: the
    // text matches when every byte before its length matches and the field
    // ends there (its stored end, or a byte that ends a field's text).
    const qint64 n = text.size();
    if (raw.length < n)
        return false;
    QByteArray scratch;
    // From the file, only n + 1 bytes are read: enough to compare the text and to see the byte
    // after it.
    const char *src = raw.inFile ? source_->fileBytes(raw.offset, qMin<qint64>(raw.length, n + 1), scratch)
                                 : source_->memory() + raw.offset;
    if (!src)
        return false;
    for (qint64 k = 0; k < n; ++k) {
        const quint8 b = quint8(src[k]);
        // Such a byte ends the field's text before the length of `text`, so the field is shorter.
        if (b == 0 || b == kTaggedByteShift)
            return false;
        if (Windows1252Char(quint8(b - kTaggedByteShift)) != text.at(k).unicode())
            return false;
    }
    if (raw.length == n)
        return true;
    const quint8 next = quint8(src[n]);
    // Unchecked field "abc", 0, "x" (length 5) compared with "abc": three bytes match, src[3] is
    // 0, so true; a checked field of length 5 has real text after byte 3 and gives false.
    return !raw.checked && (next == 0 || next == kTaggedByteShift);
}

void TaggedRecord::appendFieldKey(int i, QByteArray &key) const
{
    const StoredSpan span = storedSpan(i);
    QByteArray scratch;
    // A stored span is already cut at its text's end, so its bytes are the shifted form that a set
    // text encodes to below; equal texts thus get equal keys, whether read or set.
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
    // Same count: returns without detaching, so a compact record stays compact.
    if (qMax(0, fieldCount) == this->fieldCount())
        return;
    detach();
    own_->fields.resize(size_t(qMax(0, fieldCount)));
}

void TaggedRecord::detach()
{
    if (own_)
        return;
    const int count = fieldCount();
    own_.reset(new Own);
    own_->fields.resize(size_t(count));
    // Changed: no longer the bytes it was read from.
    if (compact_) {
        // Every span copied from a compact table is marked checked, as those were searched when
        // read; the table itself stays in the source's memory.
        for (int i = 0; i < count; ++i) {
            const StoredSpan span = compactSpan(i);
            own_->fields[size_t(i)] = Field { span.offset, quint32(span.length), 1, quint16(span.inFile ? 1 : 0) };
        }
        compact_ = nullptr;
    }
}

const TaggedRecord::CompactTable *TaggedRecord::makeCompact(
    TaggedSource &source, const StoredSpan *spans, int count, qint64 start, qint64 end)
{
    // Offsets and lengths must fit the table's narrow numbers; a record
    // that does not is given a table of its own.
    if (end - start > qint64(0xFFFFFFFFu))
        return nullptr;
    // Offset of the first field kept in memory; later short fields are stored as 16-bit distances
    // from it.
    qint64 memory = -1;
    quint32 longs = 0;
    for (int i = 0; i < count; ++i) {
        const StoredSpan &s = spans[i];
        if (s.offset < 0)
            continue;
        if (s.inFile) {
            ++longs;
            continue;
        }
        if (memory < 0)
            memory = s.offset;
        // Short fields need an offset of at least `memory`, and a distance and length below kLong,
        // which marks a long field.
        if (s.offset < memory || s.offset - memory >= kLong || s.length >= kLong)
            return nullptr;
    }
    // kLong itself can't number a long field, and the count must fit in 16 bits.
    if (longs >= kLong || count > 0xFFFF)
        return nullptr;
    // Ten fields with two long ones take the 24-byte header, 40 bytes of CompactField and 16 of
    // LongField: 80 bytes.
    void *room = source.tableRoom(
        sizeof(CompactTable) + sizeof(CompactField) * size_t(count) + sizeof(LongField) * size_t(longs));
    if (!room)
        return nullptr;
    auto *table = static_cast<CompactTable *>(room);
    *table = CompactTable { start, qMax<qint64>(memory, 0), quint32(end - start), quint16(count), quint16(longs) };
    auto *fields = reinterpret_cast<CompactField *>(table + 1);
    auto *longFields = reinterpret_cast<LongField *>(fields + count);
    quint16 nextLong = 0;
    for (int i = 0; i < count; ++i) {
        const StoredSpan &s = spans[i];
        if (s.offset < 0) {
            // An empty field becomes a zero-length short field at `memory`, so compactSpan gives
            // it offset >= 0 instead of -1.
            fields[i] = CompactField { 0, 0 };
        } else if (s.inFile) {
            longFields[nextLong] = LongField { quint32(s.offset - start), quint32(s.length) };
            fields[i] = CompactField { nextLong++, kLong };
        } else {
            fields[i] = CompactField { quint16(s.offset - table->memory), quint16(s.length) };
        }
    }
    return table;
}

TaggedRecord TaggedRecord::fromSpans(const QExplicitlySharedDataPointer<TaggedSource> &source, const StoredSpan *spans,
    int count, bool whole, qint64 start, qint64 end)
{
    TaggedRecord record;
    record.source_ = source;
    count = qMax(0, count);
    // Only whole, sound records of a streamed file are made compact; any other record, or one
    // makeCompact refuses, gets its own table below.
    if (whole && source->hasFile())
        record.compact_ = makeCompact(*source, spans, count, start, end);
    if (record.compact_)
        return record;
    record.own_.reset(new Own);
    record.own_->fields.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const StoredSpan &s = spans[i];
        if (s.offset >= 0) {
            // Only bytes in memory are searched late.
            record.own_->fields[size_t(i)] = Field { s.offset, quint32(s.length),
                quint16(s.checked || s.inFile ? 1 : 0), quint16(s.inFile ? 1 : 0) };
        }
    }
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
    Field &f = own_->fields[size_t(i)];
    // The owned slot is emptied to free its text, but it stays in owned and is not reused.
    if (f.offset < kEmpty)
        own_->owned[size_t(-f.offset - 2)] = QString(); // the slot stays unused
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
    // Only in-memory spans get here, since fields in the file are always marked checked; the
    // result is not stored, so each call searches again.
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
