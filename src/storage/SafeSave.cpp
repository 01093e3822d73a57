#include "storage/SafeSave.h"

#include "platform/Messages.h"
#include "storage/SystemCalls.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {
    void showErrorCode(int error) { ShowImportantMessage(QStringLiteral("Error code: %1\n").arg(error)); }

    // A hidden name beside the target, unlikely to be taken.
    QByteArray siblingName(const QString &path, const char *kind)
    {
        const QFileInfo info(path);
        const QString name = QStringLiteral("%1/.%2.%3-%4")
                                 .arg(info.absolutePath(), info.fileName(), QLatin1String(kind))
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        return QFile::encodeName(name);
    }

    // Gathers small pieces into large writes; large pieces go straight through.
    class BufferedSink : public SaveSink {
    public:
        explicit BufferedSink(int fd)
            : fd_(fd)
        {
            buffer_.reserve(kChunk);
        }

        bool write(const char *bytes, qint64 count) override
        {
            if (failed_)
                return false;
            if (buffer_.size() + count > kChunk && !flush())
                return false;
            if (count >= kChunk) {
                failed_ = !WriteTaggedBytes(fd_, bytes, count);
                return !failed_;
            }
            buffer_.append(bytes, qsizetype(count));
            return true;
        }

        bool flush()
        {
            if (failed_)
                return false;
            failed_ = !WriteTaggedBytes(fd_, buffer_.constData(), buffer_.size());
            buffer_.clear();
            return !failed_;
        }

        bool failed() const { return failed_; }

    private:
        static constexpr qint64 kChunk = 1 << 20;
        int fd_;
        QByteArray buffer_;
        bool failed_ = false;
    };

    bool exists(const QByteArray &native)
    {
        struct stat st;
        return ::lstat(native.constData(), &st) == 0;
    }
} // namespace

bool WriteTaggedBytes(int fd, const char *bytes, qint64 count)
{
    SystemCalls &sys = SystemCalls::instance();
    while (count > 0) {
        // Large writes go in pieces: one write call moves at most about 2 GB.
        const size_t piece = size_t(qMin<qint64>(count, qint64(1) << 30));
        const ssize_t n = sys.write(fd, bytes, piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            showErrorCode(n < 0 ? errno : EIO);
            return false;
        }
        bytes += n;
        count -= n;
    }
    return true;
}

bool SaveFileSafely(const QString &path, const QByteArray &bytes)
{
    return SaveFileSafely(
        path, [&bytes](SaveSink &sink) { return sink.write(bytes.constData(), bytes.size()); });
}

bool SaveFileSafely(const QString &path, const std::function<bool(SaveSink &)> &produce,
    const std::function<bool()> &beforeReplace)
{
    SystemCalls &sys = SystemCalls::instance();
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = siblingName(path, "saving");
        fd = sys.open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        ShowImportantMessage(QStringLiteral("Cannot open file %1").arg(path));
        return false;
    }

    auto abandon = [&](int error, bool fdOpen) {
        if (fdOpen)
            sys.close(fd);
        sys.unlink(temp.constData());
        showErrorCode(error);
        return false;
    };

    // The umask may have taken more than the group and others' bits.
    if (sys.fchmod(fd, 0600) != 0)
        return abandon(errno, true);
    {
        BufferedSink sink(fd);
        const bool produced = produce(sink);
        if (!produced || !sink.flush()) {
            // The message was shown where the failure happened.
            sys.close(fd);
            sys.unlink(temp.constData());
            return false;
        }
    }
    if (sys.fsync(fd) != 0)
        return abandon(errno, true);
    if (sys.close(fd) != 0)
        return abandon(errno, false);
    if (beforeReplace && !beforeReplace()) {
        sys.unlink(temp.constData());
        return false;
    }

    // A second name for the old file lets a failure after the rename put it
    // back exactly as it was.
    QByteArray previous;
    if (exists(target)) {
        previous = siblingName(path, "previous");
        if (sys.link(target.constData(), previous.constData()) != 0) {
            const int error = errno;
            previous.clear();
            // Folders that cannot hold a second name still get an atomic
            // replacement, only without the way back after the rename.
            if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != ENOSYS
                && error != EMLINK)
                return abandon(error, false);
        }
    }

    auto dropPrevious = [&] {
        if (!previous.isEmpty())
            sys.unlink(previous.constData());
    };

    if (sys.rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        dropPrevious();
        return abandon(error, false);
    }

    // Until the folder is synced the rename may not survive a crash.
    int error = 0;
    const int dirFd = sys.open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd < 0) {
        error = errno;
    } else {
        if (sys.fsync(dirFd) != 0)
            error = errno;
        // Closing a folder that was synced cannot lose anything.
        sys.close(dirFd);
    }
    if (error != 0) {
        // Put the old file back; if even that fails, the folder holds the
        // complete new file and the old one under its second name.
        if (!previous.isEmpty())
            sys.rename(previous.constData(), target.constData());
        else
            sys.unlink(target.constData());
        showErrorCode(error);
        return false;
    }
    dropPrevious();
    return true;
}

