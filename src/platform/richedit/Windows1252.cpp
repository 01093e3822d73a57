/*
 * Converts between Unicode and the Windows-1252 code page one character at a time. Bytes below
 * 0x80 and from 0xA0 to 0xFF equal their code points; the 32 bytes from 0x80 take their characters
 * from kHighControls, entry i standing for byte 0x80 + i.
 */
#include "platform/richedit/Windows1252.h"

namespace corvane {

namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which
// are passed through as the C1 control of the same number.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QChar Windows1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(char16_t(byte));
}

int UnicodeToWindows1252(QChar ch)
{
    const char16_t u = ch.unicode();
    // Any other character is found by a linear search of the table; characters it lacks, C1
    // controls included, give -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == u)
            return 0x80 + i;
    }
    return -1;
}

QByteArray ToWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const int b = UnicodeToWindows1252(ch);
        // A character without a byte becomes '?'.
        out.append(b >= 0 ? char(b) : '?');
    }
    return out;
}

QString FromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out.append(Windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

} // namespace corvane
