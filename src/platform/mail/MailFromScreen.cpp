/*
 * Connects a screen to MailService::SendDocument. Failures the call reports at once, and failures
 * reported later through the result callback, are both shown as important messages.
 */
#include "platform/mail/MailFromScreen.h"

#include "platform/Messages.h"
#include "platform/mail/MailService.h"

namespace corvane {

bool EmailDocumentFromScreen(MailService &mail, QObject *window, const QString &fileName, const QByteArray &document,
    const QString &subject, LastMail last)
{
    QString error;
    bool started = false;
    const QString path
        = mail.SendDocument(window, fileName, document, subject, &started, &error, [](const MailResult &result) {
              // This callback runs when the mail program finishes, so it reports failures after
              // this function has returned.
              if (!result.ok)
                  ShowImportantMessage(result.message);
          });
    // An empty path means the attachment was never written, so `last` stays as it was.
    if (path.isEmpty()) {
        ShowImportantMessage(error);
        return false;
    }
    *last.attachment = path;
    *last.subject = subject;
    // `last` holds the attachment path even when no hand-off started. Both of its pointers must be
    // valid.
    return started;
}

} // namespace corvane
