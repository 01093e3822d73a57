/*
 * Drives CPrescriptionMedications and CSelectDrug with real mouse and key events over a temporary
 * data folder that Fixture fills. Pop-up menus and modal dialogs are handled by polling callbacks
 * that act once the pop-up is showing. Each test therefore arms whenMenuOpens or whenModalOpens
 * before the click or call that opens the pop-up, then waits with QTRY macros.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "prescriptions/drugs/CPrescriptionMedications.h"
#include "prescriptions/drugs/CSelectDrug.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace corvane;
using corvane::test::child;
using corvane::test::TempDataFolder;
using corvane::test::WriteAll;

namespace {

// Nine lines the condition parser skips.
const QByteArray kHeader = "1\n2\n3\n4\n5\n6\n7\n8\n9\n";

// Filled by the polling timer: shown is set once a menu is seen, and texts lists its actions in
// order, with "--" for separators.
struct MenuSeen {
    bool shown = false;
    QStringList texts;
};

// Acts on the forms pop-up once it is open: records its items and chooses
// the named one (or dismisses the menu for an empty name).
std::shared_ptr<MenuSeen> whenMenuOpens(const QString &actionName)
{
    auto seen = std::make_shared<MenuSeen>();
    // The timer has no parent and deletes itself after acting on the first visible menu. It polls
    // every 5 ms so it catches the menu whenever it appears.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, actionName, seen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Keeps polling until a visible QMenu is the active pop-up, which lets the timer be armed
        // before the click.
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        seen->shown = true;
        for (QAction *action : menu->actions())
            seen->texts.append(action->isSeparator() ? QStringLiteral("--") : action->text());
        // Actions are found by object name, such as formItem1 or drugItem; an empty name or one
        // that is not found both end in Escape.
        QAction *chosen = actionName.isEmpty() ? nullptr : menu->findChild<QAction *>(actionName);
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    timer->start();
    return seen;
}

void ClickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    QVERIFY(item);
    const QRect rect = list->visualItemRect(item);
    // Clicks 10 pixels into the row at its vertical centre, in viewport coordinates. A failing
    // QVERIFY above returns only from this helper.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
}

class Fixture {
public:
    Fixture()
    {
        // Gives four rows: a heading, T with all five cells, an empty row from $$S, and U with an
        // empty link line. $$E keeps V out.
        WriteAll(folder.file(QStringLiteral("Depression_Prescriptions.txt")),
            kHeader
                + "&&Antidepressants\nT\ntee (common)\n50 mg daily\nAbout T\nhttps://example.org/t\n"
                  "$$S\nU\nyou (common)\n10 mg\nAbout U\n\n$$E\nV\nnot shown\n");
        // T has three lines, and the last one (50 mg, capsule) is the one the forms menu shows.
        WriteAll(folder.file(QStringLiteral("SortedDrugsHowSupplied.csv")),
            "T,25 mg,tablet,teemine,Rx only\nT,100 mg,tablet,teemine,Rx only\nT,50 mg,capsule,teemine,Rx only\n"
            "U,10 mg,tablet,youmine,C-IV\n");
        WriteAll(folder.file(QStringLiteral("PrescriptionTreatmentOfOCD.txt")), "First consideration\r\nSecond\r\n");
    }
    TempDataFolder folder;
    QString chosenDrugText; // what the medication lists of a composer share
};

} // namespace

class TestDrugWindows : public QObject {
    Q_OBJECT
private slots:
    void listsTheConditionInFileOrder();
    void chosenFormGoesToTheComposer();
    void linkFollowsWhenAsked();
    void dismissedMenuDoesNothing();
    void enterOpensTheFormsUnderTheRow();
    void treatmentConsiderationsKeepTheChosenDrug();
    void missingFileIsTold();
    void pickerListsSortedDuplicatesAndFilters();
    void pickerReturnsTheClickedName();
    void pickerCancelledGivesNothing();
};

void TestDrugWindows::listsTheConditionInFileOrder()
{
    Fixture f;
    CPrescriptionMedications window(f.folder.path(), f.chosenDrugText);
    // The title starts with a space.
    QCOMPARE(window.windowTitle(), QStringLiteral(" Medications"));
    QCOMPARE(child<QLabel>(&window, "conditionTitle")->text(), QStringLiteral("None Selected"));
    window.LoadConditionList(QStringLiteral("Depression"));
    auto *list = child<QTreeWidget>(&window, "medicationList");
    QCOMPARE(child<QLabel>(&window, "conditionTitle")->text(), QStringLiteral("Depression"));
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Trade Name"));
    QCOMPARE(list->headerItem()->text(4), QStringLiteral("Link"));
    // Four rows: heading, T, empty, U; V after $$E is absent.
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Antidepressants"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("T"));
    QCOMPARE(list->topLevelItem(1)->text(4), QStringLiteral("https://example.org/t"));
    QCOMPARE(list->topLevelItem(2)->text(0), QString());
    QCOMPARE(list->topLevelItem(3)->text(3), QStringLiteral("About U"));
}

void TestDrugWindows::chosenFormGoesToTheComposer()
{
    Fixture f;
    CPrescriptionMedications window(f.folder.path(), f.chosenDrugText);
    window.show();
    window.LoadConditionList(QStringLiteral("Depression"));
    QSignalSpy chosen(&window, &CPrescriptionMedications::drugTextChosen);
    QSignalSpy links(&window, &CPrescriptionMedications::linkRequested);

    // formItem1 is the first form after the name and separator, the dose 50 mg; the chosen text
    // joins trade name and form.
    auto seen = whenMenuOpens(QStringLiteral("formItem1"));
    ClickRow(child<QTreeWidget>(&window, "medicationList"), 1);
    QTRY_VERIFY(seen->shown);
    // The last of the three lines of T.
    QCOMPARE(seen->texts,
        (QStringList { QStringLiteral("T"), QStringLiteral("--"), QStringLiteral("50 mg"), QStringLiteral("capsule"),
            QStringLiteral("teemine"), QStringLiteral("Rx only") }));
    QTRY_COMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("T 50 mg"));
    QCOMPARE(window.ChosenDrugText(), QStringLiteral("T 50 mg"));
    QCOMPARE(links.size(), 0); // "ShowDrug Information" is off
}

void TestDrugWindows::linkFollowsWhenAsked()
{
    Fixture f;
    CPrescriptionMedications window(f.folder.path(), f.chosenDrugText);
    window.show();
    window.LoadConditionList(QStringLiteral("Depression"));
    // With this box checked, choosing a form also requests the row's link.
    child<QCheckBox>(&window, "showDrugInformation")->setChecked(true);
    QSignalSpy chosen(&window, &CPrescriptionMedications::drugTextChosen);
    QSignalSpy links(&window, &CPrescriptionMedications::linkRequested);

    // formItem2 is the second form, capsule.
    auto seen = whenMenuOpens(QStringLiteral("formItem2"));
    ClickRow(child<QTreeWidget>(&window, "medicationList"), 1);
    QTRY_COMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("T capsule"));
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().first().toUrl(), QUrl(QStringLiteral("https://example.org/t")));

    // A row without a link asks for no page.
    auto seenU = whenMenuOpens(QStringLiteral("formItem1"));
    // U's link cell is empty, so choosing its form emits no link request.
    ClickRow(child<QTreeWidget>(&window, "medicationList"), 3);
    QTRY_COMPARE(chosen.size(), 2);
    QCOMPARE(chosen.last().first().toString(), QStringLiteral("U 10 mg"));
    QCOMPARE(links.size(), 1);
}

void TestDrugWindows::dismissedMenuDoesNothing()
{
    Fixture f;
    CPrescriptionMedications window(f.folder.path(), f.chosenDrugText);
    window.show();
    window.LoadConditionList(QStringLiteral("Depression"));
    QSignalSpy chosen(&window, &CPrescriptionMedications::drugTextChosen);
    // Choosing the trade-name item itself emits no chosen text; the second click opens the menu
    // again and dismisses it with Escape.
    auto first = whenMenuOpens(QStringLiteral("drugItem"));
    ClickRow(child<QTreeWidget>(&window, "medicationList"), 1);
    QTRY_VERIFY(first->shown);
    auto dismissed = whenMenuOpens(QString());
    ClickRow(child<QTreeWidget>(&window, "medicationList"), 1);
    QTRY_VERIFY(dismissed->shown);
    // The short wait gives any late signal time to arrive before checking that none came.
    QTest::qWait(20);
    QCOMPARE(chosen.size(), 0);
}

// Enter opens the forms under the chosen row, and a form picked there is
// taken.
void TestDrugWindows::enterOpensTheFormsUnderTheRow()
{
    Fixture f;
    CPrescriptionMedications window(f.folder.path(), f.chosenDrugText);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.LoadConditionList(QStringLiteral("Depression"));
    auto *list = child<QTreeWidget>(&window, "medicationList");
    QSignalSpy chosen(&window, &CPrescriptionMedications::drugTextChosen);

    // With U as the current row, Enter must open the forms menu at that row's bottom-left corner
    // in global coordinates.
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(3));
    QPoint shownAt;
    // The menu closes once an item is picked, so a 2 ms watch records its position while it is
    // open.
    auto atRow = [&shownAt] {
        if (QWidget *menu = QApplication::activePopupWidget())
            shownAt = menu->pos();
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, atRow);
    watch.start(2);
    auto byEnter = whenMenuOpens(QStringLiteral("formItem1"));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(chosen.size(), 1);
    QCOMPARE(chosen.last().first().toString(), QStringLiteral("U 10 mg"));
    const QRect row3 = list->visualItemRect(list->topLevelItem(3));
    QCOMPARE(shownAt, list->viewport()->mapToGlobal(row3.bottomLeft()));

    watch.stop();
}

void TestDrugWindows::treatmentConsiderationsKeepTheChosenDrug()
{
    Fixture f;
    CPrescriptionMedications window(f.folder.path(), f.chosenDrugText);
    window.show();
    window.LoadConditionList(QStringLiteral("Depression"));
    // Choosing drugItem on the U row makes U the chosen drug, which the considerations view below
    // offers.
    auto pickU = whenMenuOpens(QStringLiteral("drugItem"));
    ClickRow(child<QTreeWidget>(&window, "medicationList"), 3);
    QTRY_VERIFY(pickU->shown);

    // Switching to a considerations condition changes the header and widens column 0 to 500.
    window.LoadConditionList(QStringLiteral("OCD"));
    auto *list = child<QTreeWidget>(&window, "medicationList");
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Treatment Considerations"));
    QCOMPARE(list->columnWidth(0), 500);
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("First consideration"));

    auto seen = whenMenuOpens(QString());
    ClickRow(list, 0);
    QTRY_VERIFY(seen->shown);
    // Clicking a consideration row opens the menu for the chosen drug U, with its name first and
    // its dose after the separator.
    QCOMPARE(seen->texts.value(0), QStringLiteral("U"));
    QCOMPARE(seen->texts.value(2), QStringLiteral("10 mg"));

    // Returning to a medication condition restores the Trade Name header and width 160.
    window.LoadConditionList(QStringLiteral("Depression"));
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Trade Name"));
    QCOMPARE(list->columnWidth(0), 160);
}

void TestDrugWindows::missingFileIsTold()
{
    Fixture f;
    // Records the messages the window puts up, so the missing-file error and its caption can be
    // read back.
    ScriptedMessagePresenter messages;
    CPrescriptionMedications window(f.folder.path(), f.chosenDrugText);
    // The fixture writes no Psychosis file.
    window.LoadConditionList(QStringLiteral("Psychosis"));
    QCOMPARE(messages.messageTexts(),
        QStringList { QStringLiteral("Error in opening prescription file '%1'.")
                          .arg(f.folder.file(QStringLiteral("Psychosis_Prescriptions.txt"))) });
    QCOMPARE(messages.messages.first().caption, QStringLiteral("Important Message"));
    QCOMPARE(child<QTreeWidget>(&window, "medicationList")->topLevelItemCount(), 0);
}

void TestDrugWindows::pickerListsSortedDuplicatesAndFilters()
{
    Fixture f;
    CSelectDrug picker(f.folder.path());
    QCOMPARE(picker.windowTitle(), QStringLiteral("Select Drug From List"));
    // The picker shows the first field of every drug line, sorted and with T repeated once per
    // line.
    QCOMPARE(picker.shownCount(), 4);
    QStringList shown;
    for (int i = 0; i < picker.shownCount(); ++i)
        shown.append(picker.shownName(i));
    QCOMPARE(
        shown, (QStringList { QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("T"), QStringLiteral("U") }));
    QCOMPARE(child<QTreeView>(&picker, "drugList")->model()->headerData(0, Qt::Horizontal).toString(),
        QStringLiteral("Prescription Medications"));

    // Typing narrows the list to names containing "u"; clearing the filter brings back all four.
    QTest::keyClicks(child<QLineEdit>(&picker, "drugFilter"), QStringLiteral("u"));
    QCOMPARE(picker.shownCount(), 1);
    QCOMPARE(picker.shownName(0), QStringLiteral("U"));
    picker.setFilterText(QString());
    QCOMPARE(picker.shownCount(), 4);
}

void TestDrugWindows::pickerReturnsTheClickedName()
{
    Fixture f;
    auto done = corvane::test::whenModalOpens<CSelectDrug>([](CSelectDrug &picker) {
        auto *list = child<QTreeView>(&picker, "drugList");
        // Row 3 is U, the only name that is not T.
        const QRect rect = list->visualRect(list->model()->index(3, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    });
    // Pick runs the dialog modally and returns the clicked name.
    QCOMPARE(CSelectDrug::Pick(nullptr, f.folder.path()), QStringLiteral("U"));
    QVERIFY(*done);

    // Typing and Enter picks the first match.
    auto typed = corvane::test::whenModalOpens<CSelectDrug>([](CSelectDrug &picker) {
        auto *field = child<QLineEdit>(&picker, "drugFilter");
        QTest::keyClicks(field, QStringLiteral("t"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QCOMPARE(CSelectDrug::Pick(nullptr, f.folder.path()), QStringLiteral("T"));
    QVERIFY(*typed);
}

void TestDrugWindows::pickerCancelledGivesNothing()
{
    Fixture f;
    // A rejected picker returns an empty string.
    auto done = corvane::test::whenModalOpens<CSelectDrug>([](CSelectDrug &picker) { picker.reject(); });
    QCOMPARE(CSelectDrug::Pick(nullptr, f.folder.path()), QString());
    QVERIFY(*done);
}

QTEST_MAIN(TestDrugWindows)
#include "test_drug_windows.moc"
