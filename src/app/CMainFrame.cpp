/*
 * Builds the program's main window and wires its commands. The constructor sizes the window and
 * makes the toolbar and the three status panes. It then creates the CommandDispatcher, the
 * MainLayout that uses both, and the menu, registers the dispatcher's handlers, and restores the
 * saved placement. A one-second timer keeps the clock in pane 1. A 50 ms single-shot timer defers
 * loading the start page and the patient store until the event loop runs, then emits
 * startupFinished. closeEvent refuses while closing is blocked or the user declines; otherwise it
 * stops the timers and saves the placement.
 */
#include "app/CMainFrame.h"

#include "app/AppServices.h"
#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "app/MainLayout.h"
#include "app/MainMenu.h"
#include "app/ProgramExit.h"
#include "app/ReferenceViewServices.h"
#include "app/SessionTimerCommands.h"
#include "appointments/AppointmentLinks.h"
#include "appointments/CAppointmentsDlg.h"
#include "patients/COverView.h"
#include "patients/PatientStore.h"
#include "web/CTestBrowser.h"
#include "web/CWebPageForm.h"
#include "web/WebNavigator.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/Settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace corvane {

namespace {
// Settings key for the saved window placement, read at start and written when the window closes.
const char *kPlacementKey = "Corvane/WP";
} // namespace

CMainFrame::CMainFrame(AppServices &services, QWidget *parent)
    : QMainWindow(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("CMainFrame"));
    setProperty(kClosesOtherWindowsProperty, true);
    setWindowTitle(QStringLiteral("Corvane - Full Version"));
    // 1200 x 800 where the screen has room; a smaller screen gets its whole
    // available area, status bar included.
    resize(1200, 800);
    FitWindowToScreen(this);

    createToolBar();
    createStatusBar();
    // Every command of this window goes through one dispatcher, made before
    // the views that send commands.
    commands_ = new CommandDispatcher(this);
    // MainLayout receives status pane 0 and the dispatcher, so createStatusBar must already have
    // run and commands_ must already exist.
    layout_ = new MainLayout(
        statusBar(), panes_[0], MainWindowReferenceServices(services_.patientScreens), commands_, this);
    setCentralWidget(layout_);
    InstallMainMenu(this, commands_);
    // The handlers capture layout_, so this must follow the layout's creation.
    connectCommands(commands_);
    // The returned flag is not used; the FitWindowToScreen call below runs either way.
    restorePlacement();
    // A placement saved on a larger screen, or on one no longer attached,
    // is pulled back onto this one.
    FitWindowToScreen(this);

    clockTimer_.setInterval(1000);
    connect(&clockTimer_, &QTimer::timeout, this, &CMainFrame::updateClock);
    clockTimer_.start();
    // Called once directly so the clock pane is filled before the first tick a second later.
    updateClock();

    startupTimer_.setSingleShot(true);
    // The timer fires only once the event loop runs, so the constructor finishes before the start
    // page and patient data load.
    startupTimer_.setInterval(50);
    connect(&startupTimer_, &QTimer::timeout, this, &CMainFrame::onStartupTimer);
    startupTimer_.start();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::createToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Standard"));
    toolBar_->setObjectName(QStringLiteral("mainToolBar"));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);

    struct ButtonRow {
        QAction **slot;
        const char *name;
        const char *text;
        const char *tip;
        QStyle::StandardPixmap icon;
    };
    // Each row stores the action it creates in the member its slot points to, so the four
    // accessors return these actions.
    const ButtonRow buttons[] = {
        { &copyAction_, "actionCopy", "Copy", "Copy", QStyle::SP_FileDialogDetailedView },
        { &helpAction_, "actionHelp", "Help", "Show Corvane Help File", QStyle::SP_DialogHelpButton },
        { &previousPageAction_, "actionPreviousWebPage", "Previous", "Go to Previous Web Page", QStyle::SP_ArrowBack },
        { &nextPageAction_, "actionNextWebPage", "Next", "Go to Next Web Page", QStyle::SP_ArrowForward },
    };
    for (const ButtonRow &b : buttons) {
        QAction *action = toolBar_->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.text));
        action->setObjectName(QString::fromLatin1(b.name));
        action->setToolTip(QString::fromLatin1(b.tip));
        action->setStatusTip(QString::fromLatin1(b.tip));
        *b.slot = action;
    }
}

// The layout provides the tab groups and the web view; the commands reach
// them through the dispatcher's services.
void CMainFrame::connectCommands(CommandDispatcher *dispatcher)
{
    CommandContext &c = dispatcher->context();
    MainLayout *layout = layout_;
    c.showTabGroup = [layout](const QString &group) { layout->ShowTabGroup(group); };
    c.showLocalPage = [layout](const QString &name) { layout->navigator()->ShowLocalPage(name); };
    c.showInBrowser = [layout](const QString &address) { layout->navigator()->ShowInBrowser(address); };
    PopupBrowser *popup = &services_.popup;
    c.showInPopupBrowser = [popup](const QString &address) { popup->Show(address); };
    // Web commands are forwarded to the layout by number; the layout decides what each does to the
    // web view.
    c.webCopy = [layout] { layout->HandleCommand(cmd::Copy); };
    c.webPaste = [layout] { layout->HandleCommand(cmd::Paste); };
    c.webBack = [layout] { layout->HandleCommand(cmd::PreviousPage); };
    c.webForward = [layout] { layout->HandleCommand(cmd::NextPage); };
    // Each of these four commands gets a handler that captures its own number, so one lambda
    // serves all four.
    for (int number :
        { int(cmd::Search), int(cmd::Favorites), int(cmd::TranslateWebPage), int(cmd::TranslateDocument) })
        dispatcher->setHandler(number, [layout, number] { layout->HandleCommand(number); });
    dispatcher->setHandler(cmd::Appointments, [this, dispatcher] {
        CAppointmentsDlg::OpenAppointmentsScreen(
            services_.appointments, services_.patients, appointmentLinks(dispatcher), this);
    });
    // The patient variant opens the same screen and then starts it on the given patient id.
    dispatcher->setPatientHandler(cmd::Appointments, [this, dispatcher](const QString &patientId) {
        CAppointmentsDlg::OpenAppointmentsScreen(
            services_.appointments, services_.patients, appointmentLinks(dispatcher), this)
            ->StartWithPatient(patientId);
    });
    ConnectSessionTimer(dispatcher, this);
    // Called last, after every handler above has been registered.
    dispatcher->notifyAvailabilityChanged();
}

