#include "storage/SafeSave.h"

#include "storage/SaveJournal.h"
#include "storage/SystemCalls.h"
#include "storage/TaggedRecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane {

namespace {
// What an error number means to the person saving, and what to do.
struct ErrorExplanation {
    int errorNumber;
    const char *text; // %1: the file
};
const ErrorExplanation kErrorExplanations[] = {
    { ENOSPC, "The disk is full: free some space, then save again." },
    { EDQUOT, "Your share of the disk is used up: free some space, then save again." },
    { EIO,
        "The disk reported an error while %1 was being saved. The disk may be failing: "
        "copy the data folder to another disk, then save again." },
    { EACCES,
        "Permission was refused for %1: it or its folder is not writable by you. "
        "Give yourself write permission, then save again." },
    { EPERM,
        "Permission was refused for %1: it or its folder is not writable by you. "
        "Give yourself write permission, then save again." },
    { EROFS, "The disk that holds %1 is read-only: make it writable, then save again." },
    { ELOOP,
        "%1 is a symbolic link that leads back to itself, not to a file. Put the record file in its place, "
        "then save again." },
};

// A hidden name beside the target, unlikely to be taken.
QByteArray siblingName(const QString &path, const char *kind)
{
    const QFileInfo info(path);
    const QString name = QStringLiteral("%1/.%2.%3-%4")
                             .arg(info.absolutePath(), info.fileName(), QLatin1String(kind))
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    return QFile::encodeName(name);
}

// Gathers small pieces into large writes through one reused buffer; large
// pieces go straight through.
class BufferedSink : public SaveSink {
public:
    BufferedSink(int fd, const QString &path)
        : fd_(fd)
        , path_(path)
    {
        buffer_.reserve(kChunk);
    }

    bool write(const char *bytes, qint64 count) override
    {
        if (failed_)
            return false;
        if (buffer_.size() + count > kChunk && !flush())
            return false;
        if (count >= kChunk)
            return put(bytes, count);
        buffer_.append(bytes, qsizetype(count));
        return true;
    }

    bool flush()
    {
        if (failed_)
            return false;
        const bool ok = put(buffer_.constData(), buffer_.size());
        buffer_.resize(0);
        return ok;
    }

private:
    bool put(const char *bytes, qint64 count)
    {
        int errorNumber = 0;
        if (!WriteTaggedBytes(fd_, bytes, count, &errorNumber)) {
            failed_ = true;
            setError(SaveErrorMessage(errorNumber, path_));
        }
        return !failed_;
    }

    static constexpr qint64 kChunk = 1 << 20;
    int fd_;
    QString path_;
    QByteArray buffer_;
    bool failed_ = false;
};

void setText(QString *out, const QString &text)
{
    if (out)
        *out = text;
}
} // namespace

QString SaveErrorExplanation(int errorNumber, const QString &path)
{
    for (const ErrorExplanation &e : kErrorExplanations) {
        if (e.errorNumber == errorNumber) {
            const QString explanation = QString::fromLatin1(e.text);
            return explanation.contains(QLatin1String("%1")) ? explanation.arg(path) : explanation;
        }
    }
    return QString();
}

QString SaveErrorMessage(int errorNumber, const QString &path)
{
    return QStringLiteral("Error code: %1\n").arg(errorNumber) + SaveErrorExplanation(errorNumber, path);
}

QString CannotOpenMessage(int errorNumber, const QString &path)
{
    const QString explanation = SaveErrorExplanation(errorNumber, path);
    return QStringLiteral("Cannot open file %1\n").arg(path)
        + (explanation.isEmpty() ? QStringLiteral("Error code: %1").arg(errorNumber) : explanation);
}

namespace {
// The final target of `path` through its symbolic links; false for a loop
// of links (or a link to itself), which leads to no file.
bool resolveTarget(const QString &path, QString *target)
{
    QString current = path;
    // As many links as the system itself follows.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            *target = current;
            return true;
        }
        const QByteArray native = QFile::encodeName(current);
        QByteArray next(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(native.constData(), next.data(), size_t(next.size()));
        if (n <= 0 || n >= next.size()) {
            *target = current;
            return true;
        }
        next.truncate(n);
        const QString name = QFile::decodeName(next);
        current = QDir::cleanPath(QDir::isAbsolutePath(name) ? name : info.absolutePath() + QLatin1Char('/') + name);
    }
    *target = path;
    return false;
}
} // namespace

