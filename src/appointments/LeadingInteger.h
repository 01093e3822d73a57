#pragma once

#include <QString>

namespace corvane {

// A number typed as text, read the way the C library reads one: leading
// blanks, an optional sign, then digits up to the first other character.
// Text without digits gives 0; values beyond the signed 32-bit range are
// clamped to its limits.
int ReadLeadingInteger(const QString &text);

} // namespace corvane
