/*
 * Places the formatting toolbar above a rich-text editor in a margin-free layout and wires them in
 * both directions. Toolbar signals reach slots that build a masked RichCharFormat, or change block
 * and list formats through the editor's cursor inside one edit block; the editor's caret and
 * format signals call showFormatAtCaret, which pushes the caret's format back into the toolbar.
 * The toggle commands read the selection's current format first, so a click flips what the text
 * shows rather than the button's own state. "More Colours..." goes through a replaceable chooser,
 * seeded with the last explicit colour.
 */
#include "richtext/CRulerRichEditCtrl.h"

#include "richtext/CRichEditToolbar.h"

#include <QColorDialog>
#include <QTextBlock>
#include <QTextList>
#include <QVBoxLayout>

namespace corvane {

// The child widgets outlive this part of the control: while they are
// destroyed one may still signal (an editable combo box losing focus reports
// its text), and by then the slots here must no longer be reached.
CRulerRichEditCtrl::~CRulerRichEditCtrl()
{
    // Runs in this destructor, before QWidget's destructor deletes the children, so none of their
    // late signals can reach a slot here.
    for (QObject *child : children())
        disconnect(child, nullptr, this, nullptr);
}

CRulerRichEditCtrl::CRulerRichEditCtrl(QWidget *parent)
    : QWidget(parent)
{
    toolbar_ = new CRichEditToolbar(this);
    edit_ = new CRichEditCtrl(this);
    edit_->setObjectName(QStringLiteral("noteEditor"));
    // The toolbar sits on top and the editor takes all extra height (stretch 1).
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);

    // The default chooser opens the colour dialog; on cancel it returns an invalid colour, which
    // DoMoreColours ignores.
    chooser_ = [](const QColor &initial, QWidget *owner) {
        return QColorDialog::getColor(initial, owner, QStringLiteral("More Colours..."));
    };

    connect(edit_, &CRichEditCtrl::contentChanged, this, &CRulerRichEditCtrl::contentChanged);
    // Both signals are needed: moving into a paragraph with another alignment or list may change
    // no character format, and a format change need not move the caret.
    connect(edit_, &QTextEdit::currentCharFormatChanged, this, &CRulerRichEditCtrl::showFormatAtCaret);
    connect(edit_, &QTextEdit::cursorPositionChanged, this, &CRulerRichEditCtrl::showFormatAtCaret);

    connect(toolbar_, &CRichEditToolbar::fontNameChosen, this, &CRulerRichEditCtrl::SetCurrentFontName);
    connect(toolbar_, &CRichEditToolbar::fontSizeChosen, this, &CRulerRichEditCtrl::SetCurrentFontSize);
    connect(toolbar_, &CRichEditToolbar::boldClicked, this, &CRulerRichEditCtrl::DoBold);
    connect(toolbar_, &CRichEditToolbar::italicClicked, this, &CRulerRichEditCtrl::DoItalic);
    connect(toolbar_, &CRichEditToolbar::underlineClicked, this, &CRulerRichEditCtrl::DoUnderline);
    connect(toolbar_, &CRichEditToolbar::alignmentChosen, this,
        [this](Qt::Alignment a) { edit_->SetParagraphAlignment(a); });
    connect(toolbar_, &CRichEditToolbar::indentClicked, this, &CRulerRichEditCtrl::DoIndent);
    connect(toolbar_, &CRichEditToolbar::outdentClicked, this, &CRulerRichEditCtrl::DoOutdent);
    connect(toolbar_, &CRichEditToolbar::bulletClicked, this, &CRulerRichEditCtrl::DoBullet);
    connect(toolbar_, &CRichEditToolbar::colourChosen, this, &CRulerRichEditCtrl::SetCurrentFontColor);
    connect(toolbar_, &CRichEditToolbar::moreColoursClicked, this, &CRulerRichEditCtrl::DoMoreColours);
    // Syncs the toolbar once so it matches the editor before any caret movement.
    showFormatAtCaret();
}

void CRulerRichEditCtrl::ShowToolbar(bool show)
{
    toolbar_->setVisible(show);
}

bool CRulerRichEditCtrl::IsToolbarVisible() const
{
    // isHidden reports the toolbar's own flag, so the answer holds even while the whole control is
    // not yet shown.
    return !toolbar_->isHidden();
}

void CRulerRichEditCtrl::DoBold()
{
    RichCharFormat f;
    f.mask = RichCharFormat::Bold;
    // The new state is the opposite of the selection's: a selection read as not bold becomes bold.
    f.bold = !edit_->GetSelectionCharFormat().bold;
    edit_->SetSelectionCharFormat(f);
    // The click has already toggled the button, so it is set again from the text's real format.
    showFormatAtCaret();
}

