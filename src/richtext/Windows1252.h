#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace corvane {

// Windows-1252, the ANSI code page in which rich text files from Windows
// spell their \'hh escapes.
QChar Windows1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a character, or -1 when the code page lacks it.
int UnicodeToWindows1252(QChar ch);

// Encodes a text in Windows-1252, '?' for characters the code page lacks;
// rich text, being 7-bit, passes unchanged.
QByteArray ToWindows1252(const QString &text);
QString FromWindows1252(const QByteArray &bytes);

} // namespace corvane
