#pragma once

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <cstring>
#include <memory>
#include <vector>

namespace corvane {

// Where the stored (shifted) bytes of fields read from a file are: either
// all of the file's bytes in memory, or the short fields in memory and the
// long ones (notes, photos) left in the file, which stays open and is read
// again when such a field is used. The file read is never written again (a
// save puts a new file in its place), so its bytes stay as they were read
// unless another program changes it; fileUnchanged() tells.
class TaggedSource : public QSharedData {
public:
    // Every field in memory, at its offset in `bytes`.
    explicit TaggedSource(QByteArray bytes);
    // Short fields in memory (kept while the file is read), long ones in
    // the open file `fd` (owned), of `path`, `size` bytes long.
    TaggedSource(int fd, const QString &path, qint64 size);
    ~TaggedSource();
    TaggedSource(const TaggedSource &) = delete;
    TaggedSource &operator=(const TaggedSource &) = delete;

    const char *memory() const { return region_.base ? region_.base : memory_.constData(); }
    qint64 memorySize() const { return region_.base ? qint64(region_.used) : qint64(memory_.size()); }
    // While a file is read: keeps bytes in memory, gives their offset.
    qint64 keep(const char *bytes, qint64 n)
    {
        if (region_.base && region_.used + size_t(n) <= region_.reserved) {
            const qint64 at = qint64(region_.used);
            std::memcpy(region_.base + region_.used, bytes, size_t(n));
            region_.used += size_t(n);
            return at;
        }
        return keepSlow(bytes, n);
    }
    // The same for a short field, copied 16 bytes at a time: `bytes` may be
    // read up to 15 bytes past its end (the reader's window has that room).
    qint64 keepPadded(const char *bytes, qint64 n)
    {
        if (region_.base && region_.used + size_t(n) + kKeepPadding <= region_.reserved) {
            const qint64 at = qint64(region_.used);
            char *to = region_.base + region_.used;
            for (qint64 k = 0; k < n; k += 16)
                std::memcpy(to + k, bytes + k, 16);
            region_.used += size_t(n);
            return at;
        }
        return keep(bytes, n);
    }
    static constexpr size_t kKeepPadding = 16;
    // Before anything is kept: `bytes` of memory at the start of the
    // source's memory for the reader's window, never part of a field;
    // nullptr when there is no room for it there.
    char *takeWindow(size_t bytes);
    void truncateKept(qint64 size);
    // While a file is read: room for a record's field table after the
    // bytes kept so far, aligned for 8-byte numbers, living as long as the
    // source; nullptr when there is none (sources read from memory).
    void *tableRoom(size_t bytes);
    // The stored bytes of a field left in the file, read into `scratch`;
    // nullptr when the file cannot give them.
    const char *fileBytes(qint64 offset, qint64 length, QByteArray &scratch) const;
    // The same bytes read straight into `into` (room for `length`); false
    // when the file cannot give them.
    bool readFileBytes(qint64 offset, qint64 length, char *into) const;
    bool hasFile() const { return fd_ >= 0; }
    QString path() const { return path_; }
    // False when the file was changed by another program since it was read.
    bool fileUnchanged() const;

private:
    // Memory reserved at once and touched only as it is used. Every page a
    // process touches for the first time costs far more than reading the
    // same bytes from the file, so what a read keeps is laid out tightly
    // in one region.
    struct Region {
        char *base = nullptr;
        size_t reserved = 0;
        size_t used = 0;
    };
    static Region reserveRegion(size_t bytes);
    qint64 keepSlow(const char *bytes, qint64 n);
    static void releaseRegion(Region &region);

    QByteArray memory_;
    Region region_;
    int fd_ = -1;
    QString path_;
    qint64 size_ = 0;
    qint64 modifiedNs_ = 0;
    qint64 changedNs_ = 0;
};

// One record of a tagged record file: an ordered list of text fields.
//
// A record read from a file keeps its fields as spans of the file's bytes,
// still in their stored form, and decodes a field only when it is asked for;
// writing unchanged records back copies their bytes as they are. A field
// that is set holds its text.
//
// A record read whole and sound from a file holds only a pointer to its
// field table, which lies in the source's memory beside its short fields (4
// bytes a short field, 12 a long one); any other record, and a read one once
// it changes, holds a table of its own.
class TaggedRecord {
public:
    TaggedRecord() = default;
    explicit TaggedRecord(int fieldCount);
    TaggedRecord(const QStringList &texts);
    TaggedRecord(const TaggedRecord &other);
    TaggedRecord &operator=(const TaggedRecord &other);
    TaggedRecord(TaggedRecord &&other) noexcept;
    TaggedRecord &operator=(TaggedRecord &&other) noexcept;
    ~TaggedRecord();

    int fieldCount() const { return compact_ ? int(compact_->count) : own_ ? int(own_->fields.size()) : 0; }
    // Field i, empty when i is out of range.
    QString text(int i) const;
    void setText(int i, const QString &text);
    QStringList texts() const;

    // Whether field i holds exactly this text.
    bool fieldEquals(int i, const QString &text) const;

