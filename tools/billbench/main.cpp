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

#include "billing/BillingDataTool.h"
#include "billing/BillingStore.h"
#include "platform/DataFolder.h"
#include "storage/TaggedRecordFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace corvane;

namespace {
constexpr int kLaterCalls = 4;

const char kUsage[] = "usage: orvik-billbench [rounds]\n"
                      "  Times loading and saving the bill store against cat of its file and one\n"
                      "  write of the same bytes with fsync, in fresh processes, first call and\n"
                      "  later calls apart (rounds: 7 by default).\n"
                      "  ORVIK_BENCH_DIR=DIR   keep the bills in DIR (generated when missing)\n"
                      "  ORVIK_BENCH_BILLS=N   number of bills generated (10000)\n";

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

double childrenCpuMs()
{
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString billFile(const QString &folder)
{
    return QDir(folder).filePath(QLatin1String(kBillingFileName));
}

// In a fresh process: the first call of `op` after start, then the later
// ones; prints wall-clock and processor times.
template <class Op> int timeInChild(Op op)
{
    std::vector<double> later;
    std::vector<double> laterCpu;
    double t = nowMs();
    double c = cpuMs();
    if (!op())
        return 1;
    const double first = nowMs() - t;
    const double firstCpu = cpuMs() - c;
    for (int i = 0; i < kLaterCalls; ++i) {
        t = nowMs();
        c = cpuMs();
        if (!op())
            return 1;
        later.push_back(nowMs() - t);
        laterCpu.push_back(cpuMs() - c);
    }
    std::printf("%.3f %.3f %.3f %.3f\n", first, median(later), firstCpu, median(laterCpu));
    return 0;
}

int childLoad(BillingStore &store, const QString &folder)
{
    SetDataFolderOverride(folder);
    return timeInChild([&store] {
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
    return timeInChild([&store] { return store.Save(nullptr); });
}

struct Times {
    double first = -1, later = -1, firstCpu = -1, laterCpu = -1;
};

bool runChild(const char *self, const char *mode, const QString &folder, Times *times)
{
    const std::string command = std::string("'") + self + "' " + mode + " '" + folder.toStdString() + "'";
    FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return false;
    const bool ok
        = std::fscanf(p, "%lf %lf %lf %lf", &times->first, &times->later, &times->firstCpu, &times->laterCpu) == 4;
    return ::pclose(p) == 0 && ok;
}

// cat's wall-clock time; its processor time in *cpu.
double timeCat(const QString &path, double *cpu)
{
    const double cpuBefore = childrenCpuMs();
    const std::string file = path.toStdString();
    char *args[] = { const_cast<char *>("cat"), const_cast<char *>(file.c_str()), nullptr };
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

// One write of the bytes with fsync; processor time in *cpu.
double timeSyncedWrite(const QString &path, const QByteArray &bytes, double *cpu)
{
    const double t = nowMs();
    const double c = cpuMs();
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return -1;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    const double ms = nowMs() - t;
    *cpu = cpuMs() - c;
    QFile::remove(path);
    return ok ? ms : -1;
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
    const QString plain = QDir(folder.path()).filePath(QStringLiteral("plain-copy"));
    std::printf("%s: %.1f MB\n\n", qPrintable(path), double(bytes.size()) / 1048576.0);
    std::printf(
        "round  cat ms (cpu)   load first (cpu)  later (cpu)   write ms (cpu)   save first (cpu)  later (cpu)\n");
    std::vector<double> lf, ll, sf, sl, lfc, llc, sfc, slc;
    for (int r = 1; r <= rounds; ++r) {
        double catCpu = 0;
        const double cat = timeCat(path, &catCpu);
        Times load;
        const bool loaded = runChild(argv[0], "--child-load", folder.path(), &load);
        double writeCpu = 0;
        const double write = timeSyncedWrite(plain, bytes, &writeCpu);
        Times save;
        const bool saved = runChild(argv[0], "--child-save", folder.path(), &save);
        if (!loaded || !saved || cat <= 0 || write <= 0) {
            std::printf("%5d   a process failed\n", r);
            continue;
        }
        std::printf("%5d  %6.1f (%4.1f)  %10.1f (%4.1f)  %5.1f (%4.1f)  %8.1f (%4.1f)  %10.1f (%4.1f)  %5.1f (%4.1f)\n",
            r, cat, catCpu, load.first, load.firstCpu, load.later, load.laterCpu, write, writeCpu, save.first,
            save.firstCpu, save.later, save.laterCpu);
        std::fflush(stdout);
        lf.push_back(load.first / cat);
        ll.push_back(load.later / cat);
        sf.push_back(save.first / write);
        sl.push_back(save.later / write);
        if (catCpu > 0) {
            lfc.push_back(load.firstCpu / catCpu);
            llc.push_back(load.laterCpu / catCpu);
        }
        if (writeCpu > 0) {
            sfc.push_back(save.firstCpu / writeCpu);
            slc.push_back(save.laterCpu / writeCpu);
        }
    }
    std::printf("\nMedians of %zu rounds, each ratio against its own round's baseline:\n", lf.size());
    std::printf("                                  wall clock  processor time\n");
    std::printf("first load / cat                      %5.2f      %5.2f   (target <= 1.25)\n", median(lf), median(lfc));
    std::printf("later loads / cat                     %5.2f      %5.2f   (target <= 1.25)\n", median(ll), median(llc));
    std::printf("first save / write with fsync         %5.2f      %5.2f   (target <= 1.5)\n", median(sf), median(sfc));
    std::printf("later saves / write with fsync        %5.2f      %5.2f   (target <= 1.5)\n", median(sl), median(slc));
    return lf.empty() ? 1 : 0;
}
