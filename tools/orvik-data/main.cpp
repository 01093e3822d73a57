// orvik-data: generates, dumps and checks the record files of a data folder
// with the program's own store code.
#include "AppointmentDataTool.h"
#include "KnownRecordFiles.h"
#include "PracticeGenerator.h"
#include "billing/BillingDataTool.h"
#include "prescriptions/PrescriptionDataTool.h"

#include "platform/DataFolder.h"
#include "storage/TaggedRecordFile.h"
#include "storage/TaggedStoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

using namespace corvane;

namespace {
// Writes to standard error and returns 2, which callers pass on as the exit code.
int usage()
{
    std::fprintf(stderr,
        "usage:\n"
        "  orvik-data generate DIR --patients N --visits M [--photo-kb K] [--appointments A] [--bills B] "
        "[--prescriptions R] [--seed S]\n"
        "      M is the number of chart entries in all, not per patient (the first N go one to each patient)\n"
        "  orvik-data dump FILE --fields N\n"
        "  orvik-data check DIR\n");
    return 2;
}

// Uses the first occurrence of name and parses the argument after it. Returns false when name is
// absent, is the last argument, or is followed by a non-number. *value is written whenever name is
// found, with 0 when nothing follows it.
bool option(const QStringList &args, const QString &name, long long *value)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return false;
    bool ok = false;
    *value = at + 1 < args.size() ? args.at(at + 1).toLongLong(&ok) : 0;
    return ok;
}