    // Appends a key for field i that two fields share exactly when their
    // texts are equal, without decoding a field read from a file.
    void appendFieldKey(int i, QByteArray &key) const;

    // Changes the number of fields; new fields are empty.
    void resize(int fieldCount);

    bool operator==(const TaggedRecord &other) const { return texts() == other.texts(); }
    bool operator!=(const TaggedRecord &other) const { return !(*this == other); }

    // For the file code: a field that is a span of stored (shifted) bytes.
    struct StoredSpan {
        qint64 offset = -1;
        qint64 length = 0;
        // False while the span still has to be searched for the zero byte
        // that ends a field's text; the search waits until the field is used.
        bool checked = true;
        // In the source's file rather than its memory.
        bool inFile = false;
    };
    using Source = QExplicitlySharedDataPointer<const TaggedSource>;
    void setStored(int i, const Source &source, qint64 offset, qint64 length, bool checked = true, bool inFile = false);
    // For the reader: a record of the spans read (offset -1: an empty
    // field). `whole` when it was read whole and sound from the bytes
    // [start, end) of its source's file: its table then goes into the
    // source's memory where it fits, and the writer copies those bytes.
    static TaggedRecord fromSpans(const QExplicitlySharedDataPointer<TaggedSource> &source, const StoredSpan *spans,
        int count, bool whole, qint64 start, qint64 end);
    // The stored span of field i when it has one (offset -1 otherwise), cut
    // at the byte that ends its text; `cut` tells whether bytes were cut off.
    StoredSpan storedSpan(int i, bool *cut = nullptr) const
    {
        if (cut)
            *cut = false;
        if (i < 0 || i >= fieldCount())
            return StoredSpan {};
        if (compact_)
            return compactSpan(i);
        const Field &f = own_->fields[size_t(i)];
        if (f.offset < 0)
            return StoredSpan {};
        const StoredSpan span { f.offset, qint64(f.length), f.checked != 0, f.inFile != 0 };
        return span.checked ? span : searchedSpan(span, cut);
    }
    // The stored bytes of a span of this record (`scratch` holds them when
    // they come from the file); nullptr when they cannot be read.
    const char *storedBytes(const StoredSpan &span, QByteArray &scratch) const;
    const Source &source() const { return source_; }
    // For the writer: the bytes of the source's file the record was read
    // from whole and sound, while it is unchanged since (an empty span,
    // offset -1, otherwise).
    StoredSpan wholeInFile() const
    {
        return compact_ ? StoredSpan { compact_->start, qint64(compact_->length), true, true } : StoredSpan {};
    }

private:
    // 16 bytes a field of a record's own table.
    struct Field {
        // >= 0: a stored span at this offset; kEmpty: empty text; else the
        // text owned[-offset - 2].
        qint64 offset = kEmpty;
        quint32 length = 0;
        quint16 checked = 1;
        quint16 inFile = 0;
    };
    static constexpr qint64 kEmpty = -1;
    struct Own {
        std::vector<Field> fields;
        std::vector<QString> owned;
    };

    // The table of a record read whole and sound, in the source's memory:
    // this header, then one CompactField per field, then one LongField per
    // field left in the file.
    struct CompactTable {
        qint64 start; // the record's first byte in the file
        qint64 memory; // where its short fields begin in the source's memory
        quint32 length; // its bytes in the file
        quint16 count; // its fields
        quint16 longFields;
    };
    struct CompactField {
        // A short field: its offset from `memory` and its length; a long
        // one: kLong, and `at` numbers its LongField.
        quint16 at;
        quint16 length;
    };
    struct LongField {
        quint32 at; // from `start`
        quint32 length;
    };
    static constexpr quint16 kLong = 0xFFFF;
    static const CompactField *compactFields(const CompactTable *t)
    {
        return reinterpret_cast<const CompactField *>(t + 1);
    }
    StoredSpan compactSpan(int i) const
    {
        const CompactField f = compactFields(compact_)[i];
        if (f.length != kLong)
            return StoredSpan { compact_->memory + f.at, qint64(f.length), true, false };
        const LongField *longs = reinterpret_cast<const LongField *>(compactFields(compact_) + compact_->count);
        return StoredSpan { compact_->start + longs[f.at].at, qint64(longs[f.at].length), true, true };
    }
    static const CompactTable *makeCompact(
        TaggedSource &source, const StoredSpan *spans, int count, qint64 start, qint64 end);

    const QString *ownedText(const Field &f) const
    {
        return f.offset < kEmpty ? &own_->owned[size_t(-f.offset - 2)] : nullptr;
    }
    StoredSpan searchedSpan(StoredSpan span, bool *cut) const;
    // Gives the record its own field table before it changes.
    void detach();

    Source source_;
    // Either the table in the source's memory, or the record's own (none
    // for a record of no fields). 24 bytes a record.
    const CompactTable *compact_ = nullptr;
    std::unique_ptr<Own> own_;
};

// The first stored byte of a field that ends its text when read (a zero
// byte, or the stored form of a content zero byte), or -1.
qint64 FindTaggedFieldEnd(const char *stored, qint64 size);

} // namespace corvane
