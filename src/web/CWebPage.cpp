#include "web/CWebPage.h"

#include "web/AddressRules.h"

#include <QDesktopServices>

namespace corvane {

CWebPage::CWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
}

bool CWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Frames inside a page (the PDF viewer among them) are the page's affair.
    if (!isMainFrame)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    switch (PolicyForUrl(url)) {
    case NavigationPolicy::ShowInView:
        return true;
    case NavigationPolicy::HandToDesktop:
        QDesktopServices::openUrl(url);
        return false;
    case NavigationPolicy::Refuse:
        return false;
    }
    return false;
}

QWebEnginePage *CWebPage::createWindow(WebWindowType)
{
    // Links that ask for a new window open here, where the program shows
    // everything: a short-lived page catches the address and hands it over.
    auto *catcher = new QWebEnginePage(profile(), this);
    connect(catcher, &QWebEnginePage::urlChanged, this, [this, catcher](const QUrl &url) {
        if (url.isEmpty())
            return;
        catcher->deleteLater();
        if (PolicyForUrl(url) == NavigationPolicy::ShowInView)
            load(url);
    });
    return catcher;
}

void CWebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!silent_)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool CWebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    return silent_ ? false : QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool CWebPage::javaScriptPrompt(
    const QUrl &securityOrigin, const QString &msg, const QString &defaultValue, QString *result)
{
    return silent_ ? false : QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

void CWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &)
{
    // Script errors of outside pages are not the user's concern.
}

} // namespace corvane