QString ResolveSaveTarget(const QString &path)
{
    QString target;
    resolveTarget(path, &target);
    return target;
}

bool IsLinkLoop(const QString &path)
{
    QString target;
    return !resolveTarget(path, &target);
}

bool WriteTaggedBytes(int fd, const char *bytes, qint64 count, int *errorNumber)
{
    SystemCalls &sys = SystemCalls::instance();
    while (count > 0) {
        // Large writes go in pieces: one write call moves at most about 2 GB.
        const size_t piece = size_t(qMin<qint64>(count, qint64(1) << 30));
        const ssize_t n = sys.write(fd, bytes, piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (errorNumber)
                *errorNumber = n < 0 ? errno : EIO;
            return false;
        }
        bytes += n;
        count -= n;
    }
    return true;
}

bool SaveFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    return SaveFileSafely(
        path, [&bytes](SaveSink &sink) { return sink.write(bytes.constData(), bytes.size()); }, {}, error);
}

bool SaveFileSafely(const QString &path, const std::function<bool(SaveSink &)> &produce,
    const std::function<bool(QString *)> &beforeReplace, QString *error)
{
    SaveFileStep step;
    step.path = path;
    step.produce = produce;
    step.beforeReplace = beforeReplace;
    return SaveFilesSafely({ step }, error);
}

// ---- the steps of a save ------------------------------------------------

namespace {
// One file of a save on its way: the new file beside its target, the old
// one's second name, and how far it got.
struct PendingFile {
    QString givenPath; // as the caller named it, for messages
    QByteArray target; // the file replaced: a link's target, not the link
    QByteArray folder;
    QByteArray temp; // the new file until it is renamed, empty for none
    QByteArray previous; // the old file's second name, empty for none
    FileStamp oldStamp; // invalid: there was no old file
    FileStamp newStamp;
    bool hadOld = false;
    bool replaced = false;
};

bool failWith(QString *error, int errorNumber, const QString &path)
{
    setText(error, SaveErrorMessage(errorNumber, path));
    return false;
}

bool pendingFileFor(const SaveFileStep &step, PendingFile *f, QString *error)
{
    // A link stays a link: its target is what is replaced, and the new file
    // is written beside the target so the rename stays in one folder. A
    // loop of links leads to no file: replacing the link would lose it.
    QString target;
    if (!resolveTarget(step.path, &target))
        return failWith(error, ELOOP, step.path);
    const QFileInfo info(target);
    f->givenPath = step.path;
    f->target = QFile::encodeName(QDir::cleanPath(info.absoluteFilePath()));
    f->folder = QFile::encodeName(QDir::cleanPath(info.absolutePath()));
    return true;
}

// Creates the new file beside the target, exclusively, owner only.
int createNewFile(PendingFile &file, QString *error)
{
    SystemCalls &sys = SystemCalls::instance();
    const QString target = QFile::decodeName(file.target);
    int fd = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        file.temp = siblingName(target, "saving");
        fd = sys.open(file.temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        openError = errno;
        if (fd < 0 && openError != EEXIST)
            break;
    }
    if (fd < 0) {
        file.temp.clear();
        setText(error, CannotOpenMessage(openError, file.givenPath));
    }
    return fd;
}

// Writes one new file beside its target, synced and closed. On failure
// nothing of it is left and `error` tells why.
bool writeNewFile(const SaveFileStep &step, PendingFile &file, QString *error)
{
    SystemCalls &sys = SystemCalls::instance();
    const int fd = createNewFile(file, error);
    if (fd < 0)
        return false;
    auto abandon = [&](int errorNumber, bool fdOpen) {
        if (fdOpen)
            sys.close(fd);
        sys.unlink(file.temp.constData());
        file.temp.clear();
        if (errorNumber != 0)
            setText(error, SaveErrorMessage(errorNumber, file.givenPath));
        return false;
    };
    // The umask may have taken more than the group and others' bits.
    if (sys.fchmod(fd, 0600) != 0)
        return abandon(errno, true);
    {
        BufferedSink sink(fd, file.givenPath);
        if (!(step.produce ? step.produce(sink) : true) || !sink.flush()) {
            setText(error, sink.error());
            return abandon(0, true);
        }
    }
    if (sys.fsync(fd) != 0)
        return abandon(errno, true);
    file.newStamp = StampOfDescriptor(fd);
    if (sys.close(fd) != 0)
        return abandon(errno, false);
    return true;
}

// 1. Every new file complete and on disk, the old ones untouched; then
// each step may still refuse its replacement.
bool writeNewFiles(const QList<SaveFileStep> &steps, QList<PendingFile> &files, QString *error)
{
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!writeNewFile(steps.at(i), files[i], error))
            return false;
    }
    for (const SaveFileStep &step : steps) {
        QString refusal;
        if (step.beforeReplace && !step.beforeReplace(&refusal)) {
            setText(error, refusal);
            return false;
        }
    }
    return true;
}

