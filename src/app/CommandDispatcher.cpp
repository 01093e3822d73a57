/*
 * Routes command numbers to their effect: a handler registered with setHandler wins, otherwise the
 * command table's action for that number is carried out through the CommandContext services.
 * isAvailable and run walk the same action cases, so a command runs only when the service it calls
 * is filled in. dispatch joins the two and emits commandDispatched for every attempt, handled or
 * not. Patient handlers live in a separate map that dispatchForPatient tries first, falling back
 * to dispatch. The constructor installs the default program, document, About and message services,
 * which callers may replace later through context().
 */
#include "app/CommandDispatcher.h"

#include "app/CAboutDialog.h"
#include "app/CHelpWindow.h"
#include "app/CommandTable.h"
#include "app/OutsidePrograms.h"
#include "platform/BusyCursor.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include <optional>

namespace corvane {

namespace {
// A row whose argument is nullptr yields an empty QString, so actions can take the argument
// without a null check.
QString arg(const CommandRow &entry)
{
    return entry.argument ? QString::fromLatin1(entry.argument) : QString();
}
} // namespace

CommandDispatcher::CommandDispatcher(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("commandDispatcher"));
    // The defaults are installed at construction, so the program, document, About and message
    // commands are available from the start. Layout services stay empty until the main window
    // fills them and calls notifyAvailabilityChanged.
    InstallDefaultServices(context_);
}

CommandDispatcher::~CommandDispatcher() = default;

void CommandDispatcher::setHandler(int number, std::function<void()> handler)
{
    // An empty std::function removes the number instead of storing a handler that could not be
    // called. In both cases menus must re-check, because a handler alone makes even an OpenScreen
    // command available.
    if (handler)
        handlers_.insert(number, std::move(handler));
    else
        handlers_.remove(number);
    emit availabilityChanged();
}

bool CommandDispatcher::isAvailable(int number) const
{
    // Any number with a handler counts as available, even one that has no row in the command
    // table.
    if (handlers_.contains(number))
        return true;
    const CommandRow *entry = FindCommand(number);
    if (!entry)
        return false;
    const CommandContext &c = context_;
    switch (entry->action) {
    case CommandAction::OpenScreen:
        // OpenScreen has no built-in effect, so such a command is available only through a
        // handler, which the check above already covers.
        return false;
    case CommandAction::ShowTabGroup:
        return bool(c.showTabGroup);
    case CommandAction::Home:
        // run calls both services for Home, so both must be set.
        return c.showTabGroup && c.showLocalPage;
    case CommandAction::ShowLocalPage:
        return bool(c.showLocalPage);
    case CommandAction::ShowWebAddress:
        return bool(c.showInBrowser);
    case CommandAction::OpenDocument:
        return bool(c.openDocument);
    case CommandAction::StartProgram:
    case CommandAction::StartCalendar:
        return bool(c.startProgram);
    case CommandAction::OpenHelp:
        return bool(c.openHelp);
    case CommandAction::About:
        return bool(c.showAbout);
    case CommandAction::ToggleToolBar:
        return bool(c.toggleToolBar);
    case CommandAction::ToggleStatusBar:
        return bool(c.toggleStatusBar);
    case CommandAction::WebCopy:
        return bool(c.webCopy);
    case CommandAction::WebPaste:
        return bool(c.webPaste);
    case CommandAction::WebBack:
        return bool(c.webBack);
    case CommandAction::WebForward:
        return bool(c.webForward);
    case CommandAction::ReloadPatientStore:
        return bool(c.reloadPatientStore);
    }
    // Reached only for an action value that none of the cases lists.
    return false;
}

bool CommandDispatcher::dispatch(int number)
{
    // The && short-circuits, so run is never entered for an unavailable number. run depends on
    // this, because it dereferences the FindCommand result unchecked. The signal fires for
    // failures too, with handled false.
    const bool handled = isAvailable(number) && run(number);
    emit commandDispatched(number, handled);
    return handled;
}

namespace {
// The commands that open a window of their own, which can take a moment
// (reading a store, building a large form): the busy cursor shows meanwhile.
bool OpensWindow(int number)
{
    switch (number) {
    case cmd::PatientRecords:
    case cmd::Appointments:
    case cmd::Superbill:
    case cmd::WritePrescription:
    case cmd::ProcessDecisionTrees:
    case cmd::SessionTimer:
    case cmd::Links:
        return true;
    default:
        // The drawing range is inclusive at both ends: 6004 through 6009 open a window, while 6010
        // does not.
        return number >= cmd::FirstTreeDrawing && number <= cmd::LastTreeDrawing;
    }
}
} // namespace

void CommandDispatcher::setPatientHandler(int number, std::function<void(const QString &patientId)> handler)
{
    // No availabilityChanged is emitted here, because availability depends only on plain handlers
    // and context services.
    if (handler)
        patientHandlers_.insert(number, std::move(handler));
    else
        patientHandlers_.remove(number);
}

