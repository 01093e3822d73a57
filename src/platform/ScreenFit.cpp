/*
 * Keeps top-level windows inside the available area of their screen, and widens lists, fields and
 * date editors so that their texts are not cut. FitFrameInto does the geometry. ArrangeSideBySide
 * and FitWindowToScreen build frame rectangles from a window's position, its size and
 * WindowFrameMargins, then fit them to the area of the screen that screenOf picks. ShowFitted and
 * the WindowFitter event filter run FitWindowToScreen twice: once as the window is shown, and once
 * after the window system has placed and framed it. WindowPlacement writes a short text record of
 * the content rectangle, which RestoreWindowPlacement reads back; other data goes to
 * QWidget::restoreGeometry.
 */
#include "platform/ScreenFit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace corvane {

QRect FitFrameInto(const QRect &frame, const QRect &available)
{
    // An empty area, for example from a missing screen, gives no bounds, so the frame is returned
    // as it is.
    if (available.isEmpty())
        return frame;
    QRect r = frame;
    // The frame is shrunk before it is moved, so that it fits. Right and bottom are pulled in
    // first, then left and top, so the top-left corner wins. Example: area 0,0 1920x1040 and frame
    // at x 1800 with width 400: the right edge 2199 is moved to 1919, which puts the left edge at
    // 1520.
    if (r.width() > available.width())
        r.setWidth(available.width());
    if (r.height() > available.height())
        r.setHeight(available.height());
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

SideBySide ArrangeSideBySide(
    const QRect &first, const QRect &second, const QRect &screen, const QRect &available, int left, int gap)
{
    QRect a = first;
    // Only the left edge of `screen` is used. QRect::right is inclusive, so the second frame
    // starts at right + 1 + gap. Example: left 10 and width 800 give a right edge of 809, so the
    // second frame starts at 810 + gap. It is placed after the first frame has been fitted.
    a.moveLeft(screen.left() + left);
    a = FitFrameInto(a, available);
    QRect b = second;
    b.moveLeft(a.right() + 1 + gap);
    b = FitFrameInto(b, available);
    return { a, b };
}

namespace {
// A title bar and thin borders, for windows the window system has not
// framed yet.
const QMargins kAssumedFrame(4, 32, 4, 4);

// Popups, tooltips, splash screens, the desktop and MDI subwindows are neither framed nor fitted.
bool isFramedWindow(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        return true;
    }
}
} // namespace

QMargins WindowFrameMargins(const QWidget *window)
{
    // A frameless window gets zero margins.
    if (!window || (window->windowFlags() & Qt::FramelessWindowHint))
        return {};
    if (const QWindow *handle = window->windowHandle()) {
        const QMargins m = handle->frameMargins();
        // Zero margins on a visible window are taken as real; zero margins on a hidden one mean it
        // has not been framed yet.
        if (!m.isNull())
            return m;
        if (window->isVisible())
            return m;
    }
    // Also used when the window has no native handle yet.
    return kAssumedFrame;
}

