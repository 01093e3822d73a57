/*
 * Loads the numbered reference texts compiled in as Qt resources and splits them into decoded
 * lines. The resource is registered on the first load, and each text is read whole from
 * ":/reference-texts/<id>". A text that cannot be opened gives empty bytes and so no lines.
 */
#include "reference/ReferenceTexts.h"

#include "platform/Windows1252.h"

#include <QFile>

// The resource file is compiled into this static library; referencing its
// initialiser here keeps the linker from dropping it.
static void InitReferenceTextResources()
{
    Q_INIT_RESOURCE(reference_texts);
}

namespace corvane {

QList<int> ReferenceTextIds()
{
    QList<int> ids;
    for (int id = kFirstReferenceText; id <= kLastReferenceText; ++id) {
        if (id != 270 && id != 280 && id != 296)
            ids.append(id);
    }
    return ids;
}

QByteArray LoadReferenceText(int id)
{
    // A function-local static runs the registration exactly once, however many texts are loaded.
    static const bool initialised = [] {
        InitReferenceTextResources();
        return true;
    }();
    Q_UNUSED(initialised);
    QFile file(QStringLiteral(":/reference-texts/%1").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList ReferenceTextLines(const QByteArray &bytes)
{
    QStringList lines;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && data[end] != '\n')
            ++end;
        qsizetype contentEnd = end;
        // A CR is dropped only when an LF follows: "A\r\nB" gives "A" and "B", while "A\r" at the
        // very end keeps its CR.
        if (end < size && contentEnd > start && data[contentEnd - 1] == '\r')
            --contentEnd;
        lines.append(DecodeWindows1252(data + start, contentEnd - start));
        start = end + 1;
    }
    return lines;
}

QStringList ReferenceTextLines(int id)
{
    return ReferenceTextLines(LoadReferenceText(id));
}

} // namespace corvane
