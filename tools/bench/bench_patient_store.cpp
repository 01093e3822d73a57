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
#include "PracticeGenerator.h"

#include "patients/PatientStore.h"
#include "platform/DataFolder.h"
#include "storage/TaggedRecordFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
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
    auto childCpuMs = [] {
        rusage usage {};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    };
    const double before = childCpuMs();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cat failed");
    }
    state.counters["cat_cpu_ms"] = (childCpuMs() - before) / double(state.iterations());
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

void writeWithFsync(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::fsync(fd);
    ::close(fd);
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
        writeWithFsync(a, patients);
        writeWithFsync(b, clinicals);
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

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr int kLaterCalls = 4;

// In a fresh process: the first load after start, then the later ones.
int childLoad(const QString &folder)
{
    SetDataFolderOverride(folder);
    PatientStore &store = Store();
    std::vector<double> later;
    std::vector<double> laterCpu;
    double t = nowMs();
    double c = cpuMs();
    store.ReloadPatientStore(nullptr);
    const double first = nowMs() - t;
    const double firstCpu = cpuMs() - c;
    for (int i = 0; i < kLaterCalls; ++i) {
        t = nowMs();
        c = cpuMs();
        store.ReloadPatientStore(nullptr);
        later.push_back(nowMs() - t);
        laterCpu.push_back(cpuMs() - c);
    }
    std::printf("%.3f %.3f %.3f %.3f\n", first, median(later), firstCpu, median(laterCpu));
    return store.Patients().isEmpty() ? 1 : 0;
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
    std::vector<double> later;
    std::vector<double> laterCpu;
    double t = nowMs();
    double c = cpuMs();
    if (!updateOne(store, 0))
        return 1;
    const double first = nowMs() - t;
    const double firstCpu = cpuMs() - c;
    for (int i = 1; i <= kLaterCalls; ++i) {
        t = nowMs();
        c = cpuMs();
        if (!updateOne(store, i))
            return 1;
        later.push_back(nowMs() - t);
        laterCpu.push_back(cpuMs() - c);
    }
    std::printf("%.3f %.3f %.3f %.3f\n", first, median(later), firstCpu, median(laterCpu));
    return 0;
}

struct Times {
    double first = -1, later = -1, firstCpu = -1, laterCpu = -1;
};

// Runs this program in a fresh process with a mode; reads its times.
bool runChild(const char *self, const char *mode, Times *times)
{
    const std::string command = std::string("'") + self + "' " + mode + " '" + g_folder.toStdString() + "'";
    FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return false;
    const bool ok
        = std::fscanf(p, "%lf %lf %lf %lf", &times->first, &times->later, &times->firstCpu, &times->laterCpu) == 4;
    return ::pclose(p) == 0 && ok;
}

double childrenCpuMs()
{
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// cat's wall-clock time; its processor time in *cpu.
double timeCat(double *cpu)
{
    const double cpuBefore = childrenCpuMs();
    const std::string a = patientFile().toStdString();
    const std::string b = clinicalFile().toStdString();
    char *args[] = { const_cast<char *>("cat"), const_cast<char *>(a.c_str()), const_cast<char *>(b.c_str()), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double t = nowMs();
    pid_t pid = 0;
    int status = 0;
    const bool ok = ::posix_spawnp(&pid, "cat", &actions, nullptr, args, environ) == 0
        && ::waitpid(pid, &status, 0) == pid && status == 0;
    const double ms = nowMs() - t;
    *cpu = childrenCpuMs() - cpuBefore;
    posix_spawn_file_actions_destroy(&actions);
    return ok ? ms : -1;
}

// Writing both files once with fsync: wall-clock time, processor time in *cpu.
double timeSyncedWrite(double *cpu)
{
    QByteArray patients;
    QByteArray clinicals;
    ReadWholeFile(patientFile(), &patients);
    ReadWholeFile(clinicalFile(), &clinicals);
    const QString a = g_folder + QStringLiteral("/plain-copy-a");
    const QString b = g_folder + QStringLiteral("/plain-copy-b");
    const double t = nowMs();
    const double c = cpuMs();
    writeWithFsync(a, patients);
    writeWithFsync(b, clinicals);
    const double ms = nowMs() - t;
    *cpu = cpuMs() - c;
    QFile::remove(a);
    QFile::remove(b);
    return ms;
}

// The rounds: fresh processes, interleaved with their baselines. The
// machine may be busy: processor-time ratios are printed beside wall-clock.
void runRounds(const char *self, int rounds)
{
    std::vector<double> lf, ll, uf, ul, lfc, llc, ufc, ulc;
    std::printf(
        "round  cat ms (cpu)   load first (cpu)  later (cpu)   write ms (cpu)   update first (cpu)  later (cpu)\n");
    for (int r = 1; r <= rounds; ++r) {
        double catCpu = 0;
        const double cat = timeCat(&catCpu);
        Times load;
        const bool loaded = runChild(self, "--child-load", &load);
        double writeCpu = 0;
        const double write = timeSyncedWrite(&writeCpu);
        Times update;
        const bool updated = runChild(self, "--child-update", &update);
        if (!loaded || !updated || cat <= 0 || write <= 0) {
            std::printf("%5d   a process failed\n", r);
            continue;
        }
        std::printf("%5d  %6.0f (%4.0f)  %10.0f (%4.0f)  %5.0f (%4.0f)  %8.0f (%4.0f)  %12.0f (%4.0f)  %5.0f (%4.0f)\n",
            r, cat, catCpu, load.first, load.firstCpu, load.later, load.laterCpu, write, writeCpu, update.first,
            update.firstCpu, update.later, update.laterCpu);
        lf.push_back(load.first / cat);
        ll.push_back(load.later / cat);
        uf.push_back(update.first / write);
        ul.push_back(update.later / write);
        if (catCpu > 0) {
            lfc.push_back(load.firstCpu / catCpu);
            llc.push_back(load.laterCpu / catCpu);
        }
        if (writeCpu > 0) {
            ufc.push_back(update.firstCpu / writeCpu);
            ulc.push_back(update.laterCpu / writeCpu);
        }
        std::fflush(stdout);
    }
    std::printf("\nMedians of %zu rounds, each ratio against its own round's baseline:\n", lf.size());
    std::printf("                                  wall clock  processor time\n");
    std::printf("first load / cat                      %5.2f      %5.2f   (target <= 1.25)\n", median(lf), median(lfc));
    std::printf("later loads / cat                     %5.2f      %5.2f   (target <= 1.25)\n", median(ll), median(llc));
    std::printf("first update / write with fsync       %5.2f      %5.2f   (target <= 1.5)\n", median(uf), median(ufc));
    std::printf(
        "later updates / write with fsync      %5.2f      %5.2f   (target <= 1.5)\n\n", median(ul), median(ulc));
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