namespace {
QScreen *screenOf(const QWidget *window)
{
    // The centre of the frame only counts once the window has a position of its own, either shown
    // or moved. Before that, its frame geometry is not where it will open.
    if (window->testAttribute(Qt::WA_Moved) || window->isVisible()) {
        if (QScreen *s = QGuiApplication::screenAt(window->frameGeometry().center()))
            return s;
    }
    if (QScreen *s = window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}
} // namespace

QRect ScreenAreaOf(const QWidget *window)
{
    // With no window, the primary screen is used. With no screen at all, the result is an empty
    // rectangle, which the fitting code treats as having no bounds.
    QScreen *s = window ? screenOf(window) : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect();
}

QRect AvailableAreaOf(const QWidget *window)
{
    QScreen *s = window ? screenOf(window) : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

void SetWindowFrame(QWidget *window, const QRect &frame)
{
    const QMargins m = WindowFrameMargins(window);
    // The client size is the frame minus the frame margins. It never goes below the minimum size,
    // so a frame smaller than that minimum is not kept exactly.
    const QSize client = frame.marginsRemoved(m).size();
    if (client != window->size())
        window->resize(client.expandedTo(window->minimumSize()));
    // A top-level window's position is that of its frame.
    window->move(frame.topLeft());
}

void FitWindowToScreen(QWidget *window)
{
    // Maximised, full-screen and minimised windows are skipped because the window system sizes
    // them.
    if (!isFramedWindow(window)
        || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect available = AvailableAreaOf(window);
    if (available.isEmpty())
        return;
    const QMargins m = WindowFrameMargins(window);
    // Room is the area minus the frame. With the assumed frame, 1920x1040 gives 1912x1004, and a
    // 2000x1200 window is shrunk to that. The minimum size is applied last, so it can still be
    // larger than the room.
    const QSize room = available.marginsRemoved(m).size();
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    // A window that has no position of its own yet is placed by the window
    // system, or centred over its parent, when it is shown.
    if (!window->testAttribute(Qt::WA_Moved) && !window->isVisible())
        return;
    // For a top-level window, pos() is the top-left corner of its frame, so the frame is pos plus
    // the client size grown by the margins.
    const QRect frame(window->pos(), size.grownBy(m));
    const QRect fitted = FitFrameInto(frame, available);
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
}

void ShowFitted(QWidget *window)
{
    // The first call limits the size before the window appears. The second call is made after
    // show, while the window is visible and has a position.
    FitWindowToScreen(window);
    window->show();
    FitWindowToScreen(window);
}

namespace {
class WindowFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // This filter sits on the application, so it sees Show events for every object. The
        // static_cast is safe only after the isWidgetType check.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (isFramedWindow(w)) {
                FitWindowToScreen(w);
                // Once more where the window system has put it and framed it.
                QPointer<QWidget> later(w);
                // The QPointer and the context object w drop the call if the window is destroyed
                // first. The visibility check skips a window that was hidden in the meantime.
                QTimer::singleShot(0, w, [later] {
                    if (later && later->isVisible())
                        FitWindowToScreen(later);
                });
            }
        }
        // The event is never consumed; showing carries on as usual.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void InstallWindowFitting(QApplication *app)
{
    const QString name = QStringLiteral("windowFitter");
    // The child found by object name keeps a second call from installing a second filter. The
    // fitter is parented to the application, so it lives as long as the application does.
    if (!app || app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *fitter = new WindowFitter(app);
    fitter->setObjectName(name);
    app->installEventFilter(fitter);
}

void WidenColumnsToContents(QTreeView *list)
{
    if (!list || !list->model())
        return;
    const int columns = list->model()->columnCount(list->rootIndex());
    for (int c = 0; c < columns; ++c) {
        if (list->isColumnHidden(c))
            continue;
        const int before = list->columnWidth(c);
        // A hidden header adds no width.
        const int header = list->header()->isHidden() ? 0 : list->header()->sectionSizeHint(c);
        // sizeHintForColumn is called through the base class, where it is public. Because it is
        // virtual, the tree's own version still runs.
        const int texts = static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(c);
        // The width never shrinks. Only columns that need more room are set.
        const int wanted = std::max({ before, header, texts });
        if (wanted != before)
            list->setColumnWidth(c, wanted);
    }
}

void MakeRoomFor(QLineEdit *field, const QString &sample)
{
    const QFontMetrics metrics(field->font());
    const QMargins text = field->textMargins();
    // The field's own inner margin is 2 pixels a side, and the cursor needs
    // one more.
    const int frame
        = field->hasFrame() ? 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
    // Example: an advance of 100, no text margins and a frame width of 1 give 100 + 4 + 2 + 2 =
    // 108. The minimum width is only ever raised.
    const int width = metrics.horizontalAdvance(sample) + text.left() + text.right() + 2 * 2 + frame + 2;
    if (field->minimumWidth() < width)
        field->setMinimumWidth(width);
}

void MakeRoomForDates(QDateTimeEdit *field)
{
    const QFontMetrics metrics(field->font());
    const QLocale locale = field->locale();
    const QString format = field->displayFormat();
    // What the field's own size is measured on: its first and last dates.
    const int measured
        = std::max(metrics.horizontalAdvance(locale.toString(field->minimumDateTime(), format) + QLatin1Char(' ')),
            metrics.horizontalAdvance(locale.toString(field->maximumDateTime(), format) + QLatin1Char(' ')));
    // Every weekday meets every month among the 24th to the 30th.
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 24; day <= 30; ++day) {
            // A late time gives two-digit hour, minute and second fields in both 12- and 24-hour
            // formats.
            const QDateTime when(QDate(2026, month, day), QTime(23, 59, 59));
            widest = std::max(widest, metrics.horizontalAdvance(locale.toString(when, format) + QLatin1Char(' ')));
        }
    }
    // Only the extra width beyond the measured dates is added to the size hint, so a format that
    // is no wider adds nothing.
    const int width = field->sizeHint().width() + std::max(0, widest - measured);
    if (field->minimumWidth() < width)
        field->setMinimumWidth(width);
}

void ShowFieldTextsFromStart(QWidget *root)
{
    for (QLineEdit *field : root->findChildren<QLineEdit *>()) {
        // Spin boxes and date fields own their line edits.
        if (qobject_cast<QAbstractSpinBox *>(field->parentWidget()))
            continue;
        // The connection below uses the field as its context, so it ends when the field is
        // destroyed.
        field->setCursorPosition(0);
        // setText leaves the field unmodified; typing, pasting or undoing
        // modifies it, and that cursor stays where the user put it.
        QObject::connect(field, &QLineEdit::textChanged, field, [field] {
            if (!field->isModified())
                field->setCursorPosition(0);
        });
    }
}

namespace {
const QByteArray kPlacementTag("placement-1");
} // namespace

QByteArray WindowPlacement(const QWidget *window)
{
    const bool maximized = window->isMaximized();
    // A maximised window saves the rectangle it returns to. If that rectangle is empty, the
    // current geometry is used instead.
    QRect content = maximized ? window->normalGeometry() : window->geometry();
    if (content.isEmpty())
        content = window->geometry();
    // Six fields separated by spaces, for example "placement-1 100 80 1024 700 0".
    return kPlacementTag + ' ' + QByteArray::number(content.x()) + ' ' + QByteArray::number(content.y()) + ' '
        + QByteArray::number(content.width()) + ' ' + QByteArray::number(content.height()) + ' '
        + (maximized ? '1' : '0');
}

bool RestoreWindowPlacement(QWidget *window, const QByteArray &placement)
{
    if (placement.isEmpty())
        return false;
    if (!placement.startsWith(QByteArray(kPlacementTag + ' ')))
        return window->restoreGeometry(placement);
    const QList<QByteArray> parts = placement.split(' ');
    if (parts.size() != 6)
        return false;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i + 1).toInt(&ok);
        if (!ok)
            return false;
    }
    const QRect content(values[0], values[1], values[2], values[3]);
    // Fields that are not numbers, or a size that is zero or negative, leave the window unchanged.
    if (content.width() <= 0 || content.height() <= 0)
        return false;
    // The geometry is set before maximising, so it becomes the normal geometry that un-maximising
    // returns to.
    window->setGeometry(content);
    if (parts.at(5) == "1")
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

} // namespace corvane
