#pragma once

#include "platform/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// A presenter that records what was shown and answers questions from a
// queue: the seam through which tests drive every modal question. A question
// with no scripted answer is recorded as unanswered and answered No. It is
// installed for its lifetime and puts back the presenter it replaced.
class ScriptedMessagePresenter : public MessagePresenter {
public:
    struct Shown {
        QString caption;
        QString text;
    };

    ScriptedMessagePresenter()
        : previous_(CurrentMessagePresenter())
    {
        SetMessagePresenter(this);
    }
    ~ScriptedMessagePresenter() override
    {
        if (CurrentMessagePresenter() == this)
            SetMessagePresenter(previous_);
    }
    ScriptedMessagePresenter(const ScriptedMessagePresenter &) = delete;
    ScriptedMessagePresenter &operator=(const ScriptedMessagePresenter &) = delete;

    void showMessage(const QString &caption, const QString &text) override { messages.append({ caption, text }); }
    Answer askQuestion(const QString &caption, const QString &text) override
    {
        questions.append({ caption, text });
        if (answers.isEmpty()) {
            unanswered.append(text);
            return Answer::No;
        }
        return answers.takeFirst();
    }
    void beep() override { ++beeps; }

    void answerNext(Answer answer) { answers.append(answer); }
    QStringList messageTexts() const { return textsOf(messages); }
    QStringList questionTexts() const { return textsOf(questions); }
    void clear()
    {
        messages.clear();
        questions.clear();
        answers.clear();
        unanswered.clear();
        beeps = 0;
    }

    QList<Shown> messages;
    QList<Shown> questions;
    QList<Answer> answers;
    QStringList unanswered;
    int beeps = 0;

private:
    static QStringList textsOf(const QList<Shown> &shown)
    {
        QStringList out;
        for (const Shown &s : shown)
            out.append(s.text);
        return out;
    }

    MessagePresenter *previous_;
};

} // namespace corvane
