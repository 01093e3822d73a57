#pragma once

#include "app/TabGroupSwitch.h"

#include <QStringList>
#include <QTabWidget>

namespace corvane {

// The left pane of the main window: every tab view, of which only one
// group's tabs are visible at a time. Hidden views keep their state.
class CTabWindow : public QTabWidget, public TabWindowOps
{
    Q_OBJECT

public:
    explicit CTabWindow(QWidget *parent = nullptr);

    int activeTab() const override { return currentIndex(); }
    void setActiveTab(int tab) override { setCurrentIndex(tab); }
    void setTabShown(int tab, bool shown) override;
    void recalcLayout() override;

    // The titles of the visible tabs, in strip order.
    QStringList visibleTitles() const;
    QString activeTitle() const { return tabText(currentIndex()); }
};

} // namespace corvane
