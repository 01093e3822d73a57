// Benchmarks of the patient store on a ten-year practice (1,500 patients,
// 15,000 chart entries of about 8 KB of notes, 200 KB photos on half the
// clinical records), each beside the plain file operation it is held to:
// load against `cat` of the same files, an update against writing both
// files once with fsync. Resident memory is measured in a fresh process.
//
//   bench_patient_store [google benchmark options]
// Environment: ORVIK_BENCH_DIR keeps the practice in that folder (generated
// when missing) instead of a temporary one; ORVIK_BENCH_PATIENTS,
// ORVIK_BENCH_VISITS and ORVIK_BENCH_PHOTO_KB change its size.
#include "PracticeGenerator.h"

#include "patients/PatientStore.h"
#include "platform/DataFolder.h"
#include "storage/TaggedRecordFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace corvane;

namespace {
QString g_folder;

QString patientFile() { return GetDataFilePath(QLatin1String(kPatientFileName)); }
QString clinicalFile() { return GetDataFilePath(QLatin1String(kClinicalFileName)); }

qint64 filesSize() { return QFileInfo(patientFile()).size() + QFileInfo(clinicalFile()).size(); }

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
    PatientStore &store = PatientStore::instance();
    for (auto _ : state) {
        store.ReloadPatientStore();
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
    PatientStore &store = PatientStore::instance();
    store.ReloadPatientStore();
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
        if (!store.UpdateChartEntry(edit).saved)
            state.SkipWithError("update failed");
    }
}

void BM_AddChartEntry(benchmark::State &state)
{
    PatientStore &store = PatientStore::instance();
    store.ReloadPatientStore();
    store.SelectChartEntry(0);
    for (auto _ : state) {
        if (!store.AddChartEntry(QStringLiteral("Monday, January 06, 2025"), QStringLiteral("9:00:00 AM")))
            state.SkipWithError("add failed");
    }
}

void BM_ListPatients(benchmark::State &state)
{
    PatientStore &store = PatientStore::instance();
    store.ReloadPatientStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ListPatients().size());
}

void BM_ListChartEntries(benchmark::State &state)
{
    PatientStore &store = PatientStore::instance();
    store.ReloadPatientStore();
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
    PatientStore::instance().ReloadPatientStore();
    const long after = residentKb();
    std::printf("%ld\n", after - before);
    return 0;
}

long loadedStoreKb(const char *self)
{
    const std::string command
        = std::string("'") + self + "' --measure-memory '" + g_folder.toStdString() + "'";
    FILE *p = ::popen(command.c_str(), "r");
    long kb = -1;
    if (p) {
        if (std::fscanf(p, "%ld", &kb) != 1)
            kb = -1;
        ::pclose(p);
    }
    return kb;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--measure-memory")
        return measureMemory(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/orvik-bench-XXXXXX"));
    const char *kept = std::getenv("ORVIK_BENCH_DIR");
    g_folder = kept ? QString::fromLocal8Bit(kept) : temp.path();
    SetDataFolderOverride(g_folder);
    if (!QFileInfo::exists(patientFile())) {
        PracticeShape shape;
        shape.patients = envInt("ORVIK_BENCH_PATIENTS", 1500);
        shape.visits = envInt("ORVIK_BENCH_VISITS", 15000);
        shape.photoKb = envInt("ORVIK_BENCH_PHOTO_KB", 200);
        std::fprintf(stderr, "Generating %d patients, %d chart entries in %s ...\n", shape.patients,
            shape.visits, qPrintable(g_folder));
        QString error;
        if (!GeneratePractice(g_folder, shape, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        PatientStore::instance().Reset();
    }
    const qint64 bytes = filesSize();
    const long storeKb = loadedStoreKb(argv[0]);

    benchmark::Initialize(&argc, argv);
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
    std::printf("load / cat                 %.2f  (target <= 1.25; processor time %.2f)\n",
        ms("BM_Load") / ms("BM_CatBothFiles"), cpu("BM_Load") / cpu("BM_CatBothFiles"));
    std::printf("update / write with fsync  %.2f  (target <= 1.5)\n",
        ms("BM_UpdateChartEntry") / ms("BM_WriteBothFilesWithFsync"));
    std::printf("ListPatients               %.2f ms (target < 20; processor time %.2f ms)\n",
        ms("BM_ListPatients"), cpu("BM_ListPatients"));
    std::printf("resident memory / files    %.2f  (%.1f MB; target <= 1.5)\n",
        double(storeKb) * 1024.0 / double(bytes), double(storeKb) / 1024.0);
    return 0;
}
