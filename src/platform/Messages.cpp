#include "platform/Messages.h"

#include <cstdio>

namespace corvane {

namespace {
class StderrPresenter : public MessagePresenter
{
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
    void beep() override {}
};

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

ScriptedMessagePresenter::ScriptedMessagePresenter()
    : previous_(installed())
{
    SetMessagePresenter(this);
}

ScriptedMessagePresenter::~ScriptedMessagePresenter()
{
    if (installed() == this)
        SetMessagePresenter(previous_);
}

void ScriptedMessagePresenter::showMessage(const QString &caption, const QString &text)
{
    messages.append({caption, text});
}

Answer ScriptedMessagePresenter::askQuestion(const QString &caption, const QString &text)
{
    questions.append({caption, text});
    if (answers.isEmpty()) {
        unanswered.append(text);
        return Answer::No;
    }
    return answers.takeFirst();
}

QStringList ScriptedMessagePresenter::messageTexts() const
{
    QStringList out;
    for (const Shown &m : messages)
        out.append(m.text);
    return out;
}

QStringList ScriptedMessagePresenter::questionTexts() const
{
    QStringList out;
    for (const Shown &q : questions)
        out.append(q.text);
    return out;
}

void ScriptedMessagePresenter::clear()
{
    messages.clear();
    questions.clear();
    answers.clear();
    unanswered.clear();
    beeps = 0;
}

} // namespace corvane
