#pragma once

#include "dxtrees/DecisionTrees.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace corvane {

// What the dialog needs from the rest of the program. Without a drawing
// opener the "Show associated Decision Tree" box is disabled.
struct DecisionTreeServices {
    // Shows an address in the main web view.
    std::function<void(const QString &)> showInBrowser;
    // Opens the drawing of a tree (replacing any open one) and returns its
    // window; closes the open drawing.
    std::function<QWidget *(int)> openTreeDrawing;
    std::function<void()> closeTreeDrawing;
};

// Where the drawing and the dialog go when both are shown: side by side in
// the available area, the drawing 20 pixels from its left edge and the
// dialog 40 pixels right of the drawing where both fit; where they do not,
// the two margins shrink first, then the drawing narrows, so the dialog and
// its controls are never covered. Each keeps its y and height.
struct TreePlacement {
    QRect drawing;
    QRect dialog;
};
TreePlacement PlaceTreeBeside(const QRect &drawing, const QRect &dialog, const QRect &available);

// " Decision Trees for DSM-IV Disorders": walks one of the six trees by
// Yes and No up to a probable disorder. Modeless; destroyed when closed.
class CNewDecisionTreeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNewDecisionTreeDlg(DecisionTreeServices services, QWidget *parent = nullptr);

    // A new dialog, shown.
    static CNewDecisionTreeDlg *Open(DecisionTreeServices services, QWidget *parent);

    const DecisionTreeWalk &walk() const { return m_walk; }

    void OnStart();
    void OnYes();
    void OnNo();
    void OnPrev();
    void OnNextDisorder();
    void OnTreeChosen(int tree);
    void OnShowTreeClicked();
    void OnLookUp();
    // One of the listed codes chosen (Enter, double-click): its page is shown.
    void OnCodeChosen(QListWidgetItem *item);

private:
    void Connect();
    void ApplyShowTree();
    void ShowWalk();
    void ShowCodes(const QList<DsmCodeLine> &codes);
    void ShowIcd10(const QString &result);
    static void ShowText(QTextEdit *box, const QString &text, const QColor &colour);

    DecisionTreeServices m_services;
    DecisionTreeWalk m_walk;
    int m_tree = 0;
    int m_toggledTo = -1; // the tree just chosen by a toggle, until the click that made it is seen
    QButtonGroup *m_radios = nullptr;
    QTextEdit *m_question = nullptr;
    QTextEdit *m_result = nullptr;
    QLabel *m_icd10 = nullptr; // the result's ICD-10-CM codes
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_lookUp = nullptr;
    QLabel *m_progress = nullptr;
    QCheckBox *m_showTree = nullptr;
    QLabel *m_codesLabel = nullptr;
    QListWidget *m_codes = nullptr;
    QPointer<QWidget> m_drawing;
};

} // namespace corvane