// args[0] is the program, args[1] is "generate" and args[2] is DIR. --patients and --visits are
// required and must be non-negative. The other parts run only after the practice is saved, each
// with the same seed, and the first failure exits with 1, leaving the files already written.
int generate(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    PracticeShape shape;
    long long v = 0;
    if (!option(args, QStringLiteral("--patients"), &v) || v < 0)
        return usage();
    shape.patients = int(v);
    if (!option(args, QStringLiteral("--visits"), &v) || v < 0)
        return usage();
    shape.visits = int(v);
    if (option(args, QStringLiteral("--photo-kb"), &v))
        shape.photoKb = int(v);
    if (option(args, QStringLiteral("--seed"), &v))
        shape.seed = quint32(v);
    QString error;
    if (!GeneratePractice(args.at(2), shape, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("generated %d patients, %d chart entries in %s\n", shape.patients, shape.visits,
        qPrintable(QDir(args.at(2)).absolutePath()));
    if (option(args, QStringLiteral("--appointments"), &v) && v > 0) {
        if (!GenerateAppointments(args.at(2), int(v), shape.seed, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("generated %lld appointments\n", v);
    }
    if (option(args, QStringLiteral("--bills"), &v) && v > 0) {
        // A practice of zero patients still passes 1 as the bills' patient count.
        if (!GenerateBills(args.at(2), int(v), qMax(1, shape.patients), shape.seed, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("generated %lld bills\n", v);
    }
    if (option(args, QStringLiteral("--prescriptions"), &v) && v > 0) {
        if (!GeneratePrescriptions(args.at(2), int(v), shape.seed, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("generated %lld prescriptions\n", v);
    }
    return 0;
}

// How many fields the first record of the file holds, or -1 when its first
// record cannot be followed to its "END".
int FieldsOfFirstRecord(const QByteArray &bytes)
{
    // Each field is a 10-character length followed by that many bytes. For example, "BEGIN\n"
    // followed by "         3abc" and "END\n" reads its length at 6, moves to 19, finds "END\n"
    // there and gives 1. A non-numeric or negative length, or one that runs past the end, gives
    // -1.
    if (!bytes.startsWith("BEGIN\n"))
        return -1;
    qsizetype at = 6;
    for (int fields = 0; at <= bytes.size(); ++fields) {
        if (bytes.mid(at, 4) == "END\n")
            return fields;
        bool ok = false;
        const long long length = bytes.mid(at, 10).trimmed().toLongLong(&ok);
        if (!ok || length < 0 || at + 10 + length > bytes.size())
            return -1;
        at += 10 + length;
    }
    return -1;
}

int dump(const QStringList &args)
{
    long long fields = 0;
    // --fields must be present and positive, because it tells the reader how many fields make one
    // record.
    if (args.size() < 3 || !option(args, QStringLiteral("--fields"), &fields) || fields <= 0)
        return usage();
    const QString path = args.at(2);
    TaggedReadResult read;
    const QList<TaggedRecord> records = ReadTaggedRecordFile(path, int(fields), &read);
    // When a file is readable but damaged, its first record is counted to tell a wrong --fields
    // from real damage. Only a clear mismatch stops the dump.
    if (read.damaged && !read.unreadable) {
        // A wrong field count reads as damage: say so instead of printing
        // the records it happened to find.
        QByteArray bytes;
        const int found = ReadWholeFile(path, &bytes) ? FieldsOfFirstRecord(bytes) : -1;
        if (found >= 0 && found != fields) {
            std::fprintf(stderr, "%s: its records have %d fields, not %lld. Nothing was dumped.\n",
                qPrintable(QDir::toNativeSeparators(path)), found, fields);
            return 1;
        }
    }
    for (const TaggedRecord &r : records) {
        // Each record is printed as one compact JSON array of its field texts.
        const QByteArray line = QJsonDocument(QJsonArray::fromStringList(r.texts())).toJson(QJsonDocument::Compact);
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
    }
    for (const QString &m : std::as_const(read.messages))
        std::fprintf(stderr, "%s\n", qPrintable(m.trimmed()));
    // Damage without any message still gets a summary line, so damage always shows on standard
    // error.
    if (read.damaged && read.messages.isEmpty())
        std::fprintf(stderr, "%s: DAMAGED: %s\n", qPrintable(QDir::toNativeSeparators(path)),
            qPrintable(TaggedStoreFile::ReadSummary(read, QStringLiteral("records"))));
    // Exits with 0 only when nothing was reported and nothing was damaged.
    return read.messages.isEmpty() && !read.damaged ? 0 : 1;
}

int check(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    // This makes GetDataFilePath resolve each known file inside DIR.
    SetDataFolderOverride(args.at(2));
    int damaged = 0;
    for (const KnownRecordFile &known : kKnownRecordFiles) {
        const QString name = QLatin1String(known.bareName);
        const QString path = GetDataFilePath(name);
        // A missing file is reported but does not count as damage.
        if (!QFileInfo::exists(path)) {
            std::printf("%s: missing\n", qPrintable(name));
            continue;
        }
        QByteArray bytes;
        if (!ReadWholeFile(path, &bytes)) {
            std::printf("%s: DAMAGED: cannot be read\n", qPrintable(name));
            ++damaged;
            continue;
        }
        const TaggedReadResult result = ParseTaggedRecords(bytes, known.fieldCount);
        // A sound file is exactly what its records write.
        QByteArray rewritten;
        // The records are encoded again and compared byte for byte, so a file the parser accepted
        // still fails if its bytes differ from what its records write.
        const bool exact = EncodeTaggedRecords(result.records, &rewritten, nullptr) && rewritten == bytes;
        if (result.damaged || !exact) {
            ++damaged;
            std::printf("%s: DAMAGED: %s%s\n", qPrintable(name),
                qPrintable(TaggedStoreFile::ReadSummary(result, QStringLiteral("records"))),
                exact ? "" : " Bytes differ from what the records write.");
            for (const QString &m : result.messages)
                std::printf("  %s\n", qPrintable(m.trimmed()));
        } else {
            std::printf("%s: %lld records, %lld bytes, ok\n", qPrintable(name),
                static_cast<long long>(result.records.size()), static_cast<long long>(bytes.size()));
        }
    }
    // Exits with 1 if any known file is unreadable or damaged. Missing files alone leave 0.
    return damaged == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    // QCoreApplication supplies arguments(). The command word in args[1] chooses the handler, and
    // an unknown word gives usage and exit code 2.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return usage();
    const QString command = args.at(1);
    if (command == QLatin1String("generate"))
        return generate(args);
    if (command == QLatin1String("dump"))
        return dump(args);
    if (command == QLatin1String("check"))
        return check(args);
    return usage();
}
