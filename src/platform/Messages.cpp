#include "platform/Messages.h"

#include <cstdio>

namespace corvane {

namespace {
class StderrPresenter : public MessagePresenter {
public:
    void showMessage(const QString &caption, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    Answer askQuestion(const QString &caption, const QString &text) override
    {
        std::fprintf(stderr, "%s: %s (answered No)\n", qPrintable(caption), qPrintable(text));
        return Answer::No;
    }
    void beep() override { }
};

// Process-wide on purpose: the message seam. The program installs its
// message boxes for the life of main, a test its scripted presenter for the
// life of the test; without either, messages go to standard error. The
// default keeps no state and the installed one is only pointed at, so
// nothing here depends on the order of static teardown.
StderrPresenter &defaultPresenter()
{
    static StderrPresenter presenter;
    return presenter;
}

MessagePresenter *&installed()
{
    static MessagePresenter *presenter = nullptr;
    return presenter;
}
} // namespace

void SetMessagePresenter(MessagePresenter *presenter)
{
    installed() = presenter;
}

MessagePresenter *CurrentMessagePresenter()
{
    return installed() ? installed() : &defaultPresenter();
}

void ShowImportantMessage(const QString &text)
{
    CurrentMessagePresenter()->showMessage(QString::fromLatin1(kMessageCaption), text);
}

Answer AskImportantQuestion(const QString &text)
{
    return CurrentMessagePresenter()->askQuestion(QString::fromLatin1(kQuestionCaption), text);
}

void Beep()
{
    CurrentMessagePresenter()->beep();
}

void ShowMessages(const UserMessages &messages)
{
    for (const QString &text : messages.texts)
        ShowImportantMessage(text);
    if (messages.beep)
        Beep();
}

} // namespace corvane
