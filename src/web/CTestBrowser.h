#pragma once

#include <QPointer>
#include <QWidget>

namespace corvane {

class CWebBrowser2;

// The pop-up browser " Corvane Web Browser": a window of its own, kept above
// the others, that shows a page beside a screen. At most one exists (see
// PopupBrowser); closing it destroys it.
class CTestBrowser : public QWidget {
    Q_OBJECT

public:
    explicit CTestBrowser(QWidget *parent = nullptr);

    CWebBrowser2 *browser() const { return browser_; }

    // Left edge 20 pixels from the screen's left, bottom edge 40 pixels
    // above the screen's bottom.
    void placeOnScreen();

private:
    CWebBrowser2 *browser_;
};

// The pop-up browser of the program: one window at a time, made when an
// address is first shown and again after the user closed it.
class PopupBrowser {
public:
    PopupBrowser() = default;
    ~PopupBrowser();
    PopupBrowser(const PopupBrowser &) = delete;
    PopupBrowser &operator=(const PopupBrowser &) = delete;

    // Shows an address (or a data-folder document path) in the pop-up
    // browser, creating and placing it first when none is open.
    void Show(const QString &address);
    // The pop-up browser if one is open.
    CTestBrowser *current() const { return window_.data(); }

private:
    QPointer<CTestBrowser> window_;
};

} // namespace corvane