void CRulerRichEditCtrl::DoItalic()
{
    RichCharFormat f;
    f.mask = RichCharFormat::Italic;
    f.italic = !edit_->GetSelectionCharFormat().italic;
    edit_->SetSelectionCharFormat(f);
    showFormatAtCaret();
}

void CRulerRichEditCtrl::DoUnderline()
{
    RichCharFormat f;
    f.mask = RichCharFormat::Underline;
    // Any underline style, including the spelling check's dotted one, counts as underlined, so the
    // click removes it; otherwise a single underline is set.
    f.underline = edit_->GetSelectionCharFormat().underline == QTextCharFormat::NoUnderline
        ? QTextCharFormat::SingleUnderline
        : QTextCharFormat::NoUnderline;
    edit_->SetSelectionCharFormat(f);
    showFormatAtCaret();
}

void CRulerRichEditCtrl::DoBullet()
{
    QTextCursor cursor = edit_->textCursor();
    QTextList *list = cursor.currentList();
    // Only disc, circle and square lists count as bullets; a numbered list does not, so clicking
    // turns that whole list into discs.
    const bool bulleted = list
        && (list->format().style() == QTextListFormat::ListDisc || list->format().style() == QTextListFormat::ListCircle
            || list->format().style() == QTextListFormat::ListSquare);
    // The edit block makes the whole change one undo step.
    cursor.beginEditBlock();
    if (bulleted) {
        QTextDocument *doc = edit_->document();
        const int end = cursor.selectionEnd();
        // Walks from the block holding the selection start through the block holding its end; with
        // no selection only the caret's block is visited.
        for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid() && b.position() <= end; b = b.next()) {
            if (QTextList *l = b.textList())
                l->remove(b);
            QTextCursor c(b);
            QTextBlockFormat bf = b.blockFormat();
            // Indent is reset so the paragraph returns to the left edge once out of the list.
            bf.setIndent(0);
            c.setBlockFormat(bf);
        }
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        // setFormat restyles every item of an existing list, even items outside the selection;
        // otherwise a new list is made from the selected blocks.
        format.setIndent(1);
        if (list)
            list->setFormat(format);
        else
            cursor.createList(format);
    }
    cursor.endEditBlock();
    showFormatAtCaret();
}

void CRulerRichEditCtrl::shiftParagraphs(int direction)
{
    QTextCursor cursor = edit_->textCursor();
    QTextDocument *doc = edit_->document();
    const int end = cursor.selectionEnd();
    cursor.beginEditBlock();
    // Each selected block's left margin moves by kIndentStep, clamped at zero, so outdenting a
    // paragraph already at the edge leaves it there.
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid() && b.position() <= end; b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        bf.setLeftMargin(qMax(0.0, bf.leftMargin() + direction * kIndentStep));
        QTextCursor c(b);
        c.setBlockFormat(bf);
    }
    cursor.endEditBlock();
}

void CRulerRichEditCtrl::SetCurrentFontName(const QString &faceName)
{
    RichCharFormat f;
    f.mask = RichCharFormat::Face;
    f.faceName = faceName;
    edit_->SetSelectionCharFormat(f);
    // Focus goes back to the editor after using the combo box, so typing continues in the note.
    edit_->setFocus();
}

void CRulerRichEditCtrl::SetCurrentFontSize(double points)
{
    RichCharFormat f;
    f.mask = RichCharFormat::Height;
    f.pointSize = points;
    edit_->SetSelectionCharFormat(f);
    edit_->setFocus();
}

void CRulerRichEditCtrl::SetCurrentFontColor(const QColor &colour)
{
    RichCharFormat f;
    f.mask = RichCharFormat::Colour;
    f.colour = colour;
    edit_->SetSelectionCharFormat(f);
    // An "Automatic" choice is applied but not remembered, so the dialog keeps opening on the last
    // real colour.
    if (colour.isValid())
        lastColour_ = colour;
}

void CRulerRichEditCtrl::DoMoreColours()
{
    // An empty chooser turns "More Colours..." into no action.
    if (!chooser_)
        return;
    const QColor colour = chooser_(lastColour_, this);
    if (colour.isValid())
        SetCurrentFontColor(colour);
}

void CRulerRichEditCtrl::showFormatAtCaret()
{
    const QTextCursor cursor = edit_->textCursor();
    const QTextList *list = cursor.currentList();
    const bool bullet = list
        && (list->format().style() == QTextListFormat::ListDisc || list->format().style() == QTextListFormat::ListCircle
            || list->format().style() == QTextListFormat::ListSquare);
    // The alignment comes from the block at the cursor's position, which for a selection is its
    // moving end, not its anchor.
    toolbar_->ShowFormat(edit_->GetSelectionCharFormat(), cursor.blockFormat().alignment(), bullet);
}

} // namespace corvane
