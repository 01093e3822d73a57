/*
 * Writes a document into a private folder, hands its path to a mail program through a runner, and
 * removes the file later. WriteAttachment first checks the folder with PrepareAttachmentFolder,
 * then creates a new 0600 file under a name passed through SafeAttachmentFileName.
 * SendMailAttachment builds the program and arguments, creates an AttachmentRemover that watches
 * the file with inotify, and starts the runner. The runner's one callback turns the exit code into
 * a MailResult through FailureMessage. It then either tells the remover the program ended or
 * removes the file at once. Removers are children of the service, so a file still waiting when the
 * service is destroyed stays for CleanMailAttachmentFolder.
 */
#include "platform/mail/MailService.h"

#include "platform/Settings.h"
#include "platform/mail/MailWindowCloser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {
const char *const kDefaultMailProgram = "xdg-email";
const char *const kAttachmentFolderName = ".outgoing-mail";
// Longest file name most Linux file systems take, in bytes.
constexpr int kMaxFileNameBytes = 255;

// Turns an errno value into the C library's message text, decoded with the local 8-bit encoding.
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
} // namespace

// ---- the runner over QProcess ------------------------------------------------

void ProcessMailProgramRunner::Start(const QString &program, const QStringList &arguments, Finished finished)
{
    // The process has no parent and is deleted when it has ended: a mail
    // program still open when Orvik quits must not be killed with it.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    // Shared by both handlers so that `finished` is called at most once, whichever signal comes
    // first.
    auto reported = std::make_shared<bool>(false);
    QObject::connect(process, &QProcess::finished, process,
        [process, finished, reported](int exitCode, QProcess::ExitStatus status) {
            if (!*reported) {
                *reported = true;
                // A normal exit passes the program's own exit code; any other exit passes -1 with
                // Qt's error text.
                finished(status == QProcess::NormalExit ? exitCode : -1,
                    status == QProcess::NormalExit ? QString() : process->errorString());
            }
            process->deleteLater();
        });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, finished, reported](QProcess::ProcessError error) {
            // Only a failed start is reported here; other errors are left to the finished handler.
            if (error != QProcess::FailedToStart || *reported)
                return;
            *reported = true;
            finished(-1, process->errorString());
            // A process that failed to start emits no finished signal, so it is deleted here.
            process->deleteLater();
        });
    process->start(program, arguments);
}

// ---- an attachment the mail program has --------------------------------------

// Removes an attachment once the mail program has taken it: the program has
// ended and some program has read the file and closed it since it was handed
// over (a mail program that was already running takes the file only when the
// message is sent, after the program started for it has ended). Where files
// cannot be watched, the file goes when the program ends.
class AttachmentRemover : public QObject {
public:
    // Watches the one file: IN_CLOSE_NOWRITE marks a read-only open being closed, while
    // IN_DELETE_SELF and IN_MOVE_SELF mark that the path no longer names this file.
    AttachmentRemover(const QString &path, QObject *parent)
        : QObject(parent)
        , path_(path)
    {
        // Nonblocking, so takeEvents can read until nothing is queued instead of waiting.
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0
            && ::inotify_add_watch(
                   fd_, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE | IN_DELETE_SELF | IN_MOVE_SELF)
                < 0) {
            ::close(fd_);
            // A watch that cannot be added leaves no descriptor, the same as having no inotify at
            // all.
            fd_ = -1;
        }
        if (fd_ < 0) {
            // Without a watch the read counts as done, so removal waits only for ProgramEnded.
            read_ = true;
            return;
        }
        // The notifier fires when events are queued on the descriptor; as a child of the remover
        // it goes with it.
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &AttachmentRemover::takeEvents);
    }
    ~AttachmentRemover() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Called after the program ended with exit code 0; events queued so far are drained now, so a
    // file read while the program ran is removed at once.
    void ProgramEnded()
    {
        ended_ = true;
        takeEvents();
    }

