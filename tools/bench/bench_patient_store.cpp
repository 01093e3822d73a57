// Benchmarks of the patient store on a ten-year practice (1,500 patients,
// 15,000 chart entries of about 8 KB of notes, 200 KB photos on half the
// clinical records), each beside the plain file operation it is held to:
// load against `cat` of the same files, an update against writing both
// files once with fsync. Resident memory is measured in a fresh process.
//
// First come rounds that each start fresh processes, interleaved with their
// baselines: `cat` of both files, a process that loads the store (its first
// load after start and the later ones timed apart), writing both files once
// with fsync, a process that updates a chart entry (first update after start
// and later ones apart). The medians of the ratios are printed at the end.
// Then the Google Benchmark runs (filter them with --benchmark_filter).
//
//   bench_patient_store [--rounds=N] [google benchmark options]
// --rounds=0 skips the rounds (5 by default). --help prints the options and
// touches nothing. Environment: ORVIK_BENCH_DIR keeps the practice in that
// folder (generated when missing) instead of a temporary one, which is
// removed on every way out (a signal included);
// ORVIK_BENCH_PATIENTS, ORVIK_BENCH_VISITS (chart entries in all) and
// ORVIK_BENCH_PHOTO_KB change its size.
#include "../BenchFolder.h"
#include "../BenchRounds.h"
#include "PracticeGenerator.h"

#include "patients/PatientStore.h"
#include "platform/DataFolder.h"
#include "storage/TaggedRecordFile.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace corvane;

namespace {
QString g_folder;
// The store main makes; the benchmark functions take no arguments.
PatientStore *g_store = nullptr;
PatientStore &Store()
{
    return *g_store;
}

QString patientFile()
{
    return GetDataFilePath(QLatin1String(kPatientFileName));
}
QString clinicalFile()
{
    return GetDataFilePath(QLatin1String(kClinicalFileName));
}

qint64 filesSize()
{
    return QFileInfo(patientFile()).size() + QFileInfo(clinicalFile()).size();
}

long residentKb()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    }
    std::fclose(f);
    return kb;
}

int envInt(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

void BM_CatBothFiles(benchmark::State &state)
{
    const std::string command
        = "cat '" + patientFile().toStdString() + "' '" + clinicalFile().toStdString() + "' > /dev/null";
    // cat's own processor time, for comparing on a busy machine.
    const double before = bench::ChildrenCpuMs();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cat failed");
    }
    state.counters["cat_cpu_ms"] = (bench::ChildrenCpuMs() - before) / double(state.iterations());
}

void BM_Load(benchmark::State &state)
{
    PatientStore &store = Store();
    for (auto _ : state) {
        store.ReloadPatientStore(nullptr);
        benchmark::DoNotOptimize(store.Patients().size());
    }
    state.counters["entries"] = double(store.Patients().size());
}

void BM_WriteBothFilesWithFsync(benchmark::State &state)
{
    QByteArray patients;
    QByteArray clinicals;
    ReadWholeFile(patientFile(), &patients);
    ReadWholeFile(clinicalFile(), &clinicals);
    const QString a = g_folder + QStringLiteral("/plain-copy-a");
    const QString b = g_folder + QStringLiteral("/plain-copy-b");
    for (auto _ : state) {
        bench::WriteWithFsync(a, patients);
        bench::WriteWithFsync(b, clinicals);
    }
    QFile::remove(a);
    QFile::remove(b);
}

void BM_UpdateChartEntry(benchmark::State &state)
{
    PatientStore &store = Store();
    store.ReloadPatientStore(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList row = store.ListPatients().at(int(state.iterations()) % 50);
        const QString entry = store.ListChartEntries(row.at(1), row.at(0)).first();
        QString datePart;
        QString timePart;
        SplitChartEntryText(entry, &datePart, &timePart);
        store.SelectChartEntry(store.FindChartEntryInText(datePart, timePart));
        ChartEntryEdit edit;
        edit.selectedEntryText = entry;
        edit.identity = store.Current().identity;
        edit.date = store.Current().date;
        edit.time = store.Current().time;
        edit.shownNote = NoteType::SoapNote;
        edit.editorRichText = store.Current().note(NoteType::SoapNote).chopped(2);
        state.ResumeTiming();
        if (!store.UpdateChartEntry(edit, nullptr).saved)
            state.SkipWithError("update failed");
    }
}

