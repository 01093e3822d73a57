#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

enum class Answer { Yes, No };

// Where messages, questions and beeps go. The widgets layer installs one that
// shows message boxes; tests install a scripted one; without either, messages
// go to standard error and questions are answered No (the cancelling answer).
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual void showMessage(const QString &caption, const QString &text) = 0;
    virtual Answer askQuestion(const QString &caption, const QString &text) = 0;
    virtual void beep() = 0;
};

// Installs a presenter (not owned); nullptr restores the default.
void SetMessagePresenter(MessagePresenter *presenter);
MessagePresenter *CurrentMessagePresenter();

inline const char *kMessageCaption = "Important Message";
inline const char *kQuestionCaption = "Important Question";

// "Important Message": one OK button, no icon.
void ShowImportantMessage(const QString &text);
// "Important Question": Yes and No, the question-mark icon.
Answer AskImportantQuestion(const QString &text);
// The default beep that stands for a silent refusal.
void Beep();

// A presenter that records what was shown and answers questions from a
// queue: the seam through which tests drive every modal question. A question
// with no scripted answer is recorded as unanswered and answered No.
class ScriptedMessagePresenter : public MessagePresenter
{
public:
    struct Shown
    {
        QString caption;
        QString text;
    };

    ScriptedMessagePresenter();
    ~ScriptedMessagePresenter() override;

    void showMessage(const QString &caption, const QString &text) override;
    Answer askQuestion(const QString &caption, const QString &text) override;
    void beep() override { ++beeps; }

    void answerNext(Answer answer) { answers.append(answer); }
    QStringList messageTexts() const;
    QStringList questionTexts() const;
    void clear();

    QList<Shown> messages;
    QList<Shown> questions;
    QList<Answer> answers;
    QStringList unanswered;
    int beeps = 0;

private:
    MessagePresenter *previous_;
};

} // namespace corvane
