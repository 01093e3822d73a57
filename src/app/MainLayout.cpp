/*
 * Builds the main window's client area as a horizontal splitter. The tab window sits on the left
 * and the web view on the right, with a navigator that drives the web view and reports progress in
 * the status bar. The constructor creates every tab view once, hands them a copy of the services
 * whose browser goes to this navigator, and runs their initial updates only after all exist.
 * HandleCommand maps group-switch, page, clipboard and dialog commands onto these parts and
 * returns false for any other, so the caller can route it elsewhere.
 */
#include "app/MainLayout.h"

#include "app/CTabWindow.h"
#include "app/CommandTable.h"
#include "app/TabTable.h"
#include "app/TabViews.h"
#include "platform/tabview/CTabFormView.h"
#include "reference/ReferenceServices.h"
#include "web/CManageURLs.h"
#include "web/CSearch.h"
#include "web/CWebPageForm.h"
#include "web/Translation.h"
#include "web/WebNavigator.h"

namespace corvane {

namespace {
// Starting widths only; the splitter spreads any difference from its real width across the two
// panes by their proportions.
constexpr int kTabWindowWidth = 430;
constexpr int kWebViewWidth = 150;
} // namespace

MainLayout::MainLayout(QStatusBar *statusBar, QLabel *statusTextPane, const ReferenceServices &tabServices,
    CommandDispatcher *commands, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , tabWindow_(new CTabWindow(this))
    , webView_(new CWebPageForm(this))
    , navigator_(new WebNavigator(webView_, statusBar, statusTextPane, this))
{
    setObjectName(QStringLiteral("MainLayout"));
    // Neither pane can be dragged down to nothing.
    setChildrenCollapsible(false);
    addWidget(tabWindow_);
    addWidget(webView_);
    // On a resize only the web view grows or shrinks; the tab window keeps its width.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({ kTabWindowWidth, kWebViewWidth });

    // The views show their pages in this layout's web view.
    ReferenceServices views = tabServices;
    // Only the copy is changed, so the caller's tabServices still hold their own browser function.
    views.showInBrowser = [navigator = navigator_](const QString &address) { navigator->ShowInBrowser(address); };
    for (int i = 0; i < kTabCount; ++i) {
        QWidget *view = CreateTabView(i, views, commands, tabWindow_);
        // Views are added in index order, so tabView(i) and the title from kTabTable entry i refer
        // to the same tab.
        tabWindow_->addView(view, QString::fromLatin1(kTabTable[std::size_t(i)].title));
    }
    // Every view is in place before any of them runs its initial update.
    for (int i = 0; i < kTabCount; ++i) {
        // Form views run their initial update; any other view only gets the interface font.
        if (auto *view = qobject_cast<CTabFormView *>(tabView(i)))
            view->InitialUpdate();
        else
            ApplyInterfaceFont(tabView(i));
    }

    // The navigator's Home button goes through HandleCommand, so it does exactly what the menu's
    // Home does.
    navigator_->setHomeHandler([this] { HandleCommand(cmd::Home); });
    ShowTabGroup(QLatin1String(kChoiceGroup));
}

QWidget *MainLayout::tabView(int index) const
{
    return tabWindow_->view(index);
}

bool MainLayout::ShowTabGroup(const QString &group)
{
    return SwitchTabGroup(*tabWindow_, group);
}

void MainLayout::Home()
{
    ShowTabGroup(QLatin1String(kChoiceGroup));
    navigator_->ShowLocalPage(QLatin1String(kStartPage));
}

bool MainLayout::HandleCommand(int command)
{
    // Group-switch commands are tested first; a command that has a group never reaches the switch
    // below.
    if (const char *group = GroupForCommand(command)) {
        ShowTabGroup(QLatin1String(group));
        return true;
    }
    switch (command) {
    case cmd::Home:
        Home();
        return true;
    case cmd::Copy:
        webView_->Copy();
        return true;
    case cmd::Paste:
        webView_->Paste();
        return true;
    case cmd::PreviousPage:
        navigator_->GoToPreviousPage();
        return true;
    case cmd::NextPage:
        navigator_->GoToNextPage();
        return true;
    case cmd::Search: {
        // The dialogs are modal and live on the stack, parented to the top-level window rather
        // than to the splitter.
        CSearch dialog(navigator_, window());
        dialog.exec();
        return true;
    }
    case cmd::Favorites: {
        CManageURLs dialog(navigator_, window());
        dialog.exec();
        return true;
    }
    case cmd::TranslateWebPage:
        TranslateCurrentWebPage(navigator_);
        return true;
    case cmd::TranslateDocument:
        TranslateDocument(navigator_);
        return true;
    default:
        // False lets the caller pass the command on to another handler.
        return false;
    }
}

} // namespace corvane
