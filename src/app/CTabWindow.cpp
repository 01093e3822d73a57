#include "app/CTabWindow.h"

#include <QTabBar>

namespace corvane {

CTabWindow::CTabWindow(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("CTabWindow"));
    setUsesScrollButtons(true);
    setDocumentMode(false);
}

void CTabWindow::addView(QWidget *view, const QString &title)
{
    views_.push_back(Slot{view, title});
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
    return v && indexOf(v) >= 0;
}

int CTabWindow::activeTab() const
{
    QWidget *current = currentWidget();
    for (int tab = 0; tab < viewCount(); ++tab) {
        if (views_[std::size_t(tab)].view == current)
            return tab;
    }
    return -1;
}

void CTabWindow::setActiveTab(int tab)
{
    if (!view(tab))
        return;
    setTabShown(tab, true);
    setCurrentWidget(view(tab));
}

void CTabWindow::setTabShown(int tab, bool shown)
{
    QWidget *v = view(tab);
    if (!v || isTabShown(tab) == shown)
        return;
    if (!shown) {
        // The view stays a child of the window, hidden, with all it holds.
        removeTab(indexOf(v));
        return;
    }
    // The strip keeps the table's order.
    int position = 0;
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
    for (int i = 0; i < count(); ++i)
        titles.append(tabText(i));
    return titles;
}

} // namespace corvane