// Gives the old file a second name, which lets a failure after the rename
// put it back exactly as it was. Folders that cannot hold a second name
// still get an atomic replacement, only without that way back.
bool keepOldFile(PendingFile &f, QString *error)
{
    f.oldStamp = StampOfPath(f.target);
    f.hadOld = f.oldStamp.valid;
    if (!f.hadOld)
        return true;
    f.previous = siblingName(QFile::decodeName(f.target), "previous");
    if (SystemCalls::instance().link(f.target.constData(), f.previous.constData()) == 0)
        return true;
    const int linkError = errno;
    f.previous.clear();
    if (linkError == EPERM || linkError == ENOTSUP || linkError == EOPNOTSUPP || linkError == ENOSYS
        || linkError == EMLINK)
        return true;
    return failWith(error, linkError, f.givenPath);
}

// 2. Each new file renamed over its old one, the old one kept under a
// second name until all are in place.
bool replaceOldFiles(QList<PendingFile> &files, QString *error)
{
    for (PendingFile &f : files) {
        if (!keepOldFile(f, error))
            return false;
        if (SystemCalls::instance().rename(f.temp.constData(), f.target.constData()) != 0)
            return failWith(error, errno, f.givenPath);
        f.temp.clear();
        f.replaced = true;
    }
    return true;
}

// Syncs one folder, so that the names changed in it are on disk; gives the
// system's error number, 0 on success.
int syncFolder(const QByteArray &folder)
{
    SystemCalls &sys = SystemCalls::instance();
    const int dirFd = sys.open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0)
        return errno;
    const int syncError = sys.fsync(dirFd) != 0 ? errno : 0;
    // Closing a folder that was synced cannot lose anything.
    sys.close(dirFd);
    return syncError;
}

// 3. The renames on disk: every folder involved synced (and `extra`, when
// given). A failure names the first file saved in that folder.
bool syncFolders(const QList<PendingFile> &files, QString *error, const QByteArray &extra = QByteArray())
{
    QList<QByteArray> done;
    for (const PendingFile &f : files) {
        if (done.contains(f.folder))
            continue;
        done.append(f.folder);
        if (const int syncError = syncFolder(f.folder))
            return failWith(error, syncError, f.givenPath);
    }
    if (!extra.isEmpty() && !done.contains(extra)) {
        if (const int syncError = syncFolder(extra))
            return failWith(error, syncError, files.first().givenPath);
    }
    return true;
}

// Puts back the old contents of every file already replaced; false when
// one could not be put back (it then holds its complete new contents, its
// old ones stay under the second name).
bool putBack(QList<PendingFile> &files)
{
    SystemCalls &sys = SystemCalls::instance();
    bool all = true;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        PendingFile &f = files[i];
        if (!f.replaced)
            continue;
        if (!f.previous.isEmpty() && sys.rename(f.previous.constData(), f.target.constData()) == 0) {
            f.previous.clear();
            f.replaced = false;
        } else if (f.previous.isEmpty() && !f.hadOld && sys.unlink(f.target.constData()) == 0) {
            f.replaced = false;
        } else {
            all = false;
        }
    }
    return all;
}

// Removes the new files not in place and the second names of the old files
// still in place.
void removeSaveFiles(QList<PendingFile> &files)
{
    SystemCalls &sys = SystemCalls::instance();
    for (PendingFile &f : files) {
        if (f.replaced)
            continue;
        if (!f.temp.isEmpty())
            sys.unlink(f.temp.constData());
        if (!f.previous.isEmpty())
            sys.unlink(f.previous.constData());
        f.temp.clear();
        f.previous.clear();
    }
}

