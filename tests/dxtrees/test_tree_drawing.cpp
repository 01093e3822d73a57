/*
 * Drives the real tree-drawing window and the new-decision-tree dialog on a small simulated
 * screen. main sets that screen up with UseSmallScreen before the QApplication exists, and
 * screenIsSmall confirms 1280 × 720 available. The mood tree, index 2, is scrolled by keys, scroll
 * bar and wheel, and at the end the scroll position and the bar value part, 760 against 739.
 * TreeDrawings holds the one drawing window: opening another tree replaces it, Return only hides
 * it, and Escape or CloseTreeDrawing destroys it. The dialog reaches drawings only through the
 * DecisionTreeServices callbacks and must sit beside the drawing without overlap.
 */
#include "SmallScreen.h"
#include "dxtrees/CDrawDecisionTree.h"
#include "dxtrees/CNewDecisionTreeDlg.h"
#include "dxtrees/TreeChartPainter.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace corvane;

namespace {

// Scans every top-level widget, hidden ones included, so tests can tell a destroyed drawing from a
// hidden one.
QList<CDrawDecisionTree *> DrawingWindows()
{
    QList<CDrawDecisionTree *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *drawing = qobject_cast<CDrawDecisionTree *>(w))
            found << drawing;
    return found;
}

// Sends a vertical-only wheel event at widget point (100, 100) synchronously. turn is the angle
// delta, 120 per notch, and negative turns go towards the user.
void Wheel(QWidget *target, int turn, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(100, 100);
    QWheelEvent event(
        at, target->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// With ORVIK_SCREENSHOT_DIR set, the windows as they lie on the screen are
// saved there as one picture of the screen.
void SaveScreenshot(const QString &name, const QList<QWidget *> &windows)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    // Without the variable nothing is drawn, so no test depends on it.
    if (folder.isEmpty())
        return;
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    QImage screen(area.size(), QImage::Format_RGB32);
    screen.fill(QColor(58, 110, 165));
    QPainter painter(&screen);
    for (QWidget *window : windows)
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    painter.end();
    screen.save(QDir(folder).filePath(name));
}

} // namespace

class TestTreeDrawing : public QObject {
    Q_OBJECT

private slots:
    void screenIsSmall();
    void moodTreeScrollsByKeys();
    void moodTreeScrollsByBarAndWheel();
    void psychoticTreeReplacesAnxietyTreeWider();
    void escapeDestroysEnterHides();
    void dialogShowsTheTreeBesideIt();
};

void TestTreeDrawing::screenIsSmall()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1280, 720));
}

void TestTreeDrawing::moodTreeScrollsByKeys()
{
    CDrawDecisionTree window(2);
    window.show();
    // At position 0 the first box's top is 64. One line step of 7 moves the boxes up 14 pixels but
    // moves the top title only 7, from 20.
    QCOMPARE(window.ShownBoxRect(0).top, 64);
    QTest::keyClick(&window, Qt::Key_Down);
    QCOMPARE(window.scrollPosition(), 7);
    QCOMPARE(window.ShownBoxRect(0).top, 64 - 14);
    QCOMPARE(window.TopTitleTop(), 20 - 7);
    QTest::keyClick(&window, Qt::Key_Up);
    QCOMPARE(window.scrollPosition(), 0);
    // 25 pages would pass the limit, so the position clamps at 760 while the bar stops at its
    // maximum, 739.
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(&window, Qt::Key_PageDown);
    QCOMPARE(window.scrollPosition(), 760);
    QCOMPARE(window.scrollBar()->value(), 739);
    QTest::keyClick(&window, Qt::Key_PageUp);
    QCOMPARE(window.scrollPosition(), 722);
    QTest::keyClick(&window, Qt::Key_Home);
    QCOMPARE(window.scrollPosition(), 0);
    QCOMPARE(window.scrollBar()->value(), 0);
    QTest::keyClick(&window, Qt::Key_End);
    QCOMPARE(window.scrollPosition(), 760);
    QVERIFY(window.isVisible());
}

