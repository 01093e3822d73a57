/*
 * Checks how the main frame lays out and switches its tab groups. The frame's central widget is a
 * two-pane MainLayout splitter with the tab window on the left and the web view on the right. It
 * builds one view per kTabTable row and puts on the strip only the tabs of the group chosen by
 * command number or by name. Each test builds its own AppServices and CMainFrame, reaches the tab
 * window through mainLayout(), and compares what CTabWindow reports with kTabTable. The last two
 * tests point the app at a temporary data folder holding generated pages and wait for
 * startupFinished before checking navigation.
 */
#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/CChoiceDlg.h"
#include "app/CMainFrame.h"
#include "app/CTabWindow.h"
#include "app/MainLayout.h"
#include "app/TabTable.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "web/CWebBrowser2.h"
#include "web/CWebPageForm.h"
#include "web/WebNavigator.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QWebEngineHistory>
#include <QtTest>

#include <functional>

using namespace corvane;
using namespace Qt::StringLiterals;
using corvane::test::TempDataFolder;
using corvane::test::WriteAll;

namespace {
// Builds a small HTML page whose title and heading both carry the given text, so a test can tell
// which page the browser shows by its title: Page("Start") is checked later as the browser title
// "Start".
QByteArray Page(const char *title)
{
    return QByteArray("<html><head><title>") + title
        + "</title></head><body style='background:#ddf1fb'>"
          "<h1>"
        + title + "</h1><p>A local page of the data folder.</p></body></html>";
}
} // namespace

class TestMainLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void layoutAtStart();
    void groupCommands_data();
    void groupCommands();
    void reshowingGroupActivatesFirstTab();
    void viewsKeepStateAcrossSwitches();
    void tabStripShowsOnlyTheGroup_data();
    void tabStripShowsOnlyTheGroup();
    void startupShowsStartPageBeforeReload();
    void homeAndWebButtons();
};

void TestMainLayout::init()
{
    // Runs before every test, so no settings saved by an earlier frame (placement, tab state) leak
    // into the next one.
    OpenSettings()->clear();
}

// A new frame has built every view, yet shows only the Choice group's single tab on the strip.
void TestMainLayout::layoutAtStart()
{
    AppServices services;
    CMainFrame frame(services);
    MainLayout *layout = frame.mainLayout();
    QVERIFY(layout);
    QCOMPARE(frame.centralWidget(), layout);
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->widget(0), layout->tabWindow());
    QCOMPARE(layout->widget(1), frame.webView());
    frame.show();
    // Checked after show(), once the splitter has laid out its two panes.
    QCOMPARE(layout->sizes().first(), 430);

    CTabWindow *tabs = layout->tabWindow();
    // View indices follow kTabTable rows: same title, a class named after the row's viewClass
    // inside the corvane namespace, the interface font, and the same widget whether reached
    // through the tab window or the layout.
    QCOMPARE(tabs->viewCount(), kTabCount);
    for (int i = 0; i < kTabCount; ++i) {
        QCOMPARE(tabs->viewTitle(i), QString::fromLatin1(kTabTable[std::size_t(i)].title));
        QCOMPARE(
            tabs->view(i)->metaObject()->className(), QByteArray("corvane::") + kTabTable[std::size_t(i)].viewClass);
        QCOMPARE(tabs->view(i)->font().family(), InterfaceFont().family());
        QCOMPARE(layout->tabView(i), tabs->view(i));
    }
    // View 21 is a CChoiceDlg, and only one tab is on the strip at start.
    QVERIFY(qobject_cast<CChoiceDlg *>(tabs->view(21)));
    QCOMPARE(tabs->count(), 1);
    // The label inside view 20 must carry the interface font's point size too, not only its
    // family.
    QLabel *title = tabs->view(20)->findChild<QLabel *>();
    QVERIFY(title);
    QCOMPARE(title->font().pointSizeF(), InterfaceFont().pointSizeF());
    QCOMPARE(tabs->visibleTitles(), QStringList { u"Choose the Desired Function"_s });
    QCOMPARE(tabs->activeTitle(), QStringLiteral("Choose the Desired Function"));
}

