#pragma once

#include <QWidget>

namespace corvane {

class CWebBrowser2;

// The pop-up browser " Corvane Web Browser": a window of its own, kept above
// the others, that shows a page beside a screen. At most one exists; closing
// it destroys it.
class CTestBrowser : public QWidget {
    Q_OBJECT

public:
    explicit CTestBrowser(QWidget *parent = nullptr);

    CWebBrowser2 *browser() const { return browser_; }

    // The pop-up browser if one is open.
    static CTestBrowser *current();

    // Left edge 20 pixels from the screen's left, bottom edge 40 pixels
    // above the screen's bottom.
    void placeOnScreen();

private:
    CWebBrowser2 *browser_;
};

// Shows an address (or a data-folder document path) in the pop-up browser,
// creating and placing it first when none is open.
void ShowInPopupBrowser(const QString &address);

} // namespace corvane