void TestTreeDrawing::moodTreeScrollsByBarAndWheel()
{
    CDrawDecisionTree window(2);
    window.show();
    QScrollBar *bar = window.scrollBar();
    // The maximum 739 and page step 82 match ScrollBarFor's thumbMax and pageSize for this limit.
    QCOMPARE(bar->maximum(), 739);
    QCOMPARE(bar->pageStep(), 82);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(window.scrollPosition(), 7);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Here the bar value equals the position: 7 + 38 = 45.
    QCOMPARE(window.scrollPosition(), 45);
    QCOMPARE(bar->value(), 45);
    bar->setSliderPosition(500); // dragging the thumb
    QCOMPARE(window.scrollPosition(), 500);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // The bar's maximum, 739, maps to the scroll limit, 760.
    QCOMPARE(window.scrollPosition(), 760);
    QCOMPARE(bar->value(), 739);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(window.scrollPosition(), 0);

    Wheel(&window, -120, Qt::ControlModifier);
    Wheel(&window, -120, Qt::ShiftModifier);
    // Control- and Shift-modified turns leave the position at 0.
    QCOMPARE(window.scrollPosition(), 0);
    Wheel(&window, -120); // towards the user
    // One notch moves a page step, 38, not a line step.
    QCOMPARE(window.scrollPosition(), 38);
    // A turn over the scroll bar itself also moves the window's position, back up 38 to 0.
    Wheel(bar, 120);
    QCOMPARE(window.scrollPosition(), 0);
}

void TestTreeDrawing::psychoticTreeReplacesAnxietyTreeWider()
{
    QWidget owner;
    TreeDrawings drawings(&owner);
    const QPointer<CDrawDecisionTree> anxiety = drawings.OpenTreeDrawing(0);
    QVERIFY(anxiety && anxiety->isVisible());
    QCOMPARE(anxiety->size(), CDrawDecisionTree::TemplateSize());
    const int width = anxiety->frameGeometry().width();
    CDrawDecisionTree *psychotic = drawings.OpenTreeDrawing(3);
    // Opening tree 3 deleted the anxiety window before returning and left one drawing.
    QVERIFY(anxiety.isNull());
    QCOMPARE(DrawingWindows(), QList<CDrawDecisionTree *> { psychotic });
    QCOMPARE(drawings.OpenDrawingWindow(), psychotic);
    QCOMPARE(drawings.DrawingTreeNumber(), 3);
    QCOMPARE(psychotic->tree(), 3);
    // The psychotic chart's frame is 205 pixels wider, keeps the template height and still fits
    // the available area.
    QCOMPARE(psychotic->frameGeometry().width(), width + 205);
    QCOMPARE(psychotic->height(), CDrawDecisionTree::TemplateSize().height());
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(psychotic->frameGeometry()));
    drawings.CloseTreeDrawing();
    QVERIFY(DrawingWindows().isEmpty());
}

void TestTreeDrawing::escapeDestroysEnterHides()
{
    QWidget owner;
    TreeDrawings drawings(&owner);
    CDrawDecisionTree *window = drawings.OpenTreeDrawing(4);
    // Return hides the window, but TreeDrawings still holds it.
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!window->isVisible());
    QCOMPARE(drawings.OpenDrawingWindow(), window);
    window->show();
    QTest::keyClick(window, Qt::Key_Escape);
    // QTRY_VERIFY polls because the deletion from Escape may happen only on a later pass of the
    // event loop.
    QTRY_VERIFY(!drawings.OpenDrawingWindow());
    QVERIFY(DrawingWindows().isEmpty());
}

