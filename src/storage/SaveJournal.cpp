/*
 * Turns the journal of a multi-file save into text and back, and takes the stamps it records.
 * EncodeJournal writes the header, one "file" line per entry with five space-separated fields
 * (target, new file, second name, old stamp, new stamp), then "end". DecodeJournal accepts only
 * that exact shape, so a journal cut short decodes as false. A "-" field stands for an empty path
 * or an invalid stamp.
 */
#include "storage/SaveJournal.h"

#include <sys/stat.h>

namespace corvane {

namespace {
const QByteArray kHeader("corvane save journal 1");
const QByteArray kEnd("end");

FileStamp stampOf(const struct stat &st)
{
    FileStamp s;
    s.valid = true;
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    // Nanoseconds since the epoch: 12 s and 5 ns gives 12000000005.
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

QByteArray encodePath(const QByteArray &path, const QByteArray &folder)
{
    if (path.isEmpty())
        return QByteArray("-");
    const QByteArray prefix = folder + '/';
    // Only direct children lose the folder: "/d/a" in "/d" becomes "a", while "/d/sub/a" keeps its
    // full path.
    const bool inFolder = path.startsWith(prefix) && path.indexOf('/', prefix.size()) < 0;
    // Spaces become %20 so a name cannot split the space-separated fields; '/' is kept as it is.
    return (inFolder ? path.mid(prefix.size()) : path).toPercentEncoding("/");
}

QByteArray decodePath(const QByteArray &field, const QByteArray &folder)
{
    if (field == "-")
        return QByteArray();
    const QByteArray path = QByteArray::fromPercentEncoding(field);
    // A bare name is resolved against the folder given now, so a moved folder still finds its
    // files.
    return path.startsWith('/') ? path : folder + '/' + path;
}

QByteArray encodeStamp(const FileStamp &s)
{
    if (!s.valid)
        return QByteArray("-");
    return QByteArray::number(s.inode) + ':' + QByteArray::number(s.size) + ':' + QByteArray::number(s.modifiedNs);
}

bool decodeStamp(const QByteArray &field, FileStamp *s)
{
    *s = FileStamp();
    if (field == "-")
        return true;
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 3)
        return false;
    bool ok[3] = { false, false, false };
    s->inode = parts.at(0).toULongLong(&ok[0]);
    s->size = parts.at(1).toLongLong(&ok[1]);
    s->modifiedNs = parts.at(2).toLongLong(&ok[2]);
    s->valid = true;
    return ok[0] && ok[1] && ok[2];
}
} // namespace

FileStamp StampOfPath(const QByteArray &native)
{
    struct stat st;
    return ::lstat(native.constData(), &st) == 0 ? stampOf(st) : FileStamp();
}

FileStamp StampOfDescriptor(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? stampOf(st) : FileStamp();
}

QByteArray EncodeJournal(const QList<JournalEntry> &entries, const QByteArray &folder)
{
    QByteArray text = kHeader + '\n';
    for (const JournalEntry &e : entries) {
        text += "file " + encodePath(e.target, folder) + ' ' + encodePath(e.temp, folder) + ' '
            + encodePath(e.previous, folder) + ' ' + encodeStamp(e.oldStamp) + ' ' + encodeStamp(e.newStamp) + '\n';
    }
    return text + kEnd + '\n';
}

bool DecodeJournal(const QByteArray &text, const QByteArray &folder, QList<JournalEntry> *entries)
{
    entries->clear();
    const QList<QByteArray> lines = text.split('\n');
    // Header, files, "end" and the empty text after the last line end.
    if (lines.size() < 4 || lines.first() != kHeader || lines.at(lines.size() - 2) != kEnd || !lines.last().isEmpty())
        return false;
    // Skips the header and the last two lines ("end" and the empty text).
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines.at(i).split(' ');
        JournalEntry e;
        // The target and the new file must be named and the new stamp must be valid; the second
        // name may be "-".
        if (fields.size() != 6 || fields.at(0) != "file" || fields.at(1) == "-" || fields.at(2) == "-"
            || !decodeStamp(fields.at(4), &e.oldStamp) || !decodeStamp(fields.at(5), &e.newStamp) || !e.newStamp.valid)
            return false;
        e.target = decodePath(fields.at(1), folder);
        e.temp = decodePath(fields.at(2), folder);
        e.previous = decodePath(fields.at(3), folder);
        entries->append(e);
    }
    // A journal that lists no files is treated as not whole.
    return !entries->isEmpty();
}

} // namespace corvane
