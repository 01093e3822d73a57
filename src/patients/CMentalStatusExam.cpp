/*
 * A tool window owned by a patient record screen and deleted when closed. It lays out one caption,
 * choice list and comment field for each MentalStatusSections entry and writes a report from them
 * into the screen's note editor. The choice and comment widgets are kept in vectors in section
 * order, and report generation reads them back by the same index. Open creates the window, shows
 * it and then places it next to the note editor. Generation does nothing once the screen is gone.
 */
#include "patients/CMentalStatusExam.h"

#include "patients/COverView.h"
#include "patients/MentalStatusReport.h"
#include "patients/PatientStore.h"
#include "platform/Fonts.h"
#include "platform/ScreenFit.h"
#include "richtext/CRichEditCtrl.h"
#include "richtext/CRulerRichEditCtrl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace corvane {

namespace {
const QColor kBackground(211, 231, 251);
const char *const kReportFace = "Trebuchet MS";

// The cursor moves to the end and face, size and bold are set on the empty selection there, so the
// text that ReplaceSel inserts takes that format.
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

    // The sections scroll where the screen is short; each is its caption,
    // its list and its comment one under the other, so that the window is
    // narrow enough to stand beside the note it writes into.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 8);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sectionsArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto *sectionsWidget = new QWidget(scroll);
    sectionsWidget->setAutoFillBackground(true);
    auto *grid = new QGridLayout(sectionsWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    const std::vector<MentalStatusSection> &sections = MentalStatusSections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const MentalStatusSection &section = sections.at(i);
        // Each section takes three grid rows: caption, list, then the comment label and field.
        // Zero-based section 2 uses rows 6, 7 and 8.
        const int row = int(i) * 3;
        auto *caption = new QLabel(QString::fromLatin1(section.caption), sectionsWidget);
        caption->setFont(captionFont);
        grid->addWidget(caption, row, 0, 1, 2);

        auto *choice = new QComboBox(sectionsWidget);
        choice->setObjectName(QStringLiteral("choice%1").arg(i + 1));
        // The leading empty item leaves every list unchosen at first. Object names count from 1,
        // so the first section's widgets are "choice1" and "comment1".
        choice->addItem(QString());
        choice->addItems(section.choices);
        choice->setCurrentIndex(0);
        choice->setMinimumContentsLength(24);
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        caption->setBuddy(choice);
        grid->addWidget(choice, row + 1, 0, 1, 2);

        auto *commentLabel = new QLabel(QStringLiteral("Comment:"), sectionsWidget);
        auto *comment = new QLineEdit(sectionsWidget);
        comment->setObjectName(QStringLiteral("comment%1").arg(i + 1));
        comment->setAccessibleName(QString::fromLatin1(section.caption) + QStringLiteral(" comment"));
        commentLabel->setBuddy(comment);
        grid->addWidget(commentLabel, row + 2, 0);
        grid->addWidget(comment, row + 2, 1);
        grid->setRowMinimumHeight(row + 2, comment->sizeHint().height() + 4);

        choices_.push_back(choice);
        comments_.push_back(comment);
    }
    grid->setColumnStretch(1, 1);
    scroll->setWidget(sectionsWidget);
    // With horizontal scrolling off, the area is made at least as wide as its content plus a
    // vertical scroll bar, so nothing is clipped when the bar appears.
    scroll->setMinimumWidth(
        sectionsWidget->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    outer->addWidget(scroll, 1);

    auto *generate = new QPushButton(QStringLiteral("Generate Mental Status Exam Report"), this);
    generate->setObjectName(QStringLiteral("generateReportButton"));
    generate->setAutoDefault(true);
    connect(generate, &QPushButton::clicked, this, &CMentalStatusExam::GenerateMentalStatusReport);
    outer->addSpacing(6);
    outer->addWidget(generate, 0, Qt::AlignHCenter);
    // The height asks for every section unscrolled, plus the button and 30 pixels more.
    resize(sizeHint().width(), sectionsWidget->sizeHint().height() + generate->sizeHint().height() + 30);
}

CMentalStatusExam *CMentalStatusExam::Open(COverView *screen)
{
    auto *exam = new CMentalStatusExam(screen);
    ShowFitted(exam);
    PlaceBesideNote(screen, exam);
    exam->raise();
    exam->activateWindow();
    return exam;
}

void CMentalStatusExam::PlaceBesideNote(COverView *screen, QWidget *exam)
{
    if (!screen || !exam)
        return;
    const QRect available = AvailableAreaOf(screen);
    const QRect area = ScreenAreaOf(screen);
    const QMargins screenFrame = WindowFrameMargins(screen);
    const QMargins examFrame = WindowFrameMargins(exam);
    const QRect examRect(exam->pos(), exam->size().grownBy(examFrame));
    QRect noteRect(screen->pos(), screen->size().grownBy(screenFrame));
    // The record screen is not narrowed below the larger of its minimum size hint and its minimum
    // size, frame included.
    const QSize least = screen->minimumSizeHint().expandedTo(screen->minimumSize()).grownBy(screenFrame);
    // Side by side where both fit, the record screen narrowed (not below its
    // smallest) to make room: the exam at the left, the record to its right.
    if (examRect.width() + least.width() <= available.width()) {
        // The note keeps its width when that already fits; otherwise it takes what is left.
        // Example: an available width of 1600 and an exam 500 wide leave the note at most 1100.
        noteRect.setWidth(qMin(noteRect.width(), available.width() - examRect.width()));
        const SideBySide placed
            = ArrangeSideBySide(examRect, noteRect, area, available, available.left() - area.left(), 0);
        SetWindowFrame(screen, placed.second);
        SetWindowFrame(exam, placed.first);
        return;
    }
    // Otherwise the exam stands in the strip left of the note editor, as
    // tall as the screen allows, over the record screen's command column.
    QWidget *editor = screen->noteEditor();
    const int noteLeft = editor->mapToGlobal(QPoint(0, 0)).x();
    // Example: an editor starting 300 pixels right of the available area's left edge, with an exam
    // 500 wide, gives a strip width of 300.
    const int width = qMin(examRect.width(), noteLeft - available.left());
    const int leastWidth = exam->minimumSizeHint().width() + examFrame.left() + examFrame.right();
    // When the strip is narrower than the exam's minimum, frame included, the exam stays where it
    // was shown.
    if (width < leastWidth)
        return;
    SetWindowFrame(exam, QRect(available.left(), available.top(), width, available.height()));
}

void CMentalStatusExam::GenerateMentalStatusReport()
{
    if (!screen_)
        return;
    CRichEditCtrl &editor = screen_->noteEditor()->GetRichEditCtrl();
    // The editor is cleared first, so each generation replaces the whole note rather than adding
    // to it.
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
    // The trailing " \n" becomes part of both the kept note text and the text put back into the
    // editor.
    const QString report = editor.GetRTF() + QStringLiteral(" \n");
    screen_->KeepNoteText(NoteType::MentalStatusExam, report);
    // Putting the report into the editor counts as an edit: the screen asks
    // before it is dropped and saves it with "Update Record".
    editor.SetRTF(report);
}

} // namespace corvane
