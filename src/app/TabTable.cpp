/*
 * Defines the tab table, derives at compile time the order in which the group switch visits the
 * tabs, and maps the group commands to group names.
 */
#include "app/TabTable.h"

namespace corvane {

// Each row's last value is its groupPass; row indexes are the tab numbers that CreateTabView and
// the group switch use.
constexpr std::array<TabEntry, kTabCount> kTabTable = { {
    { "Anxiety", "CCommonAnxietyRxDlg", 164, "CommonMeds", 0 },
    { "Mood 1", "CCommonDepressionRxDlg", 163, "CommonMeds", 1 },
    { "Mood 2", "CCommonDepression2RxDlg", 195, "CommonMeds", 2 },
    { "Psychosis", "CCommonPsychosisRxDlg", 162, "CommonMeds", 3 },
    { "Stabilizers", "CommonStabilizersRxDlg", 160, "CommonMeds", 5 },
    { "Stimulants", "CommonStimulantsRxDlg", 161, "CommonMeds", 4 },
    { "Pain", "CCommonPainRxDlg", 168, "CommonMeds", 6 },
    { "Mood", "CMoodDisordersDlg", 137, "AllMeds", 7 },
    { "Anxiety", "CAnxietyDisordersDlg", 138, "AllMeds", 8 },
    { "Psychosis", "CPsychoticDisordersDlg", 139, "AllMeds", 9 },
    { "Cognitive", "CCognitiveDisordersDlg", 140, "AllMeds", 10 },
    { "Substance Abuse", "CSubstanceAbuseDisordersDlg", 141, "AllMeds", 11 },
    { "Special", "CSpecialDisordersDlg", 142, "AllMeds", 12 },
    { "Pain", "CPainMedicationsDlg", 165, "AllMeds", 13 },
    { "Primary Care", "CBillingPrimaryCareDlg", 10155, "Billing", 14 },
    { "Billable DSM", "CBillingDSMCodesDlg", 10156, "Billing", 15 },
    { "ABC", "CABCDlg", 133, "DSM", 16 },
    { "DSM-IV Category", "CCategory4Dlg", 234, "DSM", 17 },
    { "DSM-V Category", "CCategoryDlg", 134, "DSM", 18 },
    { "DSM Codes", "CCodeDlg", 136, "DSM", 19 },
    { "Search", "CNameDlg", 135, "DSM", 20 },
    { "Choose the Desired Function", "CChoiceDlg", 194, "Choice", 21 },
    { "Conditions / Disorders", "CConditionsDisordersDlg", 235, "Conditions", 22 },
} };

namespace {
// Inverts groupPass into a list of tab numbers: Stabilizers (tab 4, pass 5) and Stimulants (tab 5,
// pass 4) give order[4] = 5 and order[5] = 4.
constexpr std::array<int, kTabCount> GroupOrderOf(const std::array<TabEntry, kTabCount> &tabs)
{
    std::array<int, kTabCount> order {};
    for (int i = 0; i < kTabCount; ++i)
        order[std::size_t(i)] = -1;
    for (int tab = 0; tab < kTabCount; ++tab) {
        const int pass = tabs[std::size_t(tab)].groupPass;
        // A pass out of range is skipped, and two tabs with one pass leave another place at -1;
        // either way the static assert below fails the build.
        if (pass >= 0 && pass < kTabCount)
            order[std::size_t(pass)] = tab;
    }
    return order;
}

constexpr bool EveryTabVisited(const std::array<int, kTabCount> &order)
{
    for (int tab : order) {
        if (tab < 0)
            return false;
    }
    return true;
}
} // namespace

constexpr std::array<int, kTabCount> kTabGroupOrder = GroupOrderOf(kTabTable);
static_assert(EveryTabVisited(kTabGroupOrder), "every tab needs its own place in the group order");

// Each of the six commands names a group that appears in the tab table's group column.
const std::array<GroupCommand, 6> kGroupCommands = { {
    { 32793, "CommonMeds" },
    { 32773, "AllMeds" },
    { 32789, "DSM" },
    { 32792, "Billing" },
    { 32794, "Choice" },
    { 32884, "Conditions" },
} };

// A linear search; the first entry with the command wins.
const char *GroupForCommand(int command)
{
    for (const GroupCommand &c : kGroupCommands) {
        if (c.command == command)
            return c.group;
    }
    return nullptr;
}

} // namespace corvane
