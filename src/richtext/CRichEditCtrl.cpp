/*
 * Implements a rich-text edit control on QTextEdit with the calls of a platform rich edit control.
 * It covers content and selection as rich text, character offsets for selections, visual line
 * queries, masked character formats and paragraph alignment. Rich text is read by RtfReader and
 * written by RtfWriter, both working on the QTextDocument the editor shows. SetRTF swaps in a new
 * document, so a pointer to the earlier document() is not valid after it. Clipboard data carries
 * rich text beside plain text; Ctrl formatting keys are handled here, and key releases and mouse
 * presses are re-emitted as signals.
 */
#include "richtext/CRichEditCtrl.h"

#include "platform/Fonts.h"
#include "platform/Windows1252.h"
#include "richtext/RichTextPages.h"
#include "richtext/RtfImages.h"
#include "richtext/RtfMime.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfUnits.h"
#include "richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>

namespace corvane {

namespace {

QString NormalisedLineEnds(QString text)
{
    // CR LF is replaced before lone CRs, or each CR LF would become two breaks: "a\r\nb\rc" gives
    // "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString AsControlText(QString text)
{
    // The cursor's selected text marks paragraph breaks with U+2029 and line breaks with U+2028;
    // these become CR and vertical tab.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    text.replace(QChar::LineSeparator, QLatin1Char('\v'));
    return text;
}

} // namespace

CRichEditCtrl::CRichEditCtrl(QWidget *parent)
    : QTextEdit(parent)
{
    // Faces named by notes from Windows (Calibri, Arial, ...) show in their
    // installed stand-ins while the documents keep the original names.
    SetRtfFaceStandIn(&FreeFamilyFor);
    setAcceptRichText(true);
    applyDocumentDefaults(document());
    SetDefaultFont(QStringLiteral("Arial"), 10);
    connect(this, &QTextEdit::textChanged, this, &CRichEditCtrl::contentChanged);
}

void CRichEditCtrl::applyDocumentDefaults(QTextDocument *doc)
{
    doc->setIndentWidth(kRtfListIndentPixels);
    QTextOption option = doc->defaultTextOption();
    // Half an inch, the default tab stop of rich text.
    option.setTabStopDistance(720 / kTwipsPerPixel);
    doc->setDefaultTextOption(option);
}

void CRichEditCtrl::SetRTF(const QString &text)
{
    // The text is read into a document of its own, which has no layout yet,
    // and then shown: read into the shown document, every paragraph would be
    // laid out again as it grows, and a long note took seconds to open.
    QTextDocument *shown = document();
    auto *doc = new QTextDocument(this);
    // The new document copies the shown one's default font and margin, so the text lays out the
    // same after the swap.
    doc->setDefaultFont(shown->defaultFont());
    doc->setDocumentMargin(shown->documentMargin());
    // Undo is off while the content is built, so loading is not an undoable step; it is turned
    // back on before the document is shown.
    doc->setUndoRedoEnabled(false);
    applyDocumentDefaults(doc);
    // Text that IsRichText rejects is inserted as plain text in the default face, with its line
    // ends made uniform.
    if (IsRichText(text)) {
        RtfReader::Read(EncodeRichTextWindows1252(text), doc);
    } else {
        QTextCursor cursor(doc);
        QTextCharFormat format;
        format.setFontFamilies(FontFamiliesForFace(doc->defaultFont().families().value(0)));
        cursor.insertText(NormalisedLineEnds(text), format);
    }
    doc->setUndoRedoEnabled(true);
    // The editor's first document belongs to its text control, which
    // deletes it when another is set; the ones made here belong to this
    // editor.
    const bool ours = shown->parent() == this;
    setDocument(doc);
    if (ours)
        delete shown;
    // The caret at the beginning, typing in the format found there.
    setTextCursor(QTextCursor(doc));
}

QString CRichEditCtrl::GetRTF() const
{
    return QString::fromLatin1(RtfWriter::Write(*document()));
}

QString CRichEditCtrl::GetSelectionRTF() const
{
    return QString::fromLatin1(RtfWriter::WriteSelection(textCursor()));
}

void CRichEditCtrl::ReplaceSelRTF(const QString &text)
{
    QTextCursor cursor = textCursor();
    if (IsRichText(text))
        RtfReader::Insert(EncodeRichTextWindows1252(text), cursor);
    else
        cursor.insertText(NormalisedLineEnds(text));
    setTextCursor(cursor);
}

QString CRichEditCtrl::GetSelText() const
{
    return AsControlText(textCursor().selectedText());
}

int CRichEditCtrl::GetTextLength() const
{
    return RichTextLength(*document());
}

int CRichEditCtrl::GetLineCount() const
{
    // Asking for the document size forces the layout, so every block's line count is current.
    document()->documentLayout()->documentSize(); // completes the layout
    int count = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        count += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    return count;
}

QString CRichEditCtrl::GetLine(int index) const
{
    if (index < 0)
        return {};
    document()->documentLayout()->documentSize();
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const int lines = b.layout() ? b.layout()->lineCount() : 0;
        if (index >= qMax(1, lines)) {
            index -= qMax(1, lines);
            continue;
        }
        QString text;
        if (lines > 0) {
            const QTextLine line = b.layout()->lineAt(index);
            text = b.text().mid(line.textStart(), line.textLength());
        }
        const bool lastLine = index == qMax(1, lines) - 1;
        // The last line of a block followed by another gets a CR for the paragraph break; the
        // document's final line gets none.
        if (lastLine && b.next().isValid())
            text.append(QLatin1Char('\r'));
        return AsControlText(text);
    }
    return {};
}

void CRichEditCtrl::SetSel(int start, int end)
{
    QTextCursor cursor = textCursor();
    const int length = GetTextLength();
    // A negative start only removes the selection, leaving the caret where it is.
    if (start < 0) {
        cursor.clearSelection();
        setTextCursor(cursor);
        return;
    }
    // An end past the text, or a negative end, means the end of the text, so SetSel(0, -1) selects
    // everything. Start is clamped too, and a start beyond end selects backwards.
    if (end < 0 || end > length)
        end = length;
    start = qMin(start, length);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void CRichEditCtrl::GetSel(int &start, int &end) const
{
    const QTextCursor cursor = textCursor();
    start = cursor.selectionStart();
    end = cursor.selectionEnd();
}

void CRichEditCtrl::ReplaceSel(const QString &text, bool canUndo)
{
    QTextDocument *doc = document();
    // With canUndo false the insertion is made with undo off, so it is not recorded as an undoable
    // step.
    if (!canUndo)
        doc->setUndoRedoEnabled(false);
    QTextCursor cursor = textCursor();
    cursor.insertText(NormalisedLineEnds(text));
    setTextCursor(cursor);
    if (!canUndo)
        doc->setUndoRedoEnabled(true);
}

void CRichEditCtrl::mergeFormatOnSelection(const QTextCharFormat &format, bool clearColour)
{
    QTextCursor cursor = textCursor();
    // With no selection the format is merged into the caret's format and made current, so only
    // what is typed next takes it.
    if (!cursor.hasSelection()) {
        QTextCharFormat current = cursor.charFormat();
        current.merge(format);
        if (clearColour)
            current.clearForeground();
        cursor.setCharFormat(current);
        setTextCursor(cursor);
        setCurrentCharFormat(current);
        return;
    }
    // One edit block makes the merge and the colour clearing a single undo step.
    cursor.beginEditBlock();
    cursor.mergeCharFormat(format);
    if (clearColour) {
        // The automatic colour is the absence of one: take the property off
        // each run of the selection.
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        QTextCursor run(document());
        for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // Each fragment is clipped to the selection: with a selection of 5 to 12 and a
                // fragment of 0 to 8, only 5 to 8 changes.
                const int from = qMax(start, f.position());
                const int to = qMin(end, f.position() + f.length());
                if (from >= to)
                    continue;
                QTextCharFormat cf = f.charFormat();
                if (!cf.hasProperty(QTextFormat::ForegroundBrush))
                    continue;
                cf.clearForeground();
                run.setPosition(from);
                run.setPosition(to, QTextCursor::KeepAnchor);
                // setCharFormat replaces rather than merges, so the fragment keeps its other
                // properties while only the colour is dropped.
                run.setCharFormat(cf);
            }
        }
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void CRichEditCtrl::SetSelectionCharFormat(const RichCharFormat &format)
{
    QTextCharFormat f;
    if (format.mask & RichCharFormat::Face)
        f.setFontFamilies(FontFamiliesForFace(format.faceName));
    // A size of zero or less is ignored even when Height is in the mask.
    if ((format.mask & RichCharFormat::Height) && format.pointSize > 0)
        f.setFontPointSize(format.pointSize);
    if (format.mask & RichCharFormat::Bold)
        f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    if (format.mask & RichCharFormat::Italic)
        f.setFontItalic(format.italic);
    if (format.mask & RichCharFormat::Strike)
        f.setFontStrikeOut(format.strike);
    if (format.mask & RichCharFormat::Underline)
        f.setUnderlineStyle(format.underline);
    const bool colour = format.mask & RichCharFormat::Colour;
    if (colour && format.colour.isValid())
        f.setForeground(format.colour);
    // A colour in the mask but invalid stands for the automatic colour, which clears the
    // foreground instead of setting one.
    mergeFormatOnSelection(f, colour && !format.colour.isValid());
}

RichCharFormat CRichEditCtrl::GetSelectionCharFormat() const
{
    const QTextCursor cursor = textCursor();
    QTextCharFormat f;
    if (cursor.hasSelection()) {
        // The format of the selection's first character.
        QTextCursor first(document());
        first.setPosition(cursor.selectionStart());
        // charFormat reads the character before the cursor position, here the first selected one.
        first.setPosition(cursor.selectionStart() + 1, QTextCursor::KeepAnchor);
        f = first.charFormat();
    } else {
        f = currentCharFormat();
    }
    RichCharFormat r;
    // Every field is reported, so the mask is always full; an unset face or size falls back to the
    // document's default font.
    r.mask = RichCharFormat::Face | RichCharFormat::Height | RichCharFormat::Bold | RichCharFormat::Italic
        | RichCharFormat::Underline | RichCharFormat::Colour | RichCharFormat::Strike;
    const QFont font = document()->defaultFont();
    r.faceName = f.property(QTextFormat::FontFamilies).toStringList().value(0, font.families().value(0));
    r.pointSize = f.fontPointSize() > 0 ? f.fontPointSize() : font.pointSizeF();
    // Weights from DemiBold up count as bold; without a weight property the default font decides.
    r.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : font.bold();
    r.italic = f.fontItalic();
    r.strike = f.fontStrikeOut();
    r.underline = f.underlineStyle();
    // The colour is set only when the format carries one; otherwise it is left untouched.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        r.colour = f.foreground().color();
    return r;
}

void CRichEditCtrl::SetParagraphAlignment(Qt::Alignment alignment)
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat f;
    f.setAlignment(alignment);
    // mergeBlockFormat reaches every paragraph the selection touches, or the caret's paragraph
    // when nothing is selected.
    cursor.mergeBlockFormat(f);
    setTextCursor(cursor);
}

void CRichEditCtrl::SetDefaultFont(const QString &faceName, double pointSize)
{
    QFont font;
    font.setFamilies(FontFamiliesForFace(faceName));
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    document()->setDefaultFont(font);
    QTextCharFormat f;
    f.setFontFamilies(FontFamiliesForFace(faceName));
    if (pointSize > 0)
        f.setFontPointSize(pointSize);
    // A selection keeps its formats; the caret takes the font for what is
    // typed or inserted next.
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        QTextCharFormat current = cursor.charFormat();
        current.merge(f);
        cursor.setCharFormat(current);
        setTextCursor(cursor);
    }
}

