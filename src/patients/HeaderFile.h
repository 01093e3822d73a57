#pragma once

#include <QStringList>

namespace corvane {

// The small line files the header dialogs keep ("CustomPhysicianHeader.txt",
// "CustomHeader.txt"): one value a line, each ended by a line feed, in the
// Windows-1252 code page.

// The lines of the file without their line ends (a carriage return before
// the line feed is dropped too); false when the file does not exist.
bool ReadHeaderLines(const QString &bareName, QStringList *lines);

// Replaces the file with the values, each followed by a line feed. The save
// is safe (the old file survives a failure). False, with the reason in
// `error`, when it could not be written or a value holds characters the code
// page cannot hold (the message names them).
bool WriteHeaderLines(const QString &bareName, const QStringList &values, QString *error);

} // namespace corvane
