#pragma once

#include "dxtrees/DecisionTrees.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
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

private:
    void ApplyShowTree();
    void ShowWalk();
    static void ShowText(QTextEdit *box, const QString &text, const QColor &colour);

    DecisionTreeServices m_services;
    DecisionTreeWalk m_walk;
    int m_tree = 0;
    QButtonGroup *m_radios = nullptr;
    QTextEdit *m_question = nullptr;
    QTextEdit *m_result = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_lookUp = nullptr;
    QLabel *m_progress = nullptr;
    QCheckBox *m_showTree = nullptr;
    QPointer<QWidget> m_drawing;
};

} // namespace corvane
