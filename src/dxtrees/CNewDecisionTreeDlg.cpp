#include "dxtrees/CNewDecisionTreeDlg.h"

#include "platform/Fonts.h"
#include "platform/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane {

namespace {

QTextEdit *NewTextBox(QWidget *parent, const QString &name)
{
    auto *box = new QTextEdit(parent);
    box->setReadOnly(true);
    box->setAccessibleName(name);
    box->setFont(CreateClearTypeFont(110, QStringLiteral("Tahoma")));
    box->setMinimumSize(420, 70);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

CNewDecisionTreeDlg::CNewDecisionTreeDlg(DecisionTreeServices services, QWidget *parent)
    : QDialog(parent)
    , m_services(std::move(services))
{
    setWindowTitle(QStringLiteral(" Decision Trees for DSM-IV Disorders"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto *trees = new QGroupBox(this);
    auto *treeLayout = new QVBoxLayout(trees);
    m_radios = new QButtonGroup(this);
    for (int t = 0; t < kDecisionTreeCount; ++t) {
        auto *radio = new QRadioButton(QString::fromLatin1(DecisionTreeAt(t).radioCaption), trees);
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
    m_showTree->setEnabled(bool(m_services.openTreeDrawing));
    auto *resultLabel = new QLabel(QStringLiteral("Probable Disorder"), this);
    m_result = NewTextBox(this, QStringLiteral("Probable Disorder"));
    resultLabel->setBuddy(m_result);
    m_lookUp = new QPushButton(QStringLiteral("Look Up Disorder"), this);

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

    auto *right = new QVBoxLayout;
    right->addWidget(questionLabel);
    right->addWidget(m_question);
    right->addLayout(answers);
    right->addLayout(moves);
    right->addWidget(m_showTree);
    right->addWidget(resultLabel);
    right->addWidget(m_result);
    right->addWidget(m_lookUp, 0, Qt::AlignLeft);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(trees, 0, Qt::AlignTop);
    layout->addLayout(right, 1);

    connect(m_radios, &QButtonGroup::idClicked, this, &CNewDecisionTreeDlg::OnTreeChosen);
    connect(m_yes, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnYes);
    connect(m_no, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnNo);
    connect(m_start, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnStart);
    connect(m_prev, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnPrev);
    connect(m_next, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnNextDisorder);
    connect(m_showTree, &QCheckBox::clicked, this, &CNewDecisionTreeDlg::OnShowTreeClicked);
    connect(m_lookUp, &QPushButton::clicked, this, &CNewDecisionTreeDlg::OnLookUp);

    m_radios->button(0)->setChecked(true);
    m_yes->setEnabled(false);
    m_no->setEnabled(false);
    m_lookUp->setEnabled(false);
    OnStart();
}

CNewDecisionTreeDlg *CNewDecisionTreeDlg::Open(DecisionTreeServices services, QWidget *parent)
{
    auto *dialog = new CNewDecisionTreeDlg(std::move(services), parent);
    dialog->show();
    return dialog;
}

void CNewDecisionTreeDlg::ShowText(QTextEdit *box, const QString &text, const QColor &colour)
{
    box->clear();
    box->setTextColor(colour);
    box->insertPlainText(text);
}

void CNewDecisionTreeDlg::ShowWalk()
{
    ShowText(m_question, m_walk.question(), QColor(0, 0, 255));
    ShowText(m_result, m_walk.result(), QColor(255, 0, 0));
    m_yes->setEnabled(m_walk.answersEnabled());
    m_no->setEnabled(m_walk.answersEnabled());
    m_lookUp->setEnabled(m_walk.lookUpEnabled());
    m_progress->setText(m_walk.progress());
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
    m_tree = (m_tree + 1) % kDecisionTreeCount;
    ApplyShowTree();
    m_radios->button(m_tree)->setChecked(true);
    OnStart();
}

void CNewDecisionTreeDlg::OnTreeChosen(int tree)
{
    m_tree = tree;
    ApplyShowTree();
    OnStart();
}

void CNewDecisionTreeDlg::OnShowTreeClicked()
{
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
    if (!m_drawing)
        return;
    // The drawing goes to the left edge of the screen, the dialog beside it,
    // as far as the screen lets the whole dialog be seen.
    m_drawing->move(20, m_drawing->y());
    int left = m_drawing->frameGeometry().right() + 1 + 40;
    if (const QScreen *screen = m_drawing->screen()) {
        const QRect area = screen->availableGeometry();
        left = std::max(area.left(), std::min(left, area.right() + 1 - frameGeometry().width()));
    }
    move(left, y());
}

void CNewDecisionTreeDlg::OnLookUp()
{
    const DisorderLookUp lookUp = LookUpDisorder(m_result->toPlainText());
    if (!lookUp.message.isEmpty())
        ShowImportantMessage(lookUp.message);
    if (lookUp.action == DisorderLookUp::Beep)
        Beep();
    else if (lookUp.action == DisorderLookUp::Navigate && m_services.showInBrowser)
        m_services.showInBrowser(lookUp.address);
}

} // namespace corvane