private:
    void takeEvents()
    {
        if (fd_ >= 0) {
            // Aligned for inotify_event, since events are read by casting into this buffer.
            alignas(struct inotify_event) char buffer[4096];
            ssize_t n;
            // Reads until the nonblocking descriptor has nothing left; one read may return several
            // events.
            while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
                for (ssize_t at = 0; at < n;) {
                    const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
                    if (event->mask & IN_CLOSE_NOWRITE)
                        read_ = true;
                    // IN_IGNORED comes when the kernel drops the watch, for instance after the
                    // file was deleted; from then on no read can be seen.
                    if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                        gone_ = true;
                    // Each event is its header plus `len` bytes of name, so the next one starts
                    // there.
                    at += ssize_t(sizeof(struct inotify_event) + event->len);
                }
            }
        }
        // A file deleted or moved by someone else is left alone: after a move the path may name
        // another file.
        if (gone_) {
            deleteLater();
        } else if (ended_ && read_) {
            QFile::remove(path_);
            deleteLater();
        }
    }

    QString path_;
    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    // Set by ProgramEnded and by the events; each run of takeEvents decides on them.
    bool ended_ = false;
    bool read_ = false;
    bool gone_ = false;
};

// ---- the service -------------------------------------------------------------

MailService::MailService(const QString &attachmentFolder, std::shared_ptr<MailProgramRunner> runner, QObject *parent)
    : QObject(parent)
    , folder_(attachmentFolder)
    , runner_(runner ? std::move(runner) : std::make_shared<ProcessMailProgramRunner>())
{
}

// mkdir with 0700 makes a new folder private, since the umask can only take bits away; EEXIST is
// accepted because the checks below decide whether an existing entry will do.
bool MailService::PrepareAttachmentFolder(QString *error) const
{
    const QByteArray native = QFile::encodeName(folder_);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1: %2").arg(folder_, systemError(errno));
        return false;
    }
    // Only a real folder of ours will do (not a link to somewhere else).
    struct stat st;
    // lstat does not follow links, so a symbolic link at the folder's path fails S_ISDIR; the
    // owner must also be the effective user.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        if (error)
            *error = QStringLiteral("The folder %1 is not a private folder of this user.").arg(folder_);
        return false;
    }
    // An existing folder of ours with other modes, say 0755, is set back to 0700.
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("Cannot make the folder %1 private: %2").arg(folder_, systemError(errno));
        return false;
    }
    return true;
}

QString MailService::WriteAttachment(const QString &fileName, const QByteArray &bytes, QString *error) const
{
    if (!PrepareAttachmentFolder(error))
        return QString();
    const QString path = QDir(folder_).filePath(SafeAttachmentFileName(fileName));
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("Cannot create the file %1: %2").arg(path, systemError(errno));
        return QString();
    }
    qsizetype written = 0;
    // write may take fewer bytes than asked, so the loop goes on from `written`; an interrupted
    // call is retried, and a zero or failed write removes the partial file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // errno is saved before close and unlink can change it.
            const int code = errno;
            ::close(fd);
            ::unlink(native.constData());
            if (error)
                *error = QStringLiteral("Cannot write the file %1: %2").arg(path, systemError(code));
            return QString();
        }
        written += n;
    }
    // close can report a failed write too, so its result is checked and a failed file removed.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(native.constData());
        if (error)
            *error = QStringLiteral("Cannot write the file %1: %2").arg(path, systemError(code));
        return QString();
    }
    return path;
}

QString MailService::MailProgram()
{
    // Surrounding blanks are trimmed, so a setting of only spaces falls back to the default
    // program.
    const QString configured
        = SettingValue(QStringLiteral("Mail"), QStringLiteral("Program"), QString()).toString().trimmed();
    return configured.isEmpty() ? QString::fromLatin1(kDefaultMailProgram) : configured;
}

QStringList MailService::MailArguments(const QString &subject, const QString &path)
{
    QStringList arguments;
    // An empty subject leaves out --subject: ("", "/d/a.pdf") gives only --attach /d/a.pdf.
    if (!subject.isEmpty())
        arguments << QStringLiteral("--subject") << subject;
    arguments << QStringLiteral("--attach") << path;
    return arguments;
}

QString MailService::FailureMessage(const QString &program, int exitCode, const QString &startError)
{
    if (exitCode == 0)
        return QString();
    // Negative codes come from runner start failures; an empty reason reads as "not found".
    if (exitCode < 0)
        return QStringLiteral("The mail program \"%1\" could not be started (%2), so nothing was sent. "
                              "Install a mail program, or name one in the settings (section \"Mail\", "
                              "key \"Program\").")
            .arg(program, startError.isEmpty() ? QStringLiteral("not found") : startError);
    // xdg-email: 3 "a required tool could not be found", 4 "the action failed".
    if (exitCode == 3 || exitCode == 4)
        return QStringLiteral("No mail program is set up on this computer: \"%1\" found none to prepare the "
                              "message, so nothing was sent. Set up a desktop e-mail program, or name one in the "
                              "settings (section \"Mail\", key \"Program\").")
            .arg(program);
    // Any other code is shown as it is: exit 1 gives "(error 1)".
    return QStringLiteral("The mail program \"%1\" could not prepare the message (error %2), so nothing was sent. "
                          "Another one can be named in the settings (section \"Mail\", key \"Program\").")
        .arg(program)
        .arg(exitCode);
}

