#pragma once

#include "platform/Messages.h"

namespace corvane {

// Shows messages and questions in message boxes, modal to the active window.
class MessageBoxPresenter : public MessagePresenter {
public:
    void showMessage(const QString &caption, const QString &text) override;
    Answer askQuestion(const QString &caption, const QString &text) override;
    void beep() override;
};

// The message boxes of the running program, installed while this lives:
// main makes it after the application object and it ends before it, so no
// message reaches a destroyed presenter at static teardown.
class ProgramMessageBoxes {
public:
    ProgramMessageBoxes();
    ~ProgramMessageBoxes();
    ProgramMessageBoxes(const ProgramMessageBoxes &) = delete;
    ProgramMessageBoxes &operator=(const ProgramMessageBoxes &) = delete;

private:
    MessageBoxPresenter presenter_;
    MessagePresenter *previous_;
};

} // namespace corvane
