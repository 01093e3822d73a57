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

// Installs the message-box presenter for the running program.
void InstallMessageBoxPresenter();

} // namespace corvane
