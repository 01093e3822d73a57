/*
 * Walks a chosen decision tree by Yes, No, Prev and Start in a modeless dialog that deletes itself
 * on close. The walk state lives in m_walk, and after every step ShowWalk redraws the question,
 * the result, the ICD-10 label and the enabled buttons from it. Choosing a tree, by its radio
 * button or by Next, restarts the walk; when the box is ticked, the same step opens that tree's
 * drawing through the services and places both windows side by side with PlaceTreeBeside. Look Up
 * passes the result text to LookUpDisorder, whose answer beeps, navigates or fills the codes list,
 * and choosing a listed code shows its stored link.
 */
#include "dxtrees/CNewDecisionTreeDlg.h"

#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {

QTextEdit *NewTextBox(QWidget *parent, const QString &name)
{
    // Tab moves focus out of the box instead of staying in it.
    auto *box = new QTextEdit(parent);
    box->setReadOnly(true);
    box->setAccessibleName(name);
    box->setFont(CreateClearTypeFont(110, QStringLiteral("Tahoma")));
    box->setMinimumSize(300, 56);
    box->setTabChangesFocus(true);
    return box;
}

// The codes of a result to choose from: whole names, wrapped within the
// narrow dialog.
QListWidget *NewCodesList(QWidget *parent)
{
    auto *codes = new QListWidget(parent);
    codes->setAccessibleName(QStringLiteral("Codes of this result"));
    codes->setMinimumHeight(90);
    codes->setWordWrap(true);
    codes->setTextElideMode(Qt::ElideNone);
    codes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    codes->setResizeMode(QListView::Adjust);
    return codes;
}

// The ICD-10-CM codes under the result: short, wrapped, reachable by the
// keyboard; the whole list in the tool tip and the accessible description.
QLabel *NewIcd10Label(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    // Plain text, so the codes are never read as markup; the label stays hidden until ShowIcd10
    // has a result.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::TabFocus);
    label->hide();
    return label;
}

} // namespace

CNewDecisionTreeDlg::CNewDecisionTreeDlg(DecisionTreeServices services, QWidget *parent)
    : QDialog(parent)
    , m_services(std::move(services))
{
    setWindowTitle(QStringLiteral(" Decision Trees for DSM-IV Disorders"));
    // Deleted when closed, so the pointer Open returns does not outlive the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // The trees above the walk, so the dialog stays narrow enough to stand
    // beside the widest drawing on a small screen.
    auto *trees = new QGroupBox(this);
    auto *treeLayout = new QVBoxLayout(trees);
    treeLayout->setSpacing(2);
    m_radios = new QButtonGroup(this);
    for (int t = 0; t < kDecisionTreeCount; ++t) {
        auto *radio = new QRadioButton(QString::fromLatin1(DecisionTreeAt(t).radioCaption), trees);
        // Button ids are tree numbers, which idToggled, idClicked and button(m_tree) rely on.
        m_radios->addButton(radio, t);
        treeLayout->addWidget(radio);
    }

    auto *questionLabel = new QLabel(QStringLiteral("Question"), this);
    m_question = NewTextBox(this, QStringLiteral("Question"));
    questionLabel->setBuddy(m_question);
    m_yes = new QPushButton(QStringLiteral("Yes"), this);
    m_no = new QPushButton(QStringLiteral("No"), this);
    m_start = new QPushButton(QStringLiteral("Start / Start Over"), this);
    m_prev = new QPushButton(QStringLiteral("Prev"), this);
    m_next = new QPushButton(QStringLiteral("Go To Next  Disorder"), this);
    m_progress = new QLabel(QStringLiteral("Progress"), this);
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    m_showTree = new QCheckBox(QStringLiteral("Show associated Decision Tree"), this);
    // Without a drawing opener the box can never be ticked.
    m_showTree->setEnabled(bool(m_services.openTreeDrawing));
    auto *resultLabel = new QLabel(QStringLiteral("Probable Disorder"), this);
    m_result = NewTextBox(this, QStringLiteral("Probable Disorder"));
    resultLabel->setBuddy(m_result);
    m_icd10 = NewIcd10Label(this);
    m_lookUp = new QPushButton(QStringLiteral("Look Up Disorder"), this);
    m_codesLabel = new QLabel(QStringLiteral("Codes of this result (choose one to look it up):"), this);
    m_codes = NewCodesList(this);
    m_codesLabel->setBuddy(m_codes);
    m_codesLabel->setWordWrap(true);
    // The codes list and its label stay hidden until a look-up lists codes.
    m_codesLabel->hide();
    m_codes->hide();

    auto *answers = new QHBoxLayout;
    answers->addWidget(m_yes);
    answers->addWidget(m_no);
    answers->addStretch();
    answers->addWidget(m_progress);
    auto *moves = new QHBoxLayout;
    moves->addWidget(m_start);
    moves->addWidget(m_prev);
    moves->addWidget(m_next);
    moves->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(trees);
    layout->addWidget(questionLabel);
    layout->addWidget(m_question, 1);
    layout->addLayout(answers);
    layout->addLayout(moves);
    layout->addWidget(m_showTree);
    layout->addWidget(resultLabel);
    layout->addWidget(m_result, 1);
    layout->addWidget(m_icd10);
    layout->addWidget(m_lookUp, 0, Qt::AlignLeft);
    layout->addWidget(m_codesLabel);
    // The codes list gets twice the spare height of the question and result boxes.
    layout->addWidget(m_codes, 2);

    // Signals are connected before button 0 is ticked; its toggle finds tree 0 already current and
    // returns, so only the OnStart below starts the walk.
    Connect();
    m_radios->button(0)->setChecked(true);
    m_yes->setEnabled(false);
    m_no->setEnabled(false);
    m_lookUp->setEnabled(false);
    OnStart();
}