bool CRichEditCtrl::InsertPictureFile(const QString &path)
{
    const QImage image(path);
    // A missing or unreadable file inserts nothing and returns false.
    if (image.isNull())
        return false;
    QTextImageFormat format;
    format.setName(AddRtfImage(document(), image));
    format.setWidth(image.width());
    format.setHeight(image.height());
    QTextCursor cursor = textCursor();
    cursor.insertImage(format);
    setTextCursor(cursor);
    return true;
}

int CRichEditCtrl::FormatRange(QPainter *painter, const QRectF &rect, int from, bool draw) const
{
    return FormatRichTextRange(*document(), painter, rect, from, draw);
}

QMimeData *CRichEditCtrl::createMimeDataFromSelection() const
{
    QMimeData *mime = QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        // The plain text taken from the fragment uses ordinary line breaks, and rich text of the
        // selection is added next to Qt's own formats.
        mime->setText(cursor.selection().toPlainText());
        PutRtfOnMime(mime, RtfWriter::WriteSelection(cursor));
    }
    return mime;
}

bool CRichEditCtrl::canInsertFromMimeData(const QMimeData *source) const
{
    // The order is rich text, then an image, then whatever QTextEdit accepts; insertFromMimeData
    // tries them in the same order.
    return !RtfFromMime(source).isEmpty() || source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void CRichEditCtrl::insertFromMimeData(const QMimeData *source)
{
    const QByteArray rtf = RtfFromMime(source);
    if (!rtf.isEmpty()) {
        QTextCursor cursor = textCursor();
        RtfReader::Insert(rtf, cursor);
        setTextCursor(cursor);
        return;
    }
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            QTextImageFormat format;
            format.setName(AddRtfImage(document(), image));
            format.setWidth(image.width());
            format.setHeight(image.height());
            QTextCursor cursor = textCursor();
            cursor.insertImage(format);
            setTextCursor(cursor);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

// The keys the platform rich-text control formats with: Ctrl+B, Ctrl+I and
// Ctrl+U toggle, Ctrl+L, Ctrl+E and Ctrl+R align.
bool CRichEditCtrl::formattingKey(QKeyEvent *event)
{
    // Only Ctrl on its own counts, so Ctrl+Shift+B is passed on; a read-only control passes every
    // key to QTextEdit.
    if (event->modifiers() != Qt::ControlModifier || isReadOnly())
        return false;
    // Toggles follow the first selected character: when that character is underlined, Ctrl+U
    // removes underline from the whole selection.
    const RichCharFormat current = GetSelectionCharFormat();
    RichCharFormat f;
    switch (event->key()) {
    case Qt::Key_B:
        f.mask = RichCharFormat::Bold;
        f.bold = !current.bold;
        break;
    case Qt::Key_I:
        f.mask = RichCharFormat::Italic;
        f.italic = !current.italic;
        break;
    case Qt::Key_U:
        f.mask = RichCharFormat::Underline;
        f.underline = current.underline == QTextCharFormat::NoUnderline ? QTextCharFormat::SingleUnderline
                                                                        : QTextCharFormat::NoUnderline;
        break;
    case Qt::Key_L:
        SetParagraphAlignment(Qt::AlignLeft);
        return true;
    case Qt::Key_E:
        SetParagraphAlignment(Qt::AlignHCenter);
        return true;
    case Qt::Key_R:
        SetParagraphAlignment(Qt::AlignRight);
        return true;
    default:
        return false;
    }
    SetSelectionCharFormat(f);
    return true;
}

void CRichEditCtrl::keyPressEvent(QKeyEvent *event)
{
    if (formattingKey(event)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void CRichEditCtrl::keyReleaseEvent(QKeyEvent *event)
{
    QTextEdit::keyReleaseEvent(event);
    // Emitted after the base handling, so listeners see the text the key produced.
    emit keyReleased();
}

void CRichEditCtrl::mousePressEvent(QMouseEvent *event)
{
    // The right-button signal comes before the base handler and carries the screen position; the
    // left-button one comes after, once the caret has moved.
    if (event->button() == Qt::RightButton)
        emit rightButtonPressed(event->globalPosition().toPoint());
    QTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit leftButtonClicked();
}

void CRichEditCtrl::contextMenuEvent(QContextMenuEvent *event)
{
    // With standardContextMenu_ off, the event is accepted, so no menu is shown and the event goes
    // no further.
    if (standardContextMenu_)
        QTextEdit::contextMenuEvent(event);
    else
        event->accept();
}

} // namespace corvane