void rollBack(QList<PendingFile> &files)
{
    putBack(files);
    removeSaveFiles(files);
}

// Closes a descriptor on a thread of its own. The last close of a removed
// file is where the file system frees it (for a large record file its cached
// pages and blocks, several milliseconds); the person saving need not wait
// for that. If the program ends first, the system closes it just the same.
void closeInBackground(int fd)
{
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error &) {
        ::close(fd); // no thread to be had: free it here
    }
}

// 4. Tidying: the old files' second names go. The old file is held open
// while its last name is removed, so the removal only drops the name and
// the freeing happens in the background.
void dropOldFiles(const QList<PendingFile> &files)
{
    SystemCalls &sys = SystemCalls::instance();
    for (const PendingFile &f : files) {
        if (f.previous.isEmpty())
            continue;
        const int fd = sys.open(f.previous.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        sys.unlink(f.previous.constData());
        if (fd >= 0)
            closeInBackground(fd);
    }
}

// ---- changes of several files: the journal --------------------------------

const QRegularExpression &journalPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.(journal|rollback)-([0-9a-f]{8})$"));
    return pattern;
}

// The journal of a change of several files, hidden beside the first file
// named: written and synced once every new file is complete and every old
// one has its second name, before the first rename. While it is there, the
// next start finishes the change (every new file still beside its target
// is renamed over it) or, once it is renamed to ".rollback-", undoes it
// (every old file put back); see FinishInterruptedSaves.
class Journal {
public:
    explicit Journal(const QString &firstPath)
    {
        const QFileInfo info(firstPath);
        folder_ = QFile::encodeName(QDir::cleanPath(info.absolutePath()));
        name_ = QFile::encodeName(info.fileName());
    }

    const QByteArray &folder() const { return folder_; }

    bool write(const QList<PendingFile> &files, QString *error)
    {
        SystemCalls &sys = SystemCalls::instance();
        QList<JournalEntry> entries;
        for (const PendingFile &f : files)
            entries.append({ f.target, f.temp, f.previous, f.oldStamp, f.newStamp });
        const QByteArray text = EncodeJournal(entries, folder_);
        const QString first = files.first().givenPath;
        int fd = -1;
        for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
            hex_ = QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
            path_ = pathOf("journal");
            fd = sys.open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            path_.clear();
            return failWith(error, errno, first);
        }
        int errorNumber = 0;
        if (!WriteTaggedBytes(fd, text.constData(), text.size(), &errorNumber) || sys.fsync(fd) != 0) {
            errorNumber = errorNumber ? errorNumber : errno;
            sys.close(fd);
            remove();
            return failWith(error, errorNumber, first);
        }
        if (sys.close(fd) != 0) {
            errorNumber = errno;
            remove();
            return failWith(error, errorNumber, first);
        }
        return true;
    }

    // Says, by one rename, that the change is being undone: from then on
    // the next start puts the old files back instead of finishing it.
    bool markRollingBack()
    {
        const QByteArray rollback = pathOf("rollback");
        if (path_.isEmpty() || SystemCalls::instance().rename(path_.constData(), rollback.constData()) != 0)
            return false;
        path_ = rollback;
        return true;
    }

    void remove()
    {
        if (!path_.isEmpty())
            SystemCalls::instance().unlink(path_.constData());
        path_.clear();
    }

private:
    QByteArray pathOf(const char *kind) const { return folder_ + "/." + name_ + '.' + kind + '-' + hex_; }

    QByteArray folder_;
    QByteArray name_;
    QByteArray hex_;
    QByteArray path_;
};

// Renames every new file not yet in place over its target.
bool renameRemaining(QList<PendingFile> &files, int *errorNumber, const PendingFile **failed)
{
    for (PendingFile &f : files) {
        if (f.replaced)
            continue;
        if (SystemCalls::instance().rename(f.temp.constData(), f.target.constData()) != 0) {
            *errorNumber = errno;
            *failed = &f;
            return false;
        }
        f.temp.clear();
        f.replaced = true;
    }
    return true;
}

