#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// What an operation of a store has to tell the user, in the order it arose:
// texts each shown as an "Important Message", and whether it refused
// silently (the beep). Core code fills one and shows nothing; the screen that
// started the operation presents it (ShowMessages), a tool prints it.
struct UserMessages {
    QStringList texts;
    bool beep = false;

    void add(const QString &text)
    {
        if (!text.isEmpty())
            texts.append(text);
    }
    bool isEmpty() const { return texts.isEmpty() && !beep; }
};

// Adds to `messages` when one is given: for operations whose caller may not
// want to hear (benchmarks, generators).
inline void Tell(UserMessages *messages, const QString &text)
{
    if (messages)
        messages->add(text);
}

} // namespace corvane
