/*
 * Decodes the payloads of \pict groups. PNG and JPEG go straight to QImageReader. A DIB gets a BMP
 * file header put in front and is read as BMP. WMF and EMF are walked record by record until a
 * bitmap-drawing record yields a DIB that decodes. All reads pass through ReadImage, which refuses
 * a picture whose header claims a side over kMaxPictureSide or more than limitBytes of 32-bit
 * pixels, and RtfPictureSize reads the same headers without decoding.
 */
#include "richtext/RtfPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace corvane {

namespace {

constexpr int kMaxPictureSide = kRtfMaxPictureSide;

// A read past the end gives 0 instead of touching memory outside the data, and 0 then fails the
// callers' size checks.
quint32 U32(const QByteArray &d, qsizetype at)
{
    if (at < 0 || at + 4 > d.size())
        return 0;
    return qFromLittleEndian<quint32>(d.constData() + at);
}

quint16 U16(const QByteArray &d, qsizetype at)
{
    if (at < 0 || at + 2 > d.size())
        return 0;
    return qFromLittleEndian<quint16>(d.constData() + at);
}

QImage ReadImage(const QByteArray &data, const char *format, qint64 limitBytes)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the header without decoding; an invalid size skips these checks, leaving
    // only the allocation limit.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide))
        return {};
    if (limitBytes >= 0) {
        // The estimate is 4 bytes per pixel; for example, 2000x2000 needs 16,000,000 bytes and is
        // refused under a limit of 10,000,000.
        if (size.isValid() && qint64(size.width()) * size.height() * 4 > limitBytes)
            return {};
        // The allocation limit is in megabytes, rounded up and capped at 1024; a limit of
        // 10,000,000 bytes gives 9 + 1 = 10.
        reader.setAllocationLimit(int(qMin<qint64>((limitBytes >> 20) + 1, 1024)));
    }
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

// Where a bitmap-drawing record of a metafile keeps its bitmap: the record
// type and the offset in the record.
struct BitmapRecord {
    quint32 type;
    qsizetype offset;
};

// WMF: the bitmap itself starts at the offset.
constexpr BitmapRecord kWmfBitmapRecords[] = {
    { 0x0F43, 28 }, // META_STRETCHDIB
    { 0x0B41, 26 }, // META_DIBSTRETCHBLT
    { 0x0940, 22 }, // META_DIBBITBLT
    { 0x0D33, 24 }, // META_SETDIBTODEV
};

// EMF: the offset holds where the bitmap's header and bits lie, and their sizes.
constexpr BitmapRecord kEmfBitmapRecords[] = {
    { 81, 48 }, // EMR_STRETCHDIBITS
    { 80, 48 }, // EMR_SETDIBITSTODEVICE
    { 76, 84 }, // EMR_BITBLT
    { 77, 84 }, // EMR_STRETCHBLT
};

// The offset of the bitmap in a record of the type, or 0 for other records.
template <std::size_t N> qsizetype BitmapOffset(const BitmapRecord (&records)[N], quint32 type)
{
    for (const BitmapRecord &r : records) {
        if (r.type == type)
            return r.offset;
    }
    return 0;
}

// The bitmap a WMF record of a bitmap-drawing function carries, or empty.
QByteArray DibOfWmfRecord(const QByteArray &wmf, qsizetype record, quint32 recordBytes, quint16 function)
{
    // The record must extend more than 40 bytes past the offset. The DIB runs from the offset to
    // the record's end, so a 100-byte record of function 0x0F43 gives bytes 28 to 99.
    const qsizetype offset = BitmapOffset(kWmfBitmapRecords, function);
    if (offset == 0 || recordBytes <= quint32(offset) + 40)
        return {};
    return wmf.mid(record + offset, qsizetype(recordBytes) - offset);
}

// The bitmap (header and bits) an EMF record of a bitmap-drawing function
// carries, or empty.
QByteArray DibOfEmfRecord(const QByteArray &emf, qsizetype record, quint32 size, quint32 type)
{
    const qsizetype offBmi = BitmapOffset(kEmfBitmapRecords, type);
    // The four fields at offBmi are offsets and sizes relative to the record's start, and header
    // and bits must both lie inside the record. The 64-bit sums cannot wrap, and the header is
    // joined to the bits in the order DecodeDib reads.
    if (offBmi == 0 || size < quint32(offBmi) + 16)
        return {};
    const quint32 bmiAt = U32(emf, record + offBmi);
    const quint32 bmiSize = U32(emf, record + offBmi + 4);
    const quint32 bitsAt = U32(emf, record + offBmi + 8);
    const quint32 bitsSize = U32(emf, record + offBmi + 12);
    if (bmiSize < 40 || bitsSize == 0 || quint64(bmiAt) + bmiSize > size || quint64(bitsAt) + bitsSize > size)
        return {};
    QByteArray dib = emf.mid(record + bmiAt, bmiSize);
    dib.append(emf.mid(record + bitsAt, bitsSize));
    return dib;
}

} // namespace

