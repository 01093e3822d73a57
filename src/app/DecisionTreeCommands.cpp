#include "app/DecisionTreeCommands.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "dxtrees/CNewDecisionTreeDlg.h"
#include "web/WebNavigator.h"

#include <QPointer>

#include <memory>

namespace corvane {

void ConnectDecisionTrees(CommandDispatcher *dispatcher, QWidget *mainWindow)
{
    const QPointer<QWidget> frame(mainWindow);
    // The dialog opened last; cleared when it is destroyed.
    auto last = std::make_shared<QPointer<CNewDecisionTreeDlg>>();
    dispatcher->setHandler(cmd::ProcessDecisionTrees, [frame, last] {
        DecisionTreeServices services;
        services.showInBrowser = [](const QString &address) { ShowInBrowser(address); };
        *last = CNewDecisionTreeDlg::Open(std::move(services), frame);
    });
}

} // namespace corvane
