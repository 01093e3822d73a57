#include "platform/Windows1252.h"

namespace corvane {

const char16_t kWindows1252High[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

int Windows1252Byte(char16_t c)
{
    // ASCII and the range 0xA0 to 0xFF map to themselves. Anything else is searched for linearly
    // in the table, and its index plus 0x80 is the byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

QString DecodeWindows1252(const char *bytes, qsizetype size)
{
    // Every byte gives exactly one UTF-16 unit, so the output length equals the byte count and
    // every unit is written.
    QString out(size, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = Windows1252Char(static_cast<quint8>(bytes[i]));
    return out;
}

QString DecodeWindows1252(const QByteArray &bytes)
{
    return DecodeWindows1252(bytes.constData(), bytes.size());
}

namespace {
// Characters a record file cannot carry even though a byte exists: zero ends
// a field when read, and 0x81 is the byte the file shift turns into zero.
constexpr bool isForbidden(char16_t c)
{
    return c == 0x0000 || c == 0x0081;
}

const QLatin1String kRtfStart("{\\rtf");
} // namespace

bool IsStoredRichText(const QString &text)
{
    return text.startsWith(kRtfStart);
}

QString UnstorableCharacters(const QString &text)
{
    if (IsStoredRichText(text)) {
        // Only the characters no escape can carry.
        return text.contains(QChar(0)) ? QString(QChar(0)) : QString();
    }
    QString bad;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if ((c < 0x80 && c != 0) || (c >= 0xA0 && c <= 0xFF))
            continue;
        // Each bad character is listed once, in the order it first appears.
        if ((isForbidden(c) || Windows1252Byte(c) < 0) && !bad.contains(qc))
            bad.append(qc);
    }
    return bad;
}

bool AppendWindows1252(QByteArray &out, const QString &text, quint8 shift)
{
    const bool rich = IsStoredRichText(text);
    const qsizetype start = out.size();
    out.reserve(start + text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        const int byte = c < 0x80 ? int(c) : Windows1252Byte(c);
        // U+0000 is refused even in rich text. Anything already appended is removed, so `out` is
        // left as it was.
        if (c == 0) {
            out.truncate(start);
            return false;
        }
        if (byte >= 0 && !isForbidden(c)) {
            // The quint8 cast makes the shift wrap modulo 256.
            out.append(char(quint8(byte + shift)));
            continue;
        }
        if (!rich) {
            out.truncate(start);
            return false;
        }
        // RTF takes the UTF-16 unit as a signed 16-bit number; "?" is the
        // fallback a reader without Unicode support shows.
        const QByteArray escape = "\\u" + QByteArray::number(int(qint16(c))) + '?';
        for (char e : escape)
            out.append(char(quint8(e + shift)));
    }
    return true;
}

QByteArray EncodeRichTextWindows1252(const QString &rtf)
{
    QByteArray out;
    out.reserve(rtf.size());
    for (QChar qc : rtf) {
        const char16_t c = qc.unicode();
        const int byte = Windows1252Byte(c);
        if (byte >= 0)
            out.append(char(quint8(byte)));
        else
            out.append("\\u" + QByteArray::number(int(qint16(c))) + '?');
    }
    return out;
}

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray out;
    if (!AppendWindows1252(out, text))
        return QByteArray();
    // Empty text gives an empty array that is not null, so only a refusal returns a null array.
    if (out.isNull())
        out = QByteArray("");
    return out;
}

} // namespace corvane