QImage DecodeWmf(const QByteArray &data, qint64 limitBytes)
{
    qsizetype pos = 0;
    // The 22-byte header in front is skipped, and the metafile header follows it.
    if (U32(data, 0) == 0x9AC6CDD7u)
        pos = 22; // the placeable header some writers put in front
    // The header size is counted in 16-bit words, and one under 9 words is refused.
    const quint16 headerWords = U16(data, pos + 2);
    if (headerWords < 9)
        return {};
    pos += qsizetype(headerWords) * 2;
    // Each record starts with its size in words and its function. The walk stops at a size under 3
    // words, function 0, or a record running past the data; for example, 20 words advance 40
    // bytes.
    while (pos + 6 <= data.size()) {
        const quint32 words = U32(data, pos);
        const quint16 function = U16(data, pos + 4);
        if (words < 3 || function == 0)
            break;
        const quint64 bytes = quint64(words) * 2;
        if (bytes > quint64(data.size() - pos))
            break;
        const QByteArray dib = DibOfWmfRecord(data, pos, quint32(bytes), function);
        if (!dib.isEmpty()) {
            // A bitmap that fails to decode does not end the walk, so a later bitmap record still
            // gets its turn.
            const QImage image = DecodeDib(dib, limitBytes);
            if (!image.isNull())
                return image;
        }
        pos += qsizetype(bytes);
    }
    return {};
}

QImage DecodeEmf(const QByteArray &data, qint64 limitBytes)
{
    qsizetype pos = 0;
    while (pos + 8 <= data.size()) {
        const quint32 type = U32(data, pos);
        const quint32 size = U32(data, pos + 4);
        // A size under 8 would not move past the record's own type and size, and a size past the
        // data ends the walk.
        if (size < 8 || size > quint64(data.size() - pos))
            break;
        const QByteArray dib = DibOfEmfRecord(data, pos, size, type);
        if (!dib.isEmpty()) {
            const QImage image = DecodeDib(dib, limitBytes);
            if (!image.isNull())
                return image;
        }
        // The walk stops at the end-of-file record even when bytes follow.
        if (type == 14) // EMR_EOF
            break;
        pos += size;
    }
    return {};
}

QImage DecodeDib(const QByteArray &dib, qint64 limitBytes)
{
    // The header's first field is its own size, and 12 marks the older core header.
    const quint32 headerSize = U32(dib, 0);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    quint32 colours = 0;
    quint32 masks = 0;
    if (headerSize == 12) {
        const quint16 bits = U16(dib, 10);
        // Core headers use 3-byte palette entries, 2^bits of them for 8 bits or fewer; 8 bits
        // gives 768 bytes.
        colours = bits <= 8 ? (1u << bits) * 3 : 0;
    } else {
        const qint32 width = qint32(U32(dib, 4));
        const qint32 height = qint32(U32(dib, 8));
        // A negative height is a top-down bitmap, so height may range over ±kMaxPictureSide but
        // not be 0, while width must be positive.
        if (width <= 0 || width > kMaxPictureSide || height == 0 || height > kMaxPictureSide
            || height < -kMaxPictureSide)
            return {};
        const quint16 bits = U16(dib, 14);
        const quint32 compression = U32(dib, 16);
        // The colour count is capped at 256, and 0 with 8 bits or fewer means a full palette of
        // 4-byte entries; 4 bits gives 16 * 4 = 64 bytes.
        quint32 used = U32(dib, 32);
        if (used > 256)
            used = 256;
        if (used == 0 && bits <= 8)
            used = 1u << bits;
        colours = used * 4;
        // With a 40-byte header, compression 3 or 6 puts 3 or 4 mask fields (12 or 16 bytes)
        // before the palette.
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
    }
    // The file header is "BM", the file size, zeros, then the offset of the pixels. For an 8-bit
    // bitmap with a 40-byte header and 256 colours, the offset is 14 + 40 + 0 + 1024 = 1078.
    QByteArray file("BM");
    const quint32 offset = 14 + headerSize + masks + colours;
    QByteArray header(12, '\0');
    qToLittleEndian<quint32>(quint32(14 + dib.size()), header.data());
    qToLittleEndian<quint32>(offset, header.data() + 8);
    file.append(header);
    file.append(dib);
    return ReadImage(file, "BMP", limitBytes);
}

