#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// The favourite addresses file: one address per line, in the order saved,
// in Windows-1252.
inline constexpr char kSavedUrlsFile[] = "SavedURLs.txt";
// Scratch file used while a line is deleted; it never outlives the delete.
inline constexpr char kTempSavedUrlsFile[] = "TempSavedURLs.txt";

// The addresses of the file, line ends removed, blank lines skipped. A
// missing or unreadable file gives an empty list.
QStringList ReadSavedUrls(const QString &path);

// Appends one address and a line end. An empty address writes nothing and
// fails; a file whose last line lacks its line end gets one first, so two
// addresses never run together. An address with a character Windows-1252
// cannot hold is refused, its characters named in the error.
bool AppendSavedUrl(const QString &path, const QString &address, QString *error = nullptr);

// Removes every line equal to the address (whole-line comparison, line end
// ignored). The kept lines go to tempPath, which then replaces the file in
// one step; if anything fails the file is left as it was and the scratch
// file is removed.
bool DeleteSavedUrl(const QString &path, const QString &tempPath, const QString &address, QString *error = nullptr);

} // namespace corvane
