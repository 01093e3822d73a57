#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QLineEdit;
class QPlainTextEdit;

namespace corvane {

class WebNavigator;

// "Search The Web": sends a term to the web search service and shows the
// address the browser ended on, in the main web view of `navigator` (none:
// the search goes nowhere).
class CSearch : public QDialog {
    Q_OBJECT

public:
    explicit CSearch(WebNavigator *navigator, QWidget *parent = nullptr);

    QLineEdit *termEdit() const { return termEdit_; }
    QPlainTextEdit *urlBox() const { return urlBox_; }

    void Search();

private:
    QLineEdit *termEdit_;
    QPlainTextEdit *urlBox_;
    // The browser settles (redirections) before its address is shown.
    QTimer addressDelay_;
    QPointer<WebNavigator> navigator_;
};

} // namespace corvane
