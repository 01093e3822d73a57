// Backing up and restoring the patient records of a ten-year practice (1,500
// patients, 15,000 chart entries, photos on half the patients: about 270 MB)
// with the program's own backup and restore, against `cp` of the same files
// followed by `sync`. The backup reads both working files with the stores'
// reader, then writes both copies beside the earlier backup and replaces it
// as one change; the restore reads the backup and the working files with
// the reader, keeps the working files aside and copies the backup back as
// one change. Rounds alternate between the three; medians are compared.
//
//   build/bin/orvik-backupbench [rounds]
//   ORVIK_BENCH_DIR=/tmp/practice build/bin/orvik-backupbench   (keeps the practice)

#include "PracticeGenerator.h"
#include "platform/DataFolder.h"
#include "web/BackupFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace corvane;

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = qEnvironmentVariable("ORVIK_BENCH_DIR");
    if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    }
    QDir().mkpath(folder);
    SetDataFolderOverride(folder);
    const QString patients = GetDataFilePath(QStringLiteral("SavedPatientRecords.db"));
    const QString clinicals = GetDataFilePath(QStringLiteral("SavedClinicalRecords.db"));
    if (!QFileInfo::exists(patients) || !QFileInfo::exists(clinicals)) {
        std::printf("generating the practice in %s ...\n", qPrintable(folder));
        PracticeShape shape;
        shape.patients = 1500;
        shape.visits = 15000;
        shape.photoKb = 200;
        QString error;
        if (!GeneratePractice(folder, shape, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const double mb = (QFileInfo(patients).size() + QFileInfo(clinicals).size()) / 1048576.0;
    const QString cpTarget = QDir(folder).filePath(QStringLiteral("cp-copy"));
    QDir().mkpath(cpTarget);

    std::vector<double> backup, check, restore, cp;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!BackupFiles(BackupKind::PatientRecords, &error)) {
            std::fprintf(stderr, "backup failed: %s\n", qPrintable(error));
            return 1;
        }
        backup.push_back(double(t.nsecsElapsed()) / 1e6);

        t.restart();
        RestorePlan plan;
        QStringList keptAside;
        const bool checked = PrepareRestore(BackupKind::PatientRecords, &plan, &error);
        // Reading the backup and the working files once each.
        check.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!checked || !RestoreFiles(plan, &error, &keptAside)) {
            std::fprintf(stderr, "restore failed: %s\n", qPrintable(error));
            return 1;
        }
        restore.push_back(double(t.nsecsElapsed()) / 1e6);
        for (const QString &kept : keptAside)
            QFile::remove(kept);

        t.restart();
        QProcess::execute(QStringLiteral("cp"), { patients, clinicals, cpTarget });
        QProcess::execute(QStringLiteral("sync"), {});
        cp.push_back(double(t.nsecsElapsed()) / 1e6);
        std::printf("round %d: backup %.0f ms, restore %.0f ms (reading %.0f ms), cp + sync %.0f ms\n", round + 1,
            backup.back(), restore.back(), check.back(), cp.back());
    }
    QDir(cpTarget).removeRecursively();
    const double b = Median(backup), r = Median(restore), c = Median(cp);
    std::printf("patient records %.0f MB: cp + sync median %.0f ms\n", mb, c);
    std::printf("  backup median %.0f ms, ratio %.2f (target 1.30)\n", b, c > 0 ? b / c : 0.0);
    std::printf("  restore median %.0f ms, ratio %.2f; of it reading the backup and the working files with the "
                "stores' reader: median %.0f ms\n",
        r, c > 0 ? r / c : 0.0, Median(check));
    return 0;
}
