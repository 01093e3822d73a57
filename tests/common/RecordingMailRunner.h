#pragma once

// A mail program runner for screen tests: records each hand-off (the
// program and its arguments) and reports it done at once, so no real mail
// program runs.

#include "platform/mail/MailService.h"

#include <QList>
#include <QStringList>

namespace corvane::test {

class RecordingMailRunner : public MailProgramRunner {
public:
    void Start(const QString &program, const QStringList &arguments, Finished finished) override
    {
        calls.append(QStringList { program } + arguments);
        finished(0, QString());
    }
    QList<QStringList> calls;
};

} // namespace corvane::test
