/*
 * Holds six fixed yes/no question trees that lead to DSM diagnosis texts, walks a user through one
 * of them, and turns a reached result into a look-up of its code and its ICD-10-CM codes. Each
 * node keeps its questions and results in a no-side and a yes-side array of six slots, and its
 * type picks a table that maps the string of Y/N answers given at that node to one slot.
 * DecisionTreeWalk holds the walk state: Start must come first, then Answer moves through the
 * slots and on to later nodes until a slot holding "DX" ends the walk. LookUpDisorder parses the
 * code out of a result text and matches it against the lines of the DSM code list, and
 * Icd10ForResult maps the best-named of those lines to ICD-10-CM codes.
 */
#include "dxtrees/DecisionTrees.h"

#include "reference/DsmCodes.h"
#include "reference/ReferenceTexts.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace corvane {

namespace {

// Node 0 of each tree is the entry: yes[0] is the question Start shows and no[0] the text the walk
// ends with on No. Every later node asks no[0] first; for a type 1 node, yes[0] is the result of
// answering Yes.
const DecisionNode kTree0[] = {
    { 1, { "DX: This patient probably does not have an Anxiety disorder.", "", "", "", "", "" },
        { "Symptoms of anxiety, fear, avoidance, or increased arousal?", "", "", "", "", "" } },
    { 1, { "Due to medical condition?", "", "", "", "", "" },
        { "DX: 293.84 ANXIETY DISORDER DUE TO GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1, { "Due to Substance Abuse?", "", "", "", "", "" },
        { "DX: 292.89a SUBSTANCE-INDUCED ANXIETY DISORDER", "", "", "", "", "" } },
    { 2,
        { "Recurrent unexpected panic attack, plus a month of worry?", "DX: 300.01 PANIC DISORDER WITHOUT AGORAPHOBIA",
            "", "", "", "" },
        { "Agoraphobic about being in inescapable places?", "DX: 300.21 PANIC DISORDER WITH AGORAPHOBIA", "", "", "",
            "" } },
    { 1, { "Agoraphobic about being in inescapable places?", "", "", "", "", "" },
        { "DX: 300.22 AGORAPHOBIA WITHOUT HISTORY OF PANIC DISORDER", "", "", "", "", "" } },
    { 1, { "Separation anxiety from childhood figures?", "", "", "", "", "" },
        { "DX: 309.21 SEPARATION ANXIETY DISORDER", "", "", "", "", "" } },
    { 1, { "Fear or humiliation or embarrassment?", "", "", "", "", "" },
        { "DX: 300.23 SOCIAL PHOBIA (SOCIAL ANXIETY DISORDER)", "", "", "", "", "" } },
    { 1, { "Fear cued by object or situation?", "", "", "", "", "" },
        { "DX: 300.29 SPECIFIC PHOBIA", "", "", "", "", "" } },
    { 1, { "Obsessions or compulsions?", "", "", "", "", "" },
        { "DX: 300.3 OBSESSIVE-COMPULSIVE DISORDER", "", "", "", "", "" } },
    { 2,
        { "6 months period of anxiety plus anxiety symptoms?", "DX: 300.02 GENERALIZED ANXIETY DISORDER", "", "", "",
            "" },
        { "Occurs exclusively during a Mood or Psychotic disorder?", "DX: SEE MOOD OR PSYCHOTIC DISORDER trees", "", "",
            "", "" } },
    { 2,
        { "Anxiety in response to traumatic event, plus reexperiencing of event, increased arousal or avoidance?",
            "DX: 308.3 ACUTE STRESS DISORDER", "", "", "", "" },
        { "Lasted more than 1 month?", "DX: 309.81 POST-TRAUMATIC STRESS DISORDER", "", "", "", "" } },
    { 1, { "Anxiety not meeting any of the above, but in response to stressor?", "", "", "", "", "" },
        { "DX: 309.24 ADJUSTMENT DISORDER WITH ANXIETY", "", "", "", "", "" } },
    { 1, { "Clinically significant symtoms not meeting any of the above?", "", "", "", "", "" },
        { "DX: 300.00 ANXIETY DISORDER NOS", "", "", "", "", "" } },
};

// Node 2 is read through kType5Medical. After its first question, answers Y, Y, N, N, Y show in
// turn the additional-deficit, multiple-etiology, cerebrovascular and nervous-system questions,
// then end on yes[4], 294.1 DEMENTIA DUE TO A GENERAL MEDICAL CONDITION.
const DecisionNode kTree1[] = {
    { 1, { " DX: This patient probably does not have a General Medical Condition disorder.", "", "", "", "", "" },
        { "Symptoms due to direct physiological effects of a general medical condition?", "", "", "", "", "" } },
    { 2,
        { "Disturbance of consciousness an a change in cognition?",
            "DX: 293.0 DELIRIUM DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "" },
        { "Evidence that the disturbance has more than one etiology (e.g, substance and general medical conditions)?",
            "DX: 293.x DELIRIUM DUE TO MULTIPLE ETIOLOGIES", "", "", "", "" } },
    { 5,
        { "Memory impairment?", "DX: 294.0 AMNESTIC DISORDER DUE TO A GENERAL MEDICAL CONDITION",
            "Evidence that cerebrovascular disease is etiologicaly related to the disturbance?",
            "Disturbance due to central nervous system condition known to cause dementia?",
            "Gradual onset and continuing cognitive decline?", "DX: 294.8 DEMENTIA NOS" },
        { "At least one additional congnitive deficit?",
            "Evidence that the disturbance has more than one etiology (e.g., cerbrovascular disease and Alzheimer's "
            "disease?",
            "DX: 294.1xx DEMENTIA DUE TO MULTIPLE ETIOLOGIES", "DX: 290.40 VASCULAR DEMENTIA",
            "DX: 294.1 DEMENTIA DUE TO A GENERAL MEDICAL CONDITION", "DX: 294.10a DEMENTIA OF THE ALZHEIMER'S TYPE" } },
    { 1, { "Prominent delusions or hallucinations predominate?", "", "", "", "", "" },
        { "DX: 293.81 PSYCHOTIC DISORDER DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1, { "Prominent and persistent mood disturbance predominates?", "", "", "", "", "" },
        { "DX: 293.83 MOOD DISORDER DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1, { "Prominent anxiety, panic attacks, obsessions, or compulsions predominate?", "", "", "", "", "" },
        { "DX: 293.84 ANXIETY DISORDER DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1,
        { "Clinically significant sexual dysfunction exclusively due to a general medical condition?", "", "", "", "",
            "" },
        { "DX: 625.x SEXUAL DYSFUNCTION DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1, { "Disturbance in sleep sufficiently severe to warrant independent clinical attention?", "", "", "", "", "" },
        { "DX: 780.52 SLEEP DISORDER DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1, { "Catatonia?", "", "", "", "", "" },
        { "DX: 293.89 CATATONIC DISORDER DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1, { "Change in previous personality pattern?", "", "", "", "", "" },
        { "DX: 310.1 PERSONALITY CHANGE DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1,
        { "Clinically significant symptoms that do not meet any of the above criteria for a specific mental disorder "
          "due to a General Medical Condition?",
            "", "", "", "", "" },
        { "DX: 293.9 MENTAL DISORDER NOS DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
};

// Node 7 is type 3. Y shows yes[0], a second Y shows yes[1], and a third answer N gives history
// YYN, which lands on no[2], 296.80 BIPOLAR DISORDER NOS. An N right after the first Y (history
// YN) ends on no[1], Bipolar I.
const DecisionNode kTree2[] = {
    { 1, { " DX: This patient probably does not have a Mood disorder.", "", "", "", "", "" },
        { "Depressed, elevated, expansive, or irritable mood?", "", "", "", "", "" } },
    { 1, { "Due to medical condition?", "", "", "", "", "" },
        { "DX: 293.83 MOOD DISORDER DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1, { "Due to Substance Abuse?", "", "", "", "", "" },
        { "DX: 292.84 SUBSTANCE-INDUCED MOOD DISORDER", "", "", "", "", "" } },
    { 1, { " Marked expansive Mood change lasting at least 1 week?", "", "", "", "", "" },
        { "DX: MANIC EPISODE", "", "", "", "", "" } },
    { 1, { "Less marked expansive Mood change lasting at least 4 days?", "", "", "", "", "" },
        { "DX: HYPOMANIC EPISODE", "", "", "", "", "" } },
    { 1, { "At least 2 weeks depression, but not bereavement?", "", "", "", "", "" },
        { "DX: MAJOR DEPRESSIVE EPISODE", "", "", "", "", "" } },
    { 1, { "Criteria met for Manic Episode & Major Depressive Episode each day for a week?", "", "", "", "", "" },
        { "DX: MIXED EPISODE", "", "", "", "", "" } },
    { 3,
        { "Ever had a Manic Episode or a Mixed Episode?", "DX: 296.xx BIPOLAR I DISORDER",
            "DX: 296.80 BIPOLAR DISORDER NOS (superimposed on a Psychotic Disorder)", "", "", "" },
        { "Psychotic symptoms occur at times other than Manic or Mixed episode?",
            "Occur only during Schizoaffective disorder?", "DX: 295.70 SCHIZOAFFECTIVE DISORDER, BIPOLAR TYPE", "", "",
            "" } },
    { 1, { "Ever had a HYPOMANIC EPISODE  and at least 1 MAJOR DEPRESSIVE EPISODE?", "", "", "", "", "" },
        { "DX: 296.89 BIPOLAR II DISORDER", "", "", "", "", "" } },
    { 1, { "2+ years of hypomanic symptoms and depression?", "", "", "", "", "" },
        { "DX: 301.13 CYCLOTHYMIC DISORDER", "", "", "", "", "" } },
    { 1, { "Significant manic/hypomanic symptoms not meeting Bipolar Disorder?", "", "", "", "", "" },
        { "DX: 296.80 BIPOLAR DISORDER NOS", "", "", "", "", "" } },
    { 3,
        { "Ever had a MAJOR DEPRESSIVE EPISODE?", "DX: 296.3x MAJOR DEPRESSIVE DISORDER",
            "DX: 311 DEPRESSIVE DISORDER NOS (superimposed on a Psychotic Disorder)", "", "", "" },
        { "Psychotic symptoms don't occur during Major Depressive Episodes?",
            "Psychotic symptoms occcur only during Schizoaffective periods?",
            "DX: 295.70 SCHIZOAFFECTIVE DISORDER, DEPRESSIVE TYPE", "", "", "" } },
    { 1, { "Mainly depressed for at least 2 years?", "", "", "", "", "" },
        { "DX: 300.4 DYSTHYMIC DISORDER", "", "", "", "", "" } },
    { 1,
        { "Depressed mood, not meeting any of the above criteria, that develops in response to a stressor?", "", "", "",
            "", "" },
        { "DX: 309.0 ADJUSTMENT DISORDER WITH DEPRESSED MOOD", "", "", "", "", "" } },
    { 1, { "Significant depressive symptoms not meeting previous criteria?", "", "", "", "", "" },
        { "DX: 311 DEPRESSIVE DISORDER NOS", "", "", "", "", "" } },
};

// Here the entry no[0] is itself a diagnosis, so a No at the entry question ends on a text that
// carries a code. Node 3 is read through kType5Psychotic, where both YNY and YYYY end on yes[3],
// 295.xx SCHIZOPHRENIA.
const DecisionNode kTree3[] = {
    { 1, { "DX: 298.9 PSYCHOTIC DISORDER NOS", "", "", "", "", "" },
        { "Delusions, hallucinations, disorganized speech, or grossly disorganized behavior?", "", "", "", "", "" } },
    { 1, { "Due to medical condition?", "", "", "", "", "" },
        { "DX: 293.81 PSYCHOTIC DISORDER DUE TO A GENERAL MEDICAL CONDITION", "", "", "", "", "" } },
    { 1, { "Due to Substance Abuse?", "", "", "", "", "" },
        { "DX: SUBSTANCE-INDUCED PSYCHOTIC DISORDER", "", "", "", "", "" } },
    { 5,
        { "Symptoms of active phase of Schizophrenia, lasting at least 1 month?", "Duration at least 6 months?",
            "DX: 295.40 SCHIZOPHRENIFORM DISORDER",
            "At least 2 weeks of delusions or hallucinations in the absence of prominent mood symptoms?",
            "DX: MOOD DISORDER WITH PSYCHOTIC FEATURES (see Mood Disorders tree)", "" },
        { "Major Depressive or Manic Episode concurrent with active-phase symptoms?",
            "Total duration of mood episodes has been brief relative to the duration of active and residual periods?",
            "Duration at least 6 months?", "DX: 295.xx SCHIZOPHRENIA", "DX: 295.70 SCHIZOAFFECTIVE DISORDER", "" } },
    { 4,
        { "Nonbizarre delusions, lasting at least 1 month?", "Delusions occur only during mood episodes?",
            "DX: 298.9 PSYCHOTIC DISORDER NOS", "DX: 298.9 PSYCHOTIC DISORDER NOS", "", "" },
        { "Total duration of mood episodes has been brief relative to duration of delusional periods?",
            "Apart from delusions, functioning not markedly impaired?", "DX: 297.1 DELUSIONAL DISORDER",
            "DX: MOOD DISORDER WITH PSYCHOTIC FEATURES (see Mood Disorders tree)", "", "" } },
    { 1, { "Duration more than 1 day but less than 1 month?", "", "", "", "", "" },
        { "DX: 298.8 BRIEF PSYCHOTIC DISORDER", "", "", "", "", "" } },
};

// Type 2 nodes such as node 2 ask no[0] first, then yes[0] after a Y. A second Y ends on yes[1]
// and a second N on no[1].
const DecisionNode kTree4[] = {
    { 1, { "DX: This patient probably does not have a Somatoform disorder.", "", "", "", "", "" },
        { "Physical complaints or irrational anxiety about illness or appearance?", "", "", "", "", "" } },
    { 1,
        { "Physical complaints fully explained by medical condition and psychological factors adversely affecting the "
          "medical condition? (Implies no somatoform disorder).",
            "", "", "", "", "" },
        { "DX: 316 PSYCHOLOGICAL FACTOR AFFECTING MEDICAL CONDITION", "", "", "", "", "" } },
    { 2, { "Physical symptoms intentionally produced?", "DX: V65.2 MALINGERING", "", "", "", "" },
        { "External incentives are absent?", "DX: 300.19 FACTITIOUS DISORDER", "", "", "", "" } },
    { 1,
        { "History of multiple physical complaints (at least 4 Pain symptoms, 2 GI symptoms, 1 Sexual symptom, and 1 "
          "Pseudoneurological symptom)?",
            "", "", "", "", "" },
        { "DX: 300.81 SOMATIZATION DISORDER", "", "", "", "", "" } },
    { 1, { "Symptom or deficit affecting voluntary motor or sensory function?", "", "", "", "", "" },
        { "DX: 300.11 CONVERSION DISORDER", "", "", "", "", "" } },
    { 1, { "Symptom or deficit affecting sexual function?", "", "", "", "", "" },
        { "DX: SEXUAL DYSFUNCTON", "", "", "", "", "" } },
    { 1,
        { "Pain is focus of clinical attention, and psychological factors play an important role?", "", "", "", "",
            "" },
        { "DX: 307.80 PAIN DISORDER", "", "", "", "", "" } },
    { 1, { "Other physical complaints lasting at least 6 months?", "", "", "", "", "" },
        { "DX: 300.82 UNDIFFERENTIATED SOMATOFORM DISORDER", "", "", "", "", "" } },
    { 2, { "Preoccupation with ideas of having a serious disease?", "DX: 300.7b HYPOCHONDRIASIS", "", "", "", "" },
        { "Belief is of delusional intensity?", "DX: SEE PSYCHOTIC DISORDERS tree.", "", "", "", "" } },
    { 1, { "Preoccupation with imagined deficit in appearance?", "", "", "", "", "" },
        { "DX: 300.7a BODY DYSMORPHIC DISORDER", "", "", "", "", "" } },
    { 1, { "Signficant Somatoform symptoms not meeting any of the above?", "", "", "", "", "" },
        { "DX: 300.82 SOMATOFORM DISORDER NOS", "", "", "", "", "" } },
};

// Node 1 uses the other branch of kType3. After Y then N, no[1] is a further question, so a third
// answer gives yes[2] (history YNY) or no[2] (history YNN).
const DecisionNode kTree5[] = {
    { 1, { "DX: This patient probably does not have a Substance-abuse disorder.", "", "", "", "", "" },
        { "Symptoms directly due to effects of a drug?", "", "", "", "", "" } },
    { 3,
        { "Excessive disturbances of consciousness or cognition?", "Onset of delirium during substance withdrawl?",
            "DX: SUBSTANCE-INDUCED INTOXICATION DELIRIUM", "", "", "" },
        { "Probable multiple etiologies (e.g., substance and general medical)?",
            "DX: 293.x DELIRIUM DUE TO MULTIPLE ETIOLOGIES", "DX: SUBSTANCE-INDUCED WITHDRAWAL DELIRIUM", "", "",
            "" } },
    { 3,
        { "Persistent memory impairment?", "DX: 292.83 SUBSTANCE-INDUCED PERSISTING AMNESTIC DISORDER",
            "DX: 292.82 SUBSTANCE-INDUCED PERSISTING DEMENTIA", "", "", "" },
        { "At least 1 additional cognitive deficit?",
            "Probable multiple etiologies (e.g., substance and general medical)?",
            "DX: 294.1xx DEMENTIA DUE TO MULTIPLE ETIOLOGIES", "", "", "" } },
    { 1,
        { "Delusions or hallucinations in excesss of those usually seen during withdrawl or intoxication?", "", "", "",
            "", "" },
        { "DX: SUBSTANCE-INDUCED PSYCHOTIC DISORDER", "", "", "", "", "" } },
    { 1, { "Predominately a mood disturbance, in excess of withdrawl or intoxication?", "", "", "", "", "" },
        { "DX: 292.84 SUBSTANCE-INDUCED MOOD DISORDER", "", "", "", "", "" } },
    { 1, { "Predominately an anxiety disturbance, in excess of withdrawl or intoxication?", "", "", "", "", "" },
        { "DX: 292.89a SUBSTANCE-INDUCED ANXIETY DISORDER", "", "", "", "", "" } },
    { 1, { "Predominately a sexual disturbance, in excess of withdrawl or intoxication?", "", "", "", "", "" },
        { "DX: 292.89b SUBSTANCE-INDUCED SEXUAL DYSFUNCTION", "", "", "", "", "" } },
    { 1, { "Predominately a sleep disturbance, in excess of withdrawl or intoxication?", "", "", "", "", "" },
        { "DX: 292.89c SUBSTANCE-INDUCED SLEEP DISORDER", "", "", "", "", "" } },
    { 1, { "Development of a reversible syndrome due to recent substance use?", "", "", "", "", "" },
        { "DX: 292.89d SUBSTANCE INTOXICATION", "", "", "", "", "" } },
    { 1, { "Development of a syndrome due to reduction or cessation of substance use?", "", "", "", "", "" },
        { "DX: 292.0x SUBSTANCE WITHDRAWAL", "", "", "", "", "" } },
    { 1, { "Signficant Substance symptoms not meeting any of the above?", "", "", "", "", "" },
        { "DX: 292.9 SUBSTANCE-RELATED DISORDER NOS", "", "", "", "", "" } },
};
// Indexed by tree number 0 to 5, in step with kDecisionTreeCount and kPsychoticTree (3). Node
// counts come from the arrays, so adding a node needs no count change. NegativeOutcome builds its
// text from displayName, which differs from radioCaption for tree 1.
const DecisionTree kTrees[kDecisionTreeCount] = {
    { "Anxiety Disorder", "Anxiety Disorder", kTree0, int(std::size(kTree0)) },
    { "General Medical Condition Disorder", "General Medical Disorder", kTree1, int(std::size(kTree1)) },
    { "Mood Disorder", "Mood Disorder", kTree2, int(std::size(kTree2)) },
    { "Psychotic Disorder", "Psychotic Disorder", kTree3, int(std::size(kTree3)) },
    { "Somatoform Disorder", "Somatoform Disorder", kTree4, int(std::size(kTree4)) },
    { "Substance-Abuse Disorder", "Substance-Abuse Disorder", kTree5, int(std::size(kTree5)) },
};

// One row of a history table: the Y/N answers given so far at one node, and the slot, meaning side
// and index, that they lead to.
struct HistorySlot {
    // Matched whole against the walk's history. Every row starts with Y, because Answer handles a
    // first No at a node before any table lookup.
    const char *history;
    // Picks yes[] when true and no[] when false.
    bool yesSide;
    // Slot index 0 to 5 within that side.
    int index;
};

// Short names so each row's side reads next to its answer string.
constexpr bool Y = true;
constexpr bool N = false;

// Type 1: only a Yes has a slot, yes[0], so one answer settles a node of this type.
const HistorySlot kType1[] = { { "Y", Y, 0 } };
// Type 2: Y shows yes[0], and the second answer picks yes[1] or no[1].
const HistorySlot kType2[] = { { "Y", Y, 0 }, { "YY", Y, 1 }, { "YN", N, 1 } };
// Type 3: like type 2, but both YY and YN lead on to index 2. Whichever of yes[1] or no[1] holds a
// question, the next answer ends on yes[2] or no[2].
const HistorySlot kType3[] = {
    { "Y", Y, 0 },
    { "YY", Y, 1 },
    { "YN", N, 1 },
    { "YYY", Y, 2 },
    { "YNY", Y, 2 },
    { "YYN", N, 2 },
    { "YNN", N, 2 },
};
// Type 4: the four three-letter histories go to four different slots (yes 2, yes 3, no 2, no 3),
// so each branch after the second answer has its own pair of results.
const HistorySlot kType4[] = {
    { "Y", Y, 0 },
    { "YY", Y, 1 },
    { "YYY", Y, 2 },
    { "YNY", Y, 3 },
    { "YN", N, 1 },
    { "YNN", N, 2 },
    { "YYN", N, 3 },
};
// Type 5 has one table for the general medical tree and one for the
// psychotic tree.
const HistorySlot kType5Medical[] = {
    { "Y", Y, 0 },
    { "YY", Y, 1 },
    { "YYY", Y, 2 },
    { "YYNY", Y, 3 },
    { "YYNNY", Y, 4 },
    { "YYNNNY", Y, 5 },
    { "YN", N, 1 },
    { "YYN", N, 2 },
    { "YYNN", N, 3 },
    { "YYNNN", N, 4 },
    { "YYNNNN", N, 5 },
};
// Both YNY and YYYY reach yes[3], and both YNN and YYYN reach no[2], so two branches of the
// psychotic node share their results.
const HistorySlot kType5Psychotic[] = {
    { "Y", Y, 0 },
    { "YY", Y, 1 },
    { "YYY", Y, 2 },
    { "YYYY", Y, 3 },
    { "YNY", Y, 3 },
    { "YYNY", Y, 4 },
    { "YN", N, 1 },
    { "YNN", N, 2 },
    { "YYYN", N, 2 },
    { "YYN", N, 3 },
    { "YYNN", N, 4 },
};

// Linear search for the row whose history equals the whole string. `slot` is written only on a
// match, so on false the caller's value is left unchanged.
template <size_t Size> bool FindSlot(const HistorySlot (&table)[Size], const QString &history, DecisionSlot *slot)
{
    for (const HistorySlot &entry : table) {
        // Exact match only: a prefix such as YY does not match the row YYN.
        if (history == QLatin1String(entry.history)) {
            *slot = { entry.yesSide, entry.index };
            return true;
        }
    }
    return false;
}

bool ValidTree(int tree)
{
    // Trees are numbered 0 to kDecisionTreeCount - 1.
    return tree >= 0 && tree < kDecisionTreeCount;
}

} // namespace

const DecisionTree &DecisionTreeAt(int tree)
{
    // An out-of-range number falls back to tree 0 instead of failing, so the caller still gets a
    // tree.
    return kTrees[ValidTree(tree) ? tree : 0];
}

bool IsDecisionResult(const QString &text)
{
    // A slot counts as a result when its table text holds "DX" anywhere. The negative texts
    // NegativeOutcome builds hold it only for tree 3.
    return text.contains(QLatin1String("DX"));
}

bool SlotForHistory(int tree, int type, const QString &history, DecisionSlot *slot)
{
    // The type comes from the node, so one history can mean different slots at different nodes.
    // For example, "YN" is no[1] for types 2 to 5 but has no slot for type 1.
    switch (type) {
    case 1:
        return FindSlot(kType1, history, slot);
    case 2:
        return FindSlot(kType2, history, slot);
    case 3:
        return FindSlot(kType3, history, slot);
    case 4:
        return FindSlot(kType4, history, slot);
    case 5:
        // Type 5 is the only type whose table depends on the tree: the psychotic tree uses its own
        // table, and every other tree uses the medical one.
        return tree == kPsychoticTree ? FindSlot(kType5Psychotic, history, slot)
                                      : FindSlot(kType5Medical, history, slot);
    // An unknown type gives no slot, and Answer then ignores the answer.
    default:
        return false;
    }
}

QString DecisionSlotText(int tree, int node, DecisionSlot slot)
{
    const DecisionTree &t = DecisionTreeAt(tree);
    // These checks keep both array reads in range: the node within the tree, and the index within
    // the six slots. Out of range gives an empty string, the same as an unused slot, which Answer
    // treats as no move.
    if (node < 0 || node >= t.nodeCount || slot.index < 0 || slot.index > 5)
        return QString();
    const DecisionNode &n = t.nodes[node];
    // The table texts are C strings, read as Latin-1.
    return QString::fromLatin1(slot.yesSide ? n.yes[slot.index] : n.no[slot.index]);
}

QString NegativeOutcome(int tree)
{
    const QString name = QString::fromLatin1(DecisionTreeAt(tree).displayName);
    // Tree 0 takes "an" for its vowel-initial name: "This patient probably does not have an
    // Anxiety Disorder."
    if (tree == 0)
        return QStringLiteral("This patient probably does not have an %1.").arg(name);
    // The psychotic tree ends on a diagnosis instead. It holds "DX" and a code, so a look-up of it
    // finds that code's lines.
    if (tree == kPsychoticTree)
        return QStringLiteral("DX: 298.9 PSYCHOTIC DISORDER NOS");
    // For example, tree 2 gives "This patient probably does not have a Mood Disorder." Such texts
    // hold no code, so LookUpDisorder sends them to a web search.
    return QStringLiteral("This patient probably does not have a %1.").arg(name);
}

void DecisionTreeWalk::SetProgress(int current, int count)
{
    // Reads like "3 / 13": the current node number over the tree's node count.
    m_progress = QStringLiteral("%1 / %2").arg(current).arg(count);
}

// Resets every field the dialog shows, so it also restarts a walk already under way. It must run
// before Answer, because m_answersEnabled starts false.
void DecisionTreeWalk::Start(int tree)
{
    // A bad tree number becomes 0, the same fallback DecisionTreeAt uses.
    m_tree = ValidTree(tree) ? tree : 0;
    m_history.clear();
    m_node = 0;
    const DecisionTree &t = DecisionTreeAt(m_tree);
    // The entry node keeps its question in yes[0], unlike later nodes, which ask no[0].
    m_question = QString::fromLatin1(t.nodes[0].yes[0]);
    m_result.clear();
    m_answersEnabled = true;
    m_lookUpEnabled = false;
    // The entry question counts as 1, so tree 0, which has 13 nodes, starts at "1 / 13".
    SetProgress(1, t.nodeCount);
}

void DecisionTreeWalk::StartNextTree()
{
    // Tree 5 wraps to tree 0.
    Start((m_tree + 1) % kDecisionTreeCount);
}

// Ends the walk with the tree's negative text and turns answers off. Look-up is only turned on
// when asked; a false argument leaves m_lookUpEnabled as it was rather than clearing it.
// m_question is left unchanged, so the last question stays in view.
void DecisionTreeWalk::EndNegative(bool enableLookUp)
{
    m_result = NegativeOutcome(m_tree);
    m_answersEnabled = false;
    if (enableLookUp)
        m_lookUpEnabled = true;
}

// Leaves the current node and asks the first question of the next one. The history is cleared
// because each node's table counts answers from that node's start.
void DecisionTreeWalk::MoveToNextNode()
{
    const DecisionTree &t = DecisionTreeAt(m_tree);
    ++m_node;
    m_history.clear();
    if (m_node < t.nodeCount) {
        // Every node after the entry asks no[0] first.
        m_question = QString::fromLatin1(t.nodes[m_node].no[0]);
        m_result.clear();
        m_lookUpEnabled = false;
        // Node k shows "k / count", so node 1 shows the same number as the entry question did.
        SetProgress(m_node, t.nodeCount);
        return;
    }
    // Out of nodes: the psychotic tree keeps its label and offers the
    // look-up of its own result.
    if (m_tree == kPsychoticTree) {
        EndNegative(true);
    } else {
        // Other trees show the full count, for example "13 / 13" for tree 0, and end on a text
        // with no code, without turning look-up on.
        SetProgress(t.nodeCount, t.nodeCount);
        EndNegative(false);
    }
}

// Takes one Yes or No for the current question. It builds the would-be history and stores it only
// when the answer leads to a further question inside the same node. Answers that find no slot, or
// an empty slot, change nothing.
void DecisionTreeWalk::Answer(bool yes)
{
    // Ignored after a result, until Start or Prev turns answers back on.
    if (!m_answersEnabled)
        return;
    const DecisionTree &t = DecisionTreeAt(m_tree);
    // Once the walk has run past the last node there is nothing to answer.
    if (m_node < 0 || m_node >= t.nodeCount)
        return;
    const DecisionNode &n = t.nodes[m_node];
    // For example, history "Y" plus a Yes gives "YY".
    const QString h = m_history + (yes ? QLatin1Char('Y') : QLatin1Char('N'));

    // A first No at a node skips the history tables. Only the entry node keeps a result in no[0]
    // (later type 1 nodes keep their question there), so the walk ends at the entry, while a first
    // No anywhere else moves to the next node.
    if (h == QLatin1String("N")) {
        if (n.type == 1 && IsDecisionResult(QString::fromLatin1(n.no[0])))
            EndNegative(true);
        else
            MoveToNextNode();
        return;
    }

    DecisionSlot slot {};
    // A history that the node's type has no row for is dropped, as if the answer had not been
    // given.
    if (!SlotForHistory(m_tree, n.type, h, &slot))
        return;
    const QString text = DecisionSlotText(m_tree, m_node, slot);
    // Unused slots are empty strings, so reaching one also changes nothing.
    if (text.isEmpty())
        return;
    // A slot holding "DX" is the tree's answer: the walk stops and offers look-up. m_node stays
    // put, so Prev steps back from this node.
    if (IsDecisionResult(text)) {
        m_result = text;
        m_answersEnabled = false;
        m_lookUpEnabled = true;
        return;
    }
    // At a type 1 node, a Yes that is not a result can only be the entry node's yes[0], its own
    // question.
    if (n.type == 1) {
        // The entry question leads straight on to the first real node.
        MoveToNextNode();
        return;
    }
    // Otherwise the slot holds the node's next question. Keeping h lets the next answer extend it,
    // as "Y" becomes "YY".
    m_question = text;
    m_history = h;
}

// Prev always leaves a question that can be answered: after a result the
// earlier question is asked again, never shown with its answers off.
void DecisionTreeWalk::Prev()
{
    // At the entry node there is nothing earlier. With answers on this is a no-op, and after the
    // negative end the walk restarts to ask the entry question again.
    if (m_node <= 0) {
        if (!m_answersEnabled) // the entry question answered No
            Start(m_tree);
        return;
    }
    // From node 1, the earlier question is the entry's yes[0], which MoveToNextNode cannot show
    // because it asks no[0], so Start is used instead.
    if (m_node == 1) {
        Start(m_tree);
        return;
    }
    // Stepping back two and then forward one lands on the previous node with a fresh history, its
    // first question asked and the result cleared. So Prev goes back a whole node even when the
    // current node was part-answered. After the walk ran out of nodes (m_node equal to the count),
    // it returns to the last node.
    m_node -= 2;
    MoveToNextNode();
    // MoveToNextNode never touches m_answersEnabled, and a result or a negative end left it off.
    m_answersEnabled = true;
}

// The phrase sits between two %22, the URL-encoded double quote, and is not itself encoded.
QString DisorderWebSearchAddress(const QString &phrase)
{
    return QStringLiteral("https://www.google.com/search?hl=en&num=&start=0&safe=off&q=%22") + phrase
        + QStringLiteral("%22");
}

namespace {

// How a result writes its code: a code of the list ("300.3"), a code the
// trees mark with a letter because several disorders share it ("292.89a",
// "300.7b"), or a category written with x ("295.xx", "293.x").
struct ResultCode {
    // Exact and Marked codes must equal a line's code, after the letter is dropped; a Category
    // matches every code that starts with the stored part.
    enum Kind { Exact, Marked, Category };
    Kind kind = Exact;
    QString code; // as the list writes it; for a category, the start its codes share
};

// Works out how a result's written code should be matched. For example, "295.xx" gives Category
// "295.", "294.1xx" gives Category "294.1", "292.89a" gives Marked "292.89", and "300.3" gives
// Exact "300.3".
ResultCode ParseResultCode(const QString &written)
{
    ResultCode parsed;
    const qsizetype x = written.indexOf(QLatin1Char('x'));
    // An x at position 0 does not count, so only text with something before the x is a category.
    if (x > 0) {
        parsed.kind = ResultCode::Category;
        parsed.code = written.left(x);
        return parsed;
    }
    qsizetype end = written.size();
    // Drops every trailing lower-case letter; a code written with none is left whole.
    while (end > 0 && written.at(end - 1).isLower())
        --end;
    parsed.kind = end < written.size() ? ResultCode::Marked : ResultCode::Exact;
    parsed.code = written.left(end);
    return parsed;
}

// The words that tell the disorders of one code apart: lower case, without
// the parts in brackets, the small words, and "substance", which stands for
// any named substance.
QStringList NameWords(QString name)
{
    // Static, so each pattern is built once and shared by every call.
    static const QRegularExpression brackets(QStringLiteral("\\([^)]*\\)"));
    // Applied after toLower, so any run of characters other than a-z and 0-9, such as spaces,
    // hyphens and commas, separates words.
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    static const QStringList small = { QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("the"),
        QStringLiteral("of"), QStringLiteral("to"), QStringLiteral("due"), QStringLiteral("with"), QStringLiteral("or"),
        QStringLiteral("and"), QStringLiteral("substance") };
    // For example, "SUBSTANCE-INDUCED MOOD DISORDER" gives induced, mood, disorder: the hyphen
    // splits the words, and substance is dropped as a small word.
    name = name.toLower().remove(brackets);
    QStringList words;
    for (const QString &word : name.split(separators, Qt::SkipEmptyParts))
        if (!small.contains(word))
            words.append(word);
    return words;
}

// True when every result word is among the line's condition words, in any order. With no result
// words it is true for every line.
bool NamesDisorder(const DsmCodeLine &line, const QStringList &words)
{
    const QStringList condition = NameWords(line.condition);
    for (const QString &word : words)
        if (!condition.contains(word))
            return false;
    return true;
}

// Two parallel lists kept at the same indices: the raw code-list lines and their split forms.
struct CodeLines {
    QStringList lines;
    QList<DsmCodeLine> split;
};

// The lines whose code is `code`, or starts with it when `prefix`.
CodeLines LinesOfCode(const QStringList &codeLines, const QString &code, bool prefix)
{
    CodeLines found;
    for (const QString &line : codeLines) {
        // Empty lines are skipped, as are lines opening with an upper-case letter other than V, so
        // V codes such as V65.2 are still read.
        if (line.isEmpty() || (line.at(0).isUpper() && line.at(0) != QLatin1Char('V')))
            continue;
        const DsmCodeLine split = SplitDsmCodeLine(line);
        // Prefix mode compares text, so "295." takes every code written as 295 followed by
        // anything.
        if (prefix ? split.code.startsWith(code) : split.code == code) {
            found.lines.append(line);
            found.split.append(split);
        }
    }
    return found;
}

// Of the lines of one code, those that name the result's disorder; all of
// them when none does.
CodeLines NarrowToName(const CodeLines &all, const QString &name)
{
    const QStringList words = NameWords(name);
    CodeLines named;
    for (int i = 0; i < all.split.size(); ++i) {
        // A line is kept only when all of the result's words appear in its condition, not just
        // most of them.
        if (NamesDisorder(all.split.at(i), words)) {
            named.lines.append(all.lines.at(i));
            named.split.append(all.split.at(i));
        }
    }
    // Falling back to all lines keeps a code match from vanishing when the list words the name
    // differently.
    return named.lines.isEmpty() ? all : named;
}

} // namespace

// A result's code opens its own page: the one line of the code list that
// has that code and names that disorder. Where several lines fit (a
// category such as "295.xx", or one code shared by several disorders, such
// as 292.84 for each substance), they are listed to choose from, never one
// of them opened in the place of the others.
DisorderLookUp LookUpDisorder(const QString &result, const QStringList &codeLines)
{
    // For example, "DX: 292.84 SUBSTANCE-INDUCED MOOD DISORDER" splits after the first space into
    // rest "292.84 SUBSTANCE-INDUCED MOOD DISORDER". The second space then gives written "292.84"
    // and name "SUBSTANCE-INDUCED MOOD DISORDER".
    DisorderLookUp lookUp;
    const qsizetype space = result.indexOf(QLatin1Char(' '));
    const QString rest = space >= 0 ? result.mid(space + 1) : result;
    QString written;
    QString name;
    if (space >= 0) {
        const qsizetype second = rest.indexOf(QLatin1Char(' '));
        // Without a second space there is no code-and-name pair, so written stays empty and the
        // web search below is used.
        if (second >= 0) {
            written = rest.left(second);
            name = rest.mid(second + 1);
        }
    }
    // Only text opening with a digit or V is taken as a code, so "DX: MANIC EPISODE" goes to the
    // web search with "MANIC EPISODE".
    if (!written.isEmpty() && (written.at(0).isDigit() || written.at(0) == QLatin1Char('V'))) {
        const ResultCode code = ParseResultCode(written);
        CodeLines found = LinesOfCode(codeLines, code.code, code.kind == ResultCode::Category);
        bool category = code.kind == ResultCode::Category;
        if (found.lines.isEmpty() && code.kind == ResultCode::Exact) {
            // A code the list only has in its subdivisions ("294.1").
            found = LinesOfCode(codeLines, code.code, true);
            category = true;
        }
        // A category is not narrowed by name: all of its lines are offered.
        if (!category)
            found = NarrowToName(found, name);
        // matches is filled in every case, Beep included, because Icd10ForResult reads it.
        lookUp.matches = found.lines;
        if (found.lines.isEmpty()) {
            // The message names the code as the result wrote it, letter or x included.
            lookUp.message = SearchNotFoundMessage(written);
            lookUp.action = DisorderLookUp::Beep;
        } else if (found.lines.size() > 1) {
            // Several lines fit, so the user picks among them, in the order of the code list.
            lookUp.action = DisorderLookUp::List;
            lookUp.choices = found.split;
        } else if (found.split.first().link.isEmpty()) {
            lookUp.action = DisorderLookUp::Beep;
        } else {
            lookUp.action = DisorderLookUp::Navigate;
            lookUp.address = found.split.first().link;
        }
        return lookUp;
    }
    // A result with no space searches its whole text; an empty result leaves the action Nothing.
    if (!rest.isEmpty()) {
        lookUp.action = DisorderLookUp::Navigate;
        lookUp.address = DisorderWebSearchAddress(rest);
    }
    return lookUp;
}

DisorderLookUp LookUpDisorder(const QString &result)
{
    // Reads the lines of the kDsmCodeText reference text on each call and hands them to the
    // two-argument form.
    return LookUpDisorder(result, ReferenceTextLines(LoadReferenceText(kDsmCodeText)));
}

// Gathers the ICD-10-CM codes of the given lines in line order, each code once, and builds the
// short text and the detailed text from them.
ResultIcd10 Icd10ForCodeLines(const QList<DsmCodeLine> &lines, const Icd10CodeList &list)
{
    ResultIcd10 icd;
    QStringList dsmCodes;
    for (const DsmCodeLine &line : lines) {
        // The DSM codes are collected only to name them in the no-mapping details.
        if (!dsmCodes.contains(line.code))
            dsmCodes.append(line.code);
        for (const QString &code : list.ForDsmLine(line.code, line.condition))
            if (!icd.codes.contains(code))
                icd.codes.append(code);
    }
    // No lines at all, as after a web-searched result, gives the first details text. Lines whose
    // codes have no mapping give the second, which lists those DSM codes joined by commas.
    if (icd.codes.isEmpty()) {
        icd.text = QStringLiteral("ICD-10-CM: no mapping");
        icd.details = dsmCodes.isEmpty()
            ? QStringLiteral("No ICD-10-CM code: the result names no code of the DSM-IV-TR code list.")
            : QStringLiteral("No ICD-10-CM code: the mapping has none for ") + dsmCodes.join(QStringLiteral(", "))
                + QLatin1Char('.');
        return icd;
    }
    icd.text = QStringLiteral("ICD-10-CM: ") + Icd10Column(icd.codes);
    QStringList titled;
    for (const QString &code : icd.codes) {
        const Icd10Code *known = list.find(code);
        // A code the list cannot find is shown bare, without a title.
        titled.append(known ? Icd10Text(*known) : code);
    }
    icd.details = QStringLiteral("ICD-10-CM:\n") + titled.join(QLatin1Char('\n'));
    return icd;
}

// Of a result's lines, those whose condition names most of the result's
// words, so that a category's codes are those of the disorder named
// ("295.xx SCHIZOPHRENIA" leaves out schizophreniform and schizoaffective
// disorder); all of them when none names any.
ResultIcd10 Icd10ForResult(const QString &result, const QStringList &codeLines, const Icd10CodeList &list)
{
    // section(' ', 2) drops the first two space-separated fields, "DX:" and the code, so "DX:
    // 295.xx SCHIZOPHRENIA" gives "SCHIZOPHRENIA".
    const QStringList words = NameWords(result.section(QLatin1Char(' '), 2));
    QList<DsmCodeLine> lines;
    // best starts at 0, so lines that name no word are kept only while no line names any.
    int best = 0;
    // Trace with result words [schizophrenia]: a line whose condition words hold it scores 1 and
    // clears any earlier lines that scored 0. Later lines scoring 1 are added, and lines scoring
    // less are skipped.
    for (const QString &line : LookUpDisorder(result, codeLines).matches) {
        const DsmCodeLine split = SplitDsmCodeLine(line);
        const QStringList condition = NameWords(split.condition);
        const auto named = std::count_if(
            words.cbegin(), words.cend(), [&condition](const QString &word) { return condition.contains(word); });
        if (named > best) {
            best = int(named);
            lines.clear();
        }
        if (named == best)
            lines.append(split);
    }
    // An empty list, as after a web search, gives the no-mapping text.
    return Icd10ForCodeLines(lines, list);
}

ResultIcd10 Icd10ForResult(const QString &result)
{
    // Uses the compiled-in code list and the mapping from Icd10CodeList::Shipped.
    return Icd10ForResult(result, ReferenceTextLines(LoadReferenceText(kDsmCodeText)), Icd10CodeList::Shipped());
}

} // namespace corvane
