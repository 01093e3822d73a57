#pragma once

#include "appointments/AppointmentLinks.h"

#include <QMainWindow>
#include <QTimer>

class QLabel;
class QAction;
class QToolBar;

namespace corvane {

struct AppServices;
class CWebPageForm;
class CommandDispatcher;
class MainLayout;

// The main window: toolbar, three-pane status bar with the clock, the
// start-up timer and the close question. Its client area (the splitter with
// the tab window and the web view) is built by the layout code.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // The window and its commands reach the program's services through
    // `services`, which outlives it.
    explicit CMainFrame(AppServices &services, QWidget *parent = nullptr);
    ~CMainFrame() override;

    AppServices &services() const { return services_; }
    // Where the window's commands go: its menu, toolbar, accelerators and
    // home panel, and anything else that sends a main window command.
    CommandDispatcher *commands() const { return commands_; }

    QAction *copyAction() const { return copyAction_; }
    QAction *helpAction() const { return helpAction_; }
    QAction *previousPageAction() const { return previousPageAction_; }
    QAction *nextPageAction() const { return nextPageAction_; }
    QLabel *statusPane(int index) const;

    // The client area: the tab window and the main web view.
    MainLayout *mainLayout() const { return layout_; }
    CWebPageForm *webView() const;
    bool ShowTabGroup(const QString &group);

    bool clockRunning() const { return clockTimer_.isActive(); }
    bool startupPending() const { return startupTimer_.isActive(); }

    // While a prescription print view exists the close request is ignored
    // without a question. Calls nest.
    void blockClosing() { ++closeBlockers_; }
    void unblockClosing()
    {
        if (closeBlockers_ > 0)
            --closeBlockers_;
    }

    // Window placement in the settings store (section "Corvane", entry "WP").
    void storePlacement() const;
    bool restorePlacement();

public slots:
    void ReloadPatientStore();

signals:
    void startupFinished();
    void patientStoreReloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createToolBar();
    void createStatusBar();
    void connectCommands(CommandDispatcher *dispatcher);
    AppointmentLinks appointmentLinks(CommandDispatcher *dispatcher);
    void updateClock();
    void onStartupTimer();

    AppServices &services_;
    CommandDispatcher *commands_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QAction *copyAction_ = nullptr;
    QAction *helpAction_ = nullptr;
    QAction *previousPageAction_ = nullptr;
    QAction *nextPageAction_ = nullptr;
    QLabel *panes_[3] = { nullptr, nullptr, nullptr };
    MainLayout *layout_ = nullptr;
    QTimer clockTimer_;
    QTimer startupTimer_;
    int closeBlockers_ = 0;
};

} // namespace corvane