bool CommandDispatcher::dispatchForPatient(int number, const QString &patientId)
{
    const auto handler = patientHandlers_.constFind(number);
    // Falls back to the plain command when there is no patient key, no patient form, or the
    // command is unavailable. Because an OpenScreen number is available only with a plain handler,
    // a patient handler takes effect only after setHandler has also been called for that number.
    if (patientId.isEmpty() || handler == patientHandlers_.constEnd() || !isAvailable(number))
        return dispatch(number);
    // The BusyCursor, when emplaced, is destroyed at the end of this function, after the handler
    // has returned.
    std::optional<BusyCursor> busy;
    if (OpensWindow(number))
        busy.emplace();
    (*handler)(patientId);
    // Emitted here directly because dispatch, which would otherwise emit it, is bypassed.
    emit commandDispatched(number, true);
    return true;
}

bool CommandDispatcher::run(int number)
{
    const auto handler = handlers_.constFind(number);
    // A handler takes precedence over the table row. For example, a handler set for cmd::Copy
    // replaces the webCopy service.
    if (handler != handlers_.constEnd()) {
        std::optional<BusyCursor> busy;
        if (OpensWindow(number))
            busy.emplace();
        (*handler)();
        return true;
    }
    // Precondition from dispatch: isAvailable passed and no handler exists, so the row exists and
    // the service used below is set.
    const CommandRow &entry = *FindCommand(number);
    CommandContext &c = context_;
    switch (entry.action) {
    case CommandAction::OpenScreen:
        return false;
    case CommandAction::ShowTabGroup:
        c.showTabGroup(arg(entry));
        return true;
    case CommandAction::Home:
        // The "Choice" group is shown first, then the row's page; for cmd::Home that page is the
        // start page, Test_Web_Page.htm.
        c.showTabGroup(QStringLiteral("Choice"));
        c.showLocalPage(arg(entry));
        return true;
    case CommandAction::ShowLocalPage:
        c.showLocalPage(arg(entry));
        return true;
    case CommandAction::ShowWebAddress:
        // The row's argument is a settings key, which WebAddress turns into the configured or the
        // built-in address.
        c.showInBrowser(WebAddress(arg(entry)));
        return true;
    case CommandAction::OpenDocument:
        // A missing document is left to the viewer to report; a missing
        // viewer is named, with the setting that chooses one.
        if (!c.openDocument(GetDataFilePath(arg(entry))) && c.showMessage)
            c.showMessage(MissingProgramMessage(QLatin1String(kDocumentViewerKey)));
        return true;
    case CommandAction::StartProgram:
    case CommandAction::StartCalendar: {
        // A program that is not installed is named, with the setting that
        // chooses another.
        const ProgramCommand program = ResolveOutsideProgram(arg(entry));
        if (!program.isEmpty())
            c.startProgram(program.program, program.arguments);
        else if (c.showMessage)
            c.showMessage(MissingProgramMessage(arg(entry)));
        // The command counts as handled even when only the missing-program message was shown. The
        // bool returned by startProgram does not change the result.
        return true;
    }
    case CommandAction::OpenHelp:
        // Help is opened with an empty topic.
        c.openHelp(QString());
        return true;
    case CommandAction::About:
        c.showAbout();
        return true;
    case CommandAction::ToggleToolBar:
        c.toggleToolBar();
        return true;
    case CommandAction::ToggleStatusBar:
        c.toggleStatusBar();
        return true;
    case CommandAction::WebCopy:
        c.webCopy();
        return true;
    case CommandAction::WebPaste:
        c.webPaste();
        return true;
    case CommandAction::WebBack:
        c.webBack();
        return true;
    case CommandAction::WebForward:
        c.webForward();
        return true;
    case CommandAction::ReloadPatientStore:
        c.reloadPatientStore();
        return true;
    }
    return false;
}

// Sets only these four services and leaves the layout services as they were.
void InstallDefaultServices(CommandContext &context)
{
    context.startProgram = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    context.openDocument = [](const QString &path) {
        // The viewer is resolved on every call, so a changed setting applies to the next document
        // opened.
        const ProgramCommand viewer = ResolveOutsideProgram(QLatin1String(kDocumentViewerKey));
        // Returns false when the viewer key resolves to nothing or the process fails to start; run
        // then shows the missing-viewer message. The path is appended after the viewer's own
        // arguments.
        return !viewer.isEmpty() && QProcess::startDetached(viewer.program, viewer.arguments + QStringList { path });
    };
    context.showAbout = [] { ShowAboutBox(); };
    context.showMessage = [](const QString &text) { ShowImportantMessage(text); };
}

} // namespace corvane
