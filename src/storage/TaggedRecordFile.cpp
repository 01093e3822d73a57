#include "storage/TaggedRecordFile.h"

#include "platform/Windows1252.h"
#include "storage/SafeSave.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORVANE_HAVE_AVX2_PATH 1
#endif

namespace corvane {

namespace {
const char kBegin[] = "BEGIN";
const char kRecordStart[] = "BEGIN\n";
const char kRecordEnd[] = "END\n";
// The search for "BEGIN" looks at this many bytes at a time; a "BEGIN" that
// straddles two blocks is not found, as in every reader of these files.
constexpr qint64 kSearchBlock = 20;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The decimal value of a length prefix the way the C library reads it
// (leading blanks, a sign, digits up to the first other byte). `plain` tells
// whether the prefix is exactly blanks followed by digits.
qint64 prefixValue(const char *p, bool *plain)
{
    int i = 0;
    while (i < kTaggedPrefixSize && isBlank(p[i]))
        ++i;
    bool negative = false;
    if (i < kTaggedPrefixSize && (p[i] == '-' || p[i] == '+')) {
        negative = p[i] == '-';
        ++i;
    }
    const int firstDigit = i;
    qint64 value = 0;
    while (i < kTaggedPrefixSize && p[i] >= '0' && p[i] <= '9')
        value = value * 10 + (p[i++] - '0');
    *plain = !negative && i == kTaggedPrefixSize && firstDigit < i && (firstDigit == 0 || p[firstDigit - 1] == ' ');
    return negative ? -value : value;
}

// The first byte that ends a field's text when read: a stored zero byte, or
// a stored byte equal to the shift (a content zero byte). One pass over the
// field, since loading a store touches every byte of it exactly here.
} // namespace

#if defined(CORVANE_HAVE_AVX2_PATH)
namespace {
// The same search 128 bytes at a time, on processors that have AVX2.
__attribute__((target("avx2"))) qint64 findFieldEndAvx2(const char *p, qint64 n)
{
    qint64 i = 0;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i shift = _mm256_set1_epi8(char(kTaggedByteShift));
    for (; i + 128 <= n; i += 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 64));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + i + 96));
        const __m256i hit
            = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, zero), _mm256_cmpeq_epi8(a, shift)),
                                  _mm256_or_si256(_mm256_cmpeq_epi8(b, zero), _mm256_cmpeq_epi8(b, shift))),
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(c, zero), _mm256_cmpeq_epi8(c, shift)),
                    _mm256_or_si256(_mm256_cmpeq_epi8(d, zero), _mm256_cmpeq_epi8(d, shift))));
        if (_mm256_movemask_epi8(hit) != 0)
            break;
    }
    for (; i < n; ++i) {
        if (p[i] == 0 || quint8(p[i]) == kTaggedByteShift)
            return i;
    }
    return -1;
}
} // namespace
#endif

qint64 FindTaggedFieldEnd(const char *p, qint64 n)
{
#if defined(CORVANE_HAVE_AVX2_PATH)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && n >= 128)
        return findFieldEndAvx2(p, n);
#endif
    qint64 i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i shift = _mm_set1_epi8(char(kTaggedByteShift));
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 48));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(a, shift)),
                                             _mm_or_si128(_mm_cmpeq_epi8(b, zero), _mm_cmpeq_epi8(b, shift))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, zero), _mm_cmpeq_epi8(c, shift)),
                _mm_or_si128(_mm_cmpeq_epi8(d, zero), _mm_cmpeq_epi8(d, shift))));
        if (_mm_movemask_epi8(hit) != 0)
            break;
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == 0 || quint8(p[i]) == kTaggedByteShift)
            return i;
    }
    return -1;
}

namespace {
void appendPrefix(QByteArray &out, qint64 length)
{
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "%10lld", static_cast<long long>(length));
    out.append(prefix, kTaggedPrefixSize);
}
} // namespace

TaggedReader::TaggedReader(const QByteArray &fileBytes)
    : source_(new TaggedSource(fileBytes))
    , data_(source_->memory())
    , size_(source_->memorySize())
    , windowEnd_(size_)
{
}

