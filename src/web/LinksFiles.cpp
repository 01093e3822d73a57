/*
 * Parses and edits the two Windows-1252 list files of the data folder. Reading cuts the bytes into
 * lines of at most 259 bytes, sorts them by byte value and turns them into rows. Adding appends
 * one encoded line, first checking the file's last byte. Deleting filters the whole file through
 * WithoutLink or WithoutDocument and saves the result through SaveFileSafely.
 */
#include "web/LinksFiles.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"
#include "storage/SafeSave.h"

#include <QFile>

#include <algorithm>

namespace corvane {

namespace {

// The longest piece read as one line, line end included.
constexpr qsizetype kLinePiece = 259;

// Strips any run of trailing CR and LF bytes, so both CR LF and LF endings go.
QByteArray WithoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

QString CantOpen(const QString &bareName)
{
    return QStringLiteral("Can't open ") + bareName;
}

} // namespace

QList<QByteArray> ListFileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        // Example: 600 bytes ending in a newline give pieces of 259, 259 and 82 bytes, and only
        // the last of them carries the line end.
        qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        end = std::min(end, start + kLinePiece);
        lines.append(bytes.mid(start, end - start));
        start = end;
    }
    return lines;
}

bool LinkOfLine(const QByteArray &line, LinkRow *row)
{
    const qsizetype at = line.indexOf('@');
    if (at < 0)
        return false;
    // For a line written by LinkLine with the name "Docs", '@' sits at index 8, so the name is the
    // first 7 bytes: "Docs" and three blanks. A line starting with '@' gives an empty name.
    row->name = DecodeWindows1252(line.left(std::max<qsizetype>(0, at - 1)));
    row->address = DecodeWindows1252(WithoutLineEnd(line.mid(at + 1)));
    return true;
}

QList<LinkRow> ReadLinkRows(const QByteArray &bytes)
{
    QList<QByteArray> lines = ListFileLines(bytes);
    std::sort(lines.begin(), lines.end()); // byte order: capitals first
    QList<LinkRow> rows;
    for (const QByteArray &line : lines) {
        LinkRow row;
        if (LinkOfLine(line, &row))
            rows.append(row);
    }
    return rows;
}

QStringList ReadDocumentRows(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : ListFileLines(bytes)) {
        // Lines without a '.', blank ones among them, are not listed.
        if (line.contains('.'))
            lines.append(WithoutLineEnd(line));
    }
    std::sort(lines.begin(), lines.end());
    QStringList rows;
    for (const QByteArray &line : lines)
        rows.append(DecodeWindows1252(line));
    return rows;
}

QByteArray LinkLine(const QString &name, const QString &address)
{
    return EncodeWindows1252(name) + QByteArrayLiteral("    @") + EncodeWindows1252(address) + '\n';
}

QByteArray DocumentLine(const QString &name)
{
    return EncodeWindows1252(name) + '\n';
}

QByteArray WithoutLink(const QByteArray &bytes, const QString &name)
{
    QByteArray kept;
    for (const QByteArray &line : ListFileLines(bytes)) {
        LinkRow row;
        // A line without '@' never matches, so it is kept byte for byte.
        if (LinkOfLine(line, &row) && row.name == name)
            continue;
        kept += line;
    }
    return kept;
}

QByteArray WithoutDocument(const QByteArray &bytes, const QString &document)
{
    QByteArray kept;
    for (const QByteArray &line : ListFileLines(bytes)) {
        // The comparison uses the decoded text without its line end, so a matching line goes
        // whether it ends in LF or CR LF.
        if (line.size() < 4 || DecodeWindows1252(WithoutLineEnd(line)) == document)
            continue;
        kept += line;
    }
    return kept;
}

bool ReadListFile(const QString &bareName, QByteArray *bytes, QString *error)
{
    QFile file(GetDataFilePath(bareName));
    // No file yet is a list nobody has added to: nothing to say about it.
    if (!file.exists()) {
        bytes->clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = CantOpen(bareName);
        return false;
    }
    *bytes = file.readAll();
    return true;
}

bool AppendToListFile(const QString &bareName, const QByteArray &line, QString *error)
{
    const QString path = GetDataFilePath(bareName);
    QFile file(path);
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *error = QStringLiteral("Cannot open file %1").arg(path);
        return false;
    }
    // Only a file this call created is restricted to its owner; an existing file keeps its
    // permissions.
    if (!existed)
        MakeOwnerOnly(path);
    // A last line without its line end would run into the new one.
    QByteArray bytes = line;
    // A second handle reads the last byte. If that read fails, the line is written with no leading
    // line end.
    if (file.size() > 0) {
        QFile reader(path);
        if (reader.open(QIODevice::ReadOnly) && reader.seek(reader.size() - 1) && reader.read(1) != "\n")
            bytes.prepend('\n');
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("Cannot open file %1").arg(path);
        return false;
    }
    return true;
}

bool RewriteListFile(const QString &bareName, const QByteArray &bytes, QString *error)
{
    return SaveFileSafely(GetDataFilePath(bareName), bytes, error);
}

} // namespace corvane
