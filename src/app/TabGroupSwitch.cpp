#include "app/TabGroupSwitch.h"

#include "app/TabTable.h"

namespace corvane {

namespace {
bool InGroup(const TabGroupEntry &entry, const QString &group)
{
    return group == QLatin1String(entry.group); // exact, case-sensitive
}
} // namespace

bool SwitchTabGroup(TabWindowOps &window, const QString &group)
{
    int first = -1;
    for (const TabGroupEntry &entry : kTabGroupTable) {
        if (InGroup(entry, group)) {
            first = entry.tab;
            break;
        }
    }
    if (first < 0)
        return false;

    for (const TabGroupEntry &entry : kTabGroupTable) {
        if (InGroup(entry, group) && entry.tab != window.activeTab()) {
            window.setTabShown(entry.tab, true);
            window.recalcLayout();
        }
    }
    window.setActiveTab(first);
    for (const TabGroupEntry &entry : kTabGroupTable) {
        if (!InGroup(entry, group) && entry.tab != window.activeTab()) {
            window.setTabShown(entry.tab, false);
            window.recalcLayout();
        }
    }
    return true;
}

} // namespace corvane
