#pragma once

#include <QSplitter>

class QLabel;
class QStatusBar;

namespace corvane {

struct ReferenceServices;
class CommandDispatcher;
class CTabWindow;
class CWebPageForm;
class WebNavigator;

// The client area of the main window: a splitter with the tab window on the
// left (430 pixels) and the main web view on the right, which takes the
// rest. All tab views are created here, once, and live as long as the
// layout; group switches put them into the strip and take them out.
class MainLayout : public QSplitter {
    Q_OBJECT

public:
    // The progress of page loads goes to statusTextPane inside statusBar.
    // The tab views that reach the web view, the clipboard or the patient
    // record screens get `tabServices`; the home panel sends its commands to
    // `commands`.
    MainLayout(QStatusBar *statusBar, QLabel *statusTextPane, const ReferenceServices &tabServices,
        CommandDispatcher *commands, QWidget *parent = nullptr);

    CTabWindow *tabWindow() const { return tabWindow_; }
    CWebPageForm *webView() const { return webView_; }
    WebNavigator *navigator() const { return navigator_; }
    QWidget *tabView(int index) const;

    // Shows the tabs of one of the six groups, the group's first tab active.
    bool ShowTabGroup(const QString &group);
    // The "Choice" group and the start page.
    void Home();

    // The main window commands that belong to the layout and its web view
    // (group switches, Home, Copy, Paste, Previous, Next, web search,
    // favourites, translation). Returns false for any other command.
    bool HandleCommand(int command);

private:
    CTabWindow *tabWindow_;
    CWebPageForm *webView_;
    WebNavigator *navigator_;
};

// The local start page of the data folder.
inline constexpr char kStartPage[] = "Test_Web_Page.htm";

} // namespace corvane
