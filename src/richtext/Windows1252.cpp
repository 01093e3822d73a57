/*
 * Converts between Qt text and Windows-1252 bytes one character at a time through the platform
 * code page table. Encoding writes '?' for any character the table lacks.
 */
#include "richtext/Windows1252.h"

#include "platform/Windows1252.h"

namespace corvane {

QChar Windows1252ToUnicode(unsigned char byte)
{
    return QChar(Windows1252Char(byte));
}

int UnicodeToWindows1252(QChar ch)
{
    return Windows1252Byte(ch.unicode());
}

QByteArray ToWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const int b = UnicodeToWindows1252(ch);
        out.append(b >= 0 ? char(b) : '?');
    }
    return out;
}

QString FromWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    // The cast keeps bytes 0x80 and above from turning negative before the table lookup.
    for (const char c : bytes)
        out.append(Windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

} // namespace corvane
