#pragma once

#include <QColor>
#include <QTextCharFormat>
#include <QTextEdit>

class QPainter;

namespace corvane {

// A character format as the program sets it on a selection: only the fields
// named in `mask` are applied. An invalid colour is the automatic colour.
struct RichCharFormat {
    enum Field { Face = 1, Height = 2, Bold = 4, Italic = 8, Underline = 16, Colour = 32, Strike = 64 };
    int mask = 0;
    QString faceName;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    // The kind of underline; NoUnderline removes it. The spelling check marks
    // words with DotLine.
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    QColor colour;
};

// The rich-text control: a text editor whose content is read and written as
// rich text (RTF), with the operations the program's screens use on it.
// Character positions count every paragraph end as one character; a picture
// is one character.
class CRichEditCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit CRichEditCtrl(QWidget *parent = nullptr);

    // Replaces the whole content. A text that begins as rich text ("{\rtf")
    // is read as formatted text; any other text is taken as plain text. The
    // undo history starts afresh.
    void SetRTF(const QString &text);
    // The whole content as 7-bit rich text.
    QString GetRTF() const;
    // The selection as rich text (a document of its own).
    QString GetSelectionRTF() const;
    // Replaces the selection with formatted text (rich text) or plain text.
    void ReplaceSelRTF(const QString &text);

    // The selected text; paragraph ends read as "\r", line breaks as "\v".
    QString GetSelText() const;
    int GetTextLength() const;
    // Display lines (a wrapped line counts as a line). A paragraph's last line
    // ends with "\r" (except the last paragraph's), so that the lengths of the
    // lines before one add up to its first character's position.
    int GetLineCount() const;
    QString GetLine(int index) const;
    // Selects from start to end; an end of -1 (or beyond the text) selects to
    // the end. A start of -1 removes the selection and keeps the caret.
    void SetSel(int start, int end);
    void GetSel(int &start, int &end) const;
    // Replaces the selection with plain text in the selection's format; the
    // step is undoable or, when canUndo is false, clears the undo history.
    void ReplaceSel(const QString &text, bool canUndo = true);

    // Applies the masked fields to the selection (to the caret's format for
    // new text when nothing is selected).
    void SetSelectionCharFormat(const RichCharFormat &format);
    RichCharFormat GetSelectionCharFormat() const;
    // Left, centred or right (or justified) for the paragraphs of the selection.
    void SetParagraphAlignment(Qt::Alignment alignment);
    // The font for new text, and the face and size of text that names none.
    void SetDefaultFont(const QString &faceName, double pointSize);

    // Embeds a picture file at the selection; false when it is not a picture.
    bool InsertPictureFile(const QString &path);
    // Lays the content out page by page; see FormatRichTextRange.
    int FormatRange(QPainter *painter, const QRectF &rect, int from, bool draw = true) const;

    // Whether the standard context menu shows on a right click (screens that
    // offer their own popup turn it off).
    void SetStandardContextMenu(bool on) { standardContextMenu_ = on; }

signals:
    // Every change of the content, by the user or by the program.
    void contentChanged();
    void keyReleased();
    void leftButtonClicked();
    void rightButtonPressed(const QPoint &globalPosition);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void mergeFormatOnSelection(const QTextCharFormat &format, bool clearColour);
    bool formattingKey(QKeyEvent *event);
    void applyDocumentDefaults(QTextDocument *doc);

    bool standardContextMenu_ = true;
};

} // namespace corvane