void TestTreeDrawing::dialogShowsTheTreeBesideIt()
{
    QWidget owner;
    TreeDrawings drawings(&owner);
    DecisionTreeServices services;
    // The lambdas capture drawings by reference. drawings is declared before dialog, so it is
    // destroyed after it.
    services.openTreeDrawing = [&drawings](int tree) -> QWidget * { return drawings.OpenTreeDrawing(tree); };
    services.closeTreeDrawing = [&drawings] { drawings.CloseTreeDrawing(); };
    CNewDecisionTreeDlg dialog(services);
    dialog.show();
    auto *box = dialog.findChild<QCheckBox *>();
    // The dialog's checkbox toggles the drawing; ticking it opens tree 0 with its frame's left
    // edge at 20.
    QVERIFY(box && box->isEnabled());
    box->click();
    CDrawDecisionTree *drawing = drawings.OpenDrawingWindow();
    QVERIFY(drawing && drawing->isVisible());
    QCOMPARE(drawing->tree(), 0);
    QCOMPARE(drawing->frameGeometry().left(), 20);
    // Beside the drawing, 40 pixels right of it, where both fit.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right is the last pixel, so + 1 gives the first pixel past the drawing.
    QCOMPARE(dialog.frameGeometry().left(), drawing->frameGeometry().right() + 1 + 40);
    QVERIFY(area.contains(dialog.frameGeometry()));

    // A widened tree: the two share the screen, neither covers the other.
    QRadioButton *substance = dialog.findChildren<QRadioButton *>().at(5);
    // Radio index 5 selects tree 5, clicked 8 pixels in from its left edge at mid height; the
    // drawing is replaced, not added.
    QTest::mouseClick(substance, Qt::LeftButton, {}, QPoint(8, substance->height() / 2));
    QCOMPARE(DrawingWindows().size(), 1);
    drawing = drawings.OpenDrawingWindow();
    QCOMPARE(drawing->tree(), 5);
    QVERIFY(area.contains(dialog.frameGeometry()));
    QVERIFY(area.contains(drawing->frameGeometry()));
    QVERIFY(!drawing->frameGeometry().intersects(dialog.frameGeometry()));
    QVERIFY(drawing->frameGeometry().left() < dialog.frameGeometry().left());
    // The whole chart is still seen: its rightmost boxes lie inside the window.
    int right = 0;
    for (int i = 0; i < drawing->chartPainter().layout().boxes.size(); ++i)
        right = std::max(right, drawing->ShownBoxRect(i).right);
    QVERIFY(right < drawing->width());
    SaveScreenshot(QStringLiteral("tree-dialog-beside-drawing.png"), { drawing, &dialog });
    // Each radio button's on-screen rectangle, taken from mapToGlobal, must be clear of the
    // drawing's frame.
    for (QRadioButton *radio : dialog.findChildren<QRadioButton *>()) {
        const QRect shown(radio->mapToGlobal(QPoint(0, 0)), radio->size());
        QVERIFY(!drawing->frameGeometry().intersects(shown));
    }

    // A category's codes listed under the result still leave the dialog
    // whole on the screen, beside the drawing.
    for (int i = 0; i < 3; ++i)
        dialog.OnYes();
    QCOMPARE(dialog.walk().result(), QStringLiteral("DX: 293.x DELIRIUM DUE TO MULTIPLE ETIOLOGIES"));
    dialog.OnLookUp();
    auto *codes = dialog.findChild<QListWidget *>();
    QVERIFY(codes && codes->isVisible() && codes->count() > 1);
    QVERIFY(area.contains(dialog.frameGeometry()));
    QVERIFY(!drawing->frameGeometry().intersects(dialog.frameGeometry()));
    QVERIFY(codes->viewport()->height() >= 3 * codes->sizeHintForRow(0));
    // The result's ICD-10-CM codes and every listed row are shown whole,
    // wrapped within the dialog's width.
    QLabel *icd10 = nullptr;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard))
            icd10 = label;
    QVERIFY(icd10 && icd10->isVisible());
    QCOMPARE(icd10->text(), QStringLiteral("ICD-10-CM: F05"));
    // The label must be at least as tall as heightForWidth, so its wrapped text is not cut.
    QVERIFY(icd10->height() >= icd10->heightForWidth(icd10->width()));
    QVERIFY(dialog.rect().contains(QRect(icd10->mapTo(&dialog, QPoint(0, 0)), icd10->size())));
    for (int row = 0; row < codes->count(); ++row) {
        const QRect shown = codes->visualItemRect(codes->item(row));
        const QFontMetrics metrics(codes->font());
        const QRect needed
            = metrics.boundingRect(QRect(0, 0, shown.width(), 10000), Qt::TextWordWrap, codes->item(row)->text());
        QVERIFY2(shown.width() <= codes->viewport()->width() && shown.height() >= needed.height(),
            qPrintable(codes->item(row)->text()));
    }
    SaveScreenshot(QStringLiteral("tree-dialog-codes-beside-drawing.png"), { drawing, &dialog });

    // Where the screen is too narrow for both, the drawing gives way.
    const QRect narrow(0, 0, 1000, 700);
    // A pure placement: a drawing 850 wide at (20, 20), a dialog 380 × 560 at (600, 30) and a
    // screen 1000 × 700. The dialog keeps its size and both keep their tops. The drawing narrows
    // to 620, so 620 + 380 fills the 1000-pixel width.
    const TreePlacement placed = PlaceTreeBeside(QRect(20, 20, 850, 640), QRect(600, 30, 380, 560), narrow);
    QCOMPARE(placed.dialog.size(), QSize(380, 560));
    QVERIFY(narrow.contains(placed.dialog) && narrow.contains(placed.drawing));
    QVERIFY(!placed.drawing.intersects(placed.dialog));
    QCOMPARE(placed.drawing.width(), 620);
    QCOMPARE(placed.drawing.top(), 20);
    QCOMPARE(placed.dialog.top(), 30);
    box->click();
    QVERIFY(DrawingWindows().isEmpty());
}

int main(int argc, char **argv)
{
    UseSmallScreen();
    QApplication app(argc, argv);
    // A hand-written main instead of QTEST_MAIN lets UseSmallScreen run before the QApplication is
    // constructed.
    TestTreeDrawing test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_tree_drawing.moc"
