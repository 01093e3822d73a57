/*
 * Wraps a web view around one CWebPage and enables plugins, the built-in PDF viewer, error pages
 * and file access from local content. It turns the page's loading events into one DocumentComplete
 * per navigation. Navigate and the loadingChanged handler share awaitingStart_ to decide which
 * load end is reported.
 */
#include "web/CWebBrowser2.h"

#include "web/CWebPage.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>

namespace corvane {

CWebBrowser2::CWebBrowser2(QWidget *parent)
    : QWebEngineView(parent)
    , page_(new CWebPage(this))
{
    setPage(page_);
    QWebEngineSettings *s = page_->settings();
    s->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);

    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        // A start clears the wait, so the next end is reported. A stopped load reports neither
        // succeeded nor failed as true.
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            awaitingStart_ = false;
            return;
        }
        // Until the awaited start arrives, every other status is ignored.
        if (awaitingStart_)
            return;
        emit DocumentComplete(info.url().toString(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus,
            info.status() == QWebEngineLoadingInfo::LoadFailedStatus);
    });
}

void CWebBrowser2::Navigate(const QUrl &url)
{
    // A load that is still running is replaced by this one and its end is
    // this one's end; only a browser at rest starts a load of its own first.
    awaitingStart_ = !page_->isLoading();
    page_->load(url);
}

void CWebBrowser2::Stop()
{
    page_->triggerAction(QWebEnginePage::Stop);
}

void CWebBrowser2::GoBack()
{
    page_->triggerAction(QWebEnginePage::Back);
}

void CWebBrowser2::GoForward()
{
    page_->triggerAction(QWebEnginePage::Forward);
}

QString CWebBrowser2::LocationURL() const
{
    return page_->url().toString();
}

void CWebBrowser2::SetSilent(bool silent)
{
    page_->setSilent(silent);
}

bool CWebBrowser2::IsSilent() const
{
    return page_->isSilent();
}

} // namespace corvane
