#pragma once

#include <QWidget>

namespace corvane {

class CWebBrowser2;

// The main web view: the right pane of the main window, one browser filling
// the whole form.
class CWebPageForm : public QWidget {
    Q_OBJECT

public:
    explicit CWebPageForm(QWidget *parent = nullptr);

    CWebBrowser2 *browser() const { return browser_; }

    // The clipboard commands of the main window act on the page.
    void Copy();
    void Paste();

private:
    CWebBrowser2 *browser_;
};

} // namespace corvane
