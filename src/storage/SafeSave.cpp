#include "storage/SafeSave.h"

#include "storage/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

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

bool exists(const QByteArray &native)
{
    struct stat st;
    return ::lstat(native.constData(), &st) == 0;
}

void setText(QString *out, const QString &text)
{
    if (out)
        *out = text;
}
} // namespace

QString SaveErrorMessage(int errorNumber, const QString &path)
{
    QString text = QStringLiteral("Error code: %1\n").arg(errorNumber);
    for (const ErrorExplanation &e : kErrorExplanations) {
        if (e.errorNumber == errorNumber) {
            const QString explanation = QString::fromLatin1(e.text);
            text += explanation.contains(QLatin1String("%1")) ? explanation.arg(path) : explanation;
            break;
        }
    }
    return text;
}

QString ResolveSaveTarget(const QString &path)
{
    QString current = path;
    // As many links as the system itself follows.
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QByteArray native = QFile::encodeName(current);
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return current;
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        current = QDir::cleanPath(QDir::isAbsolutePath(next) ? next : info.absolutePath() + QLatin1Char('/') + next);
    }
    return path; // a loop of links: the link itself is replaced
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

QStringList RemoveLeftoverSaveFiles(const QString &folder)
{
    static const QRegularExpression leftover(QStringLiteral("^\\.(.+)\\.(saving|previous)-[0-9a-f]{8}$"));
    QStringList removed;
    auto sweep = [&](const QString &dir, const QString &onlyFor) {
        const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            const QRegularExpressionMatch m = leftover.match(name);
            if (!m.hasMatch() || (!onlyFor.isEmpty() && m.captured(1) != onlyFor))
                continue;
            const QString full = dir + QLatin1Char('/') + name;
            struct stat st;
            const QByteArray native = QFile::encodeName(full);
            if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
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
    bool hadOld = false;
    bool replaced = false;
};

PendingFile pendingFileFor(const SaveFileStep &step)
{
    // A link stays a link: its target is what is replaced, and the new file
    // is written beside the target so the rename stays in one folder.
    const QString target = ResolveSaveTarget(step.path);
    PendingFile f;
    f.givenPath = step.path;
    f.target = QFile::encodeName(target);
    f.folder = QFile::encodeName(QFileInfo(target).absolutePath());
    return f;
}

bool failWith(QString *error, int errorNumber, const QString &path)
{
    setText(error, SaveErrorMessage(errorNumber, path));
    return false;
}

// Creates the new file beside the target, exclusively, owner only.
int createNewFile(PendingFile &file, QString *error)
{
    SystemCalls &sys = SystemCalls::instance();
    const QString target = QFile::decodeName(file.target);
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        file.temp = siblingName(target, "saving");
        fd = sys.open(file.temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        file.temp.clear();
        setText(error, QStringLiteral("Cannot open file %1").arg(file.givenPath));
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
    f.hadOld = exists(f.target);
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

// 3. The renames on disk: every folder involved synced. A failure names
// the first file saved in that folder.
bool syncFolders(const QList<PendingFile> &files, QString *error)
{
    SystemCalls &sys = SystemCalls::instance();
    QList<QByteArray> done;
    for (const PendingFile &f : files) {
        if (done.contains(f.folder))
            continue;
        done.append(f.folder);
        int syncError = 0;
        const int dirFd = sys.open(f.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (dirFd < 0) {
            syncError = errno;
        } else {
            if (sys.fsync(dirFd) != 0)
                syncError = errno;
            // Closing a folder that was synced cannot lose anything.
            sys.close(dirFd);
        }
        if (syncError != 0)
            return failWith(error, syncError, f.givenPath);
    }
    return true;
}

// Puts back the old contents of every file already replaced and removes
// what is left of the others. A file that cannot be put back already holds
// its complete new contents; its old ones stay under the second name.
void rollBack(QList<PendingFile> &files)
{
    SystemCalls &sys = SystemCalls::instance();
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        PendingFile &f = files[i];
        if (f.replaced) {
            if (!f.previous.isEmpty()) {
                if (sys.rename(f.previous.constData(), f.target.constData()) == 0)
                    f.previous.clear();
            } else if (!f.hadOld) {
                sys.unlink(f.target.constData());
            }
        } else if (!f.temp.isEmpty()) {
            sys.unlink(f.temp.constData());
        }
        if (!f.replaced && !f.previous.isEmpty())
            sys.unlink(f.previous.constData());
    }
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
} // namespace

bool SaveFilesSafely(const QList<SaveFileStep> &steps, QString *error)
{
    QList<PendingFile> files;
    files.reserve(steps.size());
    for (const SaveFileStep &step : steps)
        files.append(pendingFileFor(step));
    if (!writeNewFiles(steps, files, error) || !replaceOldFiles(files, error) || !syncFolders(files, error)) {
        rollBack(files);
        return false;
    }
    dropOldFiles(files);
    return true;
}

} // namespace corvane
