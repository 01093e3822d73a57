/*
 * Checks the six diagnostic decision trees three ways: through their static node tables, through
 * DecisionTreeWalk, which steps through a tree on Yes/No answers, and through the look-up and
 * ICD-10-CM functions applied to the result texts a walk ends in. The anonymous-namespace helpers
 * either drive a walk (GoToNode, Walk) or gather every result text from the tables. Later tests
 * hold each of those results against the DSM code list, the tree charts and the shipped ICD-10-CM
 * list. A walk takes answers only after Start. Once it shows a result, answers are off and look up
 * is on, until Prev or a new Start.
 */
#include "dxtrees/DecisionTrees.h"
#include "dxtrees/TreeCharts.h"
#include "reference/DsmCodes.h"
#include "reference/Icd10Codes.h"
#include "reference/ReferenceTexts.h"

#include <QtTest>

using namespace corvane;

namespace {

// Tree data, captions and expected texts are plain C strings, so every comparison first turns them
// into QString through Latin-1.
QString L(const char *text)
{
    return QString::fromLatin1(text);
}

// Answers as a string of 'Y' and 'N'.
void Walk(DecisionTreeWalk &walk, const char *answers)
{
    // Each character is one answer: 'Y' is Yes and any other character is No. The walk stops at
    // the terminating NUL, so an empty string gives no answers.
    for (const char *a = answers; *a; ++a)
        walk.Answer(*a == 'Y');
}

// Start `tree`, answer Yes to the entry question and No until `node` is
// reached.
void GoToNode(DecisionTreeWalk &walk, int tree, int node)
{
    // Start shows the entry question at node 0, and a Yes there moves to node 1, as the prev test
    // confirms.
    walk.Start(tree);
    walk.Answer(true);
    // Each No must move on to the next node without giving a result. If one gave a result, Answer
    // would be refused, node() would stop growing and the loop would not end, so targets are nodes
    // reachable this way.
    while (walk.node() < node)
        walk.Answer(false);
}

// Every result text of the six trees (without the entry nodes' markers),
// each once.
QStringList TreeResults()
{
    // Each node holds two six-slot arrays, no and yes, indexed by the answer history within the
    // node. Only the slots whose text reads as a result are kept.
    QStringList results;
    for (int t = 0; t < kDecisionTreeCount; ++t) {
        const DecisionTree &tree = DecisionTreeAt(t);
        // Slot 0 of node 0 is skipped even when its text passes IsDecisionResult.
        for (int n = 0; n < tree.nodeCount; ++n)
            for (int i = 0; i < 6; ++i)
                for (const char *text : { tree.nodes[n].no[i], tree.nodes[n].yes[i] })
                    if (IsDecisionResult(L(text)) && !(n == 0 && i == 0))
                        results.append(L(text));
    }
    // removeDuplicates keeps the first occurrence, so results stay in table order: tree, then
    // node, then slot, with no before yes.
    results.removeDuplicates();
    return results;
}

// The trees' results, then the negative outcomes, each once.
QStringList AllResults()
{
    // The negative outcomes have no "DX:" code, so adding them lets the ICD-10-CM test cover the
    // "no mapping" branch as well.
    QStringList results = TreeResults();
    for (int t = 0; t < kDecisionTreeCount; ++t)
        results.append(NegativeOutcome(t));
    results.removeDuplicates();
    return results;
}

} // namespace

// QtTest runs each private slot as one test, in declaration order. A slot ending in _data supplies
// rows to the slot of the same name, which then runs once per row.
class TestDecisionTrees : public QObject {
    Q_OBJECT

private slots:
    void treesAsData();
    void everyHistoryReachesText();
    void startShowsEntryQuestion();
    void panicWithAgoraphobia();
    void entryNoIsNegative_data();
    void entryNoIsNegative();
    void nodeWalks_data();
    void nodeWalks();
    void allNoRunsOut_data();
    void allNoRunsOut();
    void prev();
    void nextTreeWraps();
    void lookUp_data();
    void lookUp();
    void everyResultIsFound();
    void lookUpMissingCodeBeeps();
    void icd10OfResult_data();
    void icd10OfResult();
    void everyResultHasIcd10Text();
};

