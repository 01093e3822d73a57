#include "app/TabTable.h"

namespace corvane {

const std::array<TabEntry, kTabCount> kTabTable = { {
    { "Anxiety", "CCommonAnxietyRxDlg", 164, "CommonMeds" },
    { "Mood 1", "CCommonDepressionRxDlg", 163, "CommonMeds" },
    { "Mood 2", "CCommonDepression2RxDlg", 195, "CommonMeds" },
    { "Psychosis", "CCommonPsychosisRxDlg", 162, "CommonMeds" },
    { "Stabilizers", "CommonStabilizersRxDlg", 160, "CommonMeds" },
    { "Stimulants", "CommonStimulantsRxDlg", 161, "CommonMeds" },
    { "Pain", "CCommonPainRxDlg", 168, "CommonMeds" },
    { "Mood", "CMoodDisordersDlg", 137, "AllMeds" },
    { "Anxiety", "CAnxietyDisordersDlg", 138, "AllMeds" },
    { "Psychosis", "CPsychoticDisordersDlg", 139, "AllMeds" },
    { "Cognitive", "CCognitiveDisordersDlg", 140, "AllMeds" },
    { "Substance Abuse", "CSubstanceAbuseDisordersDlg", 141, "AllMeds" },
    { "Special", "CSpecialDisordersDlg", 142, "AllMeds" },
    { "Pain", "CPainMedicationsDlg", 165, "AllMeds" },
    { "Primary Care", "CBillingPrimaryCareDlg", 10155, "Billing" },
    { "Billable DSM", "CBillingDSMCodesDlg", 10156, "Billing" },
    { "ABC", "CABCDlg", 133, "DSM" },
    { "DSM-IV Category", "CCategory4Dlg", 234, "DSM" },
    { "DSM-V Category", "CCategoryDlg", 134, "DSM" },
    { "DSM Codes", "CCodeDlg", 136, "DSM" },
    { "Search", "CNameDlg", 135, "DSM" },
    { "Choose the Desired Function", "CChoiceDlg", 194, "Choice" },
    { "Conditions / Disorders", "CConditionsDisordersDlg", 235, "Conditions" },
} };

const std::array<TabGroupEntry, kTabCount> kTabGroupTable = { {
    { 0, "CommonMeds" },
    { 1, "CommonMeds" },
    { 2, "CommonMeds" },
    { 3, "CommonMeds" },
    { 5, "CommonMeds" },
    { 4, "CommonMeds" },
    { 6, "CommonMeds" },
    { 7, "AllMeds" },
    { 8, "AllMeds" },
    { 9, "AllMeds" },
    { 10, "AllMeds" },
    { 11, "AllMeds" },
    { 12, "AllMeds" },
    { 13, "AllMeds" },
    { 14, "Billing" },
    { 15, "Billing" },
    { 16, "DSM" },
    { 17, "DSM" },
    { 18, "DSM" },
    { 19, "DSM" },
    { 20, "DSM" },
    { 21, "Choice" },
    { 22, "Conditions" },
} };

const std::array<GroupCommand, 6> kGroupCommands = { {
    { 32793, "CommonMeds" },
    { 32773, "AllMeds" },
    { 32789, "DSM" },
    { 32792, "Billing" },
    { 32794, "Choice" },
    { 32884, "Conditions" },
} };

const char *GroupForCommand(int command)
{
    for (const GroupCommand &c : kGroupCommands) {
        if (c.command == command)
            return c.group;
    }
    return nullptr;
}

} // namespace corvane
