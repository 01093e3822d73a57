#pragma once

#include "platform/Windows1252.h"

#include <QByteArray>
#include <QString>

namespace corvane {

// Record files hold Windows-1252 bytes, the program holds QString; this is the
// one place where the two meet.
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

} // namespace corvane