// ---- several files as one change ---------------------------------------

namespace {
    struct PendingFile {
        QByteArray target;
        QByteArray folder;
        QByteArray temp;
        QByteArray previous; // the old file's second name, empty for none
        bool hadOld = false;
        bool replaced = false;
    };

    // Writes one new file beside its target, synced and closed. On failure
    // nothing of it is left and the message has been shown.
    bool writePending(const SaveFileStep &step, PendingFile &file)
    {
        SystemCalls &sys = SystemCalls::instance();
        int fd = -1;
        for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
            file.temp = siblingName(step.path, "saving");
            fd = sys.open(file.temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            file.temp.clear();
            ShowImportantMessage(QStringLiteral("Cannot open file %1").arg(step.path));
            return false;
        }
        auto abandon = [&](int error, bool fdOpen) {
            if (fdOpen)
                sys.close(fd);
            sys.unlink(file.temp.constData());
            file.temp.clear();
            if (error != 0)
                showErrorCode(error);
            return false;
        };
        if (sys.fchmod(fd, 0600) != 0)
            return abandon(errno, true);
        {
            BufferedSink sink(fd);
            if (!(step.produce ? step.produce(sink) : true) || !sink.flush())
                return abandon(0, true); // the message was shown where it failed
        }
        if (sys.fsync(fd) != 0)
            return abandon(errno, true);
        if (sys.close(fd) != 0)
            return abandon(errno, false);
        return true;
    }

    // Puts back the old contents of every file already replaced and removes
    // what is left of the others.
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
} // namespace

bool SaveFilesSafely(const QList<SaveFileStep> &steps)
{
    SystemCalls &sys = SystemCalls::instance();
    QList<PendingFile> files;
    files.reserve(steps.size());
    for (const SaveFileStep &step : steps) {
        PendingFile f;
        f.target = QFile::encodeName(step.path);
        f.folder = QFile::encodeName(QFileInfo(step.path).absolutePath());
        files.append(f);
    }

    // 1. Every new file complete and on disk, the old ones untouched.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (!writePending(steps.at(i), files[i])) {
            rollBack(files);
            return false;
        }
    }
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (steps.at(i).beforeReplace && !steps.at(i).beforeReplace()) {
            rollBack(files);
            return false;
        }
    }

    // 2. Each renamed over its old file, the old one kept under a second
    // name until all are in place.
    for (PendingFile &f : files) {
        f.hadOld = exists(f.target);
        if (f.hadOld) {
            f.previous = siblingName(QFile::decodeName(f.target), "previous");
            if (sys.link(f.target.constData(), f.previous.constData()) != 0) {
                const int error = errno;
                f.previous.clear();
                if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != ENOSYS
                    && error != EMLINK) {
                    rollBack(files);
                    showErrorCode(error);
                    return false;
                }
            }
        }
        if (sys.rename(f.temp.constData(), f.target.constData()) != 0) {
            const int error = errno;
            rollBack(files);
            showErrorCode(error);
            return false;
        }
        f.temp.clear();
        f.replaced = true;
    }

    // 3. The renames on disk: every folder involved synced.
    QList<QByteArray> folders;
    for (const PendingFile &f : files) {
        if (!folders.contains(f.folder))
            folders.append(f.folder);
    }
    for (const QByteArray &folder : folders) {
        int error = 0;
        const int dirFd = sys.open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (dirFd < 0) {
            error = errno;
        } else {
            if (sys.fsync(dirFd) != 0)
                error = errno;
            sys.close(dirFd);
        }
        if (error != 0) {
            rollBack(files);
            showErrorCode(error);
            return false;
        }
    }

    // 4. Tidying: the old files' second names go.
    for (const PendingFile &f : files) {
        if (!f.previous.isEmpty())
            sys.unlink(f.previous.constData());
    }
    return true;
}

} // namespace corvane
