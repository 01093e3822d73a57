#pragma once

// The rounds a store benchmark runs: each round starts fresh processes of
// the benchmark itself, interleaved with their baselines: `cat` of the
// store's files, a process that loads the store (its first load after start
// and the later ones timed apart), one write of the files' bytes with fsync,
// a process that writes the store (first write after start and later ones
// apart). The medians of the ratios against their own round's baseline are
// printed at the end, wall clock and processor time side by side (on a busy
// machine the processor time is the steadier one).
//
// The program answers its own child modes (`<self> <mode> <folder>`) with
// TimeInChild; RunRounds starts them.

#include "storage/TaggedRecordFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace corvane::bench {

// How often a child repeats its operation after the first call.
constexpr int kLaterCalls = 4;

inline double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of this process.
inline double CpuMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// Processor time of the children waited for.
inline double ChildrenCpuMs()
{
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// In a fresh process: the first call of `op` after start, then the later
// ones (op(0), then op(1) to op(kLaterCalls)); prints wall-clock and
// processor times for RunRounds. 1 when a call fails.
template <class Op> int TimeInChild(Op op)
{
    std::vector<double> later;
    std::vector<double> laterCpu;
    double t = NowMs();
    double c = CpuMs();
    if (!op(0))
        return 1;
    const double first = NowMs() - t;
    const double firstCpu = CpuMs() - c;
    for (int i = 1; i <= kLaterCalls; ++i) {
        t = NowMs();
        c = CpuMs();
        if (!op(i))
            return 1;
        later.push_back(NowMs() - t);
        laterCpu.push_back(CpuMs() - c);
    }
    std::printf("%.3f %.3f %.3f %.3f\n", first, Median(later), firstCpu, Median(laterCpu));
    return 0;
}

// A child's times.
struct Times {
    double first = -1, later = -1, firstCpu = -1, laterCpu = -1;
};

// Runs this program in a fresh process with a mode and the folder; reads
// its times.
inline bool RunChild(const char *self, const char *mode, const QString &folder, Times *times)
{
    const std::string command = std::string("'") + self + "' " + mode + " '" + folder.toStdString() + "'";
    FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return false;
    const bool ok
        = std::fscanf(p, "%lf %lf %lf %lf", &times->first, &times->later, &times->firstCpu, &times->laterCpu) == 4;
    return ::pclose(p) == 0 && ok;
}

// cat of the files: wall-clock time (-1 when it failed), its processor time
// in *cpu.
inline double TimeCat(const QStringList &files, double *cpu)
{
    const double cpuBefore = ChildrenCpuMs();
    std::vector<std::string> names;
    for (const QString &file : files)
        names.push_back(file.toStdString());
    std::vector<char *> args { const_cast<char *>("cat") };
    for (std::string &name : names)
        args.push_back(name.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double t = NowMs();
    pid_t pid = 0;
    int status = 0;
    const bool ok = ::posix_spawnp(&pid, "cat", &actions, nullptr, args.data(), environ) == 0
        && ::waitpid(pid, &status, 0) == pid && status == 0;
    const double ms = NowMs() - t;
    *cpu = ChildrenCpuMs() - cpuBefore;
    posix_spawn_file_actions_destroy(&actions);
    return ok ? ms : -1;
}

// One write of the bytes into a new file with fsync.
inline bool WriteWithFsync(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// One write of each file's bytes, read beforehand, into a plain copy in
// `folder` with fsync: wall-clock time (-1 when it failed), processor time
// in *cpu. The copies are removed again.
inline double TimeSyncedWrites(const QString &folder, const QStringList &files, double *cpu)
{
    std::vector<QByteArray> contents;
    for (const QString &file : files) {
        QByteArray bytes;
        if (!ReadWholeFile(file, &bytes))
            return -1;
        contents.push_back(bytes);
    }
    QStringList copies;
    for (int i = 0; i < files.size(); ++i)
        copies << QDir(folder).filePath(QStringLiteral("plain-copy-%1").arg(i + 1));
    const double t = NowMs();
    const double c = CpuMs();
    bool ok = true;
    for (size_t i = 0; i < contents.size() && ok; ++i)
        ok = WriteWithFsync(copies.at(int(i)), contents[i]);
    const double ms = NowMs() - t;
    *cpu = CpuMs() - c;
    for (const QString &copy : copies)
        QFile::remove(copy);
    return ok ? ms : -1;
}

// What the rounds time.
struct RoundsPlan {
    const char *self = nullptr; // this program, started again for each child
    QString folder; // the data folder handed to the children
    QStringList files; // the store's files: what cat reads and the write copies
    const char *loadMode = nullptr; // the child mode that times loads
    const char *writeMode = nullptr; // the child mode that times the store's writes
    const char *writeName = nullptr; // what the store's write is called ("save", "update")
    int decimals = 1; // of the milliseconds in each round's line
};

// Runs the rounds and prints each round's line and the medians. Returns
// how many rounds every process of finished.
inline size_t RunRounds(const RoundsPlan &plan, int rounds)
{
    const int d = plan.decimals;
    const int writeWidth = int(std::strlen(plan.writeName)) + 6; // "<name> first" over its column
    std::printf("round  cat ms (cpu)   load first (cpu)  later (cpu)   write ms (cpu)   %s first (cpu)  later (cpu)\n",
        plan.writeName);
    std::vector<double> lf, ll, wf, wl, lfc, llc, wfc, wlc;
    for (int r = 1; r <= rounds; ++r) {
        double catCpu = 0;
        const double cat = TimeCat(plan.files, &catCpu);
        Times load;
        const bool loaded = RunChild(plan.self, plan.loadMode, plan.folder, &load);
        double writeCpu = 0;
        const double write = TimeSyncedWrites(plan.folder, plan.files, &writeCpu);
        Times stored;
        const bool wrote = RunChild(plan.self, plan.writeMode, plan.folder, &stored);
        if (!loaded || !wrote || cat <= 0 || write <= 0) {
            std::printf("%5d   a process failed\n", r);
            continue;
        }
        std::printf("%5d  %6.*f (%4.*f)  %10.*f (%4.*f)  %5.*f (%4.*f)  %8.*f (%4.*f)  %*.*f (%4.*f)  %5.*f (%4.*f)\n",
            r, d, cat, d, catCpu, d, load.first, d, load.firstCpu, d, load.later, d, load.laterCpu, d, write, d,
            writeCpu, writeWidth, d, stored.first, d, stored.firstCpu, d, stored.later, d, stored.laterCpu);
        std::fflush(stdout);
        lf.push_back(load.first / cat);
        ll.push_back(load.later / cat);
        wf.push_back(stored.first / write);
        wl.push_back(stored.later / write);
        if (catCpu > 0) {
            lfc.push_back(load.firstCpu / catCpu);
            llc.push_back(load.laterCpu / catCpu);
        }
        if (writeCpu > 0) {
            wfc.push_back(stored.firstCpu / writeCpu);
            wlc.push_back(stored.laterCpu / writeCpu);
        }
    }
    const std::string first = std::string("first ") + plan.writeName + " / write with fsync";
    const std::string later = std::string("later ") + plan.writeName + "s / write with fsync";
    std::printf("\nMedians of %zu rounds, each ratio against its own round's baseline:\n", lf.size());
    std::printf("                                  wall clock  processor time\n");
    std::printf("first load / cat                      %5.2f      %5.2f   (target <= 1.25)\n", Median(lf), Median(lfc));
    std::printf("later loads / cat                     %5.2f      %5.2f   (target <= 1.25)\n", Median(ll), Median(llc));
    std::printf("%-38s%5.2f      %5.2f   (target <= 1.5)\n", first.c_str(), Median(wf), Median(wfc));
    std::printf("%-38s%5.2f      %5.2f   (target <= 1.5)\n", later.c_str(), Median(wl), Median(wlc));
    std::fflush(stdout);
    return lf.size();
}

} // namespace corvane::bench
