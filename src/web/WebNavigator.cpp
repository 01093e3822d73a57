#include "web/WebNavigator.h"

#include "platform/DataFolder.h"
#include "web/AddressRules.h"
#include "web/CWebBrowser2.h"
#include "web/CWebPageForm.h"
#include "web/WebSettings.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QWebEngineHistory>

namespace corvane {

namespace {
constexpr int kProgressRange = 100000;
constexpr int kProgressStepMs = 50;

// How an address is shown in the status text: local documents by their path.
QString StatusAddress(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}
} // namespace

QString FailurePageHtml(const QString &address)
{
    return QStringLiteral("<html><head><title>Web Page failed</title></head>"
                          "<body style='font-family: sans-serif; margin: 2em'>"
                          "<h3 id='failed'>This page could not be loaded.</h3>"
                          "<p id='address' style='word-break: break-all'>%1</p>"
                          "<p>The computer may have no network connection, or the address may be wrong. "
                          "Choose the page again to retry.</p></body></html>")
        .arg(address.toHtmlEscaped());
}

WebNavigator::WebNavigator(CWebPageForm *view, QStatusBar *statusBar, QLabel *textPane, QObject *parent)
    : QObject(parent)
    , view_(view)
    , textPane_(textPane)
{
    // The bar lives inside the text pane, after the text, so that the
    // status bar's own layout (and with it the window's width) never changes.
    if (textPane_)
        progress_ = new QProgressBar(textPane_);
    else if (statusBar)
        progress_ = new QProgressBar(statusBar);
    if (progress_) {
        progress_->setObjectName(QStringLiteral("pageProgress"));
        progress_->setRange(0, kProgressRange);
        progress_->setTextVisible(false);
        if (!textPane_)
            statusBar->addWidget(progress_);
        progress_->hide();
    }
    if (view_)
        connect(view_->browser(), &CWebBrowser2::DocumentComplete, this, &WebNavigator::onDocumentComplete);
}

WebNavigator::~WebNavigator() = default;

void WebNavigator::onDocumentComplete(const QString &address, bool succeeded, bool failed)
{
    loading_ = false;
    lastLoadFailed_ = failed;
    if (historyMove_ && waits_ == 0) {
        historyMove_ = false;
        const QString shown = StatusAddress(QUrl(address));
        setStatusText(succeeded || !failed ? QStringLiteral("  Web Page Loaded:    %1").arg(shown)
                                           : QStringLiteral("  Web Page failed:    %1").arg(shown));
    }
    emit loadingCleared();
}

void WebNavigator::setStatusText(const QString &text)
{
    statusText_ = text;
    if (textPane_)
        textPane_->setText(text);
}

QString WebNavigator::statusText() const
{
    return statusText_;
}

void WebNavigator::ShowInBrowser(const QString &address)
{
    const QUrl url = AddressToUrl(address);
    // An empty address would start no load at all and only wait out the
    // time limit.
    if (!view_ || url.isEmpty())
        return;
    CWebBrowser2 *browser = view_->browser();
    const QUrl before = browser->history()->currentItem().url();

    browser->SetSilent(true);
    browser->Navigate(url);

    setStatusText(QStringLiteral("  Loading URL %1:     ").arg(address));
    startProgress();
    loading_ = true;
    historyMove_ = false;
    lastLoadFailed_ = false;

    bool timedOut = false;
    if (!waitForLoad(&timedOut))
        return; // the main window went away during the wait

    // A page that never came is replaced by the one before it. A page that
    // failed (no network, unknown host, missing document) says so in the
    // view instead, and nothing else moves: the user stays where the
    // click was made.
    const bool failed = !timedOut && lastLoadFailed_;
    if (timedOut && view_)
        abandonLoad(browser, before);
    else if (failed && view_)
        showFailure(browser, address);
    if (progress_ && waits_ == 0)
        progress_->hide();
    if (timedOut)
        setStatusText(QStringLiteral("  Web Page timed out:    %1").arg(address));
    else if (failed)
        setStatusText(QStringLiteral("  Web Page failed:    %1").arg(address));
    else
        setStatusText(QStringLiteral("  Web Page Loaded:    %1").arg(address));
    currentAddress_ = address;
    ++pagesShown_;
    emit pageShown(address, timedOut || failed);
}

void WebNavigator::startProgress()
{
    if (!progress_)
        return;
    progress_->setValue(0);
    if (textPane_) {
        // Right of the status text, inside the pane.
        const int width = qMax(40, textPane_->width() / 5);
        const int height = qMax(8, textPane_->height() - 4);
        const int textEnd = textPane_->fontMetrics().horizontalAdvance(statusText_) + 8;
        progress_->setGeometry(
            qMax(0, qMin(textEnd, textPane_->width() - width)), (textPane_->height() - height) / 2, width, height);
    }
    progress_->show();
}

bool WebNavigator::waitForLoad(bool *timedOut)
{
    // The wait runs the event loop, so the interface stays live and other
    // commands (a second navigation with its own wait among them) can run.
    const int timeoutMs = PageTimeoutMs();
    QEventLoop loop;
    connect(this, &WebNavigator::loadingCleared, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, [&] {
        *timedOut = true;
        loop.quit();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer stepper;
    connect(&stepper, &QTimer::timeout, this, [&] {
        if (progress_)
            progress_->setValue(int(qMin<qint64>(kProgressRange, elapsed.elapsed() * kProgressRange / timeoutMs)));
    });
    ++waits_;
    limit.start(timeoutMs);
    stepper.start(kProgressStepMs);
    QPointer<WebNavigator> self(this);
    if (loading_)
        loop.exec();
    if (!self)
        return false;
    stepper.stop();
    limit.stop();
    --waits_;
    return true;
}

void WebNavigator::showFailure(CWebBrowser2 *browser, const QString &address)
{
    browser->setHtml(FailurePageHtml(address));
}

void WebNavigator::abandonLoad(CWebBrowser2 *browser, const QUrl &before)
{
    browser->Stop();
    loading_ = false;
    if (pagesShown_ < 2 && home_ && !recovering_) {
        // The start page; it is never itself replaced on a time-out.
        recovering_ = true;
        home_();
        recovering_ = false;
    } else if (browser->history()->currentItem().url() != before) {
        // The slow page had already replaced the previous one: go back to
        // it. When it had not, the previous page is still showing.
        browser->GoBack();
    }
}

void WebNavigator::ShowLocalPage(const QString &bareName)
{
    ShowInBrowser(GetDataFilePath(bareName));
}

QString WebNavigator::GetCurrentAddress() const
{
    return view_ ? view_->browser()->LocationURL() : QString();
}

bool WebNavigator::GoToPreviousPage()
{
    if (!view_ || pagesShown_ <= 1)
        return false;
    moveInHistory(true);
    return true;
}

bool WebNavigator::GoToNextPage()
{
    if (!view_ || pagesShown_ <= 1)
        return false;
    moveInHistory(false);
    return true;
}

void WebNavigator::moveInHistory(bool back)
{
    CWebBrowser2 *browser = view_->browser();
    QWebEngineHistory *history = browser->history();
    const bool can = back ? history->canGoBack() : history->canGoForward();
    if (can) {
        const QUrl target = back ? history->backItem().url() : history->forwardItem().url();
        setStatusText(QStringLiteral("  Loading URL %1:     ").arg(StatusAddress(target)));
        historyMove_ = true;
    }
    if (back)
        browser->GoBack();
    else
        browser->GoForward();
}

} // namespace corvane
