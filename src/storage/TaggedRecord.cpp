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
        setText(i, texts.at(i));
}

QString TaggedRecord::text(int i) const
{
    if (i < 0 || i >= fieldCount())
        return QString();
    const Field &f = fields_[size_t(i)];
    if (f.offset < 0) {
        const QString *owned = ownedText(f);
        return owned ? *owned : QString();
    }
    const StoredSpan span = storedSpan(i);
    QString out(span.length, Qt::Uninitialized);
    const char *src = source_->constData() + span.offset;
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qint64 k = 0; k < span.length; ++k)
        dst[k] = Windows1252Char(quint8(src[k] - kTaggedByteShift));
    return out;
}

void TaggedRecord::setText(int i, const QString &text)
{
    if (i < 0)
        return;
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
    const Field &f = fields_[size_t(i)];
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
    const char *src = source_->constData() + f.offset;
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
    if (span.offset >= 0) {
        key.append('S');
        key.append(source_->constData() + span.offset, qsizetype(span.length));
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

void TaggedRecord::resize(int fieldCount) { fields_.resize(size_t(qMax(0, fieldCount))); }

void TaggedRecord::setStored(int i, const Source &source, qint64 offset, qint64 length, bool checked)
{
    if (i < 0)
        return;
    if (i >= fieldCount())
        resize(i + 1);
    // A record's stored fields come from one file.
    source_ = source;
    Field &f = fields_[size_t(i)];
    if (f.offset < kEmpty)
        owned_[size_t(-f.offset - 2)] = QString(); // the slot stays unused
    f = Field { offset, quint32(length), checked ? 1u : 0u };
}

TaggedRecord::StoredSpan TaggedRecord::storedSpan(int i, bool *cut) const
{
    if (cut)
        *cut = false;
    if (i < 0 || i >= fieldCount())
        return StoredSpan {};
    const Field &f = fields_[size_t(i)];
    if (f.offset < 0)
        return StoredSpan {};
    StoredSpan span { f.offset, qint64(f.length), f.checked != 0 };
    if (!span.checked) {
        const qint64 end = FindTaggedFieldEnd(source_->constData() + span.offset, span.length);
        if (end >= 0) {
            span.length = end;
            if (cut)
                *cut = true;
        }
        span.checked = true;
    }
    return span;
}

} // namespace corvane