void TestDecisionTrees::treesAsData()
{
    // Node counts per tree, in tree order. They are the denominators the progress text shows
    // later, such as "1 / 13" for tree 0 and "15 / 15" for tree 2.
    const int counts[kDecisionTreeCount] = { 13, 11, 15, 6, 11, 11 };
    for (int t = 0; t < kDecisionTreeCount; ++t)
        QCOMPARE(DecisionTreeAt(t).nodeCount, counts[t]);
    // A tree's display name and its radio caption are separate fields and may differ, as they do
    // for tree 1.
    QCOMPARE(L(DecisionTreeAt(1).displayName), L("General Medical Disorder"));
    QCOMPARE(L(DecisionTreeAt(1).radioCaption), L("General Medical Condition Disorder"));
    // Texts stand exactly as written, blanks included.
    QCOMPARE(L(DecisionTreeAt(2).nodes[3].no[0]), L(" Marked expansive Mood change lasting at least 1 week?"));
    QCOMPARE(L(DecisionTreeAt(2).nodes[8].no[0]),
        L("Ever had a HYPOMANIC EPISODE  and at least 1 MAJOR DEPRESSIVE EPISODE?"));
    // Node type selects which answer histories map to which slot. Type 5 is the deepest, and the
    // history YYNNNY reaches yes[5], checked on the next line and walked in nodeWalks.
    QCOMPARE(DecisionTreeAt(1).nodes[2].type, 5);
    QCOMPARE(L(DecisionTreeAt(1).nodes[2].yes[5]), L("DX: 294.10a DEMENTIA OF THE ALZHEIMER'S TYPE"));
    QCOMPARE(L(DecisionTreeAt(3).nodes[3].yes[4]), L("DX: 295.70 SCHIZOAFFECTIVE DISORDER"));
    // A result is recognised by the upper-case "DX:" marker even without a numeric code. The
    // lower-case form is not a result.
    QVERIFY(IsDecisionResult(L("DX: MIXED EPISODE")));
    QVERIFY(!IsDecisionResult(L("dx: lower case")));
}

// Every slot a node's table leads to is filled: a question or a result.
void TestDecisionTrees::everyHistoryReachesText()
{
    // The Yes/No histories, up to six answers, that SlotForHistory may map to a slot. They include
    // the longest type-5 histories ending in YYNNNY and YYNNNN.
    const char *histories[] = { "Y", "YY", "YN", "YYY", "YYN", "YNY", "YNN", "YYYY", "YYYN", "YYNY", "YYNN", "YYNNY",
        "YYNNN", "YYNNNY", "YYNNNN" };
    for (int t = 0; t < kDecisionTreeCount; ++t) {
        const DecisionTree &tree = DecisionTreeAt(t);
        for (int n = 0; n < tree.nodeCount; ++n) {
            // Only types 1 to 5 are known to SlotForHistory, so any other value fails here before
            // the history loop runs.
            QVERIFY(tree.nodes[n].type >= 1 && tree.nodes[n].type <= 5);
            for (const char *h : histories) {
                DecisionSlot slot {};
                // A false return means this node type never produces that history, so there is no
                // slot to check.
                if (!SlotForHistory(t, tree.nodes[n].type, L(h), &slot))
                    continue;
                // A history only arises when its prefix led to a question.
                const QString prefix = L(h).chopped(1);
                if (!prefix.isEmpty()) {
                    DecisionSlot before {};
                    QVERIFY(SlotForHistory(t, tree.nodes[n].type, prefix, &before));
                    // If the prefix already ended in a result, the walk stops there and the longer
                    // history cannot arise, so its slot may be empty.
                    if (IsDecisionResult(DecisionSlotText(t, n, before)))
                        continue;
                }
                // The failure message names tree, node and history, so a gap in the table is
                // located without rerunning.
                QVERIFY2(!DecisionSlotText(t, n, slot).isEmpty(),
                    qPrintable(QStringLiteral("tree %1 node %2 history %3").arg(t).arg(n).arg(L(h))));
            }
        }
    }
}

void TestDecisionTrees::startShowsEntryQuestion()
{
    DecisionTreeWalk walk;
    // Before Start the progress label holds a placeholder text and no answer can be given.
    QCOMPARE(walk.progress(), L("Progress"));
    QVERIFY(!walk.answersEnabled());
    walk.Start(0);
    QCOMPARE(walk.question(), L("Symptoms of anxiety, fear, avoidance, or increased arousal?"));
    QCOMPARE(walk.result(), QString());
    // Progress reads node number over the tree's node count, here 13 for tree 0.
    QCOMPARE(walk.progress(), L("1 / 13"));
    QVERIFY(walk.answersEnabled());
    // Look up stays off until a result is shown.
    QVERIFY(!walk.lookUpEnabled());
}

