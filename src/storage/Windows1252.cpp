#include "storage/Windows1252.h"

#include <array>

namespace corvane {

namespace {
    // Characters a record file cannot carry even though a byte exists: zero ends
    // a field when read, and 0x81 is the byte the file shift turns into zero.
    constexpr bool isForbidden(char16_t c) { return c == 0x0000 || c == 0x0081; }

    const QLatin1String kRtfStart("{\\rtf");
} // namespace

bool IsStoredRichText(const QString &text) { return text.startsWith(kRtfStart); }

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
        if (c == 0) {
            out.truncate(start);
            return false;
        }
        if (byte >= 0 && !isForbidden(c)) {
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

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray out;
    if (!AppendWindows1252(out, text))
        return QByteArray();
    if (out.isNull())
        out = QByteArray("");
    return out;
}

} // namespace corvane