void BM_AddChartEntry(benchmark::State &state)
{
    PatientStore &store = Store();
    store.ReloadPatientStore(nullptr);
    store.SelectChartEntry(0);
    for (auto _ : state) {
        if (!store.AddChartEntry(QStringLiteral("Monday, January 06, 2025"), QStringLiteral("9:00:00 AM"), nullptr))
            state.SkipWithError("add failed");
    }
}

void BM_ListPatients(benchmark::State &state)
{
    PatientStore &store = Store();
    store.ReloadPatientStore(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ListPatients().size());
}

void BM_ListChartEntries(benchmark::State &state)
{
    PatientStore &store = Store();
    store.ReloadPatientStore(nullptr);
    const QStringList row = store.ListPatients().first();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ListChartEntries(row.at(1), row.at(0)).size());
}

BENCHMARK(BM_CatBothFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_WriteBothFilesWithFsync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_UpdateChartEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_AddChartEntry)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ListPatients)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListChartEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's time for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            ms[run.run_name.function_name] = run.GetAdjustedRealTime();
            cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
            const auto cat = run.counters.find("cat_cpu_ms");
            if (cat != run.counters.end())
                cpu[run.run_name.function_name] = cat->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
    std::map<std::string, double> cpu; // processor time of the process doing the work
};

// Run in a fresh process, so that nothing but the loaded store is resident.
int measureMemory(const QString &folder)
{
    SetDataFolderOverride(folder);
    const long before = residentKb();
    Store().ReloadPatientStore(nullptr);
    const long after = residentKb();
    std::printf("%ld\n", after - before);
    return 0;
}

long loadedStoreKb(const char *self)
{
    const std::string command = std::string("'") + self + "' --measure-memory '" + g_folder.toStdString() + "'";
    FILE *p = ::popen(command.c_str(), "r");
    long kb = -1;
    if (p) {
        if (std::fscanf(p, "%ld", &kb) != 1)
            kb = -1;
        ::pclose(p);
    }
    return kb;
}

// In a fresh process: the first load after start, then the later ones.
int childLoad(const QString &folder)
{
    SetDataFolderOverride(folder);
    PatientStore &store = Store();
    return bench::TimeInChild([&store](int) {
        store.ReloadPatientStore(nullptr);
        return !store.Patients().isEmpty();
    });
}

bool updateOne(PatientStore &store, int which)
{
    const QList<QStringList> rows = store.ListPatients();
    const QStringList row = rows.at(which % int(rows.size()));
    const QString entry = store.ListChartEntries(row.at(1), row.at(0)).first();
    QString datePart;
    QString timePart;
    SplitChartEntryText(entry, &datePart, &timePart);
    store.SelectChartEntry(store.FindChartEntryInText(datePart, timePart));
    ChartEntryEdit edit;
    edit.selectedEntryText = entry;
    edit.identity = store.Current().identity;
    edit.date = store.Current().date;
    edit.time = store.Current().time;
    edit.shownNote = NoteType::SoapNote;
    edit.editorRichText = store.Current().note(NoteType::SoapNote).chopped(2);
    return store.UpdateChartEntry(edit, nullptr).saved;
}

// In a fresh process: the store loaded (not timed), the first update after
// start, then the later ones. Each update is the store's whole operation:
// both files rewritten and read back.
int childUpdate(const QString &folder)
{
    SetDataFolderOverride(folder);
    PatientStore &store = Store();
    store.ReloadPatientStore(nullptr);
    return bench::TimeInChild([&store](int call) { return updateOne(store, call); });
}

