/*
 * Shows one decision tree's chart in a modeless window whose only controls are a vertical scroll
 * bar, the keyboard and the mouse wheel. A TreeChartPainter built for the screen's vertical DPI
 * does the drawing, and the canvas asks the window for it and for the scroll position on each
 * paint. Keys, wheel turns and bar actions all end in a new m_position, after which the bar
 * follows it and the canvas is repainted. TreeDrawings deletes the window it opened before opening
 * the next one.
 */
#include "dxtrees/CDrawDecisionTree.h"

#include "dxtrees/TreeChartPainter.h"
#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace corvane {

// The client area: paints the chart at the window's scroll position.
class TreeChartCanvas : public QWidget {
public:
    TreeChartCanvas(const CDrawDecisionTree *window, QWidget *parent)
        : QWidget(parent)
        , m_window(window)
    {
        // Tells Qt the canvas paints every pixel itself, so the background is not erased before
        // each paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Keys go to the dialog, which takes StrongFocus, so its keyPressEvent sees the scroll
        // keys.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // The painter gets the window's frame width, not the canvas width, and only the rectangle
        // this event repaints.
        m_window->chartPainter().Paint(
            painter, m_window->scrollPosition(), m_window->frameGeometry().width(), event->rect());
    }

private:
    const CDrawDecisionTree *m_window;
};

namespace {

// 417 x 394 dialog units in the standard dialog font.
constexpr int kTemplateWidth = 626;
constexpr int kTemplateHeight = 640;

} // namespace

QSize CDrawDecisionTree::TemplateSize()
{
    return { kTemplateWidth, kTemplateHeight };
}

QSize CDrawDecisionTree::ClientSizeFor(int tree, const QSize &available, const QSize &frame)
{
    QSize size = TemplateSize();
    // A widened tree gets one more column step, and the size is then bounded by the available size
    // less the frame: with 1280 x 600 available and the default 16 x 40 frame, the height of 640
    // becomes 560.
    if (TreeChartAt(tree).widened)
        size.rwidth() += chartgrid::kColumnStep;
    return size.boundedTo(available - frame);
}

CDrawDecisionTree::CDrawDecisionTree(int tree, QWidget *parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_tree(tree)
    , m_limit(TreeChartAt(tree).scrollLimit)
{
    setWindowTitle(QStringLiteral("Mental Disorder Decision Tree"));
    setModal(false);
    setFont(InterfaceFont());
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Fonts fit the vertical logical DPI of the parent's screen, or of the primary screen when
    // there is no parent.
    m_painter = std::make_unique<TreeChartPainter>(tree, TreeChartFontsFor(int(screen->logicalDotsPerInchY())));

    m_canvas = new TreeChartCanvas(this, this);
    m_canvas->setAccessibleName(QString::fromLatin1(TreeChartAt(tree).title));
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->setFocusPolicy(Qt::NoFocus);
    // Lets eventFilter take the wheel events that reach the bar.
    m_bar->installEventFilter(this);
    // The bar's range ends at thumbMax, which need not equal m_limit, so each place that sets the
    // bar clamps the position to its maximum.
    const ScrollBarMetrics metrics = ScrollBarFor(m_limit);
    m_bar->setRange(0, metrics.thumbMax);
    m_bar->setPageStep(metrics.pageSize);
    m_bar->setValue(0);
    connect(m_bar, &QAbstractSlider::actionTriggered, this, &CDrawDecisionTree::OnBarAction);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(m_bar);

    const QRect area = screen->availableGeometry();
    // Uses ClientSizeFor's default frame allowance; the window then sits 20 pixels in from the
    // available area's top-left corner.
    resize(ClientSizeFor(tree, area.size()));
    move(area.topLeft() + QPoint(20, 20));
    setFocusPolicy(Qt::StrongFocus);
}

CDrawDecisionTree::~CDrawDecisionTree() = default;

ChartRect CDrawDecisionTree::ShownBoxRect(int index) const
{
    // Boxes move two pixels for each unit of scroll position: at position 10, a box's top and
    // bottom are both 20 pixels higher than in the layout.
    ChartRect rect = m_painter->layout().boxes.at(index).rect;
    rect.top -= 2 * m_position;
    rect.bottom -= 2 * m_position;
    return rect;
}

void CDrawDecisionTree::Scroll(ScrollRequest request)
{
    ScrollTo(ScrolledPosition(request, m_position, m_limit));
}

void CDrawDecisionTree::ScrollTo(int position)
{
    // An unchanged position repaints nothing.
    if (position == m_position)
        return;
    m_position = position;
    ShowPosition();
}

// The bar shows the position as far as its range allows; the chart is
// painted anew at once.
void CDrawDecisionTree::ShowPosition()
{
    // Blocking keeps the bar's change signals quiet while it is made to follow m_position.
    const QSignalBlocker blocker(m_bar);
    m_bar->setValue(std::min(m_position, m_bar->maximum()));
    m_canvas->update();
}

void CDrawDecisionTree::OnBarAction(int action)
{
    // Qt emits actionTriggered before the new slider position becomes the bar's value, so setting
    // the slider position below replaces the bar's own step with the one ScrolledPosition
    // computes.
    int position = m_position;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        position = ScrolledPosition(ScrollRequest::LineUp, m_position, m_limit);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        position = ScrolledPosition(ScrollRequest::LineDown, m_position, m_limit);
        break;
    case QAbstractSlider::SliderPageStepSub:
        position = ScrolledPosition(ScrollRequest::PageUp, m_position, m_limit);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        position = ScrolledPosition(ScrollRequest::PageDown, m_position, m_limit);
        break;
    case QAbstractSlider::SliderToMinimum:
        position = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        position = m_limit;
        break;
    case QAbstractSlider::SliderMove: // the thumb, dragged or moved
        // For a drag, the slider position Qt has already moved is taken as it stands.
        position = m_bar->sliderPosition();
        break;
    default:
        return;
    }
    // Stored directly rather than through ScrollTo, so the canvas repaints even when the position
    // did not change.
    m_position = position;
    m_bar->setSliderPosition(std::min(position, m_bar->maximum()));
    m_canvas->update();
}

