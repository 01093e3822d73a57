#include "storage/TaggedRecordFile.h"

#include "platform/Messages.h"
#include "storage/SafeSave.h"
#include "storage/Windows1252.h"

#include <QFile>
#include <QFileInfo>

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

namespace corvane {

namespace {
    const char kBegin[] = "BEGIN";
    const char kRecordStart[] = "BEGIN\n";
    const char kRecordEnd[] = "END\n";
    // The search for "BEGIN" looks at this many bytes at a time; a "BEGIN" that
    // straddles two blocks is not found, as in every reader of these files.
    constexpr qint64 kSearchBlock = 20;

    bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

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
        *plain = !negative && i == kTaggedPrefixSize && firstDigit < i
            && (firstDigit == 0 || p[firstDigit - 1] == ' ');
        return negative ? -value : value;
    }

    // The first byte that ends a field's text when read: a stored zero byte, or
    // a stored byte equal to the shift (a content zero byte). One pass over the
    // field, since loading a store touches every byte of it exactly here.
} // namespace

qint64 FindTaggedFieldEnd(const char *p, qint64 n)
{
    qint64 i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i shift = _mm_set1_epi8(char(kTaggedByteShift));
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 48));
        const __m128i hit
            = _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(a, shift)),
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

TaggedReader::TaggedReader(TaggedRecord::Source bytes)
    : bytes_(std::move(bytes))
{
}

bool TaggedReader::have(qint64 upTo)
{
    if (!fill_ || fill_(qMin(upTo, size())))
        return true;
    fillFailed_ = true;
    closed_ = true;
    return false;
}

bool TaggedReader::bytesAre(qint64 at, const char *what, int n)
{
    if (at < 0 || at + n > size() || !have(at + n))
        return false;
    return std::memcmp(bytes_->constData() + at, what, size_t(n)) == 0;
}

