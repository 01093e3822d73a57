#pragma once

#include "dxtrees/TreeChartLayout.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QScrollBar;

namespace corvane {

class TreeChartPainter;
class TreeChartCanvas;

// "Mental Disorder Decision Tree": one tree's flowchart, painted and
// scrolled, with no controls. Modeless. Escape and the close box destroy
// it; Enter only hides it.
class CDrawDecisionTree : public QDialog {
    Q_OBJECT
public:
    // The client size of the window before widening, in pixels.
    static QSize TemplateSize();
    // The client size for a tree, fitted into `available` (the screen's
    // available area); `frame` is room kept for the window's frame.
    static QSize ClientSizeFor(int tree, const QSize &available, const QSize &frame = QSize(16, 40));

    explicit CDrawDecisionTree(int tree, QWidget *parent = nullptr);
    ~CDrawDecisionTree() override;

    int tree() const { return m_tree; }
    int scrollPosition() const { return m_position; }
    int scrollLimit() const { return m_limit; }
    QScrollBar *scrollBar() const { return m_bar; }
    const TreeChartPainter &chartPainter() const { return *m_painter; }
    // Where the top title and a box (numbered from 0) are shown now.
    int TopTitleTop() const { return 20 - m_position; }
    ChartRect ShownBoxRect(int index) const;

    void Scroll(ScrollRequest request);
    void ScrollTo(int position);

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnBarAction(int action);
    void ShowPosition();

    int m_tree = 0;
    int m_limit = 0;
    int m_position = 0;
    QScrollBar *m_bar = nullptr;
    TreeChartCanvas *m_canvas = nullptr;
    std::unique_ptr<TreeChartPainter> m_painter;
};

// The one drawing window of the program: opening a tree's drawing destroys
// the one open before. Owned by the main window; hands its windows to it.
class TreeDrawings {
public:
    explicit TreeDrawings(QWidget *owner)
        : m_owner(owner)
    {
    }

    // Destroys the open drawing, then opens and shows one of `tree`.
    CDrawDecisionTree *OpenTreeDrawing(int tree);
    // The drawing window that exists, or none.
    CDrawDecisionTree *OpenDrawingWindow() const { return m_open; }
    int DrawingTreeNumber() const { return m_tree; }
    void CloseTreeDrawing();

private:
    QPointer<QWidget> m_owner;
    QPointer<CDrawDecisionTree> m_open;
    int m_tree = 0;
};

} // namespace corvane
