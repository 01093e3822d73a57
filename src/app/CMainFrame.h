#pragma once

#include <QMainWindow>
#include <QTimer>

class QLabel;
class QAction;
class QToolBar;

namespace corvane {

class CWebPageForm;
class CommandDispatcher;
class MainLayout;

// The main window: toolbar, three-pane status bar with the clock, the
// start-up timer and the close question. Its client area (the splitter with
// the tab window and the web view) is built by the layout code.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    // The process-wide main window (null before it is created or after it
    // is destroyed).
    static CMainFrame *instance();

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
    void connectAppointmentLinks(CommandDispatcher *dispatcher);
    void updateClock();
    void onStartupTimer();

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