void CNewDecisionTreeDlg::Connect()
{
    // A tree is chosen however its button is ticked (mouse, arrow keys, an
    // assistive technology's toggle); a click on the ticked button starts
    // its tree over.
    connect(m_radios, &QButtonGroup::idToggled, this, [this](int tree, bool checked) {
        if (!checked || tree == m_tree)
            return;
        // Mouse click on tree 3 while tree 0 is shown: button 0's toggle off is ignored, button
        // 3's toggle on records 3 and chooses it, then the click on 3 matches m_toggledTo and is
        // dropped, so the tree starts once.
        m_toggledTo = tree;
        OnTreeChosen(tree);
        // Cleared once the current event is handled, so a toggle with no click after it (arrow
        // keys) does not swallow a later click on that button.
        QTimer::singleShot(0, this, [this] { m_toggledTo = -1; });
    });
    connect(m_radios, &QButtonGroup::idClicked, this, [this](int tree) {
        if (tree == m_toggledTo) {
            m_toggledTo = -1; // already chosen by the toggle of this click
            return;
        }
        // A click on the button already ticked toggles nothing and so arrives here with
        // m_toggledTo at -1, restarting that tree.
        OnTreeChosen(tree);
    });
    connect(m_yes, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnYes);
    connect(m_no, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnNo);
    connect(m_start, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnStart);
    connect(m_prev, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnPrev);
    connect(m_next, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnNextDisorder);
    connect(m_showTree, &QCheckBox::clicked, this, &CNewDecisionTreeDlg::OnShowTreeClicked);
    connect(m_lookUp, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnLookUp);
    connect(m_codes, &QListWidget::itemActivated, this, &CNewDecisionTreeDlg::OnCodeChosen);
}

CNewDecisionTreeDlg *CNewDecisionTreeDlg::Open(DecisionTreeServices services, QWidget *parent)
{
    auto *dialog = new CNewDecisionTreeDlg(std::move(services), parent);
    dialog->show();
    return dialog;
}

void CNewDecisionTreeDlg::ShowText(QTextEdit *box, const QString &text, const QColor &colour)
{
    // The colour is set after clearing and before inserting, so the new text takes it.
    box->clear();
    box->setTextColor(colour);
    box->insertPlainText(text);
}

void CNewDecisionTreeDlg::ShowWalk()
{
    // The question is shown in blue and the result in red.
    ShowText(m_question, m_walk.question(), QColor(0, 0, 255));
    ShowText(m_result, m_walk.result(), QColor(255, 0, 0));
    m_yes->setEnabled(m_walk.answersEnabled());
    m_no->setEnabled(m_walk.answersEnabled());
    m_lookUp->setEnabled(m_walk.lookUpEnabled());
    m_progress->setText(m_walk.progress());
    ShowIcd10(m_walk.result());
    // Each step hides any codes an earlier look-up listed.
    ShowCodes({});
}

void CNewDecisionTreeDlg::ShowIcd10(const QString &result)
{
    // An empty result skips the ICD-10 look-up and hides the label.
    const ResultIcd10 icd = result.isEmpty() ? ResultIcd10() : Icd10ForResult(result);
    m_icd10->setText(icd.text);
    m_icd10->setToolTip(icd.details);
    m_icd10->setAccessibleName(icd.text);
    m_icd10->setAccessibleDescription(icd.details);
    m_icd10->setVisible(!result.isEmpty());
}

void CNewDecisionTreeDlg::ShowCodes(const QList<DsmCodeLine> &codes)
{
    m_codes->clear();
    for (const DsmCodeLine &line : codes) {
        // Each line is looked up alone against the shipped list, so each item carries only its own
        // ICD-10 text and details.
        const ResultIcd10 icd = Icd10ForCodeLines({ line }, Icd10CodeList::Shipped());
        auto *item = new QListWidgetItem(
            line.code + QStringLiteral("  ") + line.condition + QStringLiteral(" \u2014 ") + icd.text, m_codes);
        // The line's link is kept on the item for OnCodeChosen.
        item->setData(Qt::UserRole, line.link);
        item->setToolTip(icd.details);
        item->setData(Qt::AccessibleDescriptionRole, icd.details);
    }
    m_codesLabel->setVisible(!codes.isEmpty());
    m_codes->setVisible(!codes.isEmpty());
    if (!codes.isEmpty()) {
        // The first code is made current and focused so Enter can choose it at once.
        m_codes->setCurrentRow(0);
        m_codes->setFocus();
    }
}

