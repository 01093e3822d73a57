/*
 * Appends a note type's header picture at the end of an editor. It first loads the data-folder
 * file into a QImage to check that the file exists and decodes.
 */
#include "patients/InsertHeaderPicture.h"

#include "patients/NoteOutput.h"
#include "platform/DataFolder.h"
#include "platform/Messages.h"
#include "richtext/CRichEditCtrl.h"

#include <QImage>
#include <QTextCursor>

namespace corvane {

bool InsertHeaderPicture(CRichEditCtrl &editor, NoteType type)
{
    const QString name = HeaderPictureName(type);
    // A type with no picture name gets a null image, so it shares the failure message with an
    // unreadable file.
    const QImage picture = name.isEmpty() ? QImage() : QImage(GetDataFilePath(name));
    if (picture.isNull()) {
        ShowImportantMessage(QStringLiteral("Load Bitmap failed"));
        return false;
    }
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    editor.setTextCursor(cursor);
    // A line break goes in before the picture so that the picture starts a new line. The result is
    // whatever InsertPictureFile reports.
    editor.ReplaceSel(QStringLiteral("\r\n"), false);
    return editor.InsertPictureFile(GetDataFilePath(name));
}

} // namespace corvane
