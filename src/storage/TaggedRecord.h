#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace corvane {

// One record of a tagged record file: an ordered list of text fields.
//
// A record read from a file keeps its fields as spans of the file's bytes,
// still in their stored form, and decodes a field only when it is asked for;
// so a store of a few hundred megabytes of notes holds about its file's size
// in memory, and writing unchanged records back copies their bytes as they
// are. A field that is set holds its text.
class TaggedRecord
{
public:
    TaggedRecord() = default;
    explicit TaggedRecord(int fieldCount);
    TaggedRecord(const QStringList &texts);

    int fieldCount() const { return int(fields_.size()); }
    // Field i, empty when i is out of range.
    QString text(int i) const;
    void setText(int i, const QString &text);
    QStringList texts() const;

    // Whether field i holds exactly this text.
    bool fieldEquals(int i, const QString &text) const;

    // Changes the number of fields; new fields are empty.
    void resize(int fieldCount);

    bool operator==(const TaggedRecord &other) const { return texts() == other.texts(); }
    bool operator!=(const TaggedRecord &other) const { return !(*this == other); }

    // For the file code: a field that is a span of stored (shifted) bytes.
    struct StoredSpan
    {
        qint64 offset = -1;
        qint64 length = 0;
    };
    using Source = std::shared_ptr<const QByteArray>;
    void setStored(int i, const Source &source, qint64 offset, qint64 length);
    // The stored span of field i when it has one (offset -1 otherwise).
    StoredSpan storedSpan(int i) const;
    const Source &source() const { return source_; }

private:
    struct Field
    {
        QString text;
        StoredSpan span;
    };
    Source source_;
    std::vector<Field> fields_;
};

} // namespace corvane
