/*
 * Tests the reference views by building each one around a Recorder, calling InitialUpdate, then
 * driving its lists, buttons and search box the way a user would. Each check looks at three
 * things: the captions, the table contents, and the addresses or text the view passed back through
 * ReferenceServices. The patient-screen flag on the Recorder decides whether a selection is copied
 * to the clipboard or shown in the browser. ScriptedMessagePresenter collects beeps and message
 * boxes. TempDataFolder supplies the data files that some views read or write.
 */
#include "TestSupport.h"

#include "reference/CABCDlg.h"
#include "reference/CCategory4Dlg.h"
#include "reference/CCategoryDlg.h"
#include "reference/CCodeDlg.h"
#include "reference/CCommonAnxietyRxDlg.h"
#include "reference/CCommonDepression2RxDlg.h"
#include "reference/CCommonPainRxDlg.h"
#include "reference/CConditionsDisordersDlg.h"
#include "reference/CNameDlg.h"
#include "reference/CPainMedicationsDlg.h"
#include "reference/CommonStimulantsRxDlg.h"
#include "reference/DsmCodes.h"
#include "reference/MedicationTables.h"
#include "reference/ReferenceTexts.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace corvane;
using corvane::test::ReadAll;
using corvane::test::TempDataFolder;

namespace {
// Records what the views ask of the main window.
struct Recorder {
    QStringList shown;
    QStringList copied;
    bool patientScreenOpen = false;

    // The lambdas capture this, so the Recorder must outlive any view built from these services.
    // The clipboard call always reports success.
    ReferenceServices services()
    {
        ReferenceServices s;
        s.showInBrowser = [this](const QString &address) { shown.append(address); };
        s.copyToClipboard = [this](const QString &text) {
            copied.append(text);
            return true;
        };
        s.patientScreenOpen = [this] { return patientScreenOpen; };
        return s;
    }
};

// Searches only top-level rows and returns the first whose text in the given column matches
// exactly, or nullptr when none does.
QTreeWidgetItem *FindRow(QTreeWidget *list, int column, const QString &text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(column) == text)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// Makes the row both current and selected, as a mouse click would. On a null item QVERIFY records
// the failure and returns from this helper only, leaving the list untouched.
void Select(QTreeWidget *list, QTreeWidgetItem *item)
{
    QVERIFY(item);
    list->setCurrentItem(item);
    item->setSelected(true);
}

// Gives the index of the first row whose text begins with the prefix, or -1 when none does.
int RowStarting(QListWidget *list, const QString &prefix)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(prefix))
            return i;
    }
    return -1;
}
} // namespace

class TestReferenceViews : public QObject {
    Q_OBJECT

private slots:
    void pairedSelectionNamesAndShows();
    void pairedDocumentLinkOpensFromDataFolder();
    void tableSelectionShowsBrandName();
    void medScapeButton();
    void abcStartsWithA();
    void abcLetterV();
    void lettersKeepFourColumns();
    void codeCopiedWhilePatientScreenOpen();
    void codeSelectionShowsPage();
    void clickOnWideColumnKeepsCodeInView();
    void dsm5CategoriesSortedCaptionIsLink();
    void substanceRowLooksUpCode();
    void impulseControlRowListsItsText();
    void categoryDisorderCopiedWhilePatientScreenOpen();
    void searchEmptyBeeps();
    void searchIgnoresCase();
    void searchMissShowsTermAsTyped();
    void searchSelectionShowsLink();
    void conditionsSwitchPanes();
    void conditionTextMissing();
    void moodMedicationsWritten();
    void viewsFitTheTabWindow();
};