// A rename or the folder sync failed with some files already replaced
// (`why` tells it). The files go back to their old contents when the
// journal can first say so; otherwise the change is finished instead, since
// going back unannounced could leave the next start a mixed set. Whatever
// cannot be done here is left, with the journal, to the next start.
bool undoOrFinish(QList<PendingFile> &files, Journal &journal, const QString &why, QString *error)
{
    if (!journal.markRollingBack()) {
        int errorNumber = 0;
        const PendingFile *failed = nullptr;
        if (renameRemaining(files, &errorNumber, &failed) && syncFolders(files, nullptr, journal.folder())) {
            journal.remove();
            dropOldFiles(files);
            return true;
        }
        setText(error, why);
        return false;
    }
    syncFolder(journal.folder());
    if (putBack(files)) {
        syncFolders(files, nullptr, journal.folder());
        removeSaveFiles(files);
        journal.remove();
    }
    setText(error, why);
    return false;
}

// Steps 2 to 4 for several files, under a journal.
bool replaceTogether(QList<PendingFile> &files, QString *error)
{
    Journal journal(files.first().givenPath);
    for (PendingFile &f : files) {
        if (!keepOldFile(f, error)) {
            rollBack(files);
            return false;
        }
    }
    if (!journal.write(files, error) || !syncFolders(files, error, journal.folder())) {
        // Nothing renamed yet: the new files go before the journal, so a
        // journal left behind never finishes a change that was refused.
        rollBack(files);
        journal.remove();
        return false;
    }
    int errorNumber = 0;
    const PendingFile *failed = nullptr;
    QString why;
    if (!renameRemaining(files, &errorNumber, &failed))
        why = SaveErrorMessage(errorNumber, failed->givenPath);
    else if (syncFolders(files, &why, journal.folder())) {
        journal.remove();
        dropOldFiles(files);
        return true;
    }
    return undoOrFinish(files, journal, why, error);
}
} // namespace

bool SaveFilesSafely(const QList<SaveFileStep> &steps, QString *error)
{
    QList<PendingFile> files(steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!pendingFileFor(steps.at(i), &files[i], error))
            return false;
    }
    if (files.isEmpty())
        return true;
    if (!writeNewFiles(steps, files, error)) {
        rollBack(files);
        return false;
    }
    // One file: its rename alone is the change, no journal needed.
    if (files.size() > 1)
        return replaceTogether(files, error);
    if (!replaceOldFiles(files, error) || !syncFolders(files, error)) {
        rollBack(files);
        return false;
    }
    dropOldFiles(files);
    return true;
}

// ---- at start -----------------------------------------------------------

namespace {
QString describeTargets(const QList<JournalEntry> &entries)
{
    QStringList names;
    for (const JournalEntry &e : entries)
        names.append(QFile::decodeName(e.target));
    return names.join(QLatin1String(", "));
}

// Where one file of an interrupted change stands: 1 new, 0 old, -1 neither
// (a later save or another program changed it since).
int standing(const JournalEntry &e)
{
    const FileStamp now = StampOfPath(e.target);
    if (now == e.newStamp)
        return 1;
    return now == e.oldStamp ? 0 : -1;
}

// Finishes or undoes the change one journal describes. Gives a problem text
// when it could do neither; the journal then stays for the next start.
QString finishJournal(const QString &journalPath, bool rollingBack)
{
    SystemCalls &sys = SystemCalls::instance();
    const QByteArray native = QFile::encodeName(journalPath);
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(QFileInfo(journalPath).absolutePath()));
    QByteArray text;
    if (!ReadWholeFile(journalPath, &text)) {
        return QStringLiteral("A save interrupted in %1 could not be checked: %2 cannot be read.")
            .arg(QFile::decodeName(folder), journalPath);
    }
    QList<JournalEntry> entries;
    QList<int> where;
    bool current = DecodeJournal(text, folder, &entries);
    if (!current)
        entries.clear();
    for (const JournalEntry &e : entries) {
        where.append(standing(e));
        current = current && where.last() >= 0;
    }
    bool canFinish = true;
    bool canUndo = true;
    bool begun = false; // a file already replaced
    for (qsizetype i = 0; current && i < entries.size(); ++i) {
        begun = begun || where.at(i) == 1;
        const JournalEntry &e = entries.at(i);
        canFinish = canFinish && (where.at(i) == 1 || StampOfPath(e.temp) == e.newStamp);
        canUndo = canUndo && (where.at(i) == 0 || !e.oldStamp.valid || StampOfPath(e.previous) == e.oldStamp);
    }
    if (current && !canFinish && !canUndo) {
        return QStringLiteral("A save interrupted in %1 could be neither finished nor undone: %2 are left as "
                              "they are.")
            .arg(QFile::decodeName(folder), describeTargets(entries));
    }
    // A journal cut short was written before any rename; one whose files
    // were changed since is spent. Either way there is nothing to do. A
    // change none of whose files was replaced yet is dropped: the save that
    // began it never said it succeeded.
    const bool finish = begun && canFinish && (!rollingBack || !canUndo);
    for (qsizetype i = 0; current && i < entries.size(); ++i) {
        const JournalEntry &e = entries.at(i);
        int rc = 0;
        if (finish && where.at(i) == 0)
            rc = sys.rename(e.temp.constData(), e.target.constData());
        else if (!finish && where.at(i) == 1)
            rc = e.oldStamp.valid ? sys.rename(e.previous.constData(), e.target.constData())
                                  : sys.unlink(e.target.constData());
        if (rc != 0) {
            return QStringLiteral("A save interrupted in %1 could not be %2: %3\n%4 are left as they are; Orvik "
                                  "tries again at its next start.")
                .arg(QFile::decodeName(folder), finish ? QStringLiteral("finished") : QStringLiteral("undone"),
                    SaveErrorMessage(errno, QFile::decodeName(e.target)).trimmed(), describeTargets(entries));
        }
    }
    for (const JournalEntry &e : entries)
        syncFolder(QFile::encodeName(QFileInfo(QFile::decodeName(e.target)).absolutePath()));
    syncFolder(folder);
    for (const JournalEntry &e : entries) {
        sys.unlink(e.temp.constData());
        if (!e.previous.isEmpty())
            sys.unlink(e.previous.constData());
    }
    sys.unlink(native.constData());
    return QString();
}

