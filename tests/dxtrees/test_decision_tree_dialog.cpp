/*
 * Drives the decision-tree dialog as a user would: widgets are found by their visible text,
 * accessible name or text-interaction flags, then clicked or keyed with QTest, and the outcome is
 * checked through the dialog's walk() position (tree and node) and the question and result boxes.
 * Browser calls go to a services hook that records each address, and one test installs a
 * ScriptedMessagePresenter to confirm nothing is shown or beeped. The Look Up path is checked for
 * a result with no code and for a category whose codes fill a list.
 */
#include "ScriptedMessagePresenter.h"
#include "dxtrees/CNewDecisionTreeDlg.h"
#include "platform/Messages.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

using namespace corvane;

namespace {

// Returns the first child whose text matches exactly, or null; callers dereference it directly, so
// label text, including spacing, must match the dialog's.
template <typename T> T *Find(QWidget *dialog, const QString &text)
{
    for (T *w : dialog->findChildren<T *>())
        if (w->text() == text)
            return w;
    return nullptr;
}

QPushButton *Button(QWidget *dialog, const char *text)
{
    return Find<QPushButton>(dialog, QString::fromLatin1(text));
}

// A click on the button's circle, where it takes the click however wide
// the layout makes the button.
void ClickRadio(QRadioButton *radio)
{
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
}

QTextEdit *Box(QWidget *dialog, const char *name)
{
    // Text boxes are told apart by accessible name, since their text is the changing question or
    // result.
    for (QTextEdit *w : dialog->findChildren<QTextEdit *>())
        if (w->accessibleName() == QString::fromLatin1(name))
            return w;
    return nullptr;
}

// The line under the result that shows its ICD-10-CM codes: the one text
// of the dialog the keyboard can reach.
QLabel *Icd10Line(QWidget *dialog)
{
    // The first label that allows keyboard text selection is taken as the ICD-10-CM line.
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard))
            return label;
    return nullptr;
}

} // namespace

class TestDecisionTreeDialog : public QObject {
    Q_OBJECT

private slots:
    void opensOnFirstTree();
    void walksToResultAndLooksUp();
    void categoryIsListed();
    void nextDisorderWraps();
    void treesFollowKeysAndAssistiveToggles();
    void prevAfterResultAsksAgain();
};

void TestDecisionTreeDialog::opensOnFirstTree()
{
    // Empty services: no browser hook, so these tests never press Look Up.
    CNewDecisionTreeDlg dialog({});
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Decision Trees for DSM-IV Disorders"));
    QVERIFY(Find<QRadioButton>(&dialog, QStringLiteral("Anxiety Disorder"))->isChecked());
    QVERIFY(Button(&dialog, "Yes")->isEnabled());
    QVERIFY(!Button(&dialog, "Look Up Disorder")->isEnabled());
    // The two spaces are part of the button's text; Find needs them.
    QVERIFY(Button(&dialog, "Go To Next  Disorder"));
    QCOMPARE(Box(&dialog, "Question")->toPlainText(),
        QStringLiteral("Symptoms of anxiety, fear, avoidance, or increased arousal?"));
    QCOMPARE(Box(&dialog, "Question")->textColor(), QColor(0, 0, 255));
    QVERIFY(Find<QLabel>(&dialog, QStringLiteral("1 / 13")));
    // Without a drawing window the box cannot be ticked.
    QVERIFY(!Find<QCheckBox>(&dialog, QStringLiteral("Show associated Decision Tree"))->isEnabled());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog must fit the smallest screen the program supports.
    QVERIFY(dialog.width() <= 1280 && dialog.height() <= 720);
}

void TestDecisionTreeDialog::walksToResultAndLooksUp()
{
    QStringList shown;
    DecisionTreeServices services;
    // Records the address instead of opening a browser.
    services.showInBrowser = [&shown](const QString &address) { shown.append(address); };
    CNewDecisionTreeDlg dialog(services);
    ClickRadio(Find<QRadioButton>(&dialog, QStringLiteral("Mood Disorder")));
    // Mood Disorder is tree 2; Anxiety is 0 and General Medical Condition 1.
    QCOMPARE(dialog.walk().tree(), 2);
    // Yes, No, No, then Yes reaches the manic-episode result.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(Button(&dialog, i == 0 ? "Yes" : "No"), Qt::LeftButton);
    QTest::mouseClick(Button(&dialog, "Yes"), Qt::LeftButton);
    QCOMPARE(Box(&dialog, "Probable Disorder")->toPlainText(), QStringLiteral("DX: MANIC EPISODE"));
    QLabel *icd10 = Icd10Line(&dialog);
    QVERIFY(icd10 && !icd10->isHidden());
    QCOMPARE(icd10->text(), QStringLiteral("ICD-10-CM: no mapping"));
    QCOMPARE(
        icd10->toolTip(), QStringLiteral("No ICD-10-CM code: the result names no code of the DSM-IV-TR code list."));
    QVERIFY(!Button(&dialog, "Yes")->isEnabled());
    QVERIFY(Button(&dialog, "Look Up Disorder")->isEnabled());
    QTest::mouseClick(Button(&dialog, "Look Up Disorder"), Qt::LeftButton);
    QCOMPARE(shown.size(), 1);
    // The search query carries the diagnosis without its "DX: " prefix, in quotes encoded as %22.
    QVERIFY(shown.first().endsWith(QStringLiteral("q=%22MANIC EPISODE%22")));

    // Starting over clears the result, hides the code line and re-enables answering.
    QTest::mouseClick(Button(&dialog, "Start / Start Over"), Qt::LeftButton);
    QVERIFY(Box(&dialog, "Probable Disorder")->toPlainText().isEmpty());
    QVERIFY(icd10->isHidden());
    QVERIFY(Button(&dialog, "No")->isEnabled());
}

