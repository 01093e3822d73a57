/*
 * Prepares and runs the clean-up program that finishes an uninstall after the uninstaller has
 * exited. CopyCleanupProgram runs in the uninstaller, putting the program where it survives the
 * installation folder's removal; RunCleanup runs inside that copy, waits through WaitForProcessEnd
 * for the process id read from the environment, deletes the folder through DeleteFolderTree and
 * then unlinks itself.
 */
#include "uninstaller/Cleanup.h"

#include "uninstaller/Uninstallation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace corvane::uninstaller {

QString CopyCleanupProgram(const QString &program, const QString &temporaryFolder, QString *error)
{
    // mkdtemp rewrites the six X's in pattern in place and makes the folder with mode 0700, which
    // is why the path is read back from pattern.
    QByteArray pattern = QFile::encodeName(temporaryFolder + QStringLiteral("/tamberlow-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        if (error)
            *error = QStringLiteral("No private folder can be made in \"%1\".").arg(temporaryFolder);
        return QString();
    }
    const QString folder = QFile::decodeName(pattern);
    const QString copy = folder + QLatin1Char('/') + QFileInfo(program).fileName();
    if (!QFile::copy(program, copy)) {
        ::rmdir(pattern.constData());
        if (error)
            *error = QStringLiteral("The clean-up program \"%1\" cannot be copied.").arg(program);
        return QString();
    }
    ::chmod(QFile::encodeName(copy).constData(), 0700);
    return copy;
}

bool WaitForProcessEnd(qint64 pid, int timeoutMs)
{
    if (pid <= 0)
        return true;
#ifdef SYS_pidfd_open
    // A process descriptor becomes readable when the process ends; poll is retried after a signal,
    // and a timeout gives 0, hence false.
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd >= 0) {
        struct pollfd p = { fd, POLLIN, 0 };
        int ready;
        do {
            ready = ::poll(&p, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        ::close(fd);
        return ready > 0;
    }
    // ESRCH: no such process, so it has already ended.
    if (errno == ESRCH)
        return true;
#endif
    QDeadlineTimer deadline(timeoutMs);
    // EPERM means the process exists but may not be signalled; it is checked every 50 ms until the
    // deadline.
    while (::kill(pid_t(pid), 0) == 0 || errno == EPERM) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

int RunCleanup(
    const QStringList &arguments, const QProcessEnvironment &env, const DeletionRules &rules, QString *errorText)
{
    const qint64 pid = env.value(QString::fromUtf16(kWaitForProcessVariable)).toLongLong();
    // The result is ignored: after 60 seconds the removal goes ahead either way.
    WaitForProcessEnd(pid, 60000);

    int code = 0;
    const QString folder = InstallationFolderFromArguments(arguments);
    DeletionRules agreed = rules;
    if (env.value(QString::fromUtf16(kDeleteRecordFilesVariable)) == QLatin1String("1"))
        agreed.keepRecordFiles = false;
    const DeletionResult removed = DeleteFolderTree(folder, agreed);
    // A folder already gone counts as success and gives exit code 0.
    if (removed.status != DeletionResult::Deleted && removed.status != DeletionResult::Missing) {
        code = 1;
        if (errorText)
            *errorText = removed.message;
    }

    // Our own copy: the file, then its private folder when nothing else is in it.
    const QString copy = env.value(QString::fromUtf16(kCleanupCopyVariable));
    // Only an absolute path ending in the clean-up program's own name is deleted.
    if (copy.startsWith(QLatin1Char('/')) && QFileInfo(copy).fileName() == QString::fromUtf16(kCleanupProgramName)) {
        ::unlink(QFile::encodeName(copy).constData());
        ::rmdir(QFile::encodeName(QFileInfo(copy).path()).constData());
    }
    return code;
}

} // namespace corvane::uninstaller
