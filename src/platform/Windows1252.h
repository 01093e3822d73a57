#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Windows-1252, the code page of record files and of the \'hh escapes in
// rich text written on Windows: the one table and the one place where bytes
// of that code page and QString meet.
//
// Decoding. The five bytes the code page leaves unassigned map to the C1
// control of the same value, so every byte sequence survives a round trip.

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

// Encoding. Record files hold Windows-1252 bytes, the program holds QString;
// every encoding of stored text goes through AppendWindows1252 below.
//
// Rule for characters Windows-1252 cannot hold (and for U+0000 and U+0081,
// whose bytes a record file cannot carry):
// - in rich text (a text that starts with "{\rtf") they are written as RTF
//   Unicode escapes "\uN?", which every RTF reader turns back into the
//   character;
// - in any other text they are refused: UnstorableCharacters names them and
//   the save is not done, so nothing vanishes silently.

// Whether the text is rich text, whose unstorable characters are escaped.
bool IsStoredRichText(const QString &text);

// The distinct characters of a text that cannot be stored under the rule
// above (empty when the whole text can be stored).
QString UnstorableCharacters(const QString &text);

// Appends the stored bytes of a text, each byte plus `shift` (mod 256).
// Returns false (appending nothing) when the text has unstorable characters.
bool AppendWindows1252(QByteArray &out, const QString &text, quint8 shift = 0);

// Convenience form without a shift; an unstorable text gives a null array.
QByteArray EncodeWindows1252(const QString &text);

// Rich text as bytes for the RTF reader: every character the code page lacks
// becomes an RTF Unicode escape "\uN?", so none is lost (or turned into "?").
QByteArray EncodeRichTextWindows1252(const QString &rtf);

} // namespace corvane