void TestMainLayout::groupCommands_data()
{
    // Each row pairs a command number with the titles its group puts on the strip, in strip order,
    // and the title made active; in every row the active title is the first one.
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("active");
    QTest::newRow("32793 CommonMeds") << 32793
                                      << QStringList { u"Anxiety"_s, u"Mood 1"_s, u"Mood 2"_s, u"Psychosis"_s,
                                             u"Stabilizers"_s, u"Stimulants"_s, u"Pain"_s }
                                      << "Anxiety";
    QTest::newRow("32773 AllMeds") << 32773
                                   << QStringList { u"Mood"_s, u"Anxiety"_s, u"Psychosis"_s, u"Cognitive"_s,
                                          u"Substance Abuse"_s, u"Special"_s, u"Pain"_s }
                                   << "Mood";
    QTest::newRow("32789 DSM") << 32789
                               << QStringList { u"ABC"_s, u"DSM-IV Category"_s, u"DSM-V Category"_s, u"DSM Codes"_s,
                                      u"Search"_s }
                               << "ABC";
    QTest::newRow("32792 Billing") << 32792 << QStringList { u"Primary Care"_s, u"Billable DSM"_s } << "Primary Care";
    QTest::newRow("32884 Conditions") << 32884 << QStringList { u"Conditions / Disorders"_s }
                                      << "Conditions / Disorders";
    QTest::newRow("32794 Choice") << 32794 << QStringList { u"Choose the Desired Function"_s }
                                  << "Choose the Desired Function";
}

void TestMainLayout::groupCommands()
{
    QFETCH(int, command);
    QFETCH(QStringList, titles);
    QFETCH(QString, active);
    AppServices services;
    CMainFrame frame(services);
    CTabWindow *tabs = frame.mainLayout()->tabWindow();
    // From another group first, so every row really switches.
    QVERIFY(frame.mainLayout()->HandleCommand(command == 32789 ? 32792 : 32789));
    // For the DSM row the switch goes Billing then DSM; every other row goes DSM then its own
    // group. HandleCommand must return true for both.
    QVERIFY(frame.mainLayout()->HandleCommand(command));
    QCOMPARE(tabs->visibleTitles(), titles);
    QCOMPARE(tabs->activeTitle(), active);
    // The active page must be visible inside the tab window, not only selected on the strip.
    QVERIFY(tabs->currentWidget()->isVisibleTo(tabs));
}

void TestMainLayout::reshowingGroupActivatesFirstTab()
{
    // Showing the group already on the strip resets it to its first tab. activeTab counts
    // kTabTable indices, while currentIndex counts strip positions.
    AppServices services;
    CMainFrame frame(services);
    CTabWindow *tabs = frame.mainLayout()->tabWindow();
    QVERIFY(frame.ShowTabGroup(QStringLiteral("AllMeds")));
    tabs->setCurrentIndex(4); // "Substance Abuse"
    // Strip position 4 is table index 11, and after the reshow, position 0 is table index 7.
    QCOMPARE(tabs->activeTab(), 11);
    QVERIFY(frame.ShowTabGroup(QStringLiteral("AllMeds")));
    QCOMPARE(tabs->activeTab(), 7);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->visibleTitles().size(), 7);
    // Group names match case-sensitively: "allmeds" is refused, and the strip keeps its seven
    // tabs.
    QVERIFY(!frame.ShowTabGroup(QStringLiteral("allmeds")));
    QCOMPARE(tabs->visibleTitles().size(), 7);
}