void TestDecisionTrees::panicWithAgoraphobia()
{
    DecisionTreeWalk walk;
    walk.Start(0);
    const struct {
        bool yes;
        const char *question;
        const char *progress;
    } steps[] = {
        { true, "Due to medical condition?", "1 / 13" },
        { false, "Due to Substance Abuse?", "2 / 13" },
        { false, "Recurrent unexpected panic attack, plus a month of worry?", "3 / 13" },
        { true, "Agoraphobic about being in inescapable places?", "3 / 13" },
    };
    // Each step answers, then checks the question and progress that follow. Node 0 and node 1 both
    // show "1 / 13", and the last two steps stay at "3 / 13": a Yes inside node 3 moves to its
    // follow-up question, not to a new node.
    for (const auto &step : steps) {
        walk.Answer(step.yes);
        QCOMPARE(walk.question(), L(step.question));
        QCOMPARE(walk.progress(), L(step.progress));
        QVERIFY(walk.answersEnabled());
    }
    // The final Yes ends node 3 in a result. The progress keeps the node's number, answers turn
    // off and look up turns on.
    walk.Answer(true);
    QCOMPARE(walk.result(), L("DX: 300.21 PANIC DISORDER WITH AGORAPHOBIA"));
    QCOMPARE(walk.progress(), L("3 / 13"));
    QVERIFY(!walk.answersEnabled());
    QVERIFY(walk.lookUpEnabled());
    // Answers are refused while a result is shown.
    walk.Answer(false);
    // The refused No left the shown result unchanged.
    QCOMPARE(walk.result(), L("DX: 300.21 PANIC DISORDER WITH AGORAPHOBIA"));
}

void TestDecisionTrees::entryNoIsNegative_data()
{
    QTest::addColumn<int>("tree");
    QTest::addColumn<QString>("result");
    QTest::newRow("anxiety") << 0 << L("This patient probably does not have an Anxiety Disorder.");
    QTest::newRow("medical") << 1 << L("This patient probably does not have a General Medical Disorder.");
    QTest::newRow("mood") << 2 << L("This patient probably does not have a Mood Disorder.");
    // The psychotic tree is the one whose entry No gives a coded diagnosis instead of a "probably
    // does not have" text.
    QTest::newRow("psychotic") << 3 << L("DX: 298.9 PSYCHOTIC DISORDER NOS");
    QTest::newRow("somatoform") << 4 << L("This patient probably does not have a Somatoform Disorder.");
    QTest::newRow("substance") << 5 << L("This patient probably does not have a Substance-Abuse Disorder.");
}

void TestDecisionTrees::entryNoIsNegative()
{
    QFETCH(int, tree);
    QFETCH(QString, result);
    DecisionTreeWalk walk;
    walk.Start(tree);
    walk.Answer(false);
    QCOMPARE(walk.result(), result);
    QVERIFY(!walk.answersEnabled());
    QVERIFY(walk.lookUpEnabled());
    // An entry No ends the walk without leaving node 0.
    QCOMPARE(walk.node(), 0);
}

void TestDecisionTrees::nodeWalks_data()
{
    QTest::addColumn<int>("tree");
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("result");
    // Each row names the tree, the node GoToNode stops at, the answers given inside that node and
    // the expected result. YYNNNY in tree 1 node 2 reaches the same yes[5] text that treesAsData
    // checks.
    QTest::newRow("alzheimer") << 1 << 2 << L("YYNNNY") << L("DX: 294.10a DEMENTIA OF THE ALZHEIMER'S TYPE");
    QTest::newRow("amnestic") << 1 << 2 << L("YN")
                              << L("DX: 294.0 AMNESTIC DISORDER DUE TO A GENERAL MEDICAL CONDITION");
    QTest::newRow("dementia nos") << 1 << 2 << L("YYNNNN") << L("DX: 294.8 DEMENTIA NOS");
    QTest::newRow("vascular") << 1 << 2 << L("YYNY") << L("DX: 290.40 VASCULAR DEMENTIA");
    QTest::newRow("schizophrenia") << 3 << 3 << L("YNY") << L("DX: 295.xx SCHIZOPHRENIA");
    QTest::newRow("schizophreniform") << 3 << 3 << L("YYYN") << L("DX: 295.40 SCHIZOPHRENIFORM DISORDER");
    QTest::newRow("schizoaffective") << 3 << 3 << L("YYNY") << L("DX: 295.70 SCHIZOAFFECTIVE DISORDER");
    QTest::newRow("psychotic nos") << 3 << 4 << L("YNN") << L("DX: 298.9 PSYCHOTIC DISORDER NOS");
    QTest::newRow("delusional") << 3 << 4 << L("YYY") << L("DX: 297.1 DELUSIONAL DISORDER");
    QTest::newRow("bipolar i") << 2 << 7 << L("YN") << L("DX: 296.xx BIPOLAR I DISORDER");
    QTest::newRow("bipolar nos") << 2 << 7 << L("YYN")
                                 << L("DX: 296.80 BIPOLAR DISORDER NOS (superimposed on a Psychotic Disorder)");
    // An empty expected result means the answers led on to another node, so the walk still asks
    // questions.
    QTest::newRow("no moves on") << 2 << 7 << L("N") << QString();
    QTest::newRow("withdrawal delirium") << 5 << 1 << L("YNY") << L("DX: SUBSTANCE-INDUCED WITHDRAWAL DELIRIUM");
    QTest::newRow("intoxication delirium") << 5 << 1 << L("YNN") << L("DX: SUBSTANCE-INDUCED INTOXICATION DELIRIUM");
    QTest::newRow("malingering") << 4 << 2 << L("YN") << L("DX: V65.2 MALINGERING");
}