void CNewDecisionTreeDlg::OnCodeChosen(QListWidgetItem *item)
{
    // A null item, or one without a link, beeps; with a link but no browser service nothing
    // happens.
    const QString link = item ? item->data(Qt::UserRole).toString() : QString();
    if (link.isEmpty())
        Beep();
    else if (m_services.showInBrowser)
        m_services.showInBrowser(link);
}

void CNewDecisionTreeDlg::OnStart()
{
    m_walk.Start(m_tree);
    ShowWalk();
}

void CNewDecisionTreeDlg::OnYes()
{
    m_walk.Answer(true);
    ShowWalk();
}

void CNewDecisionTreeDlg::OnNo()
{
    m_walk.Answer(false);
    ShowWalk();
}

void CNewDecisionTreeDlg::OnPrev()
{
    m_walk.Prev();
    ShowWalk();
}

void CNewDecisionTreeDlg::OnNextDisorder()
{
    // Wraps from the last tree back to tree 0.
    m_tree = (m_tree + 1) % kDecisionTreeCount;
    // The drawing is opened for the new tree before the walk restarts.
    ApplyShowTree();
    // m_tree is already set, so the toggle this causes finds the tree current and does not start
    // it a second time.
    m_radios->button(m_tree)->setChecked(true);
    OnStart();
}

void CNewDecisionTreeDlg::OnTreeChosen(int tree)
{
    m_tree = tree;
    // When the box is ticked, opens the chosen tree's drawing in place of the one shown.
    ApplyShowTree();
    OnStart();
}

void CNewDecisionTreeDlg::OnShowTreeClicked()
{
    // clicked comes after the box changes state, so isChecked is the new state.
    if (m_showTree->isChecked()) {
        ApplyShowTree();
    } else if (m_services.closeTreeDrawing) {
        m_services.closeTreeDrawing();
        m_drawing = nullptr;
    }
}

void CNewDecisionTreeDlg::ApplyShowTree()
{
    if (!m_showTree->isChecked() || !m_services.openTreeDrawing)
        return;
    m_drawing = m_services.openTreeDrawing(m_tree);
    // The opener may return no window, and then nothing is placed.
    if (!m_drawing)
        return;
    // Both rectangles include their frame margins, so the windows are placed by their outer edges.
    const QRect drawing = m_drawing->geometry().marginsAdded(WindowFrameMargins(m_drawing));
    const QRect dialog = geometry().marginsAdded(WindowFrameMargins(this));
    const TreePlacement placed = PlaceTreeBeside(drawing, dialog, AvailableAreaOf(m_drawing));
    SetWindowFrame(m_drawing, placed.drawing);
    SetWindowFrame(this, placed.dialog);
    // The dialog stays in front: it holds the controls.
    raise();
    activateWindow();
}

TreePlacement PlaceTreeBeside(const QRect &drawing, const QRect &dialog, const QRect &available)
{
    constexpr int kLeft = 20;
    constexpr int kGap = 40;
    QRect d = drawing;
    // The dialog is counted at no more than the available width.
    const int dialogWidth = std::min(dialog.width(), available.width());
    // With 1280 available, a 626 drawing and a 400 dialog, spare is 254, enough for margins of 20
    // and 40.
    int spare = available.width() - d.width() - dialogWidth;
    if (spare < 0) {
        // The drawing gives up its width so the dialog stays whole.
        d.setWidth(std::max(0, d.width() + spare));
        spare = 0;
    }
    // With spare under 60, a third goes left of the drawing and the rest between the windows:
    // spare 30 gives 10 and 20.
    const int left = spare >= kLeft + kGap ? kLeft : spare / 3;
    const int gap = spare >= kLeft + kGap ? kGap : spare - left;
    const SideBySide placed = ArrangeSideBySide(d, dialog, available, available, left, gap);
    return { placed.first, placed.second };
}

void CNewDecisionTreeDlg::OnLookUp()
{
    // The result box's text is looked up, so it follows the walk's current result.
    const DisorderLookUp lookUp = LookUpDisorder(m_result->toPlainText());
    // Any message is shown before the action is carried out.
    if (!lookUp.message.isEmpty())
        ShowImportantMessage(lookUp.message);
    // Navigate without a browser service does nothing further, as does any action not handled
    // here.
    if (lookUp.action == DisorderLookUp::Beep)
        Beep();
    else if (lookUp.action == DisorderLookUp::Navigate && m_services.showInBrowser)
        m_services.showInBrowser(lookUp.address);
    else if (lookUp.action == DisorderLookUp::List)
        ShowCodes(lookUp.choices);
}

} // namespace corvane