// A category's Look Up lists its codes; choosing one shows that code's page.
void TestDecisionTreeDialog::categoryIsListed()
{
    // Installed so any message or beep raised by Look Up is recorded; the checks that follow
    // expect none.
    ScriptedMessagePresenter presenter;
    QStringList shown;
    DecisionTreeServices services;
    services.showInBrowser = [&shown](const QString &address) { shown.append(address); };
    CNewDecisionTreeDlg dialog(services);
    dialog.show();
    dialog.activateWindow();
    // The window must be active for the code list to take keyboard focus, which is checked later.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ClickRadio(Find<QRadioButton>(&dialog, QStringLiteral("Psychotic Disorder")));
    for (const char *answer : { "Yes", "No", "No", "Yes", "No", "Yes" })
        QTest::mouseClick(Button(&dialog, answer), Qt::LeftButton);
    QCOMPARE(Box(&dialog, "Probable Disorder")->toPlainText(), QStringLiteral("DX: 295.xx SCHIZOPHRENIA"));
    // The category's codes, briefly; every one with its title for the
    // tool tip and assistive technology.
    QLabel *icd10 = Icd10Line(&dialog);
    QVERIFY(icd10 && icd10->isVisible());
    QVERIFY2(icd10->text().startsWith(QStringLiteral("ICD-10-CM: F20.1, ")), qPrintable(icd10->text()));
    QVERIFY(icd10->text().contains(QStringLiteral(" more")));
    QVERIFY(icd10->toolTip().contains(QStringLiteral("\nF20.0 Paranoid schizophrenia\n")));
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(icd10);
    QCOMPARE(read->text(QAccessible::Name), icd10->text());
    QCOMPARE(read->text(QAccessible::Description), icd10->toolTip());
    auto *codes = dialog.findChild<QListWidget *>();
    // The code list stays hidden until Look Up is pressed for a category.
    QVERIFY(codes && !codes->isVisible());
    // For a category, Look Up opens the list instead of calling the browser hook.
    QTest::mouseClick(Button(&dialog, "Look Up Disorder"), Qt::LeftButton);
    QVERIFY(presenter.messageTexts().isEmpty());
    QCOMPARE(presenter.beeps, 0);
    QVERIFY(shown.isEmpty());
    QVERIFY(codes->isVisible());
    QCOMPARE(codes->accessibleName(), QStringLiteral("Codes of this result"));
    QStringList rows;
    for (int i = 0; i < codes->count(); ++i)
        rows << codes->item(i)->text();
    // Seven codes, each in the 295 category, with its ICD-10-CM mapping shown in the row and in
    // the tool tip.
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows.first(), QStringLiteral("295.10  Schizophrenia, Disorganized Type \u2014 ICD-10-CM: F20.1"));
    QCOMPARE(codes->item(0)->toolTip(), QStringLiteral("ICD-10-CM:\nF20.1 Disorganized schizophrenia"));
    QCOMPARE(codes->item(0)->data(Qt::AccessibleDescriptionRole).toString(), codes->item(0)->toolTip());
    for (const QString &row : rows)
        QVERIFY(row.startsWith(QStringLiteral("295.")));
    QVERIFY(codes->hasFocus());
    // Choosing a row and pressing Return shows exactly one page, for that code.
    codes->setCurrentRow(2);
    QTest::keyClick(codes, Qt::Key_Return);
    QCOMPARE(shown, QStringList { QStringLiteral("https://medlineplus.gov/schizophrenia.html") });

    // A new walk puts the list away.
    QTest::mouseClick(Button(&dialog, "Start / Start Over"), Qt::LeftButton);
    QVERIFY(!codes->isVisible());
}

