#pragma once

#include "app/TabGroupSwitch.h"

#include <QStringList>
#include <QTabWidget>

#include <vector>

namespace corvane {

// The left pane of the main window. It owns every tab view, numbered by its
// row of the tab table; only the tabs of one group are in the strip at a
// time. A view taken out of the strip is kept, with its state, until its
// group comes back, so assistive technology sees exactly the tabs shown.
class CTabWindow : public QTabWidget, public TabWindowOps {
    Q_OBJECT

public:
    explicit CTabWindow(QWidget *parent = nullptr);

    // Appends a view as the next row of the table (and to the strip).
    void addView(QWidget *view, const QString &title);
    int viewCount() const { return int(views_.size()); }
    QWidget *view(int tab) const;
    QString viewTitle(int tab) const;
    bool isTabShown(int tab) const;

    // Rows of the table (not strip positions).
    int activeTab() const override;
    void setActiveTab(int tab) override;
    void setTabShown(int tab, bool shown) override;
    void recalcLayout() override;

    // The titles of the tabs in the strip, in strip order.
    QStringList visibleTitles() const;
    QString activeTitle() const { return tabText(currentIndex()); }

private:
    struct Slot {
        QWidget *view;
        QString title;
    };
    std::vector<Slot> views_;
};

} // namespace corvane
