// The user's links and documents files: any bytes read without a fault, and
// deleting what was listed keeps every other line.

#include "web/LinksFiles.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> lines = ListFileLines(bytes);
    QByteArray joined;
    for (const QByteArray &line : lines) {
        if (line.size() > 259)
            std::abort();
        joined += line;
    }
    if (joined != bytes)
        std::abort(); // reading into lines loses nothing

    const QList<LinkRow> links = ReadLinkRows(bytes);
    if (!links.isEmpty()) {
        const QByteArray kept = WithoutLink(bytes, links.first().name);
        if (kept.size() >= bytes.size())
            std::abort(); // the chosen link's line is gone
        // Lines without '@' survive a deletion.
        for (const QByteArray &line : lines) {
            if (!line.contains('@') && !kept.contains(line))
                std::abort();
        }
    }
    const QStringList documents = ReadDocumentRows(bytes);
    if (!documents.isEmpty()) {
        const QByteArray kept = WithoutDocument(bytes, documents.first());
        if (kept.size() > bytes.size())
            std::abort();
    }
    return 0;
}
