#pragma once

#include <QString>

namespace corvane {

// What the group switch needs of a tab window.
class TabWindowOps {
public:
    virtual ~TabWindowOps() = default;
    virtual int activeTab() const = 0;
    virtual void setActiveTab(int tab) = 0;
    // Puts the tab into the strip or takes it out; its view keeps its state.
    virtual void setTabShown(int tab, bool shown) = 0;
    // Recomputes the tab strip after a change.
    virtual void recalcLayout() = 0;
};

// Shows the tabs of one group and hides the others, in three passes over the
// tab table in its group order: show the group's tabs, activate the group's
// first tab (in that order), hide every other tab. The active tab is never shown or
// hidden by the first and last pass. A name that is no group changes
// nothing. Returns whether the group exists.
bool SwitchTabGroup(TabWindowOps &window, const QString &group);

} // namespace corvane
