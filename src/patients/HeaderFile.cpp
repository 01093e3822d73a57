/*
 * Reads and writes the header dialogs' line files as Windows-1252 bytes in the data folder.
 * ReadHeaderLines splits the text on line feeds. WriteHeaderLines flattens line breaks in each
 * value, refuses the whole save if any character cannot be encoded, and otherwise hands the bytes
 * to SaveFileSafely.
 */
#include "patients/HeaderFile.h"

#include "platform/DataFolder.h"
#include "platform/Windows1252.h"
#include "storage/SafeSave.h"
#include "storage/TaggedRecordFile.h"

namespace corvane {

bool ReadHeaderLines(const QString &bareName, QStringList *lines)
{
    lines->clear();
    QByteArray bytes;
    if (!ReadWholeFile(GetDataFilePath(bareName), &bytes))
        return false;
    const QString text = DecodeWindows1252(bytes);
    qsizetype start = 0;
    // A final line feed adds no empty line, because the loop ends once start passes the text.
    // Example: "a\r\nb\n" gives "a" and "b". An empty file gives no lines.
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines->append(line);
        start = end + 1;
    }
    return true;
}

bool WriteHeaderLines(const QString &bareName, const QStringList &values, QString *error)
{
    QByteArray bytes;
    QString unstorable;
    for (const QString &value : values) {
        // A line break inside a value would shift every later line.
        QString line = value;
        line.replace(u'\r', u' ').replace(u'\n', u' ');
        // Every value is checked before the error is reported, so the message names all unstorable
        // characters at once.
        if (!AppendWindows1252(bytes, line))
            unstorable += UnstorableCharacters(line);
        bytes.append('\n');
    }
    if (!unstorable.isEmpty()) {
        if (error)
            *error = UnstorableTextMessage(unstorable);
        return false;
    }
    // This is reached only when every value encoded, so no partial file is ever saved.
    return SaveFileSafely(GetDataFilePath(bareName), bytes, error);
}

} // namespace corvane
