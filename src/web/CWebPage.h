#pragma once

#include <QWebEnginePage>

namespace corvane {

// The page of every browser of the program: the one place that decides what
// a navigation may do (load in the view, go to the desktop's mail program,
// or nothing), keeps new-window requests in the same view, and, when silent,
// shows no dialogs of its own.
class CWebPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit CWebPage(QObject *parent = nullptr);

    void setSilent(bool silent) { silent_ = silent; }
    bool isSilent() const { return silent_; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(
        const QUrl &securityOrigin, const QString &msg, const QString &defaultValue, QString *result) override;
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber, const QString &sourceID) override;

private:
    bool silent_ = false;
};

} // namespace corvane
