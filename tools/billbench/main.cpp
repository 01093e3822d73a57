// orvik-billbench: the bill store on a practice's worth of bills (10,000 by
// default). Rounds, each interleaved with its baselines and each store
// operation in a fresh process: `cat` of the file, a process that loads the
// store (its first load after start and the later ones timed apart), one
// write of the file's bytes with fsync, a process that saves the store
// (first save after start and later ones apart). The medians of the ratios
// against their own round's baseline are printed at the end, wall clock and
// processor time side by side (on a busy machine the processor time is the
// steadier one).
//
//   orvik-billbench [rounds]      (7 by default)
// --help prints this and touches nothing. ORVIK_BENCH_DIR keeps the bills in
// that folder (generated when missing) instead of a temporary one, which is
// removed on every way out; ORVIK_BENCH_BILLS changes their number.
#include "../BenchFolder.h"
#include "../BenchRounds.h"

#include "billing/BillingDataTool.h"
#include "billing/BillingStore.h"
#include "platform/DataFolder.h"
#include "storage/TaggedRecordFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace corvane;

namespace {
const char kUsage[] = "usage: orvik-billbench [rounds]\n"
                      "  Times loading and saving the bill store against cat of its file and one\n"
                      "  write of the same bytes with fsync, in fresh processes, first call and\n"
                      "  later calls apart (rounds: 7 by default).\n"
                      "  ORVIK_BENCH_DIR=DIR   keep the bills in DIR (generated when missing)\n"
                      "  ORVIK_BENCH_BILLS=N   number of bills generated (10000)\n";

QString billFile(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(kBillingFileName));
}

int childLoad(BillingStore &store, const QString &folder)
{
    SetDataFolderOverride(folder);
    return bench::TimeInChild([&store](int) {
        store.Load(nullptr);
        return store.size() > 0;
    });
}

// The store loaded (not timed), then saved unchanged: the whole file
// rewritten safely each time.
int childSave(BillingStore &store, const QString &folder)
{
    SetDataFolderOverride(folder);
    store.Load(nullptr);
    if (store.size() == 0)
        return 1;
    return bench::TimeInChild([&store](int) { return store.Save(nullptr); });
}
} // namespace

int main(int argc, char **argv)
{
    BillingStore billing; // the store every measurement uses
    if (argc == 3 && std::strcmp(argv[1], "--child-load") == 0)
        return childLoad(billing, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--child-save") == 0)
        return childSave(billing, QString::fromLocal8Bit(argv[2]));
    // Options first: nothing is made for --help or a wrong argument.
    if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))) {
        std::fputs(kUsage, stdout);
        return argc == 2 ? 0 : 1;
    }
    int rounds = 7;
    if (argc == 2) {
        char *end = nullptr;
        rounds = int(std::strtol(argv[1], &end, 10));
        if (!end || *end != '\0' || rounds < 1) {
            std::fputs(kUsage, stderr);
            return 1;
        }
    }

    bench::BenchFolder folder(std::getenv("ORVIK_BENCH_DIR"), QStringLiteral("orvik-billbench-XXXXXX"));
    if (!folder.valid()) {
        std::fprintf(stderr, "Cannot make a temporary folder\n");
        return 1;
    }
    const QString path = billFile(folder.path());
    if (!QFile::exists(path)) {
        const int bills = qEnvironmentVariableIsSet("ORVIK_BENCH_BILLS")
            ? qEnvironmentVariableIntValue("ORVIK_BENCH_BILLS")
            : 10000;
        QString error;
        if (!GenerateBills(folder.path(), bills, 1500, 1, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes)) {
        std::fprintf(stderr, "Cannot read %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s: %.1f MB\n\n", qPrintable(path), double(bytes.size()) / 1048576.0);
    bench::RoundsPlan plan;
    plan.self = argv[0];
    plan.folder = folder.path();
    plan.files = QStringList { path };
    plan.loadMode = "--child-load";
    plan.writeMode = "--child-save";
    plan.writeName = "save";
    return bench::RunRounds(plan, rounds) > 0 ? 0 : 1;
}