void CDrawDecisionTree::keyPressEvent(QKeyEvent *event)
{
    // Navigation keys scroll and then, like every key but Enter, still reach QDialog's handling,
    // where Escape rejects and so destroys the window.
    switch (event->key()) {
    case Qt::Key_PageUp:
        Scroll(ScrollRequest::PageUp);
        break;
    case Qt::Key_PageDown:
        Scroll(ScrollRequest::PageDown);
        break;
    case Qt::Key_End:
        Scroll(ScrollRequest::Bottom);
        break;
    case Qt::Key_Home:
        Scroll(ScrollRequest::Top);
        break;
    case Qt::Key_Up:
        Scroll(ScrollRequest::LineUp);
        break;
    case Qt::Key_Down:
        Scroll(ScrollRequest::LineDown);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept(); // hides; the window stays the open drawing
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void CDrawDecisionTree::wheelEvent(QWheelEvent *event)
{
    // Always accepted, so the event never reaches the parent, even when a modifier makes it do
    // nothing.
    event->accept();
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    // Each wheel event moves one page whatever its size: a y delta of 120 or of 15 pages once, and
    // a purely horizontal turn (y of 0) does nothing.
    const int turn = event->angleDelta().y();
    if (turn > 0)
        Scroll(ScrollRequest::PageUp);
    else if (turn < 0)
        Scroll(ScrollRequest::PageDown);
}

// The wheel over the bar scrolls as it does over the chart.
bool CDrawDecisionTree::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        // Returning true keeps the bar from also scrolling itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Cancelling (Escape, the close box) destroys the window; ending it any
// other way only hides it.
void CDrawDecisionTree::done(int result)
{
    if (result == QDialog::Accepted) {
        // Hiding without calling QDialog::done means the accepted and finished signals are not
        // emitted.
        setResult(result);
        hide();
        return;
    }
    QDialog::done(result);
    // deleteLater lets the event that led here finish before the window is destroyed.
    deleteLater();
}

CDrawDecisionTree *TreeDrawings::OpenTreeDrawing(int tree)
{
    m_tree = tree;
    CloseTreeDrawing();
    // Parented to the owner, so when there is one the window opens on the owner's screen with
    // fonts for that screen.
    m_open = new CDrawDecisionTree(tree, m_owner);
    m_open->show();
    return m_open;
}

void TreeDrawings::CloseTreeDrawing()
{
    // m_open is a QPointer, so a window already destroyed by cancelling reads as null and nothing
    // is deleted twice.
    delete m_open.data();
    m_open = nullptr;
}

} // namespace corvane
