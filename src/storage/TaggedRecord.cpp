#include "storage/TaggedRecord.h"

#include "storage/TaggedRecordFile.h"
#include "storage/Windows1252.h"

namespace corvane {

TaggedRecord::TaggedRecord(int fieldCount)
    : fields_(size_t(qMax(0, fieldCount)))
{
}

TaggedRecord::TaggedRecord(const QStringList &texts)
    : fields_(size_t(texts.size()))
{
    for (int i = 0; i < texts.size(); ++i)
        fields_[size_t(i)].text = texts.at(i);
}

QString TaggedRecord::text(int i) const
{
    if (i < 0 || i >= fieldCount())
        return QString();
    const Field &f = fields_[size_t(i)];
    if (f.span.offset < 0)
        return f.text;
    QString out(f.span.length, Qt::Uninitialized);
    const char *src = source_->constData() + f.span.offset;
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qint64 k = 0; k < f.span.length; ++k)
        dst[k] = Windows1252Char(quint8(src[k] - kTaggedByteShift));
    return out;
}

void TaggedRecord::setText(int i, const QString &text)
{
    if (i < 0)
        return;
    if (i >= fieldCount())
        resize(i + 1);
    fields_[size_t(i)] = Field{text, StoredSpan{}};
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
    const Field &f = fields_[size_t(i)];
    if (f.span.offset < 0)
        return f.text == text;
    if (f.span.length != text.size())
        return false;
    const char *src = source_->constData() + f.span.offset;
    for (qint64 k = 0; k < f.span.length; ++k) {
        if (Windows1252Char(quint8(src[k] - kTaggedByteShift)) != text.at(k).unicode())
            return false;
    }
    return true;
}

void TaggedRecord::resize(int fieldCount)
{
    fields_.resize(size_t(qMax(0, fieldCount)));
}

void TaggedRecord::setStored(int i, const Source &source, qint64 offset, qint64 length)
{
    if (i < 0)
        return;
    if (i >= fieldCount())
        resize(i + 1);
    // A record's stored fields come from one file.
    source_ = source;
    fields_[size_t(i)] = Field{QString(), StoredSpan{offset, length}};
}

TaggedRecord::StoredSpan TaggedRecord::storedSpan(int i) const
{
    if (i < 0 || i >= fieldCount())
        return StoredSpan{};
    return fields_[size_t(i)].span;
}

} // namespace corvane