// `started` must point to a bool, since it is written before anything else; `error` may be null.
QString MailService::SendDocument(QObject *window, const QString &fileName, const QByteArray &document,
    const QString &subject, bool *started, QString *error, std::function<void(const MailResult &)> done)
{
    *started = false;
    const QString path = WriteAttachment(fileName, document, error);
    if (path.isEmpty())
        return path;
    *started = SendMailAttachment(window, path, subject, std::move(done));
    if (*started)
        MailWindowCloser::StartFor(window);
    else
        QFile::remove(path);
    return path;
}

bool MailService::SendMailAttachment(const QPointer<QObject> &window, const QString &path, const QString &subject,
    std::function<void(const MailResult &)> done)
{
    if (path.isEmpty() || window.isNull())
        return false;
    const QString program = MailProgram();
    // Watched from before the hand-off, so that no read of the file is missed.
    QPointer<AttachmentRemover> remover = new AttachmentRemover(path, this);
    // The callback holds copies of program, path, done and the remover pointer, so it still works
    // after this call has returned.
    runner_->Start(
        program, MailArguments(subject, path), [program, path, done, remover](int exitCode, const QString &startError) {
            MailResult result;
            result.ok = exitCode == 0;
            result.message = FailureMessage(program, exitCode, startError);
            if (result.ok) {
                // A remover that has already gone is skipped: its file was deleted or moved, or
                // the service was destroyed.
                if (remover)
                    remover->ProgramEnded();
            } else {
                // Nothing will read the file of a failed hand-off.
                QFile::remove(path);
                // Deleting the remover closes its watch before the events from this removal are
                // read.
                delete remover.data();
            }
            if (done)
                done(result);
        });
    // True means only that the runner was started; the outcome comes later through `done`.
    return true;
}

// ---- the folder ------------------------------------------------------------

QString MailAttachmentFolder(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QString::fromLatin1(kAttachmentFolderName));
}

bool CleanMailAttachmentFolder(const QString &folder, QString *error)
{
    QFileInfo info(folder);
    // exists() follows links, so a dangling link counts as missing yet isSymLink() is true; such a
    // link goes on to the refusal below.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir()) {
        // Not ours to empty; a link would lead elsewhere.
        if (error)
            *error = QStringLiteral("The folder %1 is not a private folder of this user.").arg(folder);
        return false;
    }
    bool all = true;
    QDir dir(folder);
    // Only files are removed, hidden and special ones included; subfolders stay.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        all = QFile::remove(entry.absoluteFilePath()) && all;
    if (!all && error)
        *error = QStringLiteral("Some files in %1 could not be removed.").arg(folder);
    return all;
}

QString SafeAttachmentFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    // Separators and control characters become '-': "a/b\c" gives "a-b-c".
    for (const QChar c : name)
        safe.append(c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ? QChar(u'-') : c);
    // An empty name, "." or ".." would name no file or the folder itself or its parent, so it
    // becomes "attachment".
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe = QStringLiteral("attachment");
    // The limit counts bytes in the local file name encoding, not characters.
    if (QFile::encodeName(safe).size() <= kMaxFileNameBytes)
        return safe;
    const qsizetype dot = safe.lastIndexOf(u'.');
    // An extension is kept only after a dot that is not the first character and only up to 8
    // characters, so ".bashrc" keeps none.
    const QString extension = dot > 0 && safe.size() - dot <= 8 ? safe.mid(dot) : QString();
    QString stem = safe.left(safe.size() - extension.size());
    // Example: 300 'a' then ".pdf" is 304 bytes; ".pdf" is kept and the stem is cut to 251 bytes,
    // giving 255.
    while (!stem.isEmpty() && QFile::encodeName(stem + extension).size() > kMaxFileNameBytes)
        stem.chop(1);
    // chop removes one UTF-16 unit, so a cut between the halves of a surrogate pair leaves a lone
    // high surrogate, which goes too.
    if (!stem.isEmpty() && stem.back().isHighSurrogate())
        stem.chop(1);
    return stem + extension;
}

} // namespace corvane
