#pragma once

#include "platform/UserMessages.h"

#include <QString>

namespace corvane {

enum class Answer { Yes, No };

// Where messages, questions and beeps go. The widgets layer installs one that
// shows message boxes; tests install a scripted one; without either, messages
// go to standard error and questions are answered No (the cancelling answer).
class MessagePresenter {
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
// What a store operation had to tell: each text as an "Important Message",
// in order, then the beep when it refused silently.
void ShowMessages(const UserMessages &messages);

} // namespace corvane
