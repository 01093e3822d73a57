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

void CTabWindow::setTabShown(int tab, bool shown)
{
    setTabVisible(tab, shown);
}

void CTabWindow::recalcLayout()
{
    tabBar()->updateGeometry();
}

QStringList CTabWindow::visibleTitles() const
{
    QStringList titles;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i))
            titles.append(tabText(i));
    }
    return titles;
}

} // namespace corvane
