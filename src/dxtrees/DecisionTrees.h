#pragma once

#include "reference/DsmCodes.h"
#include "reference/Icd10Codes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

// One node of a decision tree: its type (1 to 5) decides which answer
// history leads to which slot; N0..N5 are the no-side slots, Y0..Y5 the
// yes-side slots. Unused slots are empty.
struct DecisionNode {
    int type;
    const char *no[6];
    const char *yes[6];
};

struct DecisionTree {
    const char *radioCaption;
    const char *displayName;
    const DecisionNode *nodes;
    int nodeCount;
};

inline constexpr int kDecisionTreeCount = 6;
inline constexpr int kPsychoticTree = 3;

// The six trees, numbered 0 to 5.
const DecisionTree &DecisionTreeAt(int tree);

// A text is a result when it holds "DX" (case-sensitive).
bool IsDecisionResult(const QString &text);

// The slot a history leads to within a node of `type` in `tree`; false when
// the history has no slot.
struct DecisionSlot {
    bool yesSide;
    int index;
};
bool SlotForHistory(int tree, int type, const QString &history, DecisionSlot *slot);

// The text of a slot of node `node` of `tree`.
QString DecisionSlotText(int tree, int node, DecisionSlot slot);

// The result shown when a tree ends without a diagnosis.
QString NegativeOutcome(int tree);

// One walk through a tree: the state the dialog shows.
class DecisionTreeWalk {
public:
    void Start(int tree);
    void Answer(bool yes);
    void Prev();
    // The next tree after the current one, 5 wrapping to 0, started.
    void StartNextTree();

    int tree() const { return m_tree; }
    int node() const { return m_node; }
    QString history() const { return m_history; }
    QString question() const { return m_question; }
    QString result() const { return m_result; }
    QString progress() const { return m_progress; }
    bool answersEnabled() const { return m_answersEnabled; }
    bool lookUpEnabled() const { return m_lookUpEnabled; }

private:
    void MoveToNextNode();
    void EndNegative(bool enableLookUp);
    void SetProgress(int current, int count);

    int m_tree = 0;
    int m_node = 0;
    QString m_history;
    QString m_question;
    QString m_result;
    QString m_progress = QStringLiteral("Progress");
    bool m_answersEnabled = false;
    bool m_lookUpEnabled = false;
};

// What "Look Up Disorder" does with a shown result: opens the page of its
// code, lists the codes to choose from (a category, or a code several
// disorders share), or, for a result without a code, searches the web.
struct DisorderLookUp {
    enum Action { Nothing, Navigate, Beep, List };
    Action action = Nothing;
    QString address; // for Navigate
    QString message; // shown first when not empty (code not found)
    QStringList matches; // the lines of the code list that fit the result
    QList<DsmCodeLine> choices; // for List, in the order of the code list
};

// `codeLines`: the lines of the DSM code list.
DisorderLookUp LookUpDisorder(const QString &result, const QStringList &codeLines);
// The same against the compiled-in code list.
DisorderLookUp LookUpDisorder(const QString &result);

// The ICD-10-CM codes shown with a result, or with one line of a Look Up
// list: the billable codes of each line, narrowed by its condition, in the
// order of the lines.
struct ResultIcd10 {
    QStringList codes;
    // "ICD-10-CM: F01.50": at most three codes, then "+N more";
    // "ICD-10-CM: no mapping" without codes.
    QString text;
    // Every code with its title, one a line; without codes, why.
    QString details;
};
ResultIcd10 Icd10ForCodeLines(const QList<DsmCodeLine> &lines, const Icd10CodeList &list);
// The codes of the lines a result's Look Up resolves to.
ResultIcd10 Icd10ForResult(const QString &result, const QStringList &codeLines, const Icd10CodeList &list);
// The same against the compiled-in code list and mapping.
ResultIcd10 Icd10ForResult(const QString &result);

// The web search address for a phrase (the phrase is put in as it stands).
QString DisorderWebSearchAddress(const QString &phrase);

} // namespace corvane
