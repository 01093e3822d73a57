#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

// The kinds of data file that can be backed up, in the order of the dialog.
enum class BackupKind {
    PatientRecords,
    Prescriptions,
    Appointments,
    BillingRecords,
    Links,
    UsefulDocuments,
    FavoriteSites
};

struct BackupKindRow {
    BackupKind kind;
    const char *caption;
    QStringList files; // bare names in the data folder, in copy order
};

const QList<BackupKindRow> &BackupKinds();
const BackupKindRow &BackupKindInfo(BackupKind kind);

// The backup folder: "Backup" in the data folder.
QString BackupFolder();

// Creates the backup folder (owner only) when it is missing. On failure
// gives false with "Failed to create directory %s.".
bool EnsureBackupFolder(QString *error);

// Progress of a long copy: bytes done and bytes in all.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

// Copies every file of a kind into the backup folder, each copy replacing
// the earlier one in one step and readable by the owner only. Gives false
// when any file could not be copied, with a message naming what is missing
// or what failed; "Files successfully backed up." is only for a true.
bool BackupFiles(BackupKind kind, QString *error, const CopyProgress &progress = {});

// Copies the backup copies of a kind back over the working files. When a
// copy is missing nothing is replaced. The two patient files are replaced
// both or neither. Gives false with "No files to restore. Have they been
// backed up?" when there is nothing to restore, or the reason of a failed
// copy.
bool RestoreFiles(BackupKind kind, QString *error, const CopyProgress &progress = {});

} // namespace corvane