void TestMainLayout::viewsKeepStateAcrossSwitches()
{
    // Switching groups hides and shows the views without rebuilding them, so typed text and list
    // selections survive and every tabView pointer stays the same.
    AppServices services;
    CMainFrame frame(services);
    CTabWindow *tabs = frame.mainLayout()->tabWindow();
    // Pointers to all views before any switch, compared index by index at the end.
    QList<QWidget *> before;
    for (int i = 0; i < kTabCount; ++i)
        before << frame.mainLayout()->tabView(i);
    // What the user left in the DSM group's search view: a typed term, and
    // a row chosen in the list of another view.
    QVERIFY(frame.ShowTabGroup(QStringLiteral("DSM")));
    tabs->setActiveTab(20);
    auto *term = tabs->view(20)->findChild<QLineEdit *>(QStringLiteral("termEdit"));
    QVERIFY(term);
    QTest::keyClicks(term, QStringLiteral("insomnia"));
    // The list lives in view 19, a second view of the same group; choosing row 3 needs at least
    // four rows.
    auto *codes = tabs->view(19)->findChild<QAbstractItemView *>();
    QVERIFY(codes);
    QVERIFY(codes->model()->rowCount() > 3);
    codes->setCurrentIndex(codes->model()->index(3, 0));

    QVERIFY(frame.ShowTabGroup(QStringLiteral("Billing")));
    // After Billing, view 20 is off the strip and hidden.
    QVERIFY(!tabs->isTabShown(20));
    QVERIFY(!tabs->view(20)->isVisible());
    // Several round trips through other groups happen before the state is read back.
    QVERIFY(frame.ShowTabGroup(QStringLiteral("DSM")));
    QVERIFY(frame.ShowTabGroup(QStringLiteral("CommonMeds")));
    QVERIFY(frame.ShowTabGroup(QStringLiteral("DSM")));
    QCOMPARE(term->text(), QStringLiteral("insomnia"));
    QCOMPARE(codes->currentIndex().row(), 3);
    for (int i = 0; i < kTabCount; ++i) {
        QVERIFY(before.at(i));
        QCOMPARE(frame.mainLayout()->tabView(i), before.at(i));
    }
}

void TestMainLayout::tabStripShowsOnlyTheGroup_data()
{
    QTest::addColumn<QString>("group");
    // One row per group name that kTabTable rows use.
    for (const char *group : { "CommonMeds", "AllMeds", "Billing", "DSM", "Choice", "Conditions" })
        QTest::newRow(group) << QString::fromLatin1(group);
}

void TestMainLayout::tabStripShowsOnlyTheGroup()
{
    // The frame is shown, so the tab bar and the pages have live accessible interfaces.
    QFETCH(QString, group);
    AppServices services;
    CMainFrame frame(services);
    frame.show();
    CTabWindow *tabs = frame.mainLayout()->tabWindow();
    // Starting from AllMeds with table index 12 active means that even the AllMeds row must move
    // the selection back to its first tab.
    QVERIFY(frame.ShowTabGroup(QStringLiteral("AllMeds")));
    tabs->setActiveTab(12);
    QVERIFY(frame.ShowTabGroup(group));
    QStringList expected;
    // Expected titles are taken in kTabTable order, with the row's group field compared exactly.
    for (int i = 0; i < kTabCount; ++i) {
        if (group == QLatin1String(kTabTable[std::size_t(i)].group))
            expected << QString::fromLatin1(kTabTable[std::size_t(i)].title);
    }

    // The tab strip as a screen reader reads it: one page tab per tab shown,
    // the active one selected.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
    QVERIFY(bar);
    QStringList names;
    QStringList selected;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *tab = bar->child(i);
        // Children of any other role on the bar are skipped.
        if (!tab || tab->role() != QAccessible::PageTab)
            continue;
        names << tab->text(QAccessible::Name);
        if (tab->state().selected)
            selected << tab->text(QAccessible::Name);
    }
    QCOMPARE(names, expected);
    // Exactly one tab is selected, and it is the first title of the group.
    QCOMPARE(selected, QStringList { expected.first() });
    QCOMPARE(tabs->count(), expected.size());

    // The pages under the strip are those of the group only.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(tabs);
    QVERIFY(window);
    int pages = 0;
    // Recursive walk of the tab window's accessible tree. A node that is one of the kTabTable
    // views counts as a page, must be on the strip and is not searched further; any other node is
    // searched. std::function lets the lambda call itself.
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child)
                continue;
            bool isView = false;
            for (int t = 0; t < kTabCount; ++t) {
                if (child->object() == tabs->view(t)) {
                    // On failure QVERIFY2 records it and returns from this call of the lambda.
                    QVERIFY2(tabs->isTabShown(t), kTabTable[std::size_t(t)].title);
                    isView = true;
                    ++pages;
                }
            }
            if (!isView)
                walk(child);
        }
    };
    walk(window);
    // Hidden views must not appear in the tree, so the pages found equal the number of tabs shown.
    QCOMPARE(pages, expected.size());
}

