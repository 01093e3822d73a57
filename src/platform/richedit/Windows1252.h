#pragma once

#include <QChar>

namespace corvane {

// Windows-1252, the ANSI code page in which rich text files from Windows
// spell their \'hh escapes.
QChar Windows1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a character, or -1 when the code page lacks it.
int UnicodeToWindows1252(QChar ch);

} // namespace corvane
