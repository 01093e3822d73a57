/*
 * Replaces each service of the dispatcher's CommandContext with a lambda that appends a tagged
 * text to events. A test can then compare the exact sequence of service calls and dispatched
 * commands with an expected list. The recorder has to be built before the code under test runs.
 * Each lambda captures this, so the dispatcher must not call them once the recorder is gone.
 */
#pragma once

// Records what the main window's commands do, through the dispatcher's
// services, as short texts in the order they happened.

#include "app/CommandDispatcher.h"

#include <QStringList>

namespace corvane::test {

class CommandRecorder {
public:
    explicit CommandRecorder(CommandDispatcher &dispatcher)
    {
        CommandContext &c = dispatcher.context();
        // text(tag) makes a one-string service that records the tag followed by that string, such
        // as page:Dictation.htm. plain(tag) records the tag alone.
        auto text = [this](const char *tag) {
            return [this, tag](const QString &value) { events << QString::fromLatin1(tag) + value; };
        };
        auto plain = [this](const char *tag) { return [this, tag] { events << QString::fromLatin1(tag); }; };
        c.showTabGroup = text("group:");
        c.showLocalPage = text("page:");
        c.showInBrowser = text("browser:");
        c.showInPopupBrowser = text("popup:");
        c.webCopy = plain("webCopy");
        c.webPaste = plain("webPaste");
        c.webBack = plain("webBack");
        c.webForward = plain("webForward");
        c.toggleToolBar = plain("toggleToolBar");
        c.toggleStatusBar = plain("toggleStatusBar");
        c.reloadPatientStore = plain("reloadPatientStore");
        // The program and its arguments are joined with spaces into one event, and true is
        // returned so the caller sees a started program.
        c.startProgram = [this](const QString &program, const QStringList &arguments) {
            events << QStringLiteral("program:") + (QStringList { program } + arguments).join(QLatin1Char(' '));
            return true;
        };
        c.openDocument = [this](const QString &path) {
            events << QStringLiteral("document:") + path;
            return true;
        };
        c.openHelp = text("help:");
        c.showAbout = plain("about");
        c.showMessage = text("message:");
        // Each commandDispatched signal adds cmd: and the number, plus " (not handled)" when
        // handled is false, as in cmd:380 (not handled). The dispatcher is the context object, so
        // the connection ends with it.
        QObject::connect(
            &dispatcher, &CommandDispatcher::commandDispatched, &dispatcher, [this](int number, bool handled) {
                events << QStringLiteral("cmd:%1%2")
                              .arg(number)
                              .arg(handled ? QString() : QStringLiteral(" (not handled)"));
            });
    }

    QStringList events;
};

} // namespace corvane::test
