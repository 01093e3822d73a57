#pragma once

#include <array>

namespace corvane {

// One tab of the main window's tab window, in the order of the tab strip.
struct TabEntry {
    const char *title;
    const char *viewClass;
    int dialogTemplate;
    const char *group;
};

inline constexpr int kTabCount = 23;
extern const std::array<TabEntry, kTabCount> kTabTable;

// The tab group table: every tab with its group, in the order that decides
// which tab of a group is activated first. It follows the tab strip except
// that "Stimulants" comes before "Stabilizers".
struct TabGroupEntry {
    int tab; // index into kTabTable
    const char *group;
};
extern const std::array<TabGroupEntry, kTabCount> kTabGroupTable;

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
