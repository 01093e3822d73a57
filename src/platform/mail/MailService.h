#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace corvane {

// How the mail program is started. The program runs in the background; the
// runner calls `finished` once, with the program's exit code, or with -1 and
// the reason when it could not be started at all. Tests hand in a runner that
// records the call, so no real mail program runs.
class MailProgramRunner {
public:
    using Finished = std::function<void(int exitCode, const QString &startError)>;
    virtual ~MailProgramRunner() = default;
    virtual void Start(const QString &program, const QStringList &arguments, Finished finished) = 0;
};

// The runner over QProcess.
class ProcessMailProgramRunner : public MailProgramRunner {
public:
    void Start(const QString &program, const QStringList &arguments, Finished finished) override;
};

// What became of a hand-off. `message` is the exact text to show the user
// when it failed; empty when it worked.
struct MailResult {
    bool ok = false;
    QString message;
};

// Hands files to the user's mail program as attachments, the desktop's way:
// `xdg-email --subject SUBJECT --attach FILE` (the program is the setting
// "Program" of section "Mail"). The mail program may read the attachment
// some time after the hand-off, so attachments are written into a private
// folder (0700, files 0600) and removed once the mail program has taken
// them: it has ended and the file has been read since the hand-off. A
// hand-off that failed removes its file at once; what is left (the service
// ended first, or the message was never sent) goes when the folder is
// cleaned at the next start (CleanMailAttachmentFolder).
class MailService : public QObject {
    Q_OBJECT
public:
    // A null runner runs the real mail program.
    explicit MailService(
        const QString &attachmentFolder, std::shared_ptr<MailProgramRunner> runner = {}, QObject *parent = nullptr);

    QString AttachmentFolder() const { return folder_; }

    // Creates the private folder when needed and makes sure it is a folder of
    // ours that only we can read.
    bool PrepareAttachmentFolder(QString *error) const;

    // Writes a new attachment of that file name (made safe, see
    // SafeAttachmentFileName) into the private folder; an older file of the
    // same name is replaced. Returns its full path, or empty with the reason.
    QString WriteAttachment(const QString &fileName, const QByteArray &bytes, QString *error) const;

    // Hands one file to the mail program with the subject: a message to
    // compose, no recipients, no body, the file attached. False when nothing
    // was started: the path is empty or the window it was sent for no longer
    // exists. The outcome arrives through `done` (on the same thread) once the
    // mail program has returned.
    bool SendMailAttachment(const QPointer<QObject> &window, const QString &path, const QString &subject,
        std::function<void(const MailResult &)> done = {});

    // A screen's e-mail in one step: writes the document as an attachment,
    // hands it to the mail program for `window` and starts the mail window
    // closer. Returns the attachment's path, or empty with the reason in
    // *error when it could not be written; *started tells whether a hand-off
    // began (an attachment that was not handed off is removed again).
    QString SendDocument(QObject *window, const QString &fileName, const QByteArray &document, const QString &subject,
        bool *started, QString *error, std::function<void(const MailResult &)> done = {});

    // The mail program and the arguments of a hand-off.
    static QString MailProgram();
    static QStringList MailArguments(const QString &subject, const QString &path);

    // The message for a mail program that ended with that exit code or could
    // not be started (exitCode -1); empty for success.
    static QString FailureMessage(const QString &program, int exitCode, const QString &startError);

private:
    QString folder_;
    std::shared_ptr<MailProgramRunner> runner_;
};

// The private attachment folder of a data folder.
QString MailAttachmentFolder(const QString &dataFolder);

// Removes every file left in the attachment folder (at start-up, when no
// mail program can still need them). A missing folder is fine.
bool CleanMailAttachmentFolder(const QString &folder, QString *error = nullptr);

// A file name that stays one file in the folder: path separators and control
// characters become "-", and a name too long for the file system is cut
// before its extension.
QString SafeAttachmentFileName(const QString &name);

} // namespace corvane
