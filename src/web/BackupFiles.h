#pragma once

#include <QDateTime>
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
    const char *contents; // what the files hold, in questions: "patient records"
};

const QList<BackupKindRow> &BackupKinds();
const BackupKindRow &BackupKindInfo(BackupKind kind);

// How a backed-up file is read to check it: a record file with this many
// fields a record (0: a list file of lines), and its records named in
// messages ("chart entries", "chart entry").
struct BackupFileFormat {
    int fieldCount = 0;
    const char *recordsName = "";
    const char *recordName = "";
};
BackupFileFormat BackupFileFormatOf(const QString &bareName);

// The backup folder: "Backup" in the data folder.
QString BackupFolder();

// Creates the backup folder (owner only) when it is missing. On failure
// gives false with "Failed to create directory %s.".
bool EnsureBackupFolder(QString *error);

// Progress of a long copy: bytes done and bytes in all.
using CopyProgress = std::function<void(qint64 done, qint64 total)>;

// Copies every file of a kind into the backup folder as one change: the new
// copies are written and synced beside the earlier backup, then replace it
// together (SaveFilesSafely), readable by the owner only. A failure at any
// point leaves the earlier backup whole. A working record file the store's
// reader finds damaged is not backed up over a good backup. Gives false
// with a message naming what is missing, damaged or failed; "Files
// successfully backed up." is only for a true.
bool BackupFiles(BackupKind kind, QString *error, const CopyProgress &progress = {});

// What a restore of one kind will do, found before anything is replaced.
struct RestorePlan {
    BackupKind kind = BackupKind::PatientRecords;
    // Asked once before the restore: what is replaced and by which backup.
    QString question;
    // The backup copies as they were read and checked.
    struct Copy {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
    };
    QList<Copy> copies;
};

// Reads the backup copies of a kind with the stores' own reader and checks
// that they can replace the working files: every copy there ("No files to
// restore. Have they been backed up?"), none damaged ("The backup of
// SavedPatientRecords.db is damaged: read 6 of 19 chart entries. Nothing was
// restored."), none empty, and the two patient files belonging together.
// Gives false with that message; otherwise the plan with its question.
bool PrepareRestore(BackupKind kind, RestorePlan *plan, QString *error);

// Replaces the working files of a plan by its backup copies as one change
// (SaveFilesSafely: the next load sees all of them old or all new). The
// files replaced are first kept aside in the data folder as
// "<name>.before-restore-<yyyyMMdd-HHmmss>" (a second name, or a copy
// where the folder cannot hold one); `keptAside` gets their paths. A backup
// copy changed since it was checked is not restored. Gives false with the
// reason, the working files and the backup untouched.
bool RestoreFiles(const RestorePlan &plan, QString *error, QStringList *keptAside, const CopyProgress &progress = {});

// The message after a restore: "Files successfully restored." and where the
// replaced files are kept.
QString RestoredMessage(const QStringList &keptAside);

// The date and time of a file's last change as the backup question gives
// it: "Friday, December 11, 2026 6:01 PM".
QString BackupDateText(const QDateTime &when);

} // namespace corvane
