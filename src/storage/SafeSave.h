#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace corvane {

// Replaces the file at `path` with `bytes` so that it is never lost or left
// half written:
//   1. a new file is created beside it, exclusively, readable by the owner
//      only (0600 whatever the umask);
//   2. the bytes are written, synced to disk and the file closed, each result
//      checked;
//   3. the old file gets a second name, the new one is renamed over it and
//      the folder is synced, so the rename itself is on disk;
//   4. the second name of the old file is removed.
// When any step fails, the new file is removed, the old file is left (or put
// back) exactly as it was, and the failure is shown: "Cannot open file %s"
// when the new file cannot be created, "Error code: %d\n" with the system's
// error number otherwise. Gives true only when every step succeeded.
bool SaveFileSafely(const QString &path, const QByteArray &bytes);

// Where a streamed save puts its bytes; they reach the new file in large
// pieces. write gives false after a write error (its message shown).
class SaveSink {
public:
    virtual ~SaveSink() = default;
    virtual bool write(const char *bytes, qint64 count) = 0;
};

// The same safe save with the bytes produced piece by piece, so that a large
// file is never held twice in memory. When `produce` gives false the save is
// abandoned (the new file removed, the old one untouched); it shows its own
// message. `beforeReplace`, when given, runs once the new file is complete
// and synced, just before it replaces the old one; giving false abandons the
// save the same way.
bool SaveFileSafely(const QString &path, const std::function<bool(SaveSink &)> &produce,
    const std::function<bool()> &beforeReplace = {});

// One file of a save that changes several files together.
struct SaveFileStep {
    QString path;
    std::function<bool(SaveSink &)> produce;
    std::function<bool()> beforeReplace; // optional, as for SaveFileSafely
};

// Replaces several files as one change, as far as the next reading of them
// can tell: every new file is written and synced beside its old one first;
// only when all are complete are they renamed over the old ones, in order.
// When a rename or the folder sync fails, the files already replaced get
// their old contents back, so the files stay all old (false) or all new
// (true). Messages as for SaveFileSafely, one per failure.
bool SaveFilesSafely(const QList<SaveFileStep> &steps);

// Writes all bytes to an open file, retrying short writes; on failure shows
// "Error code: %d\n" with the error number and gives false.
bool WriteTaggedBytes(int fd, const char *bytes, qint64 count);

} // namespace corvane
