/*
 * Checks the static tab tables and the tab-group switch against a fake window that logs every call
 * it receives. FakeTabWindow implements TabWindowOps, starts with all kTabCount tabs shown, and
 * writes each activate, show and hide call as text. That lets the tests compare the exact order in
 * which SwitchTabGroup shows, activates and hides tabs; layout recalculations are only counted.
 * shownTitles maps the shown flags back to kTabTable titles. GroupForCommand is checked as a plain
 * lookup from menu command number to group name.
 */
#include "app/TabGroupSwitch.h"
#include "app/TabTable.h"

#include <QSet>
#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

// A tab window that records what the group switch does to it.
class FakeTabWindow : public TabWindowOps {
public:
    // Sizes the list to kTabCount, so shown[tab] is valid only for tabs 0 to kTabCount - 1.
    FakeTabWindow() { shown.fill(true, kTabCount); }
    int activeTab() const override { return active; }
    void setActiveTab(int tab) override
    {
        active = tab;
        calls.append(QStringLiteral("activate %1").arg(tab));
    }
    void setTabShown(int tab, bool on) override
    {
        shown[tab] = on;
        calls.append(QStringLiteral("%1 %2").arg(on ? u"show"_s : u"hide"_s).arg(tab));
    }
    void recalcLayout() override { ++recalcs; }

    // Titles come out in tab-strip index order, not group order, so tab 4 (Stabilizers) is listed
    // before tab 5 (Stimulants) even though the switch shows 5 first.
    QStringList shownTitles() const
    {
        QStringList titles;
        for (int i = 0; i < kTabCount; ++i) {
            if (shown[i])
                titles.append(QString::fromLatin1(kTabTable[std::size_t(i)].title));
        }
        return titles;
    }

    int active = 0;
    QList<bool> shown;
    QStringList calls;
    // Counts recalcLayout calls; passesFollowGroupTableOrder expects exactly one fewer than the
    // number of logged calls.
    int recalcs = 0;
};

class TestTabTable : public QObject {
    Q_OBJECT

private slots:
    void tablesAgree();
    void groupCommands_data();
    void groupCommands();
    void passesFollowGroupTableOrder();
    void activeTabIsNeverHidden();
    void unknownGroupChangesNothing();
};

void TestTabTable::tablesAgree()
{
    // The group order visits every tab once: Stimulants before Stabilizers,
    // the tab strip's order otherwise.
    QSet<int> seen;
    // Each entry is range-checked before it goes into the set, so an out-of-range tab fails here
    // instead of just adding to the count.
    for (int tab : kTabGroupOrder) {
        QVERIFY(tab >= 0 && tab < kTabCount);
        seen.insert(tab);
    }
    // With every value in range, a set of kTabCount distinct values means every tab index appears
    // in the order.
    QCOMPARE(seen.size(), kTabCount);
    QCOMPARE(QLatin1String(kTabTable[std::size_t(kTabGroupOrder[4])].title), QLatin1String("Stimulants"));
    QCOMPARE(QLatin1String(kTabTable[std::size_t(kTabGroupOrder[5])].title), QLatin1String("Stabilizers"));
    // Apart from positions 4 and 5, position and tab index are the same, so the order only swaps
    // those two.
    for (int pass = 0; pass < kTabCount; ++pass) {
        if (pass != 4 && pass != 5)
            QCOMPARE(kTabGroupOrder[std::size_t(pass)], pass);
    }
    // Spot check of one table row's view class and dialog template.
    QCOMPARE(QLatin1String(kTabTable[21].viewClass), QLatin1String("CChoiceDlg"));
    QCOMPARE(kTabTable[21].dialogTemplate, 194);
}

void TestTabTable::groupCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("group");
    QTest::newRow("Common Medications") << 32793 << "CommonMeds";
    QTest::newRow("All Medications") << 32773 << "AllMeds";
    QTest::newRow("DSM-IV Criteria") << 32789 << "DSM";
    QTest::newRow("Billing Info") << 32792 << "Billing";
    QTest::newRow("choice") << 32794 << "Choice";
    QTest::newRow("Conditions / Disorders") << 32884 << "Conditions";
    // A command that belongs to no group maps to an empty name.
    QTest::newRow("Home is no group command") << 32831 << QString();
}

void TestTabTable::groupCommands()
{
    QFETCH(int, command);
    QFETCH(QString, group);
    QCOMPARE(QString::fromLatin1(GroupForCommand(command)), group);
}

void TestTabTable::passesFollowGroupTableOrder()
{
    FakeTabWindow window;
    // Tab 21 is outside the CommonMeds group, so the switch has to move the active tab into the
    // group.
    window.active = 21;
    QVERIFY(SwitchTabGroup(window, QStringLiteral("CommonMeds")));
    // Shows come first, in group order (tab 5 before tab 4), then tab 0 is activated; the
    // remaining calls hide the other tabs.
    QCOMPARE(window.calls.mid(0, 8),
        (QStringList { u"show 0"_s, u"show 1"_s, u"show 2"_s, u"show 3"_s, u"show 5"_s, u"show 4"_s, u"show 6"_s,
            u"activate 0"_s }));
    QCOMPARE(window.shownTitles(),
        (QStringList {
            u"Anxiety"_s, u"Mood 1"_s, u"Mood 2"_s, u"Psychosis"_s, u"Stabilizers"_s, u"Stimulants"_s, u"Pain"_s }));
    QCOMPARE(window.active, 0);
    QCOMPARE(window.recalcs, window.calls.size() - 1);
}

void TestTabTable::activeTabIsNeverHidden()
{
    // Re-showing the shown group: the active tab of the group is left alone
    // in the first pass and never hidden in the last.
    FakeTabWindow window;
    QVERIFY(SwitchTabGroup(window, QStringLiteral("DSM")));
    window.calls.clear();
    window.active = 19;
    QVERIFY(SwitchTabGroup(window, QStringLiteral("DSM")));
    QVERIFY(!window.calls.contains(QStringLiteral("show 19")));
    // Even though the active tab was already in the group, the switch activates tab 16 and never
    // hides it.
    QCOMPARE(window.active, 16);
    QVERIFY(!window.calls.contains(QStringLiteral("hide 16")));
    QCOMPARE(window.shownTitles(),
        (QStringList { u"ABC"_s, u"DSM-IV Category"_s, u"DSM-V Category"_s, u"DSM Codes"_s, u"Search"_s }));
}

void TestTabTable::unknownGroupChangesNothing()
{
    FakeTabWindow window;
    QVERIFY(!SwitchTabGroup(window, QStringLiteral("choice"))); // case matters
    // A refused group name returns false before any call reaches the window.
    QVERIFY(window.calls.isEmpty());
}

QTEST_GUILESS_MAIN(TestTabTable)
#include "test_tabtable.moc"
