/*
 * Switches the main window's tab group through TabWindowOps, walking the tab table in its group
 * order.
 */
#include "app/TabGroupSwitch.h"

#include "app/TabTable.h"

namespace corvane {

namespace {
bool InGroup(int tab, const QString &group)
{
    return group == QLatin1String(kTabTable[std::size_t(tab)].group); // exact, case-sensitive
}
} // namespace

bool SwitchTabGroup(TabWindowOps &window, const QString &group)
{
    // The first tab of the group in group order becomes active; with none, nothing is touched.
    int first = -1;
    for (int tab : kTabGroupOrder) {
        if (InGroup(tab, group)) {
            first = tab;
            break;
        }
    }
    if (first < 0)
        return false;

    for (int tab : kTabGroupOrder) {
        if (InGroup(tab, group) && tab != window.activeTab()) {
            window.setTabShown(tab, true);
            window.recalcLayout();
        }
    }
    // Activating between the passes lets the last pass hide the old active tab.
    window.setActiveTab(first);
    for (int tab : kTabGroupOrder) {
        if (!InGroup(tab, group) && tab != window.activeTab()) {
            window.setTabShown(tab, false);
            window.recalcLayout();
        }
    }
    return true;
}

} // namespace corvane