namespace {

QSize DibSize(const QByteArray &dib)
{
    const quint32 headerSize = U32(dib, 0);
    if (headerSize > quint32(dib.size()))
        return {}; // not a bitmap: there is nothing to decode
    if (headerSize == 12)
        return QSize(U16(dib, 4), U16(dib, 6));
    if (headerSize < 40)
        return {};
    // The height is taken without sign and clamped to one past the limit, so a huge value still
    // reads as too large without overflowing int.
    const qint64 height = qAbs(qint64(qint32(U32(dib, 8))));
    return QSize(qint32(U32(dib, 4)), int(qMin<qint64>(height, kMaxPictureSide + 1)));
}

QSize ReaderSize(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).size();
}

// The first bitmap record of a metafile, for its size.
QByteArray FirstWmfDib(const QByteArray &data)
{
    // The walk is the same as DecodeWmf's, but it returns the first bitmap's raw bytes so that
    // only its header is read.
    qsizetype pos = 0;
    if (U32(data, 0) == 0x9AC6CDD7u)
        pos = 22;
    const quint16 headerWords = U16(data, pos + 2);
    if (headerWords < 9)
        return {};
    pos += qsizetype(headerWords) * 2;
    while (pos + 6 <= data.size()) {
        const quint32 words = U32(data, pos);
        const quint16 function = U16(data, pos + 4);
        if (words < 3 || function == 0)
            break;
        const quint64 bytes = quint64(words) * 2;
        if (bytes > quint64(data.size() - pos))
            break;
        const QByteArray dib = DibOfWmfRecord(data, pos, quint32(bytes), function);
        if (!dib.isEmpty())
            return dib;
        pos += qsizetype(bytes);
    }
    return {};
}

} // namespace

QSize RtfPictureSize(RtfPictureKind kind, const QByteArray &data)
{
    switch (kind) {
    case RtfPictureKind::Png:
        return ReaderSize(data, "PNG");
    case RtfPictureKind::Jpeg:
        return ReaderSize(data, "JPEG");
    case RtfPictureKind::Dib:
        return DibSize(data);
    case RtfPictureKind::Wmf:
        return DibSize(FirstWmfDib(data));
    case RtfPictureKind::Emf:
    // EMF and device bitmaps have no size read here and give an invalid size.
    case RtfPictureKind::DeviceBitmap:
        return {};
    case RtfPictureKind::Unknown:
        break;
    }
    // For an unknown kind, the reader guesses the format from the data.
    return ReaderSize(data, nullptr);
}

QImage DecodeRtfPicture(RtfPictureKind kind, const QByteArray &data, qint64 limitBytes)
{
    // Empty data gives a null image for every kind.
    if (data.isEmpty())
        return {};
    switch (kind) {
    case RtfPictureKind::Png:
        return ReadImage(data, "PNG", limitBytes);
    case RtfPictureKind::Jpeg:
        return ReadImage(data, "JPEG", limitBytes);
    case RtfPictureKind::Dib:
        return DecodeDib(data, limitBytes);
    case RtfPictureKind::Wmf:
        return DecodeWmf(data, limitBytes);
    case RtfPictureKind::Emf:
        return DecodeEmf(data, limitBytes);
    case RtfPictureKind::DeviceBitmap:
    case RtfPictureKind::Unknown:
        break;
    }
    // Unknown kinds: let the data speak for itself (some writers omit the
    // blip word for PNG and JPEG).
    return ReadImage(data, nullptr, limitBytes);
}

} // namespace corvane