// The appointments screen leads to the patient record screen.
AppointmentLinks CMainFrame::appointmentLinks(CommandDispatcher *dispatcher)
{
    PatientScreens &screens = services_.patientScreens;
    AppointmentLinks links;
    // The calendar is reached through the dispatcher like any other command.
    links.openCalendar = [dispatcher] { dispatcher->dispatch(cmd::Calendar); };
    // screens refers into services_, which outlives this window, so these reference captures stay
    // valid.
    links.patientScreen = [&screens]() -> QWidget * { return screens.current(); };
    links.openPatientScreen = [this, &screens]() -> QWidget * { return COverView::Open(screens, this); };
    links.addPatientRecord = [&screens] {
        // Adding a record or showing a chart entry does nothing when no patient screen exists.
        if (COverView *screen = screens.current())
            screen->AddNewPatient();
    };
    links.showChartEntry = [&screens](const QString &id, const QString &date, const QString &time) {
        if (COverView *screen = screens.current())
            screen->ShowChartEntry(id, date, time);
    };
    return links;
}

void CMainFrame::createStatusBar()
{
    QStatusBar *bar = statusBar();
    for (int i = 0; i < 3; ++i) {
        panes_[i] = new QLabel(bar);
        panes_[i]->setObjectName(QStringLiteral("statusPane%1").arg(i));
    }
    // Pane 0 takes the width of the bar less the clock and pane 2 (about 150
    // pixels); it never holds the window wider than the screen, and a long
    // status text is cut rather than widening the window.
    panes_[0]->setMinimumWidth(100);
    panes_[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A stretch of 8 against 1 gives pane 0 most of the spare width. Pane 2 is permanent and sits
    // at the right edge.
    bar->addWidget(panes_[0], 8);
    bar->addWidget(panes_[1], 1);
    panes_[2]->setMinimumWidth(20);
    bar->addPermanentWidget(panes_[2]);
}

QLabel *CMainFrame::statusPane(int index) const
{
    // Any index outside 0 to 2 returns null instead of reading past the array.
    return (index >= 0 && index < 3) ? panes_[index] : nullptr;
}

CWebPageForm *CMainFrame::webView() const
{
    return layout_->webView();
}

bool CMainFrame::ShowTabGroup(const QString &group)
{
    return layout_->ShowTabGroup(group);
}

void CMainFrame::updateClock()
{
    // The time comes from Clock::instance and is shown as 24-hour time with seconds, e.g.
    // 14:05:09.
    panes_[1]->setText(Clock::instance().now().time().toString(QStringLiteral("HH:mm:ss")));
}

void CMainFrame::onStartupTimer()
{
    startupTimer_.stop();
    // The start page loads before the patient store, and startupFinished is emitted only after
    // both.
    layout_->navigator()->ShowLocalPage(QLatin1String(kStartPage));
    ReloadPatientStore();
    emit startupFinished();
}

void CMainFrame::ReloadPatientStore()
{
    UserMessages messages;
    // Problems during the reload are collected in messages and shown together afterwards.
    // patientStoreReloaded is emitted whether or not any were reported.
    services_.patients.ReloadPatientStore(&messages);
    ShowMessages(messages);
    emit patientStoreReloaded();
}

void CMainFrame::storePlacement() const
{
    auto settings = OpenSettings();
    settings->setValue(QString::fromLatin1(kPlacementKey), WindowPlacement(this));
    // Writes the placement out at once instead of waiting for the settings object to do so.
    settings->sync();
}

bool CMainFrame::restorePlacement()
{
    auto settings = OpenSettings();
    const QByteArray placement = settings->value(QString::fromLatin1(kPlacementKey)).toByteArray();
    return RestoreWindowPlacement(this, placement);
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // While any blockClosing call is still outstanding, a close request is ignored without asking
    // the user.
    if (closeBlockers_ > 0) {
        event->ignore();
        return;
    }
    // Other windows are asked to close only after the user answers Yes. If CloseOtherWindows
    // returns false, the main window stays open too.
    if (AskImportantQuestion(QStringLiteral("Close the Corvane Program?")) != Answer::Yes || !CloseOtherWindows(this)) {
        event->ignore();
        return;
    }
    // The timers stop and the placement is saved only once the close is certain.
    clockTimer_.stop();
    startupTimer_.stop();
    storePlacement();
    event->accept();
}

} // namespace corvane