void TestDecisionTrees::nodeWalks()
{
    QFETCH(int, tree);
    QFETCH(int, node);
    QFETCH(QString, answers);
    QFETCH(QString, result);
    DecisionTreeWalk walk;
    GoToNode(walk, tree, node);
    QCOMPARE(walk.node(), node);
    // A node's first question is the text in its no[0] slot.
    QCOMPARE(walk.question(), L(DecisionTreeAt(tree).nodes[node].no[0]));
    Walk(walk, answers.toLatin1().constData());
    QCOMPARE(walk.result(), result);
    // Answers and look up are never both enabled: exactly one holds, depending on whether a result
    // is shown.
    QCOMPARE(walk.answersEnabled(), result.isEmpty());
    QCOMPARE(walk.lookUpEnabled(), !result.isEmpty());
}

void TestDecisionTrees::allNoRunsOut_data()
{
    QTest::addColumn<int>("tree");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<bool>("lookUp");
    // Running out of nodes in the mood and anxiety trees ends at their last node with the negative
    // text, and look up stays off for it.
    QTest::newRow("mood") << 2 << L("This patient probably does not have a Mood Disorder.") << L("15 / 15") << false;
    // The psychotic tree stops at node 5 of 6, because a No there already gives a coded result,
    // which can be looked up.
    QTest::newRow("psychotic") << 3 << L("DX: 298.9 PSYCHOTIC DISORDER NOS") << L("5 / 6") << true;
    QTest::newRow("anxiety") << 0 << L("This patient probably does not have an Anxiety Disorder.") << L("13 / 13")
                             << false;
}

void TestDecisionTrees::allNoRunsOut()
{
    QFETCH(int, tree);
    QFETCH(QString, result);
    QFETCH(QString, progress);
    QFETCH(bool, lookUp);
    DecisionTreeWalk walk;
    walk.Start(tree);
    walk.Answer(true);
    // The cap of 40 answers is far above the largest node count of 15, so a walk that never ends
    // fails the check below instead of hanging.
    for (int i = 0; i < 40 && walk.answersEnabled(); ++i)
        walk.Answer(false);
    QCOMPARE(walk.result(), result);
    QCOMPARE(walk.progress(), progress);
    QVERIFY(!walk.answersEnabled());
    QCOMPARE(walk.lookUpEnabled(), lookUp);
}

void TestDecisionTrees::prev()
{
    DecisionTreeWalk walk;
    walk.Start(0);
    // Prev at the entry node changes nothing.
    walk.Prev(); // node 0: nothing
    QCOMPARE(walk.node(), 0);
    QCOMPARE(walk.progress(), L("1 / 13"));

    walk.Answer(true); // node 1
    walk.Prev(); // back to the start
    QCOMPARE(walk.node(), 0);
    QCOMPARE(walk.question(), L("Symptoms of anxiety, fear, avoidance, or increased arousal?"));

    GoToNode(walk, 0, 3);
    walk.Answer(true); // history "Y" within node 3
    // Prev from a follow-up question inside node 3 goes to node 2 with an empty history, not to
    // node 3's first question.
    walk.Prev();
    QCOMPARE(walk.node(), 2);
    QCOMPARE(walk.history(), QString());
    QCOMPARE(walk.question(), L("Due to Substance Abuse?"));
    QCOMPARE(walk.progress(), L("2 / 13"));
    QVERIFY(walk.answersEnabled());

    // After a result, Prev asks the node before again, ready for an answer.
    GoToNode(walk, 0, 8);
    walk.Answer(true);
    QCOMPARE(walk.result(), L("DX: 300.3 OBSESSIVE-COMPULSIVE DISORDER"));
    walk.Prev();
    QCOMPARE(walk.node(), 7);
    QCOMPARE(walk.result(), QString());
    QCOMPARE(walk.question(), L("Fear cued by object or situation?"));
    QVERIFY(walk.answersEnabled());
    QVERIFY(!walk.lookUpEnabled());
    // After Prev the node answers afresh: a Yes at node 7 now gives its own result.
    walk.Answer(true);
    QCOMPARE(walk.result(), L("DX: 300.29 SPECIFIC PHOBIA"));

    // After running out of nodes, the last node is asked again.
    walk.Start(2);
    walk.Answer(true);
    for (int i = 0; i < 40 && walk.answersEnabled(); ++i)
        walk.Answer(false);
    walk.Prev();
    QCOMPARE(walk.question(), L("Significant depressive symptoms not meeting previous criteria?"));
    QVERIFY(walk.answersEnabled());
    QVERIFY(walk.result().isEmpty());

    // After No to the entry question, the entry question is asked again.
    walk.Start(4);
    walk.Answer(false);
    walk.Prev();
    QCOMPARE(walk.question(), L("Physical complaints or irrational anxiety about illness or appearance?"));
    QVERIFY(walk.answersEnabled());
    QVERIFY(walk.result().isEmpty());
}

