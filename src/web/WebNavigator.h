#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <QLabel>
#include <QProgressBar>
class QStatusBar;
class QUrl;

#include "web/CWebPageForm.h"

namespace corvane {

// The page shown in the web view when an address cannot be loaded.
QString FailurePageHtml(const QString &address);

// The navigation service of the main web view. ShowInBrowser navigates,
// shows the progress in the status bar and waits for the page while the
// interface keeps running (other commands, and other navigations with their
// own waits, may run meanwhile). A page that does not complete within the
// time limit (setting "Web/PageTimeoutMs") is stopped and the previous page
// or, early on, the start page is shown instead. A page that fails to load
// (missing document, no network, unknown host) is replaced by a short page
// that says so; nothing else changes.
class WebNavigator : public QObject {
    Q_OBJECT

public:
    // textPane: the status-bar pane that carries the progress text; the
    // progress bar is added to statusBar beside it. Both may be null.
    WebNavigator(CWebPageForm *view, QStatusBar *statusBar, QLabel *textPane, QObject *parent = nullptr);
    ~WebNavigator() override;

    // An empty (or blank) address does nothing.
    void ShowInBrowser(const QString &address);
    // A document of the data folder, by its bare name.
    void ShowLocalPage(const QString &bareName);
    // The browser's own current address (it can differ from the address
    // last passed after redirections).
    QString GetCurrentAddress() const;

    // The address last passed to ShowInBrowser.
    QString currentAddress() const { return currentAddress_; }
    // Completed ShowInBrowser calls since start.
    int pagesShown() const { return pagesShown_; }
    bool isLoading() const { return loading_; }
    bool isWaiting() const { return waits_ > 0; }

    // The toolbar's Previous and Next: only once more than one page has
    // been shown. They return whether the view moved. The status text
    // follows the move: loading, then loaded or failed.
    bool GoToPreviousPage();
    bool GoToNextPage();

    // What the main window's Home command does; called when an early page
    // times out (never for a page that failed).
    void setHomeHandler(std::function<void()> handler) { home_ = std::move(handler); }

    CWebPageForm *view() const { return view_; }
    QProgressBar *progressBar() const { return progress_; }
    QString statusText() const;

signals:
    // One ShowInBrowser call has finished its wait. timedOut is also set
    // for a page that failed to load: neither shows the page asked for.
    void pageShown(const QString &address, bool timedOut);

private:
    void onDocumentComplete(const QString &address, bool succeeded, bool failed);
    void setStatusText(const QString &text);
    void moveInHistory(bool back);
    // The steps of ShowInBrowser.
    void startProgress();
    // Runs the event loop until the page is loaded or its time is up; false
    // when the navigator went away meanwhile.
    bool waitForLoad(bool *timedOut);
    // Puts back the page shown before a load that timed out.
    void abandonLoad(CWebBrowser2 *browser, const QUrl &before);
    // Shows the failure page of a load that failed.
    void showFailure(CWebBrowser2 *browser, const QString &address);

    QPointer<CWebPageForm> view_;
    QPointer<QLabel> textPane_;
    QPointer<QProgressBar> progress_;
    std::function<void()> home_;
    QString currentAddress_;
    QString statusText_;
    int pagesShown_ = 0;
    int waits_ = 0;
    bool loading_ = false;
    bool recovering_ = false;
    // Whether the last finished load failed (an error, not a stop).
    bool lastLoadFailed_ = false;
    // Set while a Previous/Next move is loading outside any wait.
    bool historyMove_ = false;

signals:
    void loadingCleared();
};

} // namespace corvane
