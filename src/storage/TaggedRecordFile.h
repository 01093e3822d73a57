#pragma once

#include "storage/SafeSave.h"
#include "storage/TaggedRecord.h"

#include <QList>

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace corvane {

// The on-disk layout of every record store: records with nothing between
// them, each "BEGIN\n", then per field a 10-byte right-aligned decimal length
// and that many content bytes (each plus the byte shift, mod 256), then
// "END\n". Content bytes are Windows-1252 (see Windows1252.h).

// The byte shift of every record file. With 0x7F the only content byte that
// is stored as zero, which ends a field when read, is 0x81, a byte
// Windows-1252 leaves unassigned and no stored text contains.
inline constexpr quint8 kTaggedByteShift = 0x7F;
inline constexpr int kTaggedPrefixSize = 10;
// Longest field the 10-character length prefix can state.
inline constexpr qint64 kTaggedMaxFieldSize = 999999999;

// How much of bytes in memory reading looks at. Full searches every field
// for the zero byte that ends its text; Deferred leaves that search to the
// moment a field is used (the texts and the damage found are the same). A
// file read from disk is searched as it streams by, either way.
enum class TaggedScan { Full, Deferred };

// What reading a file found, besides its records.
struct TaggedReadResult {
    QList<TaggedRecord> records;
    // The messages the read showed (or would show), in order.
    QStringList messages;
    // Something in the file could not be read back as it was: a message, a
    // field cut short by the end of the file or by a zero byte, or a length
    // prefix that is not a plain number, bytes outside every record (a
    // damaged "BEGIN", stray bytes between records), a record without its
    // "END\n", or a file that is there but cannot be read. Saving over such
    // a file would lose what was unreadable, so its owner keeps the original
    // aside first.
    bool damaged = false;
    // Records read, whether into `records` or given to a sink.
    qint64 recordsRead = 0;
    // Records read that were not read whole, and which they are.
    int partialRecords = 0;
    std::vector<bool> partial;
    // Bytes the reader skipped: they belong to no record it read.
    qint64 skippedBytes = 0;
    // When damaged: how many records the file seems to hold, counted by their
    // "BEGIN" and "END" marks (at least the records read).
    qint64 recordsInFile = 0;
    // The file is there but could not be read at all (a folder, no
    // permission, a read error); readError is the system's error number.
    bool unreadable = false;
    int readError = 0;
};

// Where a read puts the records it reads, in file order: the result's list
// unless a store takes them straight into its own list.
class TaggedRecordSink {
public:
    virtual ~TaggedRecordSink() = default;
    // Room for about this many more records, said before the first.
    virtual void reserve(qsizetype records) = 0;
    virtual void add(TaggedRecord &&record) = 0;
};

// Appends the records read to a list of records of type R (a TaggedRecord,
// or a kind of record made from one).
template <class R> class TaggedListSink : public TaggedRecordSink {
public:
    explicit TaggedListSink(QList<R> &list)
        : list_(list)
    {
    }
    void reserve(qsizetype records) override { list_.reserve(list_.size() + records); }
    void add(TaggedRecord &&record) override { list_.append(R(std::move(record))); }

private:
    QList<R> &list_;
};

// Walks a file's bytes field by field, as the reading rules describe: either
// bytes already in memory, or an open file streamed through a window of
// fixed size (short fields are then copied into the source's memory, long
// ones stay in the file).
class TaggedReader {
public:
    explicit TaggedReader(const QByteArray &fileBytes);
    // Takes over `fd` (given to the source the records keep).
    TaggedReader(int fd, const QString &path, qint64 size);

    bool atEnd() const { return pos_ >= size_ || closed_; }
    bool closed() const { return closed_; }
    qint64 position() const { return pos_; }
    qint64 size() const { return size_; }
    int fd() const { return fd_; }
    // Whether the bytes at `at` are `what` (false past the end).
    bool bytesAre(qint64 at, const char *what, int n);
    // Moves to just after the next "BEGIN" found by the block search; false
    // when there is none.
    bool findBegin();
    // Reads one field; the span is into the source.
    TaggedRecord::StoredSpan readFieldSpan(bool skip, TaggedReadResult &result, TaggedScan scan = TaggedScan::Full);
    // For a streamed file: a field of a sound file whose prefix and bytes
    // are all in the window; false (nothing moved) for anything else, which
    // readFieldSpan reads by the full rules.
    bool readWindowField(bool skip, TaggedRecord::StoredSpan *span);
    // Set when a field's length cannot be followed (a negative length): the
    // rest of its record is lost and reading goes on with the next "BEGIN".
    bool recordBroken() const { return recordBroken_; }
    void clearRecordBroken() { recordBroken_ = false; }

    const QExplicitlySharedDataPointer<TaggedSource> &source() const { return source_; }
    // A streamed file could not be read to its end.
    bool fillFailed() const { return fillFailed_; }

    // Fields up to this long are kept in memory when a file is streamed.
    static constexpr qint64 kKeptInMemory = 256;

private:
    // Small enough to stay in the processor's cache between the read that
    // fills it and the search that follows.
    static constexpr qint64 kWindow = qint64(256) << 10;
    // The bytes [at, at + n), n at most the window; nullptr when they cannot
    // be had. Positions asked for never go back before the last one.
    const char *peek(qint64 at, qint64 n);
    const char *fail();
    // Passes over a field's content: `end` gets the offset of the first byte
    // that ends its text (-1: none); with `keep` the bytes are kept in the
    // source's memory.
    bool scanContent(qint64 at, qint64 length, qint64 *end, bool keep);
    // The first byte in [at, end), both in the window, that ends a field's
    // text, or -1. The window is searched once as far as it reaches; later
    // fields ask the answer kept.
    qint64 firstEndIn(qint64 at, qint64 end);

    QExplicitlySharedDataPointer<TaggedSource> source_;
    int fd_ = -1;
    const char *data_ = nullptr;
    qint64 size_ = 0;
    char *window_ = nullptr;
    QByteArray ownWindow_; // the window when the source has no room for it
    qint64 windowStart_ = 0;
    qint64 windowEnd_ = 0;
    qint64 pos_ = 0;
    bool closed_ = false;
    bool fillFailed_ = false;
    bool recordBroken_ = false;
    // What firstEndIn searched last: [searchedFrom_, searchedTo_), and the
    // first byte found in it (-1: none).
    qint64 searchedFrom_ = 0;
    qint64 searchedTo_ = 0;
    qint64 foundEnd_ = -1;
};

// One field at the reader's position, decoded (empty on failure).
QString ReadTaggedField(TaggedReader &reader, bool skip, TaggedReadResult &result);

// Parses a whole file's bytes; shows no message.
TaggedReadResult ParseTaggedRecords(const QByteArray &fileBytes, int fieldCount, TaggedScan scan = TaggedScan::Full);

// Reads a whole file in one read. False when it cannot be opened or read.
bool ReadWholeFile(const QString &path, QByteArray *bytes);

// Reads a record file and shows nothing: the messages a read gives are in
// the result. A missing file gives an empty result; one that is there but
// cannot be read is marked unreadable (and damaged). With a sink the records
// go to it instead of the result's list; it may have taken some before a
// read error made the file unreadable.
TaggedReadResult ReadRecordFile(
    const QString &path, int fieldCount, TaggedScan scan = TaggedScan::Full, TaggedRecordSink *sink = nullptr);

// Reads a record file. A missing or unreadable file gives an empty list
// (an unreadable one counts as damaged); the messages of a damaged file are
// in `details` for the caller to present.
QList<TaggedRecord> ReadTaggedRecordFile(
    const QString &path, int fieldCount, TaggedReadResult *details = nullptr, TaggedScan scan = TaggedScan::Full);

// The message that refuses a save of unstorable characters.
QString UnstorableTextMessage(const QString &characters);
// The message that refuses a save when the file records were read from was
// changed by another program since.
QString ChangedSourceMessage(const QString &path);

// Appends one record in the file layout. False (with the reason) when a field
// has unstorable characters or is too long for its prefix.
bool AppendTaggedRecord(QByteArray &out, const TaggedRecord &record, QString *error);
qint64 TaggedRecordSizeHint(const TaggedRecord &record);

template <class Records> bool EncodeTaggedRecords(const Records &records, QByteArray *out, QString *error)
{
    qint64 total = 0;
    for (const TaggedRecord &r : records)
        total += TaggedRecordSizeHint(r);
    out->clear();
    out->reserve(total);
    for (const TaggedRecord &r : records) {
        if (!AppendTaggedRecord(*out, r, error))
            return false;
    }
    return true;
}

// Whether every record can be written; false with the reason otherwise.
template <class Records> bool CheckTaggedRecords(const Records &records, QString *error);

// Whether a record can be written; false with the reason when a field has
// characters that cannot be stored.
bool CheckTaggedRecord(const TaggedRecord &record, QString *error);

template <class Records> bool CheckTaggedRecords(const Records &records, QString *error)
{
    for (const TaggedRecord &r : records) {
        if (!CheckTaggedRecord(r, error))
            return false;
    }
    return true;
}

// Writes records in the file layout to a save in progress, through one
// buffer of fixed size: stored bytes are copied into it as they are (those
// left in the file read straight into it), texts set in the program are
// encoded. The reason is in the sink when it fails. Sets `cut` when a field
// read from a file lost bytes after a zero byte. A file records were read
// from that another program changed, before or while it is copied, fails
// the save (ChangedSourceMessage).
class TaggedRecordWriter {
public:
    explicit TaggedRecordWriter(SaveSink &sink, bool *cut = nullptr);
    TaggedRecordWriter(const TaggedRecordWriter &) = delete;
    TaggedRecordWriter &operator=(const TaggedRecordWriter &) = delete;

    bool write(const TaggedRecord &record);
    // Writes what is buffered; call once after the last record.
    bool finish();

private:
    static constexpr qint64 kBuffer = qint64(1) << 20;
    bool put(const char *bytes, qint64 n);
    bool putPrefix(qint64 length);
    bool flush();
    bool fail(const QString &error);
    bool sourceUnchanged(const TaggedSource *source);
    bool copyFromFile(const TaggedSource *source, qint64 offset, qint64 length);
    bool writePending();

    SaveSink &sink_;
    bool *cut_;
    QByteArray buffer_;
    qint64 used_ = 0;
    bool failed_ = false;
    QByteArray encoded_;
    const TaggedSource *lastSource_ = nullptr;
    std::vector<const TaggedSource *> sources_;
    // Bytes of whole records still to be copied from a file.
    const TaggedSource *pendingSource_ = nullptr;
    qint64 pendingStart_ = 0;
    qint64 pendingEnd_ = 0;
};

// Writes every record of a list (see TaggedRecordWriter).
template <class Records> bool WriteTaggedRecords(SaveSink &sink, const Records &records, bool *cut = nullptr)
{
    TaggedRecordWriter writer(sink, cut);
    for (const TaggedRecord &r : records) {
        if (!writer.write(r))
            return false;
    }
    return writer.finish();
}

// One record alone.
bool WriteTaggedRecord(SaveSink &sink, const TaggedRecord &record, bool *cut = nullptr);

// Rewrites a record file from the list, safely (see SafeSave.h). Gives
// false, with the reason in `error`, when the records cannot be stored or
// the file cannot be replaced; the old file is then untouched.
template <class Records> bool WriteTaggedRecordFile(const QString &path, const Records &records, QString *error)
{
    if (!CheckTaggedRecords(records, error))
        return false;
    return SaveFileSafely(
        path, [&records](SaveSink &sink) { return WriteTaggedRecords(sink, records); }, {}, error);
}

} // namespace corvane
