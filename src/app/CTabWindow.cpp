/*
 * Implements a tab pane that keeps a fixed table of views and adds their tabs to or removes them
 * from the strip. views_ holds each view at its table row. Strip positions are worked out from
 * that table whenever a tab is put back, so the strip keeps table order. The first construction
 * installs an accessibility factory. For a QTabBar whose parent is a CTabWindow, it builds an
 * interface with one page-tab child per strip tab; each child is created on first request and
 * cached by strip index.
 */
#include "app/CTabWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTabBar>
#include <QWindow>

namespace corvane {

namespace {

// One tab of the strip as assistive technology reads it: a page tab named by
// its title, selected when it is the current tab, pressed to make it so.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar *bar, int index)
        : bar_(bar)
        , index_(index)
    {
    }

    // Valid only while the bar exists and still has a tab at this strip index.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    // No QObject stands behind a single tab, so the interface is tracked only by its registered
    // id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString &) override { }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name) {
            QString name = bar_->tabText(index_);
            // Ampersands are removed, so "&Notes" is read as "Notes".
            return name.remove(QLatin1Char('&'));
        }
        if (t == QAccessible::Description)
            return bar_->tabToolTip(index_);
        return QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = bar_->tabRect(index_);
        // tabRect is in bar coordinates; the reported rectangle is in screen coordinates.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool current = index_ == bar_->currentIndex();
        s.selectable = true;
        s.selected = current;
        s.focusable = true;
        s.focused = current && bar_->hasFocus();
        s.disabled = !bar_->isTabEnabled(index_);
        s.invisible = !bar_->isVisible();
        // A tab scrolled out of the strip's visible area is reported as offscreen.
        s.offscreen = !bar_->rect().intersects(bar_->tabRect(index_));
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override
    {
        // Pressing makes the tab current, as a click would.
        if (isValid() && name == pressAction())
            bar_->setCurrentIndex(index_);
    }

private:
    // The QPointer becomes null if the bar is destroyed, which makes isValid false.
    QPointer<QTabBar> bar_;
    int index_;
};

// The strip: exactly the tabs it holds, one page tab each.
class TabStripAccessible : public QAccessibleWidget {
public:
    explicit TabStripAccessible(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }

    ~TabStripAccessible() override
    {
        // Cached tab interfaces are registered by id and are deleted by id together with the
        // strip.
        for (QAccessible::Id id : std::as_const(tabs_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // Each strip index gets one cached interface that is reused later. Because the cache is
        // keyed by position, after tabs change the same interface reports whatever tab now holds
        // that index.
        if (const auto it = tabs_.constFind(index); it != tabs_.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto *tab = new TabAccessible(bar(), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = tabs_.constBegin(); it != tabs_.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < bar()->count() ? it.key() : -1;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // x and y arrive in screen coordinates and are mapped into the bar.
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }

    mutable QHash<int, QAccessible::Id> tabs_;
};

QAccessibleInterface *TabStripInterface(const QString &className, QObject *object)
{
    auto *bar = qobject_cast<QTabBar *>(object);
    // Only tab bars owned by a CTabWindow get this interface. Returning null leaves every other
    // object to Qt's usual interfaces.
    if (className != QLatin1String("QTabBar") || !bar || !qobject_cast<CTabWindow *>(bar->parent()))
        return nullptr;
    return new TabStripAccessible(bar);
}

} // namespace

CTabWindow::CTabWindow(QWidget *parent)
    : QTabWidget(parent)
{
    // The function-local static installs the factory once, when the first CTabWindow is made.
    static const bool stripReadable = [] {
        QAccessible::installFactory(&TabStripInterface);
        return true;
    }();
    Q_UNUSED(stripReadable);
    setObjectName(QStringLiteral("CTabWindow"));
    setUsesScrollButtons(true);
    setDocumentMode(false);
}

void CTabWindow::addView(QWidget *view, const QString &title)
{
    // The table row is the index in views_. It never changes, while the view's strip position may.
    views_.push_back(Slot { view, title });
    addTab(view, title);
}

QWidget *CTabWindow::view(int tab) const
{
    return tab >= 0 && tab < viewCount() ? views_[std::size_t(tab)].view : nullptr;
}

QString CTabWindow::viewTitle(int tab) const
{
    return tab >= 0 && tab < viewCount() ? views_[std::size_t(tab)].title : QString();
}

bool CTabWindow::isTabShown(int tab) const
{
    QWidget *v = view(tab);
    // A view counts as shown only while it is a page of the tab widget.
    return v && indexOf(v) >= 0;
}

int CTabWindow::activeTab() const
{
    QWidget *current = currentWidget();
    for (int tab = 0; tab < viewCount(); ++tab) {
        // Maps the current page back to its table row; returns -1 when no row's view is current.
        if (views_[std::size_t(tab)].view == current)
            return tab;
    }
    return -1;
}

void CTabWindow::setActiveTab(int tab)
{
    if (!view(tab))
        return;
    // A hidden tab is put back in the strip before it is made current.
    setTabShown(tab, true);
    setCurrentWidget(view(tab));
}

void CTabWindow::setTabShown(int tab, bool shown)
{
    QWidget *v = view(tab);
    // Unknown rows and requests that change nothing return early, so repeating a call has no
    // effect.
    if (!v || isTabShown(tab) == shown)
        return;
    if (!shown) {
        // The view stays a child of the window, hidden, with all it holds.
        removeTab(indexOf(v));
        return;
    }
    // The strip keeps the table's order.
    int position = 0;
    // Example: with rows 1 and 3 shown and row 0 hidden, showing row 2 counts one shown row before
    // it. It inserts at strip position 1, between rows 1 and 3.
    for (int other = 0; other < tab; ++other) {
        if (isTabShown(other))
            ++position;
    }
    insertTab(position, v, views_[std::size_t(tab)].title);
}

void CTabWindow::recalcLayout()
{
    tabBar()->updateGeometry();
}

QStringList CTabWindow::visibleTitles() const
{
    QStringList titles;
    // Titles come from the strip, so tabs taken out of it are left out.
    for (int i = 0; i < count(); ++i)
        titles.append(tabText(i));
    return titles;
}

} // namespace corvane
