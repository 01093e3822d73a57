#pragma once

#include <QByteArray>
#include <QString>

class QObject;

namespace corvane {

class MailService;

// What a screen keeps of its last e-mail: the attachment handed to the mail
// program and the message's subject.
struct LastMail {
    QString *attachment;
    QString *subject;
};

// A screen's e-mail of a document, the widget side of MailService::
// SendDocument: writes the attachment and hands it to the mail program for
// `window`, shows why when the attachment could not be written, and later
// why the mail program failed, if it does. Once the attachment is written
// its path and the subject go into `last`. Returns whether a hand-off began.
bool EmailDocumentFromScreen(MailService &mail, QObject *window, const QString &fileName, const QByteArray &document,
    const QString &subject, LastMail last);

} // namespace corvane
