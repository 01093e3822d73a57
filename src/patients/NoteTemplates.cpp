/*
 * Reads a data-folder file whole and decodes it from Windows-1252; if the read fails, the result
 * is an empty string.
 */
#include "patients/NoteTemplates.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"
#include "storage/TaggedRecordFile.h"

namespace corvane {

QString ReadNoteTemplate(const QString &bareName)
{
    QByteArray bytes;
    if (!ReadWholeFile(GetDataFilePath(bareName), &bytes))
        return QString();
    return DecodeWindows1252(bytes);
}

} // namespace corvane