bool TaggedReader::findBegin()
{
    const char *data = bytes_->constData();
    while (!closed_ && pos_ < size()) {
        const qint64 blockEnd = qMin(pos_ + kSearchBlock, size());
        if (!have(blockEnd))
            return false;
        const char *block = data + pos_;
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

TaggedRecord::StoredSpan TaggedReader::readFieldSpan(bool skip, TaggedReadResult &result, TaggedScan scan)
{
    if (closed_)
        return {};
    if (skip)
        pos_ = qMin(pos_ + 1, size());
    if (size() - pos_ < kTaggedPrefixSize) {
        result.messages.append(QStringLiteral("Failed to read the next 10 characters"));
        result.damaged = true;
        pos_ = size();
        return {};
    }
    if (!have(pos_ + kTaggedPrefixSize))
        return {};
    const char *data = bytes_->constData();
    bool plain = false;
    const qint64 length = prefixValue(data + pos_, &plain);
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
    const qint64 taken = qMin(length, size() - pos_);
    if (taken < length)
        result.damaged = true;
    qint64 kept = taken;
    if (scan == TaggedScan::Full) {
        if (!have(pos_ + taken))
            return {};
        const qint64 end = FindTaggedFieldEnd(data + pos_, taken);
        if (end >= 0) {
            kept = end;
            result.damaged = true;
        }
    }
    TaggedRecord::StoredSpan span { pos_, kept, scan == TaggedScan::Full };
    pos_ += taken;
    return span;
}

QString ReadTaggedField(TaggedReader &reader, bool skip, TaggedReadResult &result)
{
    const TaggedRecord::StoredSpan span = reader.readFieldSpan(skip, result);
    if (span.offset < 0)
        return QString();
    TaggedRecord one(1);
    one.setStored(0, reader.source(), span.offset, span.length, span.checked);
    return one.text(0);
}

TaggedReadResult ParseTaggedRecords(const QByteArray &fileBytes, int fieldCount, TaggedScan scan)
{
    return ParseTaggedRecords(std::make_shared<const QByteArray>(fileBytes), fieldCount, scan);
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

    // Once the whole file is in memory: fields a deferred read has not
    // searched yet are searched when the file holds a byte that ends a
    // field's text, and a damaged file's records are counted by their marks.
    // Content bytes are shifted, so "BEGIN" and "END" appear in no field a
    // program wrote.
    void finishResult(TaggedReadResult &result, const TaggedRecord::Source &source, TaggedScan scan,
        const bool *fieldEndSeen)
    {
        const char *data = source->constData();
        const qint64 size = source->size();
        const bool searchFields = scan == TaggedScan::Deferred
            && (fieldEndSeen ? *fieldEndSeen : FindTaggedFieldEnd(data, size) >= 0);
        if (searchFields) {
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
            result.recordsInFile = qMax<qint64>(result.records.size(),
                qMax(countMarks(data, size, "BEGIN", 5), countMarks(data, size, "END", 3)));
        }
    }

    TaggedReadResult parseRecords(TaggedReader &reader, int fieldCount, TaggedScan scan)
    {
        const TaggedRecord::Source &source = reader.source();
        const qint64 size = source->size();
        TaggedReadResult result;
        // Where the next record should begin: every byte of a sound file
        // belongs to a record, and anything the search for "BEGIN" passes
        // over is lost from the records read.
        qint64 expected = 0;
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
            TaggedRecord record(fieldCount);
            int read = 0;
            for (int i = 0; i < fieldCount; ++i) {
                const TaggedRecord::StoredSpan span = reader.readFieldSpan(i == 0, result, scan);
                if (reader.closed() || reader.recordBroken())
                    break;
                if (span.offset >= 0)
                    record.setStored(i, source, span.offset, span.length, span.checked);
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
            result.partial.push_back(recordDamaged);
            result.records.append(record);
        }
        if (!reader.closed() && expected < size) {
            result.damaged = true;
            result.skippedBytes += size - expected;
        }
        return result;
    }
} // namespace

TaggedReadResult ParseTaggedRecords(const TaggedRecord::Source &source, int fieldCount, TaggedScan scan)
{
    TaggedReader reader(source);
    TaggedReadResult result = parseRecords(reader, fieldCount, scan);
    finishResult(result, source, scan, nullptr);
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
    constexpr size_t kLargePage = size_t(2) << 20;

    struct LargeBuffer {
        void *map = nullptr;
        size_t mapped = 0;
    };

    // Buffers of files read before, kept for the next read: a store reads its
    // files again after every change, and reusing their memory spares the
    // system clearing hundreds of megabytes each time. At most one per store
    // file is kept.
    std::vector<LargeBuffer> &freeBuffers()
    {
        // Never destroyed: records of process-wide stores give their buffers
        // back while the program's statics are being torn down.
        static auto *buffers = new std::vector<LargeBuffer>;
        return *buffers;
    }
    constexpr size_t kKeptBuffers = 4;

    LargeBuffer takeBuffer(size_t size)
    {
        const size_t mapped = (size + kLargePage - 1) / kLargePage * kLargePage;
        std::vector<LargeBuffer> &kept = freeBuffers();
        // The smallest kept buffer that holds the file, unless it is far larger.
        auto best = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->mapped >= mapped && it->mapped <= mapped + mapped / 4 + kLargePage
                && (best == kept.end() || it->mapped < best->mapped))
                best = it;
        }
        if (best != kept.end()) {
            const LargeBuffer buffer = *best;
            kept.erase(best);
            if (::mprotect(buffer.map, buffer.mapped, PROT_READ | PROT_WRITE) == 0)
                return buffer;
            ::munmap(buffer.map, buffer.mapped);
        }
        void *map = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED)
            return LargeBuffer {};
        // Following the length prefixes jumps through the whole file; with small
        // pages nearly every jump costs a page-table walk.
        ::madvise(map, mapped, MADV_HUGEPAGE);
        return LargeBuffer { map, mapped };
    }

    void giveBack(const LargeBuffer &buffer)
    {
        std::vector<LargeBuffer> &kept = freeBuffers();
        if (kept.size() < kKeptBuffers)
            kept.push_back(buffer);
        else
            ::munmap(buffer.map, buffer.mapped);
    }
} // namespace

namespace {
    // A file is read a slice at a time as the parser reaches into it, so the
    // length prefixes it follows are still in the processor's cache when it
    // reads them; reading it whole first and then following the prefixes
    // costs a second trip through memory.
    constexpr qint64 kFillSlice = qint64(1) << 20;