void TestMainLayout::startupShowsStartPageBeforeReload()
{
    // By the time patientStoreReloaded fires during startup, the navigator must already have shown
    // exactly one page, the start page from the data folder. That page is still current, named in
    // status pane 0 and titled in the browser once startupFinished arrives.
    TempDataFolder data;
    QVERIFY(WriteAll(data.file(QLatin1String(kStartPage)), Page("Start")));
    AppServices services;
    CMainFrame frame(services);
    WebNavigator *navigator = frame.mainLayout()->navigator();
    // Stays -1 unless the reload signal runs the lambda, so a missing signal fails the comparison
    // with 1.
    int pagesAtReload = -1;
    connect(&frame, &CMainFrame::patientStoreReloaded, this, [&] { pagesAtReload = navigator->pagesShown(); });
    QSignalSpy finished(&frame, &CMainFrame::startupFinished);
    // Startup runs asynchronously; this waits up to 20 seconds for its single finished signal.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(pagesAtReload, 1);
    QCOMPARE(navigator->currentAddress(), data.file(QLatin1String(kStartPage)));
    QCOMPARE(frame.statusPane(0)->text(),
        QStringLiteral("  Web Page Loaded:    %1").arg(data.file(QLatin1String(kStartPage))));
    QCOMPARE(frame.webView()->browser()->title(), QStringLiteral("Start"));
}

void TestMainLayout::homeAndWebButtons()
{
    TempDataFolder data;
    QVERIFY(WriteAll(data.file(QLatin1String(kStartPage)), Page("Start")));
    QVERIFY(WriteAll(data.file(QStringLiteral("Other.htm")), Page("Other")));
    AppServices services;
    CMainFrame frame(services);
    QSignalSpy finished(&frame, &CMainFrame::startupFinished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    WebNavigator *navigator = frame.mainLayout()->navigator();
    CWebBrowser2 *browser = frame.webView()->browser();
    // History items report URLs, so the expected values are file URLs built from the local paths.
    // currentAddress, by contrast, is compared with the plain path.
    const QString start = QUrl::fromLocalFile(data.file(QLatin1String(kStartPage))).toString();
    const QString other = QUrl::fromLocalFile(data.file(QStringLiteral("Other.htm"))).toString();

    // One page shown: Previous does nothing.
    frame.previousPageAction()->trigger();
    QCOMPARE(browser->history()->currentItem().url().toString(), start);

    QVERIFY(frame.ShowTabGroup(QStringLiteral("DSM")));
    // Loading Other.htm adds a second history entry. Previous and Next then move between the two
    // entries asynchronously, hence QTRY.
    navigator->ShowLocalPage(QStringLiteral("Other.htm"));
    frame.previousPageAction()->trigger();
    QTRY_COMPARE(browser->history()->currentItem().url().toString(), start);
    frame.nextPageAction()->trigger();
    QTRY_COMPARE(browser->history()->currentItem().url().toString(), other);

    // This command brings back the Choice group and the start page. pagesShown reaches 3 for
    // start, Other and start again, so the Previous and Next moves did not add to it.
    QVERIFY(frame.mainLayout()->HandleCommand(32831));
    QCOMPARE(frame.mainLayout()->tabWindow()->visibleTitles(), QStringList { u"Choose the Desired Function"_s });
    QCOMPARE(navigator->currentAddress(), data.file(QLatin1String(kStartPage)));
    QCOMPARE(navigator->pagesShown(), 3);
    // HandleCommand returns false for a command number it does not handle.
    QVERIFY(!frame.mainLayout()->HandleCommand(4423));
}

QTEST_MAIN(TestMainLayout)
#include "test_mainlayout.moc"
