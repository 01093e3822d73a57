#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// The clinical reference texts compiled into the program, each addressed by
// its number. They are Windows-1252 bytes with CR LF line ends; the program
// never writes them and never looks for them on disk.
inline constexpr int kFirstReferenceText = 261;
inline constexpr int kLastReferenceText = 297;

// The numbers that hold a text (261 to 297 without 270, 280 and 296).
QList<int> ReferenceTextIds();

// The bytes of text `id`. A missing text is a fault of the build: the
// answer is then empty.
QByteArray LoadReferenceText(int id);

// The lines of a text as Unicode, each without its line end. A text that
// ends with a line break gives no empty last line; a last line without a
// break is complete. A lone LF also ends a line; a CR is dropped only
// before an LF.
QStringList ReferenceTextLines(const QByteArray &bytes);
QStringList ReferenceTextLines(int id);

} // namespace corvane
