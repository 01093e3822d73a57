/*
 * Reads, appends to and deletes from the favourite addresses file, which holds one Windows-1252
 * address per line. Appending opens the file without truncating it and writes one line at its end.
 * Deleting reads every line and keeps those that differ from the address. It writes the kept lines
 * to a scratch file, forces them to disk and renames that file over the original. Errors go to an
 * optional QString.
 */
#include "web/SavedUrls.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace corvane {

namespace {
void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The file is Windows-1252, like every other text file of the data folder.
QString WithoutLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return DecodeWindows1252(line);
}
} // namespace

QStringList ReadSavedUrls(const QString &path)
{
    QStringList urls;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return urls;
    while (!file.atEnd()) {
        const QString line = WithoutLineEnd(file.readLine());
        // Lines holding only blanks are skipped, but the lines kept are not trimmed.
        if (!line.trimmed().isEmpty())
            urls.append(line);
    }
    return urls;
}

bool AppendSavedUrl(const QString &path, const QString &address, QString *error)
{
    if (address.isEmpty()) {
        SetError(error, QStringLiteral("empty address"));
        return false;
    }
    const QByteArray stored = EncodeWindows1252(address);
    // A null encoding is treated as an address the file cannot hold, and nothing is written.
    if (stored.isNull()) {
        SetError(error,
            QStringLiteral("The address cannot be saved: the favourites file cannot hold "
                           "the characters \"%1\".")
                .arg(UnstorableCharacters(address)));
        return false;
    }
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        SetError(error, file.errorString());
        return false;
    }
    if (!existed)
        MakeOwnerOnly(path);
    QByteArray bytes;
    // The last byte decides: a file holding "a" becomes "a", newline, "b", newline after appending
    // "b".
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        if (file.read(1) != "\n")
            bytes += '\n';
    }
    // Reading moved the position, so it is set to the end again before writing.
    file.seek(file.size());
    bytes += stored + '\n';
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        SetError(error, file.errorString());
        return false;
    }
    return true;
}

bool DeleteSavedUrl(const QString &path, const QString &tempPath, const QString &address, QString *error)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        SetError(error, source.errorString());
        return false;
    }
    QByteArray kept;
    while (!source.atEnd()) {
        const QByteArray line = source.readLine();
        // The decoded line is compared exactly, so a line holding the address with extra blanks is
        // kept.
        if (WithoutLineEnd(line) == address)
            continue;
        kept += line;
        if (!line.endsWith('\n'))
            kept += '\n';
    }
    source.close();

    QFile::remove(tempPath);
    QFile temp(tempPath);
    // fsync pushes the kept lines to disk before the rename, so the rename never swaps in a file
    // whose data is not yet stored.
    const bool written = temp.open(QIODevice::WriteOnly) && MakeOwnerOnly(tempPath) && temp.write(kept) == kept.size()
        && temp.flush() && ::fsync(temp.handle()) == 0;
    temp.close();
    // rename() replaces the old file atomically: a failure at any point
    // leaves either the old list or the new one, never half of it.
    if (!written || std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
        SetError(error, QStringLiteral("could not rewrite %1").arg(path));
        QFile::remove(tempPath);
        return false;
    }
    return true;
}

} // namespace corvane
