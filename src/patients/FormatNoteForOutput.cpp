/*
 * Fills an editor with a note ready for output. It clears the editor, asks ComposeNoteForOutput
 * for the ordered segments and appends each segment at the end with its own alignment and
 * character format. The segment order is the output order, because every insert first moves the
 * cursor to the end.
 */
#include "patients/FormatNoteForOutput.h"

#include "patients/PhysicianHeader.h"
#include "richtext/CRichEditCtrl.h"

#include <QTextCursor>

namespace corvane {

namespace {
const char *const kOutputFace = "Trebuchet MS";

void moveToEnd(CRichEditCtrl &editor)
{
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    editor.setTextCursor(cursor);
}

void insertSegment(CRichEditCtrl &editor, const NoteSegment &segment)
{
    // Each segment is appended after the ones before it; without the move, an insert would land
    // wherever the cursor happened to be.
    moveToEnd(editor);
    editor.SetParagraphAlignment(segment.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    RichCharFormat format;
    // The mask names face, height, bold, italic, underline and colour, but italic and colour are
    // left at RichCharFormat's defaults.
    format.mask = RichCharFormat::Face | RichCharFormat::Height | RichCharFormat::Bold | RichCharFormat::Italic
        | RichCharFormat::Underline | RichCharFormat::Colour;
    format.faceName = QString::fromLatin1(kOutputFace);
    format.pointSize = 10;
    format.bold = segment.bold;
    format.underline = segment.underline ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
    editor.SetSelectionCharFormat(format);
    // The note keeps its own formatting when it is rich text.
    if (segment.kind == NoteSegment::Note)
        editor.ReplaceSelRTF(segment.text);
    else
        editor.ReplaceSel(segment.text, false);
}
} // namespace

void FormatNoteForOutput(
    CRichEditCtrl &editor, int noteType, const PatientBlockValues &patient, const QString &noteText)
{
    // The default font is set before the content is cleared, so the emptied document starts in
    // 12-point Trebuchet MS, while the inserted segments use 10 point.
    editor.SetDefaultFont(QString::fromLatin1(kOutputFace), 12);
    editor.SetRTF(QString());
    const QList<NoteSegment> segments = ComposeNoteForOutput(noteType, BuildPhysicianHeader(), patient, noteText);
    for (const NoteSegment &segment : segments)
        insertSegment(editor, segment);
}

} // namespace corvane
