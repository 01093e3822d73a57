#pragma once

#include <QUrl>
#include <QWebEngineView>

namespace corvane {

class CWebPage;

// The thin wrapper through which the program drives a browser: navigate,
// stop, back, forward, the current address, silent mode, and the
// document-complete event. PDF documents show in the browser itself.
class CWebBrowser2 : public QWebEngineView {
    Q_OBJECT

public:
    explicit CWebBrowser2(QWidget *parent = nullptr);

    void Navigate(const QUrl &url);
    void Stop();
    void GoBack();
    void GoForward();
    // The browser's own current address (after redirections).
    QString LocationURL() const;
    void SetSilent(bool silent);
    bool IsSilent() const;
    CWebPage *webPage() const { return page_; }

signals:
    // The navigation started by Navigate() (or a later one) has finished,
    // whether it succeeded, failed or was stopped. failed: the page could
    // not be loaded (an error, not a stop or a load replaced by another).
    void DocumentComplete(const QString &address, bool succeeded, bool failed);

private:
    CWebPage *page_;
    // Set from Navigate() until its load starts, so that the end of a load
    // that had already finished is not taken for the end of the new one.
    bool awaitingStart_ = false;
};

} // namespace corvane