void TestDecisionTrees::nextTreeWraps()
{
    DecisionTreeWalk walk;
    walk.Start(5);
    walk.Answer(true);
    // StartNextTree works in the middle of a walk. From tree 5, the last of the six, it wraps to
    // tree 0 at the entry node.
    walk.StartNextTree();
    QCOMPARE(walk.tree(), 0);
    QCOMPARE(walk.node(), 0);
    QCOMPARE(walk.progress(), L("1 / 13"));
    // A second call moves on by one, and progress takes the new tree's node count of 11.
    walk.StartNextTree();
    QCOMPARE(walk.tree(), 1);
    QCOMPARE(walk.progress(), L("1 / 11"));
}

void TestDecisionTrees::lookUp_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("codes"); // the code of every line that must be found, and no other
    QTest::addColumn<QString>("conditions"); // ... among them, those whose condition matches

    // The enum values are stored as int because the data column is declared as int.
    const int navigate = DisorderLookUp::Navigate;
    const int list = DisorderLookUp::List;
    // An empty conditions pattern matches every condition, so such rows select by code alone.
    QTest::newRow("exact") << L("DX: 300.3 OBSESSIVE-COMPULSIVE DISORDER") << navigate << L("^300\\.3$") << QString();
    QTest::newRow("exact, shared code") << L("DX: 294.8 DEMENTIA NOS") << navigate << L("^294\\.8$")
                                        << L("^Dementia NOS$");
    QTest::newRow("exact, one per substance")
        << L("DX: 292.84 SUBSTANCE-INDUCED MOOD DISORDER") << list << L("^292\\.84$") << QString();
    QTest::newRow("exact, subtypes") << L("DX: 300.19 FACTITIOUS DISORDER") << list << L("^300\\.19$") << QString();
    QTest::newRow("mended sleep code") << L("DX: 780.52 SLEEP DISORDER DUE TO A GENERAL MEDICAL CONDITION") << navigate
                                       << L("^780\\.52$") << QString();
    QTest::newRow("mended vascular code")
        << L("DX: 290.40 VASCULAR DEMENTIA") << navigate << L("^290\\.40$") << QString();
    // A trailing letter after the code (a to d) picks one of the lines sharing the base code by
    // its condition. Here 300.7b keeps only the Hypochondriasis line of 300.7.
    QTest::newRow("marked") << L("DX: 300.7b HYPOCHONDRIASIS") << navigate << L("^300\\.7$") << L("^Hypochondriasis$");
    QTest::newRow("marked, per substance") << L("DX: 292.89a SUBSTANCE-INDUCED ANXIETY DISORDER") << list
                                           << L("^292\\.89$") << L("Induced Anxiety Disorder$");
    QTest::newRow("marked, intoxication")
        << L("DX: 292.89d SUBSTANCE INTOXICATION") << list << L("^292\\.89$") << L("Intoxication$");
    QTest::newRow("marked, alzheimer") << L("DX: 294.10a DEMENTIA OF THE ALZHEIMER'S TYPE") << list << L("^294\\.10$")
                                       << L("Alzheimer's Type");
    // Codes ending in x or xx stand for a category: every line whose code starts with the part
    // before the x is listed.
    QTest::newRow("category xx") << L("DX: 295.xx SCHIZOPHRENIA") << list << L("^295\\.") << QString();
    QTest::newRow("category x") << L("DX: 296.3x MAJOR DEPRESSIVE DISORDER") << list << L("^296\\.3") << QString();
    QTest::newRow("category of one digit")
        << L("DX: 293.x DELIRIUM DUE TO MULTIPLE ETIOLOGIES") << list << L("^293\\.") << QString();
    // 294.1 is found only through its longer codes such as 294.10 and 294.11, so the result gives
    // a list.
    QTest::newRow("code listed only in parts")
        << L("DX: 294.1 DEMENTIA DUE TO A GENERAL MEDICAL CONDITION") << list << L("^294\\.1\\d$") << QString();
}

