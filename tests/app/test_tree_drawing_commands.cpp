/*
 * Checks that each decision-tree command from 6004 to 6009 opens the drawing of tree 0 to 5 as a
 * single visible window parented to the frame. DrawingWindows collects every CDrawDecisionTree
 * among the application's top-level widgets. Each row first dispatches another tree's command, so
 * the tested command must replace an open drawing rather than open a second one.
 */
#include "app/CommandDispatcher.h"
#include "app/DecisionTreeCommands.h"
#include "dxtrees/CDrawDecisionTree.h"

#include <QApplication>
#include <QtTest>

using namespace corvane;

namespace {

// A drawing parented to the frame still shows up here because it is a window; the test checks both
// the parent and the count.
QList<CDrawDecisionTree *> DrawingWindows()
{
    QList<CDrawDecisionTree *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *drawing = qobject_cast<CDrawDecisionTree *>(w))
            found << drawing;
    return found;
}

} // namespace

class TestTreeDrawingCommands : public QObject {
    Q_OBJECT

private slots:
    void treeItemsOpenTheirDrawing_data();
    void treeItemsOpenTheirDrawing();
};

void TestTreeDrawingCommands::treeItemsOpenTheirDrawing_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("tree");
    for (int tree = 0; tree < 6; ++tree)
        QTest::addRow("%d", 6004 + tree) << 6004 + tree << tree;
}

void TestTreeDrawingCommands::treeItemsOpenTheirDrawing()
{
    QFETCH(int, command);
    QFETCH(int, tree);
    QWidget frame;
    CommandDispatcher dispatcher;
    ConnectDecisionTrees(&dispatcher, &frame);
    // Another drawing is open first: the command replaces it.
    QVERIFY(dispatcher.dispatch(6004 + (tree + 1) % 6));
    QVERIFY(dispatcher.dispatch(command));
    const QList<CDrawDecisionTree *> open = DrawingWindows();
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.first()->tree(), tree);
    QVERIFY(open.first()->isVisible());
    QCOMPARE(open.first()->parentWidget(), &frame);
}

QTEST_MAIN(TestTreeDrawingCommands)
#include "test_tree_drawing_commands.moc"
