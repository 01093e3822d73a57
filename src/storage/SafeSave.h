#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
//   4. the second name of the old file is removed (the file system frees
//      the old file's space in the background, after the save returns).
// When `path` is a symbolic link, its target is replaced and the link stays.
// When any step fails, the new file is removed, the old file is left (or put
// back) exactly as it was, and `error` tells why: CannotOpenMessage when the
// new file cannot be created, otherwise the text of SaveErrorMessage. A
// symbolic link that leads back to itself is not replaced: the save fails.
// No file of the save is left beside the target once it returns (unless the
// system refuses even to remove it; the next start removes it then, see
// RemoveLeftoverSaveFiles). Gives true only when every step succeeded.
bool SaveFileSafely(const QString &path, const QByteArray &bytes, QString *error);

// Where a streamed save puts its bytes; they reach the new file in large
// pieces. write gives false after a write error (its text in error()).
class SaveSink {
public:
    virtual ~SaveSink() = default;
    virtual bool write(const char *bytes, qint64 count) = 0;

    // Why the save stops: set on a write error, or by the producer before it
    // gives false. The first reason is kept.
    void setError(const QString &text)
    {
        if (error_.isEmpty())
            error_ = text;
    }
    const QString &error() const { return error_; }

private:
    QString error_;
};

// The same safe save with the bytes produced piece by piece, so that a large
// file is never held in memory. When `produce` gives false the save is
// abandoned (the new file removed, the old one untouched) with the sink's
// error. `beforeReplace`, when given, runs once the new file is complete and
// synced, just before it replaces the old one; giving false (with its
// reason in the text) abandons the save the same way.
bool SaveFileSafely(const QString &path, const std::function<bool(SaveSink &)> &produce,
    const std::function<bool(QString *)> &beforeReplace, QString *error);

// One file of a save that changes several files together.
struct SaveFileStep {
    QString path;
    std::function<bool(SaveSink &)> produce;
    std::function<bool(QString *)> beforeReplace; // optional, as for SaveFileSafely
};

// Replaces several files as one change, as far as the next reading of them
// can tell: every new file is written and synced beside its old one first
// and every old one gets a second name; then a journal listing them is
// written and synced beside the first file (".<name>.journal-<hex>"), and
// only then are the new files renamed over the old ones, in order. When a
// rename or the folder sync fails, the journal is renamed to
// ".<name>.rollback-<hex>" and the files already replaced get their old
// contents back, so the files stay all old (false) or all new (true). A
// crash or a failure at any point leaves the journal to the next start,
// which finishes or undoes the change (FinishInterruptedSaves). The reason
// of a failure in `error`, as for SaveFileSafely. A path that is a symbolic
// link has its target replaced; the link stays. With one step this is
// SaveFileSafely: one rename is a change on its own, no journal is written.
bool SaveFilesSafely(const QList<SaveFileStep> &steps, QString *error);

// Writes all bytes to an open file, retrying short writes; false with the
// system's error number on failure.
bool WriteTaggedBytes(int fd, const char *bytes, qint64 count, int *errorNumber);

// The text of a failed save step: "Error code: %d\n" with the system's error
// number, followed by SaveErrorExplanation.
QString SaveErrorMessage(int errorNumber, const QString &path);
// What an error number means and what to do, for the errors a clinician
// meets (a full disk, a disk error, a permission refused on `path`, a
// read-only disk, a link that leads back to itself); empty for others.
QString SaveErrorExplanation(int errorNumber, const QString &path);
// The text when the new file cannot be created: "Cannot open file %s",
// then on a line of its own the explanation of the error (or its number).
QString CannotOpenMessage(int errorNumber, const QString &path);

// The file a save to `path` writes: `path` itself, or the final target when
// it is a symbolic link (relative links resolved against their folder). A
// loop of links gives `path`.
QString ResolveSaveTarget(const QString &path);
// Whether `path` is a symbolic link that leads back to itself (through
// other links or directly), so that it names no file.
bool IsLinkLoop(const QString &path);

// Finishes the changes of several files that a crash interrupted, from the
// journals in `folder`: once any file was replaced, every new file still
// beside its target is renamed over it (they were complete and synced
// before the journal was written); where the journal says the change was
// being undone, or no file was replaced yet, every old file is put back (or
// simply kept). Either way each set of files is whole again: all old or all
// new. A journal cut short (written before any rename) or one whose files
// were changed since is only removed. Run at start, holding the data
// folder's lock, before RemoveLeftoverSaveFiles. Gives a text for each
// change that could be neither finished nor undone (its journal stays).
QStringList FinishInterruptedSaves(const QString &folder);

// Removes the files an interrupted save leaves beside its target
// (".<name>.saving-<hex>", ".<name>.previous-<hex>") in `folder`, and beside
// the targets of symbolic links in it, except those a journal still needs.
// Run at start while holding the data folder's lock, after
// FinishInterruptedSaves: these are then only stray copies. Gives the
// paths removed.
QStringList RemoveLeftoverSaveFiles(const QString &folder);

} // namespace corvane