// Each kind of result finds the lines of its own code: one opens its page,
// several are listed to choose from.
void TestDecisionTrees::lookUp()
{
    QFETCH(QString, result);
    QFETCH(int, action);
    QFETCH(QString, codes);
    QFETCH(QString, conditions);
    // Each reference line is split into code, condition and link. The expected matches are all
    // lines passing both patterns, kept in file order, so matches must hold the same lines in the
    // same order.
    const QStringList lines = ReferenceTextLines(LoadReferenceText(kDsmCodeText));
    QStringList expected;
    for (const QString &line : lines) {
        const DsmCodeLine split = SplitDsmCodeLine(line);
        if (QRegularExpression(codes).match(split.code).hasMatch()
            && QRegularExpression(conditions).match(split.condition).hasMatch())
            expected.append(line);
    }
    // Guards against a pattern that matches nothing, which would make the comparisons pass
    // trivially.
    QVERIFY(!expected.isEmpty());
    const DisorderLookUp lookUp = LookUpDisorder(result, lines);
    QCOMPARE(int(lookUp.action), action);
    QCOMPARE(lookUp.matches, expected);
    QVERIFY(lookUp.message.isEmpty());
    // Navigate requires exactly one line and opens its link. List requires several and offers one
    // choice per line, each equal to that line's split.
    if (action == DisorderLookUp::Navigate) {
        QCOMPARE(expected.size(), 1);
        QCOMPARE(lookUp.address, SplitDsmCodeLine(expected.first()).link);
    } else {
        QVERIFY(expected.size() > 1);
        QCOMPARE(lookUp.choices.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(lookUp.choices.at(i), SplitDsmCodeLine(expected.at(i)));
    }
}

// Every result of the six trees is found: its page, its list, or (without a
// code) a web search; none answers "not found". The charts show the same
// codes as the walk.
void TestDecisionTrees::everyResultIsFound()
{
    const QStringList lines = ReferenceTextLines(LoadReferenceText(kDsmCodeText));
    const QStringList results = TreeResults();
    QSet<QString> chartCodes;
    for (int t = 0; t < kTreeChartCount; ++t) {
        const TreeChart &chart = TreeChartAt(t);
        // Only Diagnosis boxes whose text starts with a digit or V carry a code. The code is the
        // box text's first word.
        for (int b = 0; b < chart.boxCount; ++b)
            if (chart.boxes[b].kind == BoxKind::Diagnosis
                && (QChar::fromLatin1(chart.boxes[b].text[0]).isDigit() || chart.boxes[b].text[0] == 'V'))
                chartCodes.insert(L(chart.boxes[b].text).section(QLatin1Char(' '), 0, 0));
    }
    for (const QString &result : results) {
        const DisorderLookUp lookUp = LookUpDisorder(result, lines);
        QVERIFY2(lookUp.message.isEmpty(), qPrintable(result));
        QVERIFY2(
            lookUp.action == DisorderLookUp::Navigate || lookUp.action == DisorderLookUp::List, qPrintable(result));
        // The second word of a result is its code, for example 300.3 in "DX: 300.3
        // OBSESSIVE-COMPULSIVE DISORDER". For results without a code it is a word such as MANIC,
        // which the digit-or-V check skips.
        const QString code = result.section(QLatin1Char(' '), 1, 1);
        if (code.at(0).isDigit() || code.at(0) == QLatin1Char('V'))
            QVERIFY2(chartCodes.contains(code), qPrintable(result));
        // An exact code never opens another code's page.
        for (const QString &line : lookUp.matches) {
            const QString found = SplitDsmCodeLine(line).code;
            // The prefix every match must start with. 295.xx becomes 295., 300.7b becomes 300.7
            // and 294.10a becomes 294.10, so letters and x never widen the match to another code.
            QVERIFY2(found.startsWith(code.section(QLatin1Char('x'), 0, 0).remove(QRegularExpression(L("[a-d]$")))),
                qPrintable(result + L(" found ") + line));
        }
    }
    // These three codes must not appear in any chart box.
    for (const char *retired : { "290.41", "300.16", "327.01" })
        QVERIFY(!chartCodes.contains(L(retired)));
}

void TestDecisionTrees::lookUpMissingCodeBeeps()
{
    // A code the list does not hold is reported, then the beep.
    const DisorderLookUp missing = LookUpDisorder(L("DX: 999.9 NO SUCH DISORDER"),
        QStringList { L("300.3 \tObsessive-Compulsive Disorder\t@https://example.org/ocd") });
    // The message quotes only the code, not the whole result text.
    QCOMPARE(missing.message, L("Search term '999.9' not found."));
    QCOMPARE(missing.action, DisorderLookUp::Beep);
    // A result without a numeric code is sent to a web search of the text after "DX:". The next
    // line shows that text without the marker is searched whole.
    QCOMPARE(LookUpDisorder(L("DX: MANIC EPISODE")).address, DisorderWebSearchAddress(L("MANIC EPISODE")));
    QCOMPARE(LookUpDisorder(L("SCHIZOPHRENIA")).address, DisorderWebSearchAddress(L("SCHIZOPHRENIA")));

    // The phrase goes into the search query in quotes and is not percent-encoded.
    QCOMPARE(DisorderWebSearchAddress(L("MANIC EPISODE")),
        L("https://www.google.com/search?hl=en&num=&start=0&safe=off&q=%22MANIC EPISODE%22"));
    // Reference lines have the form code, optional blank, tab, condition, then tab, '@' and link
    // when there is a page.
    const QStringList lines
        = { L("300.3 \tObsessive-Compulsive Disorder\t@https://example.org/ocd"), L("V65.2\tMalingering") };
    DisorderLookUp lookUp = LookUpDisorder(L("DX: V65.2 MALINGERING"), lines);
    // A matching line with no link still beeps, but it is kept in matches and no "not found"
    // message is given.
    QCOMPARE(lookUp.action, DisorderLookUp::Beep); // a line without a link
    QCOMPARE(lookUp.matches, QStringList { lines.at(1) });
    QVERIFY(lookUp.message.isEmpty());
    lookUp = LookUpDisorder(L("DX: 300.3 OBSESSIVE-COMPULSIVE DISORDER"), lines);
    // The address is the text after '@', without the '@'.
    QCOMPARE(lookUp.address, L("https://example.org/ocd"));
}

void TestDecisionTrees::icd10OfResult_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("text");
    // The details text is the line "ICD-10-CM:" followed by one line per code, giving code and
    // title.
    QTest::addColumn<QString>("first"); // the first line of the details after "ICD-10-CM:"
    QTest::addColumn<QString>("each"); // what every code is

    // The brief text lists up to three codes and counts the rest, as "+18 more" on the
    // per-substance row.
    QTest::newRow("exact") << L("DX: 290.40 VASCULAR DEMENTIA") << L("ICD-10-CM: F01.50")
                           << L("F01.50 Vascular dementia, unspecified severity, without behavioral disturbance, "
                                "psychotic disturbance, mood disturbance, and anxiety")
                           << L("^F01\\.50$");
    // Two disorders share 300.7; each result keeps its own code.
    QTest::newRow("marked a") << L("DX: 300.7a BODY DYSMORPHIC DISORDER") << L("ICD-10-CM: F45.22")
                              << L("F45.22 Body dysmorphic disorder") << L("^F45\\.22$");
    QTest::newRow("marked b") << L("DX: 300.7b HYPOCHONDRIASIS") << L("ICD-10-CM: F45.21")
                              << L("F45.21 Hypochondriasis") << L("^F45\\.21$");
    QTest::newRow("marked, per substance")
        << L("DX: 292.89a SUBSTANCE-INDUCED ANXIETY DISORDER") << L("ICD-10-CM: F15.180, F15.280, F15.980 +18 more")
        << L("F15.180 Other stimulant abuse with stimulant-induced anxiety disorder") << L("^F1[1-9]\\.[129]8");
    // Substance-induced sleep disorders have their own ICD-9-CM code since
    // 2005 (292.85), not the 292.89 of the code list.
    QTest::newRow("marked, sleep") << L("DX: 292.89c SUBSTANCE-INDUCED SLEEP DISORDER")
                                   << L("ICD-10-CM: F15.182, F15.282, F15.982 +12 more")
                                   << L("F15.182 Other stimulant abuse with stimulant-induced sleep disorder")
                                   << L("^F1[1-9]\\.[129]82$");
    QTest::newRow("shared, undifferentiated")
        << L("DX: 300.82 UNDIFFERENTIATED SOMATOFORM DISORDER") << L("ICD-10-CM: F45.1")
        << L("F45.1 Undifferentiated somatoform disorder") << L("^F45\\.1$");
    QTest::newRow("shared, NOS") << L("DX: 300.82 SOMATOFORM DISORDER NOS") << L("ICD-10-CM: F45.9")
                                 << L("F45.9 Somatoform disorder, unspecified") << L("^F45\\.9$");
    // A category's codes are those of the disorder it names: schizophrenia
    // without schizophreniform or schizoaffective disorder.
    QTest::newRow("category") << L("DX: 295.xx SCHIZOPHRENIA") << L("ICD-10-CM: F20.1, F20.2, F20.0 +2 more")
                              << L("F20.1 Disorganized schizophrenia") << L("^F20\\.\\d$");
    QTest::newRow("category, one named") << L("DX: 293.x DELIRIUM DUE TO MULTIPLE ETIOLOGIES") << L("ICD-10-CM: F05")
                                         << L("F05 Delirium due to known physiological condition") << L("^F05$");
    // Rows with an empty first column take the no-code branch of the test.
    QTest::newRow("no code") << L("DX: MANIC EPISODE") << L("ICD-10-CM: no mapping") << QString() << QString();
    QTest::newRow("negative outcome") << NegativeOutcome(2) << L("ICD-10-CM: no mapping") << QString() << QString();
}

