/*
 * Registers the decision tree commands on the dispatcher. One command opens a new decision tree
 * dialog, whose services reach the browser and the single shared drawing window. Each number of a
 * fixed range opens the drawing of one tree.
 */
#include "app/DecisionTreeCommands.h"

#include "app/CommandDispatcher.h"
#include "app/CommandTable.h"
#include "dxtrees/CDrawDecisionTree.h"
#include "dxtrees/CNewDecisionTreeDlg.h"

#include <QPointer>

#include <memory>

namespace corvane {

void ConnectDecisionTrees(CommandDispatcher *dispatcher, QWidget *mainWindow)
{
    // The QPointers become null when the main window or dispatcher is destroyed, which the lambdas
    // check.
    const QPointer<QWidget> frame(mainWindow);
    // The one drawing window and the dialog opened last (cleared when it
    // is destroyed), both kept for the main window.
    auto drawings = std::make_shared<TreeDrawings>(mainWindow);
    auto last = std::make_shared<QPointer<CNewDecisionTreeDlg>>();
    const QPointer<CommandDispatcher> d(dispatcher);
    dispatcher->setHandler(cmd::ProcessDecisionTrees, [d, frame, last, drawings] {
        DecisionTreeServices services;
        // The browser is looked up at each call, so one set in the context after this handler is
        // reached, and nothing happens while none is set.
        services.showInBrowser = [d](const QString &address) {
            if (d && d->context().showInBrowser)
                d->context().showInBrowser(address);
        };
        services.openTreeDrawing = [drawings](int tree) -> QWidget * { return drawings->OpenTreeDrawing(tree); };
        services.closeTreeDrawing = [drawings] { drawings->CloseTreeDrawing(); };
        *last = CNewDecisionTreeDlg::Open(std::move(services), frame);
    });
    for (int number = cmd::FirstTreeDrawing; number <= cmd::LastTreeDrawing; ++number) {
        // Tree indexes start at 0: FirstTreeDrawing opens tree 0, and FirstTreeDrawing + 2 opens
        // tree 2.
        const int tree = number - cmd::FirstTreeDrawing;
        dispatcher->setHandler(number, [drawings, tree] { drawings->OpenTreeDrawing(tree); });
    }
}

} // namespace corvane
