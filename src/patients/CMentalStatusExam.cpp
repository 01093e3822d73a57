#include "patients/CMentalStatusExam.h"

#include "patients/COverView.h"
#include "patients/MentalStatusReport.h"
#include "patients/PatientStore.h"
#include "platform/Fonts.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>

namespace corvane {

namespace {
const QColor kBackground(211, 231, 251);
const char *const kReportFace = "Trebuchet MS";

void insertAtEnd(CRichEditCtrl &editor, const QString &text, bool bold)
{
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    editor.setTextCursor(cursor);
    RichCharFormat format;
    format.mask = RichCharFormat::Face | RichCharFormat::Height | RichCharFormat::Bold;
    format.faceName = QString::fromLatin1(kReportFace);
    format.pointSize = 10;
    format.bold = bold;
    editor.SetSelectionCharFormat(format);
    editor.ReplaceSel(text, false);
}
} // namespace

CMentalStatusExam::CMentalStatusExam(COverView *screen)
    : QWidget(screen, Qt::Window)
    , screen_(screen)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("CMentalStatusExam"));
    setWindowTitle(QStringLiteral(" Mental Status Exam"));
    setFont(InterfaceFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    QFont captionFont = CreateClearTypeFont(80, QStringLiteral("Tahoma"));
    captionFont.setBold(true);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    const std::vector<MentalStatusSection> &sections = MentalStatusSections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const MentalStatusSection &section = sections.at(i);
        const int row = int(i) * 2;
        auto *caption = new QLabel(QString::fromLatin1(section.caption), this);
        caption->setFont(captionFont);
        grid->addWidget(caption, row, 0, 1, 3);

        auto *choice = new QComboBox(this);
        choice->setObjectName(QStringLiteral("choice%1").arg(i + 1));
        choice->addItem(QString());
        choice->addItems(section.choices);
        choice->setCurrentIndex(0);
        choice->setMinimumContentsLength(30);
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        caption->setBuddy(choice);
        grid->addWidget(choice, row + 1, 0);

        auto *commentLabel = new QLabel(QStringLiteral("Comment:"), this);
        auto *comment = new QLineEdit(this);
        comment->setObjectName(QStringLiteral("comment%1").arg(i + 1));
        comment->setAccessibleName(QString::fromLatin1(section.caption) + QStringLiteral(" comment"));
        commentLabel->setBuddy(comment);
        grid->addWidget(commentLabel, row + 1, 1, Qt::AlignRight);
        grid->addWidget(comment, row + 1, 2);

        choices_.push_back(choice);
        comments_.push_back(comment);
    }
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(2, 280);

    auto *generate = new QPushButton(QStringLiteral("Generate Mental Status Exam Report"), this);
    generate->setObjectName(QStringLiteral("generateReportButton"));
    generate->setAutoDefault(true);
    connect(generate, &QPushButton::clicked, this, &CMentalStatusExam::GenerateMentalStatusReport);
    grid->setRowMinimumHeight(int(sections.size()) * 2, 6);
    grid->addWidget(generate, int(sections.size()) * 2 + 1, 0, 1, 3, Qt::AlignHCenter);
}

CMentalStatusExam *CMentalStatusExam::Open(COverView *screen)
{
    auto *exam = new CMentalStatusExam(screen);
    exam->show();
    exam->raise();
    exam->activateWindow();
    return exam;
}

void CMentalStatusExam::GenerateMentalStatusReport()
{
    if (!screen_)
        return;
    CRichEditCtrl &editor = screen_->noteEditor()->GetRichEditCtrl();
    editor.SetRTF(QString());
    editor.SetParagraphAlignment(Qt::AlignLeft);
    insertAtEnd(editor, MentalStatusTitle(), true);
    editor.SetDefaultFont(QString::fromLatin1(kReportFace), 10);
    const std::vector<MentalStatusSection> &sections = MentalStatusSections();
    for (size_t i = 0; i < sections.size(); ++i) {
        insertAtEnd(editor, QString::fromLatin1(sections.at(i).heading), true);
        insertAtEnd(editor,
            MentalStatusParagraph(sections.at(i), choices_.at(i)->currentText(), comments_.at(i)->text()), false);
    }
    const QString report = editor.GetRTF() + QStringLiteral(" \n");
    screen_->KeepNoteText(NoteType::MentalStatusExam, report);
    // Putting the report into the editor counts as an edit: the screen asks
    // before it is dropped and saves it with "Update Record".
    editor.SetRTF(report);
}

} // namespace corvane
