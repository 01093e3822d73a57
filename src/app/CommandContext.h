#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// The services the main window's commands act through. The main window fills
// in what its layout provides (tab groups, the web view); an empty service
// makes the commands that need it unavailable (their menu items disabled).
// The services for outside programs, documents and the About box have
// working defaults and are replaced only in tests; help is the main window's.
struct CommandContext {
    std::function<void(const QString &group)> showTabGroup;
    std::function<void(const QString &bareName)> showLocalPage;
    std::function<void(const QString &address)> showInBrowser;
    std::function<void(const QString &address)> showInPopupBrowser;

    std::function<void()> webCopy;
    std::function<void()> webPaste;
    std::function<void()> webBack;
    std::function<void()> webForward;

    std::function<void()> toggleToolBar;
    std::function<void()> toggleStatusBar;
    std::function<void()> reloadPatientStore;

    // Starts a detached outside program; false when it could not be started.
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
    // Opens a file with the desktop's default program for its type.
    std::function<bool(const QString &path)> openDocument;
    std::function<void(const QString &topic)> openHelp;
    std::function<void()> showAbout;
    // Tells the user something that went wrong (an outside program not found).
    std::function<void(const QString &text)> showMessage;
};

} // namespace corvane
