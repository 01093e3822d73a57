/*
 * Splits header bytes into lines and joins lines back into bytes, both through Windows-1252.
 * Writing gathers the unstorable characters of every line before refusing, so one message names
 * them all.
 */
#include "storage/HeaderLines.h"

#include "platform/Windows1252.h"
#include "storage/TaggedRecordFile.h"

namespace corvane {

void ReadHeaderLines(const QByteArray &bytes, QString *lines, int count)
{
    qsizetype pos = 0;
    for (int i = 0; i < count && pos < bytes.size(); ++i) {
        qsizetype end = bytes.indexOf('\n', pos);
        if (end < 0)
            end = bytes.size();
        qsizetype stop = end;
        if (stop > pos && bytes.at(stop - 1) == '\r')
            --stop;
        lines[i] = DecodeWindows1252(bytes.mid(pos, stop - pos));
        // For "A\r\nB", the first line is "A" and pos becomes 3; the last line has no line feed,
        // so end is the size and pos passes it, ending the loop.
        pos = end + 1;
    }
}

bool HeaderLinesBytes(const QString *lines, int count, const char *lineEnd, QByteArray *bytes, QString *error)
{
    bytes->clear();
    QString unstorable;
    for (int i = 0; i < count; ++i) {
        QString flat = lines[i];
        flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!AppendWindows1252(*bytes, flat))
            unstorable += UnstorableCharacters(flat);
        bytes->append(lineEnd);
    }
    if (unstorable.isEmpty())
        return true;
    if (error)
        *error = UnstorableTextMessage(unstorable);
    // Clearing here leaves a refused header with no bytes, not the lines before the failure.
    bytes->clear();
    return false;
}

} // namespace corvane
