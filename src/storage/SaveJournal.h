#pragma once

#include <QByteArray>
#include <QList>

namespace corvane {

// What tells one version of a file from another: its inode, size and the
// time of its last change of contents. A rename keeps all three.
struct FileStamp {
    bool valid = false; // false: no file
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp &o) const
    {
        return valid == o.valid && (!valid || (inode == o.inode && size == o.size && modifiedNs == o.modifiedNs));
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};

// The stamp of the file at `native` itself (a link is not followed).
FileStamp StampOfPath(const QByteArray &native);
FileStamp StampOfDescriptor(int fd);

// One file of a change of several, as its journal lists it: the file
// replaced, the complete new file that replaces it (until it is renamed),
// and the old file's second name (empty: none), with the stamps of the old
// file (invalid: there was none) and of the new one.
struct JournalEntry {
    QByteArray target;
    QByteArray temp;
    QByteArray previous;
    FileStamp oldStamp;
    FileStamp newStamp;
};

// The journal's text: one line per file, paths in `folder` by their bare
// names (so a folder moved as a whole keeps its journals), then "end".
QByteArray EncodeJournal(const QList<JournalEntry> &entries, const QByteArray &folder);
// False when the text is not a whole journal (one cut short by a crash
// while it was written, before any file was renamed).
bool DecodeJournal(const QByteArray &text, const QByteArray &folder, QList<JournalEntry> *entries);

} // namespace corvane