// The files the journals in `folder` still need; false when a journal
// there cannot be read (then nothing may be taken as a stray copy).
bool filesJournalsNeed(const QString &folder, QSet<QByteArray> *needed)
{
    const QByteArray nativeFolder = QFile::encodeName(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!journalPattern().match(name).hasMatch())
            continue;
        QByteArray text;
        if (!ReadWholeFile(folder + QLatin1Char('/') + name, &text))
            return false;
        QList<JournalEntry> entries;
        if (!DecodeJournal(text, nativeFolder, &entries))
            continue; // cut short before any rename: its files are strays
        for (const JournalEntry &e : entries) {
            needed->insert(e.temp);
            needed->insert(e.previous);
        }
    }
    return true;
}
} // namespace

QStringList FinishInterruptedSaves(const QString &folder)
{
    QStringList problems;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = journalPattern().match(name);
        if (!m.hasMatch())
            continue;
        const QString problem
            = finishJournal(folder + QLatin1Char('/') + name, m.captured(2) == QLatin1String("rollback"));
        if (!problem.isEmpty())
            problems.append(problem);
    }
    return problems;
}

QStringList RemoveLeftoverSaveFiles(const QString &folder)
{
    static const QRegularExpression leftover(QStringLiteral("^\\.(.+)\\.(saving|previous)-[0-9a-f]{8}$"));
    QStringList removed;
    QSet<QByteArray> needed;
    if (!filesJournalsNeed(folder, &needed))
        return removed;
    auto sweep = [&](const QString &dir, const QString &onlyFor) {
        const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            const QRegularExpressionMatch m = leftover.match(name);
            if (!m.hasMatch() || (!onlyFor.isEmpty() && m.captured(1) != onlyFor))
                continue;
            const QString full = QDir::cleanPath(QFileInfo(dir + QLatin1Char('/') + name).absoluteFilePath());
            struct stat st;
            const QByteArray native = QFile::encodeName(full);
            if (needed.contains(native) || ::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (::unlink(native.constData()) == 0)
                removed.append(full);
        }
    };
    sweep(folder, QString());
    // A record file kept elsewhere through a link is saved beside its target.
    const QFileInfoList links = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : links) {
        if (!info.isSymLink())
            continue;
        const QFileInfo target(ResolveSaveTarget(info.absoluteFilePath()));
        if (target.absolutePath() != QFileInfo(folder).absoluteFilePath())
            sweep(target.absolutePath(), target.fileName());
    }
    return removed;
}

} // namespace corvane