void TestReferenceViews::pairedSelectionNamesAndShows()
{
    Recorder r;
    CommonStimulantsRxDlg view(r.services());
    view.InitialUpdate();
    // The paired view keeps a visible list and a hidden list in step, so each shown row has a
    // partner row holding its link.
    QListWidget *visible = view.lists()->visibleList();
    QCOMPARE(visible->count(), view.lists()->hiddenList()->count());
    QCOMPARE(view.caption()->text().trimmed(), QStringLiteral("None selected"));
    const int ritalin = RowStarting(visible, QStringLiteral("Ritalin"));
    QVERIFY(ritalin >= 0);
    visible->setCurrentRow(ritalin);
    QCOMPARE(view.caption()->text(), QStringLiteral("Ritalin (methylphenidate) 10-60mg daily divided"));
    // Selecting the row both updates the caption and hands the drug label address for the generic
    // name to the browser, once.
    QCOMPARE(r.shown, QStringList { DrugLabelAddress(QStringLiteral("methylphenidate")) });
    // A heading row without a link changes nothing.
    visible->setCurrentRow(1);
    QCOMPARE(r.shown.size(), 1);
    QCOMPARE(view.caption()->text(), QStringLiteral("Ritalin (methylphenidate) 10-60mg daily divided"));
}

void TestReferenceViews::pairedDocumentLinkOpensFromDataFolder()
{
    // The folder must exist before the view resolves the document link, because the expected path
    // is built from it.
    TempDataFolder folder;
    Recorder r;
    CPainMedicationsDlg view(r.services());
    view.InitialUpdate();
    view.lists()->visibleList()->setCurrentRow(0);
    QCOMPARE(view.caption()->text(), QStringLiteral("PAIN MEDICATIONS"));
    QCOMPARE(r.shown.size(), 1);
    QVERIFY(r.shown.first().startsWith(QStringLiteral("file:///")));
    // The address must be a file URL whose local path is the PDF inside the temporary data folder.
    QCOMPARE(
        QUrl(r.shown.first()).toLocalFile(), folder.file(QStringLiteral("Pharmacological Management of Pain.pdf")));

    // The name/link list of the common pain view resolves it the same way.
    CCommonPainRxDlg common(r.services());
    common.InitialUpdate();
    Select(common.nameLinkList(), common.nameLinkList()->topLevelItem(0));
    // The common pain list must produce the same address as the paired list for the same document.
    QCOMPARE(r.shown.last(), r.shown.first());
    QCOMPARE(common.nameLinkList()->headerItem()->text(0), QStringLiteral("Commonly Used Pain Medications"));
    QCOMPARE(common.nameLinkList()->columnWidth(0), 600);
}

void TestReferenceViews::tableSelectionShowsBrandName()
{
    Recorder r;
    CCommonAnxietyRxDlg view(r.services());
    view.InitialUpdate();
    QTreeWidget *table = view.tableList();
    QCOMPARE(table->columnCount(), 6);
    // The row is found by the generic name in column 0. The caption then shows the brand name, and
    // column 5 holds the address that is shown.
    QTreeWidgetItem *alprazolam = FindRow(table, 0, QStringLiteral("Alprazolam"));
    Select(table, alprazolam);
    QCOMPARE(view.caption()->text(), QStringLiteral("Xanax"));
    QCOMPARE(r.shown, QStringList { alprazolam->text(5) });
    QVERIFY(alprazolam->text(5).startsWith(QStringLiteral("https://dailymed.nlm.nih.gov/")));
}

void TestReferenceViews::medScapeButton()
{
    Recorder r;
    CCommonAnxietyRxDlg view(r.services());
    view.InitialUpdate();
    // The service button shows a fixed service page and puts that service's name in the caption,
    // without any row being selected.
    QTest::mouseClick(view.serviceButton(), Qt::LeftButton);
    QCOMPARE(view.caption()->text(), QStringLiteral("MedScape"));
    QCOMPARE(r.shown, QStringList { MedScapeAddress() });
}

void TestReferenceViews::abcStartsWithA()
{
    Recorder r;
    CABCDlg view(r.services());
    view.InitialUpdate();
    QTreeWidget *list = view.codeList();
    // A fresh view lists the A conditions. Column 1 holds the condition name, which must start
    // with the letter. Column 0 holds codes, which must be in non-decreasing string order.
    QVERIFY(list->topLevelItemCount() > 20);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QVERIFY(list->topLevelItem(i)->text(1).startsWith(QLatin1Char('A')));
        if (i > 0)
            QVERIFY(list->topLevelItem(i - 1)->text(0) <= list->topLevelItem(i)->text(0));
    }
}

