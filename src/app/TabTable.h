#pragma once

#include <array>

namespace corvane {

// One tab of the main window's tab window, in the order of the tab strip:
// its title, the class of its view (the view factory finds the view by this
// name), its dialog template, its group, and its place in the order in which
// the group switch visits the tabs (which decides the tab of a group that is
// activated first). That order follows the tab strip except that
// "Stimulants" comes before "Stabilizers".
struct TabEntry {
    const char *title;
    const char *viewClass;
    int dialogTemplate;
    const char *group;
    int groupPass;
};

inline constexpr int kTabCount = 23;
extern const std::array<TabEntry, kTabCount> kTabTable;

// The tab numbers (indexes into kTabTable) in the order of their groupPass.
extern const std::array<int, kTabCount> kTabGroupOrder;

// The main window commands that switch the tab group.
struct GroupCommand {
    int command;
    const char *group;
};
extern const std::array<GroupCommand, 6> kGroupCommands;

// The group of a group command, or null for any other command.
const char *GroupForCommand(int command);

inline constexpr char kChoiceGroup[] = "Choice";

} // namespace corvane