TaggedReader::TaggedReader(int fd, const QString &path, qint64 size)
    : source_(new TaggedSource(fd, path, size))
    , fd_(fd)
    , size_(size)
{
    // The window lies at the start of the source's memory when it has room
    // there: the first pages the kept fields touch anyway.
    const size_t windowBytes = size_t(kWindow) + TaggedSource::kKeepPadding;
    window_ = source_->takeWindow(windowBytes);
    if (!window_) {
        ownWindow_.resize(qsizetype(windowBytes));
        window_ = ownWindow_.data();
    }
    data_ = window_;
}

const char *TaggedReader::peek(qint64 at, qint64 n)
{
    if (closed_ || at < windowStart_ || at + n > size_)
        return nullptr;
    if (at + n <= windowEnd_)
        return data_ + (at - windowStart_);
    if (fd_ < 0)
        return nullptr;
    // Keep the bytes from `at` on and read as many more as fit.
    const qint64 keep = qMax<qint64>(0, windowEnd_ - at);
    if (keep > 0)
        std::memmove(window_, window_ + (at - windowStart_), size_t(keep));
    qint64 start = windowEnd_ - keep;
    qint64 end = windowEnd_;
    // Bytes before `at` that were never in the window are read and dropped.
    while (end < at) {
        const ssize_t got = ::read(fd_, window_, size_t(qMin<qint64>(at - end, kWindow)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return fail();
        end += got;
        start = end;
    }
    while (end < at + n) {
        const qint64 room = kWindow - (end - start);
        const ssize_t got = ::read(fd_, window_ + (end - start), size_t(qMin(room, size_ - end)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return fail();
        end += got;
    }
    windowStart_ = start;
    windowEnd_ = end;
    data_ = window_;
    return data_ + (at - windowStart_);
}

const char *TaggedReader::fail()
{
    fillFailed_ = true;
    closed_ = true;
    return nullptr;
}

bool TaggedReader::bytesAre(qint64 at, const char *what, int n)
{
    const char *p = peek(at, n);
    return p && std::memcmp(p, what, size_t(n)) == 0;
}

bool TaggedReader::findBegin()
{
    // Records with nothing between them: the next one starts right here.
    if (!closed_ && pos_ >= windowStart_ && pos_ + 5 <= windowEnd_
        && std::memcmp(data_ + (pos_ - windowStart_), kBegin, 5) == 0) {
        pos_ += 5;
        return true;
    }
    while (!closed_ && pos_ < size_) {
        const qint64 blockEnd = qMin(pos_ + kSearchBlock, size_);
        const char *block = peek(pos_, blockEnd - pos_);
        if (!block)
            return false;
        const qint64 len = blockEnd - pos_;
        // The block is searched as text: up to its first zero byte.
        const void *zero = std::memchr(block, 0, size_t(len));
        const qint64 limit = zero ? static_cast<const char *>(zero) - block : len;
        for (qint64 o = 0; o + 5 <= limit; ++o) {
            if (std::memcmp(block + o, kBegin, 5) == 0) {
                pos_ += o + 5;
                return true;
            }
        }
        pos_ = blockEnd;
    }
    return false;
}

bool TaggedReader::scanContent(qint64 at, qint64 length, qint64 *end, bool keep)
{
    *end = -1;
    qint64 done = 0;
    while (done < length) {
        const char *p = peek(at + done, 1);
        if (!p)
            return false;
        const qint64 chunk = qMin(length - done, windowEnd_ - (at + done));
        if (*end < 0) {
            const qint64 found = FindTaggedFieldEnd(p, chunk);
            if (found >= 0)
                *end = done + found;
        }
        if (keep)
            source_->keep(p, chunk);
        done += chunk;
    }
    return true;
}

inline qint64 TaggedReader::firstEndIn(qint64 at, qint64 end)
{
    if (Q_UNLIKELY(at < searchedFrom_ || end > searchedTo_ || (foundEnd_ >= 0 && foundEnd_ < at))) {
        const qint64 found = FindTaggedFieldEnd(data_ + (at - windowStart_), windowEnd_ - at);
        searchedFrom_ = at;
        searchedTo_ = windowEnd_;
        foundEnd_ = found < 0 ? -1 : at + found;
    }
    return foundEnd_ >= 0 && foundEnd_ < end ? foundEnd_ : -1;
}

inline bool TaggedReader::readWindowField(bool skip, TaggedRecord::StoredSpan *span)
{
    const qint64 at = pos_ + (skip ? 1 : 0);
    if (fd_ < 0 || closed_ || at < windowStart_ || at + kTaggedPrefixSize > windowEnd_)
        return false;
    // A plain prefix: blanks, then digits to its end.
    const char *p = data_ + (at - windowStart_);
    int i = 0;
    while (i < kTaggedPrefixSize && p[i] == ' ')
        ++i;
    if (i == kTaggedPrefixSize)
        return false;
    qint64 length = 0;
    for (; i < kTaggedPrefixSize; ++i) {
        const unsigned digit = unsigned(quint8(p[i])) - unsigned('0');
        if (digit > 9)
            return false;
        length = length * 10 + digit;
    }
    const qint64 content = at + kTaggedPrefixSize;
    if (length > windowEnd_ - content || firstEndIn(content, content + length) >= 0)
        return false;
    if (length <= kKeptInMemory) {
        const qint64 kept = source_->keepPadded(p + kTaggedPrefixSize, length);
        if (kept < 0)
            return false;
        *span = TaggedRecord::StoredSpan { kept, length, true, false };
    } else {
        *span = TaggedRecord::StoredSpan { content, length, true, true };
    }
    pos_ = content + length;
    return true;
}

TaggedRecord::StoredSpan TaggedReader::readFieldSpan(bool skip, TaggedReadResult &result, TaggedScan scan)
{
    if (closed_)
        return {};
    if (fd_ >= 0) {
        TaggedRecord::StoredSpan span;
        if (readWindowField(skip, &span))
            return span;
    }
    if (skip)
        pos_ = qMin(pos_ + 1, size_);
    if (size_ - pos_ < kTaggedPrefixSize) {
        result.messages.append(QStringLiteral("Failed to read the next 10 characters"));
        result.damaged = true;
        pos_ = size_;
        return {};
    }
    const char *prefix = peek(pos_, kTaggedPrefixSize);
    if (!prefix)
        return {};
    bool plain = false;
    const qint64 length = prefixValue(prefix, &plain);
    pos_ += kTaggedPrefixSize;
    if (!plain)
        result.damaged = true;
    if (length < 0) {
        // A negative length is damage: the rest of this record cannot be
        // followed, and reading goes on with the next "BEGIN".
        result.damaged = true;
        recordBroken_ = true;
        return {};
    }
    // A length beyond the end of the file is cut there, never allocated.
    const qint64 taken = qMin(length, size_ - pos_);
    if (taken < length)
        result.damaged = true;
    qint64 kept = taken;
    TaggedRecord::StoredSpan span;
    if (fd_ >= 0) {
        // A streamed file: every field is searched while its bytes pass by;
        // short ones are kept in memory, long ones stay in the file.
        const bool inMemory = taken <= kKeptInMemory;
        const qint64 memoryAt = source_->memorySize();
        qint64 end = -1;
        if (!scanContent(pos_, taken, &end, inMemory))
            return {};
        if (end >= 0) {
            kept = end;
            result.damaged = true;
        }
        span = inMemory ? TaggedRecord::StoredSpan { memoryAt, kept, true, false }
                        : TaggedRecord::StoredSpan { pos_, kept, true, true };
        if (inMemory)
            source_->truncateKept(memoryAt + kept);
    } else {
        if (scan == TaggedScan::Full) {
            if (!peek(pos_, taken))
                return {};
            const qint64 end = FindTaggedFieldEnd(data_ + pos_, taken);
            if (end >= 0) {
                kept = end;
                result.damaged = true;
            }
        }
        span = TaggedRecord::StoredSpan { pos_, kept, scan == TaggedScan::Full, false };
    }
    pos_ += taken;
    return span;
}

QString ReadTaggedField(TaggedReader &reader, bool skip, TaggedReadResult &result)
{
    const TaggedRecord::StoredSpan span = reader.readFieldSpan(skip, result);
    if (span.offset < 0)
        return QString();
    TaggedRecord one(1);
    one.setStored(0, reader.source(), span.offset, span.length, span.checked, span.inFile);
    return one.text(0);
}

namespace {
qint64 countMarks(const char *data, qint64 size, const char *mark, size_t n)
{
    qint64 count = 0;
    const char *p = data;
    const char *end = data + size;
    while (p < end) {
        const void *hit = ::memmem(p, size_t(end - p), mark, n);
        if (!hit)
            break;
        ++count;
        p = static_cast<const char *>(hit) + n;
    }
    return count;
}

// A damaged file's records counted by their marks, read again in pieces
// (the file is in the system's cache by then). Content bytes are
// shifted, so "BEGIN" and "END" appear in no field a program wrote.
qint64 countMarksInFile(int fd, qint64 size)
{
    constexpr qint64 kPiece = 1 << 20;
    QByteArray buffer(kPiece + 8, Qt::Uninitialized);
    qint64 begins = 0;
    qint64 ends = 0;
    // Each piece is read with the few bytes after it, and a mark counts in
    // the piece it starts in.
    auto countStarting = [&buffer](qint64 len, qint64 limit, const char *mark, size_t n) {
        qint64 count = 0;
        const char *data = buffer.constData();
        const char *p = data;
        while (p < data + len) {
            const void *hit = ::memmem(p, size_t(data + len - p), mark, n);
            if (!hit || static_cast<const char *>(hit) - data >= limit)
                break;
            ++count;
            p = static_cast<const char *>(hit) + n;
        }
        return count;
    };
    for (qint64 at = 0; at < size; at += kPiece) {
        const qint64 len = qMin(kPiece + 4, size - at);
        qint64 done = 0;
        while (done < len) {
            const ssize_t n = ::pread(fd, buffer.data() + done, size_t(len - done), off_t(at + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return qMax(begins, ends);
            done += n;
        }
        begins += countStarting(len, kPiece, "BEGIN", 5);
        ends += countStarting(len, kPiece, "END", 3);
    }
    return qMax(begins, ends);
}

// Once the whole file is read: fields a deferred read has not searched
// yet are searched when the file holds a byte that ends a field's text,
// and a damaged file's records are counted by their marks.
void finishResult(TaggedReadResult &result, const TaggedReader &reader, TaggedScan scan)
{
    const TaggedSource &source = *reader.source();
    if (!source.hasFile() && scan == TaggedScan::Deferred
        && FindTaggedFieldEnd(source.memory(), source.memorySize()) >= 0) {
        for (qsizetype r = 0; r < result.records.size(); ++r) {
            const TaggedRecord &record = result.records.at(r);
            bool recordCut = false;
            for (int i = 0; i < record.fieldCount() && !recordCut; ++i)
                record.storedSpan(i, &recordCut);
            if (recordCut) {
                result.damaged = true;
                if (!result.partial[size_t(r)]) {
                    result.partial[size_t(r)] = true;
                    ++result.partialRecords;
                }
            }
        }
    }
    if (result.damaged) {
        const qint64 marks = source.hasFile() ? countMarksInFile(reader.fd(), reader.size())
                                              : qMax(countMarks(source.memory(), source.memorySize(), "BEGIN", 5),
                                                  countMarks(source.memory(), source.memorySize(), "END", 3));
        result.recordsInFile = qMax<qint64>(result.recordsRead, marks);
    }
}

TaggedReadResult parseRecords(TaggedReader &reader, int fieldCount, TaggedScan scan, TaggedRecordSink *sink)
{
    const qint64 size = reader.size();
    const bool streamed = reader.fd() >= 0;
    TaggedReadResult result;
    TaggedListSink<TaggedRecord> toList(result.records);
    if (!sink)
        sink = &toList;
    // Where the next record should begin: every byte of a sound file
    // belongs to a record, and anything the search for "BEGIN" passes
    // over is lost from the records read.
    qint64 expected = 0;
    // The spans of the record being read, reused from record to record.
    std::vector<TaggedRecord::StoredSpan> spans(size_t(qMax(0, fieldCount)));
    while (!reader.atEnd() && reader.findBegin()) {
        const qint64 start = reader.position() - 5;
        if (start != expected) {
            result.damaged = true;
            result.skippedBytes += qMax<qint64>(0, start - expected);
        }
        const bool damagedBefore = result.damaged;
        result.damaged = false;
        // The byte the first field skips is the line feed of "BEGIN\n".
        bool recordDamaged = !reader.bytesAre(start + 5, "\n", 1);
        std::fill(spans.begin(), spans.end(), TaggedRecord::StoredSpan {});
        int read = 0;
        for (int i = 0; i < fieldCount; ++i) {
            // Sound fields in the window first, the full rules for the rest.
            TaggedRecord::StoredSpan span;
            if (!streamed || !reader.readWindowField(i == 0, &span)) {
                span = reader.readFieldSpan(i == 0, result, scan);
                if (reader.closed() || reader.recordBroken())
                    break;
            }
            spans[size_t(i)] = span;
            read = i + 1;
        }
        if (reader.closed())
            break;
        recordDamaged = recordDamaged || result.damaged || reader.recordBroken()
            || !reader.bytesAre(reader.position(), "END\n", 4);
        result.damaged = damagedBefore || recordDamaged;
        expected = reader.bytesAre(reader.position(), "END\n", 4) ? reader.position() + 4 : reader.position();
        const bool broken = reader.recordBroken();
        reader.clearRecordBroken();
        // A record whose first length cannot be followed holds nothing.
        if (broken && read == 0)
            continue;
        if (recordDamaged)
            ++result.partialRecords;
        // Room for as many records as the first one suggests, so the list
        // is not copied again and again as it grows.
        if (result.recordsRead == 0 && expected > start)
            sink->reserve(qsizetype(qMin<qint64>(size / (expected - start) * 5 / 4 + 16, 1 << 24)));
        result.partial.push_back(recordDamaged);
        // A sound record of a file is written back by copying its bytes.
        sink->add(TaggedRecord::fromSpans(
            reader.source(), spans.data(), int(spans.size()), !recordDamaged && streamed, start, expected));
        ++result.recordsRead;
    }
    if (!reader.closed() && expected < size) {
        result.damaged = true;
        result.skippedBytes += size - expected;
    }
    return result;
}
} // namespace

TaggedReadResult ParseTaggedRecords(const QByteArray &fileBytes, int fieldCount, TaggedScan scan)
{
    TaggedReader reader(fileBytes);
    TaggedReadResult result = parseRecords(reader, fieldCount, scan, nullptr);
    finishResult(result, reader, scan);
    return result;
}

bool ReadWholeFile(const QString &path, QByteArray *bytes)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    QByteArray out(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == out.size())
            out.resize(out.size() + 65536);
        const ssize_t n = ::read(fd, out.data() + got, size_t(out.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    out.truncate(got);
    *bytes = std::move(out);
    return true;
}

namespace {
// Reads and parses a record file, streaming it through the reader's
// window: only short fields are copied into memory, the long ones are
// read from the file again when they are used. False when it cannot be
// opened or read to its end (the system's error number in *readError).
bool readAndParse(const QString &path, int fieldCount, TaggedScan scan, TaggedRecordSink *sink,
    TaggedReadResult *result, int *readError)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *readError = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *readError = errno;
        if (::fstat(fd, &st) == 0)
            *readError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    // The reader's source owns the descriptor from here on.
    TaggedReader reader(fd, path, qint64(st.st_size));
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    TaggedReadResult parsed = parseRecords(reader, fieldCount, scan, sink);
    if (reader.fillFailed()) {
        *readError = errno ? errno : EIO;
        return false; // a read error part-way: the file is unreadable, not shorter
    }
    finishResult(parsed, reader, scan);
    *result = std::move(parsed);
    return true;
}
} // namespace

TaggedReadResult ReadRecordFile(const QString &path, int fieldCount, TaggedScan scan, TaggedRecordSink *sink)
{
    TaggedReadResult result;
    int readError = 0;
    if (!readAndParse(path, fieldCount, scan, sink, &result, &readError)) {
        result = TaggedReadResult();
        // There but unreadable: a save must not simply replace it.
        // (a link that leads back to itself included, which names no file).
        struct stat st;
        if (readError != ENOENT && ::lstat(QFile::encodeName(path).constData(), &st) == 0) {
            result.damaged = true;
            result.unreadable = true;
            result.readError = readError;
        }
    }
    return result;
}

QList<TaggedRecord> ReadTaggedRecordFile(
    const QString &path, int fieldCount, TaggedReadResult *details, TaggedScan scan)
{
    TaggedReadResult result = ReadRecordFile(path, fieldCount, scan);
    if (details) {
        *details = result;
        return details->records;
    }
    return result.records;
}

QString UnstorableTextMessage(const QString &characters)
{
    return QStringLiteral("The record was not saved: it holds characters that cannot be "
                          "stored: %1")
        .arg(characters);
}

bool AppendTaggedRecord(QByteArray &out, const TaggedRecord &record, QString *error)
{
    out.append(kRecordStart, 6);
    QByteArray scratch;
    for (int i = 0; i < record.fieldCount(); ++i) {
        const TaggedRecord::StoredSpan span = record.storedSpan(i);
        if (span.offset >= 0) {
            // Unchanged since it was read: its stored bytes are written as
            // they are.
            const char *stored = record.storedBytes(span, scratch);
            if (!stored) {
                if (error)
                    *error = ChangedSourceMessage(record.source()->path());
                return false;
            }
            appendPrefix(out, span.length);
            out.append(stored, qsizetype(span.length));
            continue;
        }
        const QString text = record.text(i);
        const qsizetype prefixAt = out.size();
        out.append(kTaggedPrefixSize, ' ');
        if (!AppendWindows1252(out, text, kTaggedByteShift)) {
            if (error)
                *error = UnstorableTextMessage(UnstorableCharacters(text));
            return false;
        }
        const qint64 length = out.size() - prefixAt - kTaggedPrefixSize;
        if (length > kTaggedMaxFieldSize) {
            if (error)
                *error = QStringLiteral("The record was not saved: a field of %1 bytes is "
                                        "longer than a record file can hold.")
                             .arg(length);
            return false;
        }
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "%10lld", static_cast<long long>(length));
        std::memcpy(out.data() + prefixAt, prefix, kTaggedPrefixSize);
    }
    out.append(kRecordEnd, 4);
    return true;
}

qint64 TaggedRecordSizeHint(const TaggedRecord &record)
{
    qint64 total = 10;
    for (int i = 0; i < record.fieldCount(); ++i) {
        const TaggedRecord::StoredSpan span = record.storedSpan(i);
        total += kTaggedPrefixSize + (span.offset >= 0 ? span.length : record.text(i).size());
    }
    return total;
}

bool CheckTaggedRecord(const TaggedRecord &record, QString *error)
{
    // Unchanged since it was read: nothing but stored bytes.
    if (record.wholeInFile().offset >= 0)
        return true;
    for (int i = 0; i < record.fieldCount(); ++i) {
        if (record.storedSpan(i).offset >= 0)
            continue;
        const QString bad = UnstorableCharacters(record.text(i));
        if (!bad.isEmpty()) {
            if (error)
                *error = UnstorableTextMessage(bad);
            return false;
        }
    }
    return true;
}

QString ChangedSourceMessage(const QString &path)
{
    return QStringLiteral("The file %1 was changed by another program after it was read, so it was not "
                          "overwritten. Start the program again to read it anew.")
        .arg(path);
}

TaggedRecordWriter::TaggedRecordWriter(SaveSink &sink, bool *cut)
    : sink_(sink)
    , cut_(cut)
    , buffer_(kBuffer, Qt::Uninitialized)
{
}

bool TaggedRecordWriter::flush()
{
    if (used_ == 0)
        return !failed_;
    const bool ok = !failed_ && sink_.write(buffer_.constData(), used_);
    used_ = 0;
    failed_ = !ok;
    return ok;
}

bool TaggedRecordWriter::put(const char *bytes, qint64 n)
{
    while (n > 0) {
        if (used_ == kBuffer && !flush())
            return false;
        const qint64 piece = qMin(n, kBuffer - used_);
        std::memcpy(buffer_.data() + used_, bytes, size_t(piece));
        used_ += piece;
        bytes += piece;
        n -= piece;
    }
    return true;
}

bool TaggedRecordWriter::putPrefix(qint64 length)
{
    if (kBuffer - used_ < kTaggedPrefixSize && !flush())
        return false;
    // Right-aligned decimal, blanks before it.
    char *out = buffer_.data() + used_;
    char *p = out + kTaggedPrefixSize;
    do {
        *--p = char('0' + length % 10);
        length /= 10;
    } while (length > 0 && p > out);
    while (p > out)
        *--p = ' ';
    used_ += kTaggedPrefixSize;
    return true;
}

bool TaggedRecordWriter::sourceUnchanged(const TaggedSource *source)
{
    if (source == lastSource_)
        return true;
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        if (!source->fileUnchanged())
            return false;
        sources_.push_back(source);
    }
    lastSource_ = source;
    return true;
}

bool TaggedRecordWriter::fail(const QString &error)
{
    sink_.setError(error);
    failed_ = true;
    return false;
}

bool TaggedRecordWriter::copyFromFile(const TaggedSource *source, qint64 offset, qint64 length)
{
    for (qint64 done = 0; done < length;) {
        if (used_ == kBuffer && !flush())
            return false;
        const qint64 piece = qMin(length - done, kBuffer - used_);
        if (!source->readFileBytes(offset + done, piece, buffer_.data() + used_))
            return fail(ChangedSourceMessage(source->path()));
        used_ += piece;
        done += piece;
    }
    return true;
}

bool TaggedRecordWriter::writePending()
{
    const TaggedSource *source = pendingSource_;
    pendingSource_ = nullptr;
    return !source || copyFromFile(source, pendingStart_, pendingEnd_ - pendingStart_);
}

bool TaggedRecordWriter::write(const TaggedRecord &record)
{
    if (failed_)
        return false;
    const TaggedRecord::Source &source = record.source();
    if (source && source->hasFile() && !sourceUnchanged(source.data()))
        return fail(ChangedSourceMessage(source->path()));
    // Unchanged since it was read whole and sound: its bytes, copied with
    // those of the records read after it in one piece.
    const TaggedRecord::StoredSpan whole = record.wholeInFile();
    if (whole.offset >= 0 && source && source->hasFile()) {
        if (pendingSource_ == source.data() && pendingEnd_ == whole.offset) {
            pendingEnd_ = whole.offset + whole.length;
            return true;
        }
        if (!writePending())
            return false;
        pendingSource_ = source.data();
        pendingStart_ = whole.offset;
        pendingEnd_ = whole.offset + whole.length;
        return true;
    }
    if (!writePending() || !put(kRecordStart, 6))
        return false;
    for (int i = 0; i < record.fieldCount(); ++i) {
        bool fieldCut = false;
        const TaggedRecord::StoredSpan span = record.storedSpan(i, &fieldCut);
        if (fieldCut && cut_)
            *cut_ = true;
        if (span.offset < 0) {
            // A text set in the program.
            const QString text = record.text(i);
            encoded_.resize(0);
            if (!AppendWindows1252(encoded_, text, kTaggedByteShift))
                return fail(UnstorableTextMessage(UnstorableCharacters(text)));
            if (encoded_.size() > kTaggedMaxFieldSize) {
                return fail(QStringLiteral("The record was not saved: a field of %1 bytes is "
                                           "longer than a record file can hold.")
                                .arg(encoded_.size()));
            }
            if (!putPrefix(encoded_.size()) || !put(encoded_.constData(), encoded_.size()))
                return false;
            continue;
        }
        if (!putPrefix(span.length))
            return false;
        if (!span.inFile) {
            if (!put(source->memory() + span.offset, span.length))
                return false;
            continue;
        }
        // Bytes left in the file are read straight into the buffer.
        if (!copyFromFile(source.data(), span.offset, span.length))
            return false;
    }
    return put(kRecordEnd, 4);
}

bool TaggedRecordWriter::finish()
{
    if (!writePending() || !flush())
        return false;
    // A file records were read from must not have changed while its bytes
    // were copied.
    for (const TaggedSource *source : sources_) {
        if (!source->fileUnchanged())
            return fail(ChangedSourceMessage(source->path()));
    }
    return true;
}

bool WriteTaggedRecord(SaveSink &sink, const TaggedRecord &record, bool *cut)
{
    TaggedRecordWriter writer(sink, cut);
    return writer.write(record) && writer.finish();
}

} // namespace corvane
