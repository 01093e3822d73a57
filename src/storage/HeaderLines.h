#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Header files (billing, prescription): a fixed number of Windows-1252 text
// lines. Reading fills up to `count` lines, leaving missing ones empty; a
// CR before a line feed is not part of the line.
void ReadHeaderLines(const QByteArray &bytes, QString *lines, int count);

// The bytes of `count` lines, each followed by `lineEnd`. A line break inside
// a line would move every later line, so it becomes a blank. Characters the
// file cannot hold refuse the whole header: false with the message in *error.
bool HeaderLinesBytes(const QString *lines, int count, const char *lineEnd, QByteArray *bytes, QString *error);

} // namespace corvane
