#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// The user's own links ("Links.txt": a name, a separator character, '@' and
// the address per line) and useful documents ("UsefulDocuments.txt": one
// document file name of the data folder per line).
inline constexpr char kLinksFile[] = "Links.txt";
inline constexpr char kUsefulDocumentsFile[] = "UsefulDocuments.txt";

// The lines of a list file as the program reads them: each with its line end,
// a line longer than 259 bytes read as several lines.
QList<QByteArray> ListFileLines(const QByteArray &bytes);

struct LinkRow {
    QString name; // the text before the character that precedes the first '@'
    QString address; // the text after the first '@', without its line end
};

// The link of one line; false for a line without '@'.
bool LinkOfLine(const QByteArray &line, LinkRow *row);

// The rows of the links list: the lines sorted in ascending byte order, those
// with '@' listed.
QList<LinkRow> ReadLinkRows(const QByteArray &bytes);

// The rows of the documents list: the lines that hold a '.', without their
// line ends, sorted ascending.
QStringList ReadDocumentRows(const QByteArray &bytes);

// The line written for a new link: name, four blanks, '@', address, line end.
QByteArray LinkLine(const QString &name, const QString &address);

// The line written for a new document: its name and a line end.
QByteArray DocumentLine(const QString &name);

// The file without the chosen link: every line whose name equals `name`
// goes; lines without '@' stay.
QByteArray WithoutLink(const QByteArray &bytes, const QString &name);
// The file without the chosen document: every line whose text equals it
// goes, and so do blank lines (fewer than four bytes with the line end).
QByteArray WithoutDocument(const QByteArray &bytes, const QString &document);

// File operations on a list file of the data folder. A missing file reads as
// an empty list; one that is there but cannot be read fails with
// "Can't open <file>"; appending creates the file; deleting
// rewrites it in one step (never through a scratch copy that a crash could
// leave as the only one). Each gives false with the message to show.
bool ReadListFile(const QString &bareName, QByteArray *bytes, QString *error);
bool AppendToListFile(const QString &bareName, const QByteArray &line, QString *error);
bool RewriteListFile(const QString &bareName, const QByteArray &bytes, QString *error);

} // namespace corvane
