// Measures what the clinician waits for after "Select Patient": the patients
// list (CPatients) opened on the patient store of a generated practice,
// until it is shown and painted, at 1,500 and at 100,000 patients. Each
// round opens the list once; the medians of the rounds, wall clock and
// processor time side by side (on a shared machine the processor time is
// the steadier one), are judged against the targets.
//
// The practices are made in a temporary folder that is removed on every way
// out (a normal end, Ctrl-C, kill, a crash); ORVIK_BENCH_DIR names a folder
// to use and keep instead.

#include "../BenchFolder.h"
#include "PracticeGenerator.h"
#include "patients/CPatients.h"
#include "patients/PatientStore.h"
#include "platform/DataFolder.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

using namespace corvane;

namespace {

void Usage()
{
    std::printf("usage: orvik-patientlistbench [--rounds=N] [--patients=N,N,...]\n"
                "  Opens the \"Select Patient\" list on generated practices (10 chart entries a\n"
                "  patient up to 1,500 patients, 2 above, no photos) and prints each round and\n"
                "  the medians against the targets: 50 ms up to 1,500 patients, 300 ms per\n"
                "  100,000 patients above.\n"
                "  --rounds=N       rounds per practice (9)\n"
                "  --patients=LIST  the practices' sizes (1500,100000)\n"
                "  --help           this text\n"
                "  ORVIK_BENCH_DIR  a folder to generate in and keep (else a temporary one,\n"
                "                   removed on every exit)\n"
                "  ORVIK_SCREENSHOT_DIR  a folder to save the list of each practice in (PNG)\n"
                "  Run headless with QT_QPA_PLATFORM=offscreen.\n");
}

double WallMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? -1 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double TargetMs(int patients)
{
    return patients <= 1500 ? 50.0 : std::max(50.0, 300.0 * patients / 100000.0);
}

// One practice: generated, loaded, and the list opened `rounds` times.
bool RunPractice(const QString &root, int patients, int rounds)
{
    const QString folder = QDir(root).filePath(QStringLiteral("practice-%1").arg(patients));
    QDir().mkpath(folder);
    SetDataFolderOverride(folder);
    PatientStore store;
    store.ReloadPatientStore(nullptr);
    if (store.ListPatientEntries().size() != patients) {
        PracticeShape shape;
        shape.patients = patients;
        shape.visits = patients * (patients <= 1500 ? 10 : 2);
        shape.photoKb = 0;
        std::fprintf(stderr, "Generating %d patients, %d chart entries in %s ...\n", shape.patients, shape.visits,
            qPrintable(folder));
        QString error;
        if (!GeneratePractice(folder, shape, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        store.ReloadPatientStore(nullptr);
    }
    std::printf("\n%d patients (%lld chart entries): the list opened and painted\n", patients,
        qlonglong(store.Patients().size()));
    std::printf("round   wall ms   processor ms   rows\n");
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int r = 1; r <= rounds; ++r) {
        const double w = WallMs();
        const double c = CpuMs();
        int rows = 0;
        {
            CPatients list(store);
            list.show();
            QApplication::processEvents();
            list.repaint();
            rows = list.model()->rowCount();
            wall.push_back(WallMs() - w);
            cpu.push_back(CpuMs() - c);
            const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
            if (r == rounds && !shots.isEmpty())
                list.grab().save(QDir(shots).filePath(QStringLiteral("patient-list-%1.png").arg(patients)));
        }
        QApplication::processEvents(); // the closed list's last events
        std::printf("%5d  %8.1f  %13.1f  %5d\n", r, wall.back(), cpu.back(), rows);
        std::fflush(stdout);
    }
    const double target = TargetMs(patients);
    std::printf("median of %d rounds: %.1f ms wall, %.1f ms processor (target <= %.0f ms) %s\n", rounds, Median(wall),
        Median(cpu), target, Median(wall) <= target ? "met" : "MISSED");
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int rounds = 9;
    QList<int> sizes { 1500, 100000 };
    // Options first: --help ends here, before any practice is made.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            Usage();
            return 0;
        }
        if (!std::strncmp(argv[i], "--rounds=", 9)) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else if (!std::strncmp(argv[i], "--patients=", 11)) {
            sizes.clear();
            for (const QString &n : QString::fromLocal8Bit(argv[i] + 11).split(QLatin1Char(',')))
                if (n.toInt() > 0)
                    sizes.append(n.toInt());
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            Usage();
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A temporary practice goes on every way out, a signal included.
    bench::BenchFolder folder(std::getenv("ORVIK_BENCH_DIR"), QStringLiteral("orvik-listbench-XXXXXX"));
    if (!folder.valid()) {
        std::fprintf(stderr, "Cannot make a temporary folder\n");
        return 1;
    }
    for (int patients : sizes) {
        if (!RunPractice(folder.path(), patients, rounds))
            return 1;
    }
    return 0;
}
