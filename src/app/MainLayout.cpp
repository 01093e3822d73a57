#include "app/MainLayout.h"

#include "app/CTabWindow.h"
#include "app/TabTable.h"
#include "app/TabViews.h"
#include "platform/tabview/CTabFormView.h"
#include "web/CManageURLs.h"
#include "web/CSearch.h"
#include "web/CWebPageForm.h"
#include "web/Translation.h"
#include "web/WebNavigator.h"

namespace corvane {

namespace {
enum Command {
    kHomeCommand = 32831,
    kCopyCommand = 57634,
    kPasteCommand = 57637,
    kPreviousCommand = 2773,
    kNextCommand = 2774,
    kSearchCommand = 32791,
    kFavoritesCommand = 32881,
    kTranslatePageCommand = 32887,
    kTranslateDocumentCommand = 32886,
};
constexpr int kTabWindowWidth = 430;
constexpr int kWebViewWidth = 150;
} // namespace

MainLayout::MainLayout(QStatusBar *statusBar, QLabel *statusTextPane, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , tabWindow_(new CTabWindow(this))
    , webView_(new CWebPageForm(this))
    , navigator_(new WebNavigator(webView_, statusBar, statusTextPane, this))
{
    setObjectName(QStringLiteral("MainLayout"));
    setChildrenCollapsible(false);
    addWidget(tabWindow_);
    addWidget(webView_);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setSizes({kTabWindowWidth, kWebViewWidth});

    for (int i = 0; i < kTabCount; ++i) {
        QWidget *view = CreateTabView(i, tabWindow_);
        tabWindow_->addView(view, QString::fromLatin1(kTabTable[std::size_t(i)].title));
    }
    // Every view is in place before any of them runs its initial update.
    for (int i = 0; i < kTabCount; ++i) {
        if (auto *view = qobject_cast<CTabFormView *>(tabView(i)))
            view->InitialUpdate();
        else
            ApplyInterfaceFont(tabView(i));
    }

    navigator_->setHomeHandler([this] { HandleCommand(kHomeCommand); });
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
    if (const char *group = GroupForCommand(command)) {
        ShowTabGroup(QLatin1String(group));
        return true;
    }
    switch (command) {
    case kHomeCommand:
        Home();
        return true;
    case kCopyCommand:
        webView_->Copy();
        return true;
    case kPasteCommand:
        webView_->Paste();
        return true;
    case kPreviousCommand:
        navigator_->GoToPreviousPage();
        return true;
    case kNextCommand:
        navigator_->GoToNextPage();
        return true;
    case kSearchCommand: {
        CSearch dialog(window());
        dialog.exec();
        return true;
    }
    case kFavoritesCommand: {
        CManageURLs dialog(window());
        dialog.exec();
        return true;
    }
    case kTranslatePageCommand:
        TranslateCurrentWebPage();
        return true;
    case kTranslateDocumentCommand:
        TranslateDocument();
        return true;
    default:
        return false;
    }
}

} // namespace corvane