void TestReferenceViews::abcLetterV()
{
    Recorder r;
    CABCDlg view(r.services());
    view.InitialUpdate();
    QTest::mouseClick(view.letterButton(QLatin1Char('V')), Qt::LeftButton);
    QTreeWidget *list = view.codeList();
    // Letters filter by condition name, not by code: the V page holds a V condition while no code
    // in column 0 starts with V.
    QVERIFY(FindRow(list, 1, QStringLiteral("Vascular Dementia, Uncomplicated")));
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        QVERIFY(!list->topLevelItem(i)->text(0).startsWith(QLatin1Char('V')));
}

void TestReferenceViews::lettersKeepFourColumns()
{
    Recorder r;
    CABCDlg view(r.services());
    view.InitialUpdate();
    // The sequence repeats letters and returns to A, so rebuilding the list on each switch must
    // not add, drop or reorder columns.
    for (QChar letter : QStringLiteral("ABCDVZAA")) {
        QTest::mouseClick(view.letterButton(letter), Qt::LeftButton);
        QCOMPARE(view.codeList()->columnCount(), 4);
        QCOMPARE(view.codeList()->headerItem()->text(0), QStringLiteral("Code"));
        QCOMPARE(view.codeList()->headerItem()->text(2), QStringLiteral("Link"));
        // The ICD-10-CM codes are shown beside the DSM code.
        QCOMPARE(view.codeList()->headerItem()->text(CDsmCodeListView::kIcd10Column), QStringLiteral("ICD-10-CM"));
        // The ICD-10-CM column may sit at any logical index but must be moved to visual position
        // 1, beside the code.
        QCOMPARE(view.codeList()->header()->visualIndex(CDsmCodeListView::kIcd10Column), 1);
    }
    // Calls the letter handler directly with a command number rather than a click; every row that
    // follows must be a Z condition.
    view.OnLetterCommand(1025);
    for (int i = 0; i < view.codeList()->topLevelItemCount(); ++i)
        QVERIFY(view.codeList()->topLevelItem(i)->text(1).startsWith(QLatin1Char('Z')));
}

void TestReferenceViews::codeCopiedWhilePatientScreenOpen()
{
    Recorder r;
    r.patientScreenOpen = true;
    CCodeDlg view(r.services());
    view.InitialUpdate();
    // One row per line of the code text, so the list neither skips nor merges lines.
    QCOMPARE(view.codeList()->topLevelItemCount(), ReferenceTextLines(kDsmCodeText).size());
    QTreeWidgetItem *row = FindRow(view.codeList(), 0, QStringLiteral("296.32"));
    QCOMPARE(row->text(CDsmCodeListView::kIcd10Column), QStringLiteral("F33.1"));
    QVERIFY(row->toolTip(CDsmCodeListView::kIcd10Column)
                .contains(QStringLiteral("F33.1 Major depressive disorder, recurrent, moderate")));
    // Every code of the list shows at least one ICD-10-CM code.
    for (int i = 0; i < view.codeList()->topLevelItemCount(); ++i)
        QVERIFY2(!view.codeList()->topLevelItem(i)->text(CDsmCodeListView::kIcd10Column).isEmpty(),
            qPrintable(view.codeList()->topLevelItem(i)->text(0)));
    Select(view.codeList(), row);
    // With the patient screen open, selecting copies the code, a tab, the name and a newline.
    // Nothing is shown and the caption is not updated.
    QCOMPARE(r.copied, QStringList { QStringLiteral("296.32\tMajor Depressive Disorder, Recurrent, Moderate\n") });
    QVERIFY(r.shown.isEmpty());
    QCOMPARE(view.caption()->text(), QStringLiteral("None selected"));
}