// The rounds: fresh processes, interleaved with their baselines.
void runRounds(const char *self, int rounds)
{
    bench::RoundsPlan plan;
    plan.self = self;
    plan.folder = g_folder;
    plan.files = QStringList { patientFile(), clinicalFile() };
    plan.loadMode = "--child-load";
    plan.writeMode = "--child-update";
    plan.writeName = "update";
    plan.decimals = 0;
    bench::RunRounds(plan, rounds);
    std::printf("\n");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    PatientStore patients; // the store every measurement uses
    g_store = &patients;
    if (argc == 3 && std::string(argv[1]) == "--measure-memory")
        return measureMemory(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--child-load")
        return childLoad(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--child-update")
        return childUpdate(QString::fromLocal8Bit(argv[2]));

    int rounds = 5;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::atoi(argv[i] + 9);
        else
            args.push_back(argv[i]);
    }
    int benchArgc = int(args.size());
    // Options first: --help ends here, before any practice is made.
    benchmark::Initialize(&benchArgc, args.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data()))
        return 1;

    // A temporary practice goes on every way out, a signal included.
    bench::BenchFolder folder(std::getenv("ORVIK_BENCH_DIR"), QStringLiteral("orvik-bench-XXXXXX"));
    if (!folder.valid()) {
        std::fprintf(stderr, "Cannot make a temporary folder\n");
        return 1;
    }
    g_folder = folder.path();
    SetDataFolderOverride(g_folder);
    if (!QFileInfo::exists(patientFile())) {
        PracticeShape shape;
        shape.patients = envInt("ORVIK_BENCH_PATIENTS", 1500);
        shape.visits = envInt("ORVIK_BENCH_VISITS", 15000);
        shape.photoKb = envInt("ORVIK_BENCH_PHOTO_KB", 200);
        std::fprintf(stderr, "Generating %d patients, %d chart entries in %s ...\n", shape.patients, shape.visits,
            qPrintable(g_folder));
        QString error;
        if (!GeneratePractice(g_folder, shape, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        Store().Reset();
    }
    const qint64 bytes = filesSize();
    std::printf("Practice: %.1f MB in both files (%s)\n\n", double(bytes) / 1048576.0, qPrintable(g_folder));
    if (rounds > 0)
        runRounds(argv[0], rounds);
    const long storeKb = loadedStoreKb(argv[0]);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ms = [&reporter](const char *name) {
        const auto it = reporter.ms.find(name);
        return it == reporter.ms.end() ? -1.0 : it->second;
    };
    std::printf("\nPractice: %.1f MB in both files (%s)\n", double(bytes) / 1048576.0, qPrintable(g_folder));
    auto cpu = [&reporter](const char *name) {
        const auto it = reporter.cpu.find(name);
        return it == reporter.cpu.end() ? -1.0 : it->second;
    };
    if (ms("BM_Load") > 0)
        std::printf("load / cat (in one process) %.2f  (target <= 1.25; processor time %.2f)\n",
            ms("BM_Load") / ms("BM_CatBothFiles"), cpu("BM_Load") / cpu("BM_CatBothFiles"));
    if (ms("BM_UpdateChartEntry") > 0)
        std::printf("update / write with fsync  %.2f  (target <= 1.5)\n",
            ms("BM_UpdateChartEntry") / ms("BM_WriteBothFilesWithFsync"));
    if (ms("BM_ListPatients") > 0)
        std::printf("ListPatients               %.2f ms (target < 20; processor time %.2f ms)\n", ms("BM_ListPatients"),
            cpu("BM_ListPatients"));
    std::printf("resident memory / files    %.2f  (%.1f MB; target <= 1.5)\n", double(storeKb) * 1024.0 / double(bytes),
        double(storeKb) / 1024.0);
    return 0;
}
