// Feeds arbitrary bytes to the RTF reader, then writes what it read and reads
// that again: neither may crash, hang or leak, and the writer's output must
// stay 7-bit.

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Inputs that do not begin as rich text are refused at once; give them the
    // header so that every input reaches the parser.
    if (!corvane::IsRichText(bytes))
        bytes.prepend("{\\rtf1 ");
    QTextDocument doc;
    corvane::RtfReader::Read(bytes, &doc);
    const QByteArray written = corvane::RtfWriter::Write(doc);
    for (const char c : written) {
        if (static_cast<unsigned char>(c) >= 0x80)
            std::abort();
    }
    QTextDocument again;
    corvane::RtfReader::Read(written, &again);
    return 0;
}