// A result shows the codes of the lines its Look Up resolves to, briefly,
// with every code and its title in the details.
void TestDecisionTrees::icd10OfResult()
{
    QFETCH(QString, result);
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, each);
    // Icd10ForResult resolves the result the way Look Up does, then maps the DSM lines it reaches
    // to ICD-10-CM codes.
    const ResultIcd10 icd = Icd10ForResult(result);
    QCOMPARE(icd.text, text);
    if (first.isEmpty()) {
        QVERIFY(icd.codes.isEmpty());
        QCOMPARE(icd.text, text);
        // Without a DSM code, the details give a fixed sentence instead of a code list.
        QCOMPARE(icd.details, L("No ICD-10-CM code: the result names no code of the DSM-IV-TR code list."));
        return;
    }
    const QStringList details = icd.details.split(QLatin1Char('\n'));
    QCOMPARE(details.first(), L("ICD-10-CM:"));
    QVERIFY2(details.at(1).startsWith(first), qPrintable(details.at(1)));
    // One header line plus one line per code, so no code is left out of the details.
    QCOMPARE(details.size(), icd.codes.size() + 1);
    for (const QString &code : icd.codes)
        QVERIFY2(QRegularExpression(each).match(code).hasMatch(), qPrintable(code));
}

// Every result of the six trees shows ICD-10-CM codes or says it has none;
// every result with a code has at least one billable code, and a code the
// mapping marks as having none says so.
void TestDecisionTrees::everyResultHasIcd10Text()
{
    const Icd10CodeList &shipped = Icd10CodeList::Shipped();
    for (const QString &result : AllResults()) {
        const ResultIcd10 icd = Icd10ForResult(result);
        // An empty code list and the "no mapping" text always come together.
        QVERIFY2(icd.codes.isEmpty() == (icd.text == L("ICD-10-CM: no mapping")), qPrintable(result));
        QVERIFY2(!icd.details.isEmpty(), qPrintable(result));
        const QString code = result.section(QLatin1Char(' '), 1, 1);
        // The empty check comes first because code.at(0) needs at least one character. Negative
        // outcomes give the word "patient" here and are skipped.
        if (!code.isEmpty() && (code.at(0).isDigit() || code.at(0) == QLatin1Char('V')))
            QVERIFY2(!icd.codes.isEmpty(), qPrintable(result));
        // Every code shown must exist in the shipped list and be marked billable.
        for (const QString &c : icd.codes)
            QVERIFY2(shipped.find(c) && shipped.find(c)->billable, qPrintable(result + L(": ") + c));
    }

    // Read takes three texts in order: the code table (code, billable flag, title), the ICD-9 to
    // ICD-10 mapping, and a supplement holding only a header. Its single mapping row points 316 to
    // NoDx.
    const Icd10CodeList none = Icd10CodeList::Read("# codes\ncode\tbillable\ttitle\nF54\t1\tPsychological factors\n",
        "# gem\nicd9\ticd10\tflags\n316\tNoDx\t01000\n", "# supplement\nkind\tkey\tvalue\n");
    const QStringList lines = { L("316 \tPsychological Factor Affecting Medical Condition\t@https://example.org/316") };
    // This overload takes the reference lines and the code list explicitly, so the NoDx row
    // decides the result.
    const ResultIcd10 icd = Icd10ForResult(L("DX: 316 PSYCHOLOGICAL FACTOR AFFECTING MEDICAL CONDITION"), lines, none);
    QVERIFY(icd.codes.isEmpty());
    QCOMPARE(icd.text, L("ICD-10-CM: no mapping"));
    // When the mapping has no code, the details name the DSM code in place of a code list.
    QCOMPARE(icd.details, L("No ICD-10-CM code: the mapping has none for 316."));
}

// Builds main on a non-GUI application object and runs every slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDecisionTrees)
#include "test_decision_trees.moc"