void TestDecisionTreeDialog::nextDisorderWraps()
{
    CNewDecisionTreeDlg dialog({});
    ClickRadio(Find<QRadioButton>(&dialog, QStringLiteral("Substance-Abuse Disorder")));
    QTest::mouseClick(Button(&dialog, "Go To Next  Disorder"), Qt::LeftButton);
    // Next Disorder from Substance-Abuse goes back to tree 0 and ticks its button.
    QCOMPARE(dialog.walk().tree(), 0);
    QVERIFY(Find<QRadioButton>(&dialog, QStringLiteral("Anxiety Disorder"))->isChecked());
    QVERIFY(!Find<QRadioButton>(&dialog, QStringLiteral("Substance-Abuse Disorder"))->isChecked());
    QVERIFY(Find<QLabel>(&dialog, QStringLiteral("1 / 13")));
}

// However a tree's button gets ticked, the walk follows it; a click on the
// ticked button starts that tree over.
void TestDecisionTreeDialog::treesFollowKeysAndAssistiveToggles()
{
    CNewDecisionTreeDlg dialog({});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QRadioButton *anxiety = Find<QRadioButton>(&dialog, QStringLiteral("Anxiety Disorder"));
    anxiety->setFocus();
    // Arrow keys move the check within the radio group, and the walk follows to tree 1.
    QTest::keyClick(anxiety, Qt::Key_Down);
    QVERIFY(Find<QRadioButton>(&dialog, QStringLiteral("General Medical Condition Disorder"))->isChecked());
    QCOMPARE(dialog.walk().tree(), 1);
    QCOMPARE(Box(&dialog, "Question")->toPlainText(),
        QStringLiteral("Symptoms due to direct physiological effects of a general medical condition?"));

    QRadioButton *mood = Find<QRadioButton>(&dialog, QStringLiteral("Mood Disorder"));
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(mood);
    QVERIFY(access && access->actionInterface());
    QVERIFY(access->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // The accessibility toggle action ticks the button the way a screen reader would, and the walk
    // must follow it too.
    access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(mood->isChecked());
    QCOMPARE(dialog.walk().tree(), 2);
    QCOMPARE(
        Box(&dialog, "Question")->toPlainText(), QStringLiteral("Depressed, elevated, expansive, or irritable mood?"));
    // The counter follows the tree: Mood shows 1 / 15 where Anxiety showed 1 / 13.
    QVERIFY(Find<QLabel>(&dialog, QStringLiteral("1 / 15")));

    QTest::qWait(0); // the toggle's own bookkeeping ends with the event loop's turn
    QTest::mouseClick(Button(&dialog, "Yes"), Qt::LeftButton);
    // Yes moves to node 1; clicking the already ticked Mood button then resets to node 0 of the
    // same tree.
    QCOMPARE(dialog.walk().node(), 1);
    ClickRadio(mood);
    QCOMPARE(dialog.walk().tree(), 2);
    QCOMPARE(dialog.walk().node(), 0);
    // Switching to another tree also starts at node 0.
    ClickRadio(Find<QRadioButton>(&dialog, QStringLiteral("Psychotic Disorder")));
    QCOMPARE(dialog.walk().tree(), 3);
    QCOMPARE(dialog.walk().node(), 0);
}

void TestDecisionTreeDialog::prevAfterResultAsksAgain()
{
    CNewDecisionTreeDlg dialog({});
    // On the Anxiety tree, Yes, No, No, No, Yes ends at agoraphobia without panic disorder.
    for (const char *answer : { "Yes", "No", "No", "No", "Yes" })
        QTest::mouseClick(Button(&dialog, answer), Qt::LeftButton);
    QCOMPARE(Box(&dialog, "Probable Disorder")->toPlainText(),
        QStringLiteral("DX: 300.22 AGORAPHOBIA WITHOUT HISTORY OF PANIC DISORDER"));
    QVERIFY(!Button(&dialog, "Yes")->isEnabled());
    // Prev from a result returns to the last question, clears the result and turns answering back
    // on.
    QTest::mouseClick(Button(&dialog, "Prev"), Qt::LeftButton);
    QCOMPARE(Box(&dialog, "Question")->toPlainText(),
        QStringLiteral("Recurrent unexpected panic attack, plus a month of worry?"));
    QVERIFY(Box(&dialog, "Probable Disorder")->toPlainText().isEmpty());
    QVERIFY(Button(&dialog, "Yes")->isEnabled());
    QVERIFY(Button(&dialog, "No")->isEnabled());
    QVERIFY(!Button(&dialog, "Look Up Disorder")->isEnabled());
    // No from that question leads on to the next question, showing that the walk resumed from the
    // restored node.
    QTest::mouseClick(Button(&dialog, "No"), Qt::LeftButton);
    QCOMPARE(Box(&dialog, "Question")->toPlainText(), QStringLiteral("Agoraphobic about being in inescapable places?"));
}

// Creates the application object and runs each private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDecisionTreeDialog)
#include "test_decision_tree_dialog.moc"