    // Reads and parses a record file. False when it cannot be opened or read
    // to its end (result untouched, the system's error number in *readError).
    bool readAndParse(const QString &path, int fieldCount, TaggedScan scan, TaggedReadResult *result,
        int *readError)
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
        const qint64 size = qint64(st.st_size);
        const LargeBuffer buffer = size > 0 ? takeBuffer(size_t(size)) : LargeBuffer {};
        if (!buffer.map) {
            ::close(fd);
            QByteArray bytes;
            if (!ReadWholeFile(path, &bytes)) {
                *readError = errno;
                return false;
            }
            *result = ParseTaggedRecords(bytes, fieldCount, scan);
            return true;
        }
        char *data = static_cast<char *>(buffer.map);
        const TaggedRecord::Source source(new QByteArray(QByteArray::fromRawData(data, qsizetype(size))),
            [buffer](const QByteArray *bytes) {
                delete bytes;
                giveBack(buffer);
            });
        qint64 loaded = 0;
        bool failed = false;
        // A deferred read looks at little more than the length prefixes; each
        // slice is searched for bytes that end a field's text while it is
        // still in the processor's cache, so such damage is found at once.
        bool fieldEndSeen = false;
        const bool searchSlices = scan == TaggedScan::Deferred;
        auto fill = [&](qint64 upTo) {
            while (loaded < upTo && !failed) {
                const qint64 want = qMin(size - loaded, qMax(kFillSlice, upTo - loaded));
                const ssize_t n = ::read(fd, data + loaded, size_t(want));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    failed = true;
                    *readError = n < 0 ? errno : EIO;
                } else {
                    if (searchSlices && !fieldEndSeen)
                        fieldEndSeen = FindTaggedFieldEnd(data + loaded, n) >= 0;
                    loaded += n;
                }
            }
            return loaded >= upTo;
        };
        TaggedReader reader(source);
        reader.setFill(fill);
        TaggedReadResult parsed = parseRecords(reader, fieldCount, scan);
        // Records point into the bytes, and a save copies unchanged ones as
        // they are: the rest of the file is read too.
        const bool complete = !reader.fillFailed() && fill(size);
        ::close(fd);
        if (!complete)
            return false; // a read error part-way: the file is unreadable, not shorter
        ::mprotect(buffer.map, buffer.mapped, PROT_READ);
        finishResult(parsed, source, scan, &fieldEndSeen);
        *result = std::move(parsed);
        return true;
    }
} // namespace

TaggedReadResult ReadRecordFile(const QString &path, int fieldCount, TaggedScan scan)
{
    TaggedReadResult result;
    int readError = 0;
    if (!readAndParse(path, fieldCount, scan, &result, &readError)) {
        result = TaggedReadResult();
        // There but unreadable: a save must not simply replace it.
        if (readError != ENOENT && QFileInfo::exists(path)) {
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
    const TaggedReadResult result = ReadRecordFile(path, fieldCount, scan);
    for (const QString &message : std::as_const(result.messages))
        ShowImportantMessage(message);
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
    const char *source = record.source() ? record.source()->constData() : nullptr;
    for (int i = 0; i < record.fieldCount(); ++i) {
        const TaggedRecord::StoredSpan span = record.storedSpan(i);
        if (span.offset >= 0) {
            // Unchanged since it was read: its stored bytes are written as
            // they are.
            appendPrefix(out, span.length);
            out.append(source + span.offset, qsizetype(span.length));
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

bool WriteTaggedRecord(SaveSink &sink, const TaggedRecord &record, bool *cut)
{
    // Small parts go through one scratch record; stored spans are written
    // straight from the file they were read from.
    QByteArray part;
    QString error;
    part.append(kRecordStart, 6);
    const char *source = record.source() ? record.source()->constData() : nullptr;
    for (int i = 0; i < record.fieldCount(); ++i) {
        bool fieldCut = false;
        const TaggedRecord::StoredSpan span = record.storedSpan(i, &fieldCut);
        if (fieldCut && cut)
            *cut = true;
        if (span.offset < 0) {
            TaggedRecord one(1);
            one.setText(0, record.text(i));
            QByteArray encoded;
            if (!AppendTaggedRecord(encoded, one, &error)) {
                sink.setError(error);
                return false;
            }
            // Without its own "BEGIN\n" and "END\n".
            part.append(encoded.constData() + 6, encoded.size() - 10);
            continue;
        }
        appendPrefix(part, span.length);
        if (span.length < 4096) {
            part.append(source + span.offset, qsizetype(span.length));
            continue;
        }
        if (!sink.write(part.constData(), part.size()) || !sink.write(source + span.offset, span.length))
            return false;
        part.clear();
    }
    part.append(kRecordEnd, 4);
    return sink.write(part.constData(), part.size());
}

void ShowEncodeError(const QString &error) { ShowImportantMessage(error); }

} // namespace corvane
