#include "web/BackupFiles.h"

#include "platform/DataFolder.h"
#include "storage/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sys/stat.h>

namespace corvane {

namespace {

constexpr qint64 kCopyPiece = 4 * 1024 * 1024;

const QString &NoFilesToRestore()
{
    static const QString text = QStringLiteral("No files to restore. Have they been backed up?");
    return text;
}

QString BackupPathOf(const QString &bareName)
{
    return QDir(BackupFolder()).filePath(bareName);
}

// Replaces `to` with the bytes of `from` in one step (the old `to` stays
// whole until the new one is complete and synced). `beforeReplace` runs just
// before the replacement, as with SaveFileSafely.
bool CopyFileSafely(const QString &from, const QString &to, qint64 *done, qint64 total, const CopyProgress &progress,
    QString *error, const std::function<bool(QString *)> &beforeReplace = {})
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot open file %1").arg(from);
        return false;
    }
    bool readFailed = false;
    const bool saved = SaveFileSafely(
        to,
        [&](SaveSink &sink) {
            QByteArray piece(kCopyPiece, Qt::Uninitialized);
            for (;;) {
                const qint64 n = source.read(piece.data(), piece.size());
                if (n < 0) {
                    readFailed = true;
                    return false;
                }
                if (n == 0)
                    return true;
                if (!sink.write(piece.constData(), n))
                    return false;
                *done += n;
                if (progress)
                    progress(*done, total);
            }
        },
        beforeReplace, error);
    if (!saved && readFailed)
        *error = QStringLiteral("Cannot read file %1").arg(from);
    return saved;
}

qint64 SizeOf(const QStringList &paths)
{
    qint64 total = 0;
    for (const QString &p : paths)
        total += QFileInfo(p).size();
    return total;
}

} // namespace

const QList<BackupKindRow> &BackupKinds()
{
    static const QList<BackupKindRow> kinds = {
        { BackupKind::PatientRecords, "Patient Records",
            { QStringLiteral("SavedPatientRecords.db"), QStringLiteral("SavedClinicalRecords.db") } },
        { BackupKind::Prescriptions, "Prescriptions", { QStringLiteral("SavedPrescriptions.txt") } },
        { BackupKind::Appointments, "Appointments", { QStringLiteral("SavedAppointments.txt") } },
        { BackupKind::BillingRecords, "Billing Records", { QStringLiteral("BillingRecords.txt") } },
        { BackupKind::Links, "Links", { QStringLiteral("Links.txt") } },
        { BackupKind::UsefulDocuments, "Useful Documents", { QStringLiteral("UsefulDocuments.txt") } },
        { BackupKind::FavoriteSites, "Favorite Internet Sites", { QStringLiteral("SavedURLs.txt") } },
    };
    return kinds;
}

const BackupKindRow &BackupKindInfo(BackupKind kind)
{
    for (const BackupKindRow &row : BackupKinds()) {
        if (row.kind == kind)
            return row;
    }
    return BackupKinds().first();
}

QString BackupFolder()
{
    return GetDataFilePath(QStringLiteral("Backup"));
}

bool EnsureBackupFolder(QString *error)
{
    const QString folder = BackupFolder();
    if (QFileInfo(folder).isDir())
        return true;
    // Created owner-only whatever the umask: the copies are patient records.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QFileInfo(folder).isDir()) {
        *error = QStringLiteral("Failed to create directory %1.").arg(folder);
        return false;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return true;
}

bool BackupFiles(BackupKind kind, QString *error, const CopyProgress &progress)
{
    const BackupKindRow &row = BackupKindInfo(kind);
    QStringList sources;
    QStringList missing;
    for (const QString &name : row.files) {
        const QString path = GetDataFilePath(name);
        if (QFileInfo(path).isFile())
            sources.append(path);
        else
            missing.append(name);
    }
    if (!missing.isEmpty()) {
        *error = QStringLiteral("Nothing was backed up: %1 cannot be found in the data folder.")
                     .arg(missing.join(QStringLiteral(" and ")));
        return false;
    }
    if (!EnsureBackupFolder(error))
        return false;
    qint64 done = 0;
    const qint64 total = SizeOf(sources);
    for (int i = 0; i < row.files.size(); ++i) {
        if (!CopyFileSafely(sources.at(i), BackupPathOf(row.files.at(i)), &done, total, progress, error))
            return false;
    }
    return true;
}

bool RestoreFiles(BackupKind kind, QString *error, const CopyProgress &progress)
{
    const BackupKindRow &row = BackupKindInfo(kind);
    QStringList copies;
    for (const QString &name : row.files) {
        const QString copy = BackupPathOf(name);
        if (!QFileInfo(copy).isFile()) {
            *error = NoFilesToRestore();
            return false;
        }
        copies.append(copy);
    }
    qint64 done = 0;
    const qint64 total = SizeOf(copies);
    // Each later file is replaced just before the earlier one, from inside
    // its save: a failure anywhere abandons every replacement still to come,
    // so the pair of patient files is replaced both or neither.
    std::function<bool(int)> restoreFrom = [&](int i) -> bool {
        if (i >= copies.size())
            return true;
        return CopyFileSafely(
            copies.at(i), GetDataFilePath(row.files.at(i)), &done, total, progress, error, [&, i](QString *reason) {
                if (restoreFrom(i + 1))
                    return true;
                *reason = *error;
                return false;
            });
    };
    if (!restoreFrom(0)) {
        if (error->isEmpty())
            *error = NoFilesToRestore();
        return false;
    }
    return true;
}

} // namespace corvane
