#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane {

// The personal dictionary "EDXMYAUX1DIC.TXT": four header lines, then one
// word per line, each line ended by a line feed, in Windows-1252.

inline constexpr int kPersonalDictionaryHeaderLines = 4;
// Lines are read in pieces of at most this many characters, the line feed
// counted; a longer line gives several entries.
inline constexpr int kPersonalDictionaryPiece = 79;

// The words of the file's bytes: the header skipped, each piece without its
// line end. Blank pieces are no words and are left out.
QStringList ParsePersonalDictionary(const QByteArray &bytes);

// The file as the screen rewrites it: four empty header lines, then the
// words in the order given.
QByteArray PersonalDictionaryBytes(const QStringList &words);

// Reads the words of the file; false when it cannot be opened.
bool ReadPersonalDictionary(const QString &path, QStringList *words);

// Replaces the file with the words given. The new file is complete on disk
// before it takes the old one's place, so a failure leaves the old file as
// it was; then false with "Cannot open file <path>" in *error.
bool RewritePersonalDictionary(const QString &path, const QStringList &words, QString *error);

// A word in Windows-1252 bytes ('?' for characters the code page lacks),
// and back.
QByteArray ToAnsiBytes(const QString &text);
QString FromAnsiBytes(const QByteArray &bytes);

} // namespace corvane