void TestReferenceViews::codeSelectionShowsPage()
{
    Recorder r;
    CCodeDlg view(r.services());
    view.InitialUpdate();
    QTreeWidgetItem *row = FindRow(view.codeList(), 0, QStringLiteral("296.32"));
    Select(view.codeList(), row);
    QVERIFY(r.copied.isEmpty());
    // With the patient screen closed, column 2 is the link that is shown and the caption takes the
    // condition name.
    QCOMPARE(r.shown, QStringList { row->text(2) });
    QCOMPARE(view.caption()->text(), QStringLiteral("Major Depressive Disorder, Recurrent, Moderate"));
    // A line without a link names the condition and shows nothing.
    r.shown.clear();
    Select(view.codeList(), FindRow(view.codeList(), 0, QStringLiteral("799.9")));
    QVERIFY(r.shown.isEmpty());
    QCOMPARE(view.caption()->text(), QStringLiteral("Diagnosis or Condition Deferred"));
}

void TestReferenceViews::clickOnWideColumnKeepsCodeInView()
{
    // The lists are narrower than their columns at 1280 x 720: a click on
    // the condition or the link must not scroll the code away.
    Recorder r;
    CCodeDlg view(r.services());
    // The narrow window makes the columns wider than the viewport, so the horizontal scroll bar is
    // live.
    view.resize(520, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.InitialUpdate();
    QTreeWidget *list = view.codeList();
    QTreeWidgetItem *row = FindRow(list, 0, QStringLiteral("296.32"));
    QVERIFY(row);
    list->scrollToItem(row);
    QCOMPARE(list->horizontalScrollBar()->value(), 0);
    for (int column : { 1, 2 }) {
        const QRect cell = list->visualItemRect(row);
        // The click lands 20 pixels into the column but never past the viewport edge. For example,
        // a column starting at 700 in a 500-wide viewport gives min(720, 495) = 495.
        const int x = qMin(list->header()->sectionViewportPosition(column) + 20, list->viewport()->width() - 5);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
        QVERIFY(row->isSelected());
        QCOMPARE(list->horizontalScrollBar()->value(), 0);
        // Selecting by keyboard keeps it too.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->horizontalScrollBar()->value(), 0);
        // Puts the selection back on the test row after the Down key moved it, so the next
        // column's click targets the same row.
        list->setCurrentItem(row);
    }
    // The arrow keys still scroll sideways on purpose.
    QTest::keyClick(list, Qt::Key_Right);
    QVERIFY(list->horizontalScrollBar()->value() > 0);
}

void TestReferenceViews::dsm5CategoriesSortedCaptionIsLink()
{
    Recorder r;
    CCategoryDlg view(r.services());
    view.InitialUpdate();
    QTreeWidget *list = view.categoryList();
    // Names must be strictly ascending, which also rules out duplicate rows.
    QCOMPARE(list->topLevelItemCount(), 15);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Proposed DSM V Disorders"));
    for (int i = 1; i < list->topLevelItemCount(); ++i)
        QVERIFY(list->topLevelItem(i - 1)->text(0) < list->topLevelItem(i)->text(0));
    Select(list, list->topLevelItem(2));
    // Column 1 is the link, used both as the caption text and as the address shown.
    QCOMPARE(view.caption()->text(), list->topLevelItem(2)->text(1));
    QCOMPARE(r.shown, QStringList { list->topLevelItem(2)->text(1) });
}

void TestReferenceViews::substanceRowLooksUpCode()
{
    Recorder r;
    CCategory4Dlg view(r.services());
    view.InitialUpdate();
    QCOMPARE(view.categoryList()->topLevelItemCount(), 16);
    // Before any disorder is chosen the caption holds a fixed placeholder text.
    QCOMPARE(view.disorderCaption()->text(), QStringLiteral("DisorderSelected"));
    Select(view.categoryList(), FindRow(view.categoryList(), 0, QString::fromLatin1(kSubstanceCategory)));
    QCOMPARE(view.caption()->text(), QString::fromLatin1(kSubstanceCategory));
    // Disorder rows keep their leading spaces. The code is taken from the row text and looked up
    // to find the link.
    Select(view.disorderList(), FindRow(view.disorderList(), 0, QStringLiteral("    305.00 Abuse")));
    QCOMPARE(view.disorderCaption()->text(), QStringLiteral("    305.00 Abuse"));
    QCOMPARE(r.shown, QStringList { FindDsmLinkByCode(QStringLiteral("305.00")) });
    QVERIFY(!r.shown.first().isEmpty());
    // A heading carries no code and goes nowhere.
    Select(view.disorderList(), FindRow(view.disorderList(), 0, QStringLiteral("Alcohol-Related Disorders")));
    // Still one address: selecting a heading row added nothing.
    QCOMPARE(r.shown.size(), 1);
}

void TestReferenceViews::impulseControlRowListsItsText()
{
    Recorder r;
    CCategory4Dlg view(r.services());
    view.InitialUpdate();
    // Alternating between two categories twice checks that each switch rebuilds the disorder list
    // rather than adding to it.
    for (int round = 0; round < 2; ++round) {
        for (const char *name : { "Impulse-Control Disorders Not Elsewhere Classified", "Mood Disorders" }) {
            QTreeWidgetItem *row = FindRow(view.categoryList(), 0, QString::fromLatin1(name));
            Select(view.categoryList(), row);
            // Each category row stores in its user role the number of the reference text it lists.
            const int text = row->data(0, Qt::UserRole).toInt();
            const QStringList lines = ReferenceTextLines(text);
            QCOMPARE(view.disorderList()->topLevelItemCount(), lines.size());
            QCOMPARE(view.disorderList()->columnCount(), 3);
            QCOMPARE(view.disorderList()->header()->visualIndex(CCategory4Dlg::kIcd10Column), 1);
            QCOMPARE(view.disorderList()->headerItem()->text(0), QStringLiteral("Disorder"));
            QCOMPARE(view.disorderList()->topLevelItem(0)->text(0), lines.first());
        }
    }
    // The category's stored text number is held to a fixed value.
    QCOMPARE(FindRow(view.categoryList(), 0, QStringLiteral("Impulse-Control Disorders Not Elsewhere Classified"))
                 ->data(0, Qt::UserRole)
                 .toInt(),
        279);
}

void TestReferenceViews::categoryDisorderCopiedWhilePatientScreenOpen()
{
    Recorder r;
    r.patientScreenOpen = true;
    CCategory4Dlg view(r.services());
    view.InitialUpdate();
    Select(view.categoryList(), FindRow(view.categoryList(), 0, QStringLiteral("Mood Disorders")));
    QTreeWidgetItem *row = nullptr;
    // Keeps the last row whose name contains the code, not the first.
    for (int i = 0; i < view.disorderList()->topLevelItemCount(); ++i) {
        if (view.disorderList()->topLevelItem(i)->text(0).contains(QStringLiteral("296.32")))
            row = view.disorderList()->topLevelItem(i);
    }
    QCOMPARE(row->text(CCategory4Dlg::kIcd10Column), QStringLiteral("F33.1"));
    Select(view.disorderList(), row);
    // In a category view the whole disorder text in column 0 is what gets copied.
    QCOMPARE(r.copied, QStringList { row->text(0) });
    QVERIFY(r.shown.isEmpty());
}

void TestReferenceViews::searchEmptyBeeps()
{
    ScriptedMessagePresenter presenter;
    Recorder r;
    CNameDlg view(r.services());
    view.InitialUpdate();
    // Searching with an empty term beeps once and opens no message box.
    QTest::mouseClick(view.searchButton(), Qt::LeftButton);
    QCOMPARE(presenter.beeps, 1);
    QVERIFY(presenter.messages.isEmpty());
}

void TestReferenceViews::searchIgnoresCase()
{
    ScriptedMessagePresenter presenter;
    Recorder r;
    CNameDlg view(r.services());
    view.InitialUpdate();
    QTest::keyClicks(view.termEdit(), QStringLiteral("DEMENTIA"));
    // Return in the term box runs the same search that SearchDsmCodes runs directly.
    QTest::keyClick(view.termEdit(), Qt::Key_Return);
    QStringList upper;
    for (int i = 0; i < view.visibleList()->count(); ++i)
        upper.append(view.visibleList()->item(i)->text());
    QVERIFY(!upper.isEmpty());
    view.termEdit()->setText(QStringLiteral("dementia"));
    view.SearchDsmCodes();
    QStringList lower;
    for (int i = 0; i < view.visibleList()->count(); ++i)
        lower.append(view.visibleList()->item(i)->text());
    // Upper- and lower-case terms must give identical rows in the same order.
    QCOMPARE(lower, upper);
    // The hidden list stays row for row beside the visible list after a search.
    QCOMPARE(view.hiddenList()->count(), view.visibleList()->count());
    QVERIFY(presenter.messages.isEmpty());
}

void TestReferenceViews::searchMissShowsTermAsTyped()
{
    ScriptedMessagePresenter presenter;
    Recorder r;
    CNameDlg view(r.services());
    view.InitialUpdate();
    view.termEdit()->setText(QStringLiteral("dementia"));
    view.SearchDsmCodes();
    QVERIFY(view.visibleList()->count() > 0);
    view.termEdit()->setText(QStringLiteral("Xyzzy Zorb"));
    view.SearchDsmCodes();
    // The message quotes the term with the case it was typed in.
    QCOMPARE(presenter.messageTexts(), QStringList { QStringLiteral("Search term 'Xyzzy Zorb' not found.") });
    // A miss empties both lists instead of leaving the previous hits in place.
    QCOMPARE(view.visibleList()->count(), 0);
    QCOMPARE(view.hiddenList()->count(), 0);
}

void TestReferenceViews::searchSelectionShowsLink()
{
    ScriptedMessagePresenter presenter;
    Recorder r;
    CNameDlg view(r.services());
    view.InitialUpdate();
    view.termEdit()->setText(QStringLiteral("deferred"));
    view.SearchDsmCodes();
    QCOMPARE(view.visibleList()->count(), 2); // on Axis I and on Axis II
    view.visibleList()->setCurrentRow(0);
    // Choosing a line with no link beeps rather than showing anything.
    QCOMPARE(presenter.beeps, 1); // the line has no link
    view.termEdit()->setText(QStringLiteral("296.32"));
    view.SearchDsmCodes();
    // The visible line ends with the ICD-10-CM code after a tab.
    QVERIFY(view.visibleList()->item(0)->text().endsWith(QStringLiteral("\t[ICD-10-CM: F33.1]")));
    view.visibleList()->setCurrentRow(0);
    // The address comes from the partner line in the hidden list, not from the visible text.
    QCOMPARE(r.shown, QStringList { LinkOfLine(view.hiddenList()->item(0)->text()) });
}

void TestReferenceViews::conditionsSwitchPanes()
{
    TempDataFolder folder;
    // Only the anxiety text is seeded, so the text pane has a file to read for that condition.
    QVERIFY(folder.seedFromDefaults(QStringLiteral("TreatmentOfAnxiety.txt")));
    Recorder r;
    CConditionsDisordersDlg view(r.services());
    view.InitialUpdate();
    QCOMPARE(view.conditionList()->topLevelItemCount(), ConditionNames().size());
    QCOMPARE(view.medicationCaption()->text(), QString());

    Select(view.conditionList(), FindRow(view.conditionList(), 0, QStringLiteral("Chronic Pain")));
    QCOMPARE(view.caption()->text(), QStringLiteral("Chronic Pain"));
    // Each condition picks one of three panes: a treatment table, paired lists or a text pane.
    // Only the chosen pane may be visible.
    QVERIFY(!view.treatmentTable()->isHidden());
    QVERIFY(view.pairedLists()->isHidden());
    QCOMPARE(view.treatmentTable()->columnCount(), 6);
    QVERIFY(view.treatmentTable()->columnWidth(4) >= 500);
    // In this table the medication name is in column 1 and its address in column 5.
    QTreeWidgetItem *tramadol = FindRow(view.treatmentTable(), 1, QStringLiteral("Tramadol"));
    Select(view.treatmentTable(), tramadol);
    QCOMPARE(view.medicationCaption()->text(), QStringLiteral("Tramadol"));
    QCOMPARE(r.shown.last(), tramadol->text(5));

    Select(view.conditionList(), FindRow(view.conditionList(), 0, QStringLiteral("Psychosis")));
    QVERIFY(view.treatmentTable()->isHidden());
    QVERIFY(!view.pairedLists()->isHidden());
    QCOMPARE(view.pairedLists()->hiddenList()->count(), ReferenceTextLines(273).size());

    Select(view.conditionList(), FindRow(view.conditionList(), 0, QStringLiteral("Depression")));
    // The table is rebuilt with a different column count for each condition, so a switch must not
    // keep the previous layout.
    QCOMPARE(view.treatmentTable()->columnCount(), 5);
    QCOMPARE(view.treatmentTable()->topLevelItem(0)->text(0), QStringLiteral("SSRIs"));

    Select(view.conditionList(), FindRow(view.conditionList(), 0, QStringLiteral("Anxiety")));
    QVERIFY(!view.textPane()->isHidden());
    QVERIFY(view.treatmentTable()->isHidden());
    QVERIFY(view.textPane()->toPlainText().startsWith(QStringLiteral("TREATMENT OF ANXIETY DISORDERS")));
}

void TestReferenceViews::conditionTextMissing()
{
    TempDataFolder folder;
    ScriptedMessagePresenter presenter;
    Recorder r;
    CConditionsDisordersDlg view(r.services());
    view.InitialUpdate();
    Select(view.conditionList(), FindRow(view.conditionList(), 0, QStringLiteral("OCD")));
    // The missing text file is reported with this exact message, and the pane stays empty.
    QCOMPARE(presenter.messageTexts(), QStringList { QStringLiteral("Couldn't Allocate Memory.") });
    QVERIFY(view.textPane()->toPlainText().isEmpty());
}

void TestReferenceViews::moodMedicationsWritten()
{
    TempDataFolder folder;
    Recorder r;
    CCommonDepression2RxDlg view(r.services());
    view.InitialUpdate();
    const QByteArray bytes = ReadAll(folder.file(QStringLiteral("MoodMedications.txt")));
    // The file holds one CRLF-ended line per cell, five per row. The first row holds SSRIs
    // followed by four empty cells.
    QVERIFY(bytes.startsWith("SSRIs\r\n\r\n\r\n\r\n\r\n"));
    const QList<QByteArray> lines = bytes.split('\n');
    // Splitting on newline leaves one empty piece after the final newline, hence the -1. For
    // example, 10 rows give 50 lines and 51 pieces.
    QCOMPARE(lines.size() - 1, view.tableList()->topLevelItemCount() * 5);
    for (int row = 0; row < view.tableList()->topLevelItemCount(); ++row) {
        for (int col = 0; col < 5; ++col)
            QCOMPARE(QString::fromLatin1(lines.at(row * 5 + col)),
                view.tableList()->topLevelItem(row)->text(col) + QLatin1Char('\r'));
    }
}

void TestReferenceViews::viewsFitTheTabWindow()
{
    Recorder r;
    CConditionsDisordersDlg conditions(r.services());
    CCategory4Dlg categories(r.services());
    CABCDlg abc(r.services());
    for (QWidget *w :
        { static_cast<QWidget *>(&conditions), static_cast<QWidget *>(&categories), static_cast<QWidget *>(&abc) }) {
        // Minimum sizes are checked before InitialUpdate. On a failure the class name tells which
        // view was too large.
        QVERIFY2(w->minimumSizeHint().width() <= 430, w->metaObject()->className());
        QVERIFY2(w->minimumSizeHint().height() <= 620, w->metaObject()->className());
    }
}

QTEST_MAIN(TestReferenceViews)
#include "test_reference_views.moc"
