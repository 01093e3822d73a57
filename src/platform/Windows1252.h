#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Windows-1252, the code page of record files and of the \'hh escapes in
// rich text written on Windows. The five bytes the code page leaves
// unassigned map to the C1 control of the same value, so every byte
// sequence survives a round trip.

// Characters of bytes 0x80 to 0x9F.
extern const char16_t kWindows1252High[32];

// The character of one Windows-1252 byte.
inline char16_t Windows1252Char(quint8 byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? kWindows1252High[byte - 0x80] : char16_t(byte);
}

// The Windows-1252 byte of a character, or -1 when it has none.
int Windows1252Byte(char16_t c);

QString DecodeWindows1252(const char *bytes, qsizetype size);
QString DecodeWindows1252(const QByteArray &bytes);

} // namespace corvane
