/*
 * Backs up and restores the data folder's files, grouped by kind, through SaveFilesSafely steps
 * that each stream one file into another. A backup first checks that every working file is there
 * and that each record file reads back whole. A restore takes two calls. PrepareRestore checks
 * each backup copy (and, for the patient pair, that the two copies match), then records each
 * copy's file stamp and the question to ask. RestoreFiles copies them over the working files, but
 * only after checking the stamps again and keeping every file it replaces under a new name.
 */
#include "web/BackupFiles.h"

#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "storage/SafeSave.h"
#include "storage/SystemCalls.h"
#include "storage/TaggedRecordFile.h"
#include "web/LinksFiles.h"
#include "web/SavedUrls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace corvane {

namespace {

// Read buffer size for each piece of a copy: 4 MiB.
constexpr qint64 kCopyPiece = 4 * 1024 * 1024;

const QString &NoFilesToRestore()
{
    static const QString text = QStringLiteral("No files to restore. Have they been backed up?");
    return text;
}

const QString &NothingRestored()
{
    // RestoreFiles looks for this text at the end of an error, so that it is added only once.
    static const QString text = QStringLiteral("Nothing was restored.");
    return text;
}

QString BackupPathOf(const QString &bareName)
{
    return QDir(BackupFolder()).filePath(bareName);
}

QString Number(qint64 n)
{
    // The C locale keeps counts the same whatever the user's locale.
    return QLocale::c().toString(n);
}

QString Counted(qint64 n, const BackupFileFormat &format)
{
    // 1 gives "1 bill"; 0 and 3 give "0 bills" and "3 bills".
    return Number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? format.recordName : format.recordsName);
}

// A step of a save that streams the bytes of `from` into the new file.
SaveFileStep CopyStep(const QString &from, const QString &to, const std::shared_ptr<qint64> &done, qint64 total,
    const CopyProgress &progress)
{
    SaveFileStep step;
    step.path = to;
    // The lambda holds its own copies of the paths and the progress callback. done is shared by
    // every step of one save, so progress counts bytes over all the files against their joint
    // total.
    step.produce = [from, done, total, progress](SaveSink &sink) {
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly)) {
            sink.setError(QStringLiteral("Cannot open file %1").arg(from));
            return false;
        }
        // One buffer for each run, left uninitialized because only the n bytes just read are
        // passed on.
        QByteArray piece(kCopyPiece, Qt::Uninitialized);
        for (;;) {
            const qint64 n = source.read(piece.data(), piece.size());
            if (n < 0) {
                sink.setError(QStringLiteral("Cannot read file %1").arg(from));
                return false;
            }
            // Zero bytes read means end of file: the whole source has gone into the sink.
            if (n == 0)
                return true;
            // On a failed write the step ends without setting an error of its own.
            if (!sink.write(piece.constData(), n))
                return false;
            *done += n;
            if (progress)
                progress(*done, total);
        }
    };
    return step;
}

qint64 SizeOf(const QStringList &paths)
{
    qint64 total = 0;
    // A missing file counts as size 0, so the total only steers progress.
    for (const QString &p : paths)
        total += QFileInfo(p).size();
    return total;
}

// What the stores' reader finds in one file.
struct Inspection {
    bool present = false;
    // Records read, partial ones included.
    qint64 records = 0;
    // Of them, read only in part (a damaged file).
    qint64 partial = 0;
    // Never below records, because Inspect takes the larger of the two counts.
    qint64 recordsInFile = 0;
    bool damaged = false;
    bool unreadable = false;
    // An errno value, put into words by ReadFailure.
    int readError = 0;
    QDateTime modified;
    // Record files: the first field (the identifier) of every record.
    QStringList ids;
};

class IdSink : public TaggedRecordSink {
public:
    explicit IdSink(QStringList *ids)
        : ids_(ids)
    {
    }
    void reserve(qsizetype) override { }
    // Keeps only field 0 of each record; with null ids, every record is dropped.
    void add(TaggedRecord &&record) override
    {
        if (ids_)
            ids_->append(record.text(0));
    }

private:
    QStringList *ids_;
};

// The rows a list file's own reader lists.
qint64 ListRows(const QString &path, const QByteArray &bytes)
{
    const QString name = QFileInfo(path).fileName();
    // The reader is chosen by file name. Any other list file goes to ReadSavedUrls, which reads
    // the path itself rather than the bytes.
    if (name == QLatin1String(kLinksFile))
        return ReadLinkRows(bytes).size();
    if (name == QLatin1String(kUsefulDocumentsFile))
        return ReadDocumentRows(bytes).size();
    return ReadSavedUrls(path).size();
}

Inspection Inspect(const QString &path, const BackupFileFormat &format, bool wantIds)
{
    Inspection in;
    const QFileInfo info(path);
    in.present = info.exists();
    // For a missing file, present is false and every other field stays zero or empty.
    if (!in.present)
        return in;
    in.modified = info.lastModified();
    if (format.fieldCount > 0) {
        // Ids are collected only when asked for, which happens for the patient pair.
        IdSink sink(wantIds ? &in.ids : nullptr);
        const TaggedReadResult result = ReadRecordFile(path, format.fieldCount, TaggedScan::Deferred, &sink);
        in.records = result.recordsRead;
        in.partial = result.partialRecords;
        in.recordsInFile = qMax(result.recordsInFile, result.recordsRead);
        in.damaged = result.damaged;
        in.unreadable = result.unreadable;
        in.readError = result.readError;
        return in;
    }
    QFile file(path);
    // A list file that cannot be opened is reported as EACCES whatever the cause, and it is also
    // marked damaged.
    if (!file.open(QIODevice::ReadOnly)) {
        in.unreadable = true;
        in.damaged = true;
        in.readError = EACCES;
        return in;
    }
    const QByteArray bytes = file.readAll();
    // A zero byte ends a line's text where the lists are read: what follows
    // it would be lost.
    in.damaged = bytes.contains('\0');
    // Rows are counted on the same bytes even when a zero byte has marked them damaged.
    in.records = ListRows(path, bytes);
    in.recordsInFile = in.records;
    return in;
}

QString ReadFailure(int errorNumber)
{
    if (errorNumber == EACCES || errorNumber == EPERM)
        return QStringLiteral("permission to read it is refused");
    if (errorNumber == EISDIR)
        return QStringLiteral("it is a folder, not a file");
    if (errorNumber == EIO)
        return QStringLiteral("the disk reported an error");
    // Any other value is shown as its number.
    return QStringLiteral("error code %1").arg(errorNumber);
}

// Why a backup copy cannot be restored; empty when it can.
QString CopyProblem(const QString &name, const Inspection &in, const BackupFileFormat &format)
{
    // The checks run in this order, so an unreadable copy is never reported as damaged or empty.
    if (in.unreadable) {
        return QStringLiteral("The backup of %1 cannot be read: %2. %3")
            .arg(name, ReadFailure(in.readError), NothingRestored());
    }
    // A list file has no record count to report, so it gets its own wording.
    if (in.damaged && format.fieldCount == 0) {
        return QStringLiteral("The backup of %1 is damaged: it holds bytes that are not text. %2")
            .arg(name, NothingRestored());
    }
    if (in.damaged) {
        // Counts are of whole records. With 10 read, 2 of them partial, out of 12 in the file, the
        // text says "read 8 of 12".
        return QStringLiteral("The backup of %1 is damaged: read %2 of %3 %4. %5")
            .arg(name, Number(in.records - in.partial), Number(in.recordsInFile), QLatin1String(format.recordsName),
                NothingRestored());
    }
    // An undamaged copy with no records is refused too, so an empty backup never replaces working
    // data.
    if (in.records == 0) {
        return QStringLiteral("The backup of %1 is empty: it holds no %2. %3")
            .arg(name, QLatin1String(format.recordsName), NothingRestored());
    }
    return QString();
}

// The chart entries of the patient file's backup must each have their
// patient's clinical record in the clinical file's backup.
QString PairProblem(const QStringList &names, const Inspection &patients, const Inspection &clinicals)
{
    // Each patient id that is missing from the clinical ids counts once per occurrence. Ids A, B,
    // C against A, C give 1 orphan, and the text reads "1 of 3 chart entries have no clinical
    // record".
    const QSet<QString> known(clinicals.ids.cbegin(), clinicals.ids.cend());
    qint64 orphans = 0;
    for (const QString &id : patients.ids) {
        if (!known.contains(id))
            ++orphans;
    }
    if (orphans == 0)
        return QString();
    // names.first() must be the patient file, as listed in the BackupKinds row.
    const BackupFileFormat format = BackupFileFormatOf(names.first());
    const BackupFileFormat other = BackupFileFormatOf(names.last());
    return QStringLiteral("The backups of %1 and %2 do not belong together: %3 of %4 have no %5 in the backup. %6")
        .arg(names.first(), names.last(), Number(orphans), Counted(patients.records, format),
            QLatin1String(other.recordName), NothingRestored());
}

QString Question(const BackupKindRow &row, const QList<Inspection> &working, const QList<Inspection> &copies)
{
    const BackupFileFormat format = BackupFileFormatOf(row.files.first());
    const QString contents = QLatin1String(row.contents);
    QDateTime backupDate;
    // The backup date is the newest modification time among the copies.
    for (const Inspection &c : copies)
        backupDate = qMax(backupDate, c.modified);
    const QString backup = BackupDateText(backupDate);
    // The backup count comes from the first file only; for patient records, that is the chart
    // entries.
    const QString backupCount = Counted(copies.first().records, format);
    QDateTime changed;
    bool anyWorking = false;
    for (const Inspection &w : working) {
        anyWorking = anyWorking || w.present;
        if (w.present)
            changed = qMax(changed, w.modified);
    }
    // When no working file is present, the question speaks of restoring instead of replacing.
    if (!anyWorking) {
        return QStringLiteral("Restore the %1 from the backup of %2 (%3)? There are no %1 now.")
            .arg(contents, backup, backupCount);
    }
    // The working count is taken from the first file, so it is 0 when only the second file is
    // present.
    return QStringLiteral("Replace today's %1 (%2, changed %3) with the backup of %4 (%5)?")
        .arg(contents, Counted(working.first().records, format), BackupDateText(changed), backup, backupCount);
}

bool StampOf(const QString &path, RestorePlan::Copy *copy)
{
    struct stat st;
    // stat follows links, so the stamp is that of the file a link points to.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    copy->path = path;
    copy->device = quint64(st.st_dev);
    copy->inode = quint64(st.st_ino);
    copy->size = qint64(st.st_size);
    // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
    copy->modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool SameStamp(const RestorePlan::Copy &a, const RestorePlan::Copy &b)
{
    // The path is not compared. A copy that was replaced, rewritten or touched differs in inode,
    // size or time.
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs;
}

// Keeps the file at `path` under "<path>.before-restore-<stamp>": a second
// name of the same file, or a copy where the folder cannot hold one. The
// name is always a new one. Gives the name, or empty with the reason.
QString KeepAside(const QString &path, const QString &stamp, QString *why)
{
    SystemCalls &sys = SystemCalls::instance();
    // The second name is linked to the path ResolveSaveTarget gives, while the new name itself is
    // built from path.
    const QString original = ResolveSaveTarget(path);
    const QString base = path + QStringLiteral(".before-restore-") + stamp;
    int errorNumber = 0;
    // At most 99 names are tried: base, then base-2 up to base-99.
    for (int n = 1; n < 100; ++n) {
        const QString candidate = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        // QFileInfo::exists follows links, so a dangling link at the name is caught by isSymLink
        // instead.
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        if (sys.link(QFile::encodeName(original).constData(), QFile::encodeName(candidate).constData()) == 0)
            return candidate;
        errorNumber = errno;
        // EEXIST means the name was taken between the check and the link, so the next name is
        // tried.
        if (errorNumber == EEXIST)
            continue;
        // These errors mean the file system cannot give a second name here, so a copy is made
        // instead. Any other error ends the search.
        const bool noLinks = errorNumber == EPERM || errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP
            || errorNumber == ENOSYS || errorNumber == EMLINK || errorNumber == EXDEV;
        if (!noLinks)
            break;
        QString error;
        // A copy made without progress reports: its counter and total are thrown away.
        const SaveFileStep copy = CopyStep(original, candidate, std::make_shared<qint64>(0), 0, {});
        // On success the copy's name is given. Otherwise the reason is the error text from its
        // second line on, or the whole text when that part is empty.
        if (SaveFilesSafely({ copy }, &error))
            return candidate;
        *why = error.section(QLatin1Char('\n'), 1).trimmed();
        if (why->isEmpty())
            *why = error;
        return QString();
    }
    *why = SaveErrorMessage(errorNumber, path).section(QLatin1Char('\n'), 1).trimmed();
    // The reason comes from SaveErrorMessage's second line on. The loop also ends here when all 99
    // names are taken, with errorNumber still 0.
    if (why->isEmpty())
        *why = QStringLiteral("error code %1").arg(errorNumber);
    return QString();
}

void RemoveKeptAside(QStringList *kept)
{
    // Unlink results are ignored, and the list is emptied either way.
    for (const QString &path : *kept)
        SystemCalls::instance().unlink(QFile::encodeName(path).constData());
    kept->clear();
}

} // namespace

const QList<BackupKindRow> &BackupKinds()
{
    // The order of files matters: the patient kind lists the patient file before the clinical
    // file, and PairProblem and Question rely on that.
    static const QList<BackupKindRow> kinds = {
        { BackupKind::PatientRecords, "Patient Records",
            { QStringLiteral("SavedPatientRecords.db"), QStringLiteral("SavedClinicalRecords.db") },
            "patient records" },
        { BackupKind::Prescriptions, "Prescriptions", { QStringLiteral("SavedPrescriptions.txt") }, "prescriptions" },
        { BackupKind::Appointments, "Appointments", { QStringLiteral("SavedAppointments.txt") }, "appointments" },
        { BackupKind::BillingRecords, "Billing Records", { QStringLiteral("BillingRecords.txt") }, "billing records" },
        { BackupKind::Links, "Links", { QStringLiteral("Links.txt") }, "links" },
        { BackupKind::UsefulDocuments, "Useful Documents", { QStringLiteral("UsefulDocuments.txt") },
            "useful documents" },
        { BackupKind::FavoriteSites, "Favorite Internet Sites", { QStringLiteral("SavedURLs.txt") },
            "favorite Internet sites" },
    };
    return kinds;
}

const BackupKindRow &BackupKindInfo(BackupKind kind)
{
    for (const BackupKindRow &row : BackupKinds()) {
        if (row.kind == kind)
            return row;
    }
    // A kind missing from the table gives the first row.
    return BackupKinds().first();
}

BackupFileFormat BackupFileFormatOf(const QString &bareName)
{
    // The field counts of the stores that own the record files.
    static const struct {
        const char *name;
        BackupFileFormat format;
    } kFormats[] = {
        { "SavedPatientRecords.db", { 30, "chart entries", "chart entry" } },
        { "SavedClinicalRecords.db", { 11, "clinical records", "clinical record" } },
        { "SavedPrescriptions.txt", { 14, "prescriptions", "prescription" } },
        { "SavedAppointments.txt", { 9, "appointments", "appointment" } },
        { "BillingRecords.txt", { 43, "bills", "bill" } },
        { "Links.txt", { 0, "links", "link" } },
        { "UsefulDocuments.txt", { 0, "documents", "document" } },
        { "SavedURLs.txt", { 0, "addresses", "address" } },
    };
    // A fieldCount of 0 marks a list file that is read by its own reader instead of the record
    // reader. Unknown names get that too, counted as lines.
    for (const auto &f : kFormats) {
        if (bareName == QLatin1String(f.name))
            return f.format;
    }
    return BackupFileFormat { 0, "lines", "line" };
}

QString BackupFolder()
{
    return GetDataFilePath(QStringLiteral("Backup"));
}

bool EnsureBackupFolder(QString *error)
{
    const QString folder = BackupFolder();
    // An existing folder is returned as it is, permissions untouched. Otherwise a mkdir failure is
    // an error only when no folder stands there afterwards, since the folder may have just been
    // made elsewhere.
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

QString BackupDateText(const QDateTime &when)
{
    // Fixed US English wording whatever the system locale: weekday, month name, day, year and a
    // 12-hour time with AM or PM.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(when, QStringLiteral("dddd, MMMM d, yyyy h:mm AP"));
}

bool BackupFiles(BackupKind kind, QString *error, const CopyProgress &progress)
{
    const BackupKindRow &row = BackupKindInfo(kind);
    QStringList sources;
    QStringList missing;
    for (const QString &name : row.files) {
        const QString path = GetDataFilePath(name);
        // isFile follows links, and a folder under that name counts as missing.
        if (QFileInfo(path).isFile())
            sources.append(path);
        else
            missing.append(name);
    }
    // Every file of the kind must be there, so a backup of only half a pair is never made.
    if (!missing.isEmpty()) {
        *error = QStringLiteral("Nothing was backed up: %1 cannot be found in the data folder.")
                     .arg(missing.join(QStringLiteral(" and ")));
        return false;
    }
    // A damaged working file would replace a good backup with what cannot
    // be read back.
    for (const QString &name : row.files) {
        const BackupFileFormat format = BackupFileFormatOf(name);
        // List files are not checked here.
        if (format.fieldCount == 0)
            continue;
        const Inspection in = Inspect(GetDataFilePath(name), format, false);
        if (in.unreadable || in.damaged) {
            const QString what = in.unreadable ? QStringLiteral("cannot be read: %1").arg(ReadFailure(in.readError))
                                               : QStringLiteral("is damaged: read %1 of %2 %3")
                                                     .arg(Number(in.records - in.partial), Number(in.recordsInFile),
                                                         QLatin1String(format.recordsName));
            *error = QStringLiteral("The file %1 %2. It was not backed up, and the earlier backup is kept.")
                         .arg(name, what);
            return false;
        }
    }
    if (!EnsureBackupFolder(error))
        return false;
    auto done = std::make_shared<qint64>(0);
    const qint64 total = SizeOf(sources);
    QList<SaveFileStep> steps;
    bool earlier = false;
    // sources matches row.files index for index, because this point is reached only when no file
    // was missing.
    for (int i = 0; i < row.files.size(); ++i) {
        // earlier only changes the wording of the failure text.
        earlier = earlier || QFileInfo::exists(BackupPathOf(row.files.at(i)));
        steps.append(CopyStep(sources.at(i), BackupPathOf(row.files.at(i)), done, total, progress));
    }
    // On failure, the note appended to the error tells whether an earlier backup existed.
    if (SaveFilesSafely(steps, error))
        return true;
    *error += earlier ? QStringLiteral("\nNothing was backed up: the earlier backup is kept as it was.")
                      : QStringLiteral("\nNothing was backed up.");
    return false;
}

bool PrepareRestore(BackupKind kind, RestorePlan *plan, QString *error)
{
    const BackupKindRow &row = BackupKindInfo(kind);
    // The plan is reset first, so a failed call leaves no copies, and RestoreFiles then refuses
    // it.
    plan->kind = kind;
    plan->copies.clear();
    plan->question.clear();
    QList<Inspection> copies;
    for (const QString &name : row.files) {
        const QString copy = BackupPathOf(name);
        RestorePlan::Copy stamp;
        // Stamps are taken before the inspection. RestoreFiles compares against them, so a copy
        // changed after it was checked is not restored.
        if (!QFileInfo(copy).isFile() || !StampOf(copy, &stamp)) {
            *error = NoFilesToRestore();
            return false;
        }
        plan->copies.append(stamp);
    }
    // Ids are read only for the two-file kind, where PairProblem needs them.
    const bool pair = row.files.size() == 2;
    for (const QString &name : row.files) {
        const BackupFileFormat format = BackupFileFormatOf(name);
        copies.append(Inspect(BackupPathOf(name), format, pair));
        // The first copy with a problem ends the check.
        const QString problem = CopyProblem(name, copies.last(), format);
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
    }
    if (pair) {
        const QString problem = PairProblem(row.files, copies.first(), copies.last());
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
    }
    QList<Inspection> working;
    // Working files may be missing; they are inspected only to word the question.
    for (const QString &name : row.files)
        working.append(Inspect(GetDataFilePath(name), BackupFileFormatOf(name), false));
    plan->question = Question(row, working, copies);
    return true;
}

bool RestoreFiles(const RestorePlan &plan, QString *error, QStringList *keptAside, const CopyProgress &progress)
{
    const BackupKindRow &row = BackupKindInfo(plan.kind);
    keptAside->clear();
    // Guards against a plan that PrepareRestore did not fill, or filled for a kind with a
    // different file count.
    if (plan.copies.size() != row.files.size()) {
        *error = NoFilesToRestore();
        return false;
    }
    auto done = std::make_shared<qint64>(0);
    QStringList copyPaths;
    for (const RestorePlan::Copy &c : plan.copies)
        copyPaths.append(c.path);
    // The progress total is taken from the copies' sizes at this moment.
    const qint64 total = SizeOf(copyPaths);
    QList<SaveFileStep> steps;
    for (int i = 0; i < row.files.size(); ++i)
        steps.append(CopyStep(copyPaths.at(i), GetDataFilePath(row.files.at(i)), done, total, progress));
    // Once every new file is complete: the copies must still be the ones
    // checked, and the files about to be replaced are kept aside.
    steps.first().beforeReplace = [&plan, &row, keptAside](QString *reason) {
        // Any copy that is missing or has a changed stamp refuses the whole restore before
        // anything is replaced.
        for (const RestorePlan::Copy &c : plan.copies) {
            RestorePlan::Copy now;
            if (!StampOf(c.path, &now) || !SameStamp(now, c)) {
                *reason = QStringLiteral("The backup %1 was changed after it was checked. %2")
                              .arg(c.path, NothingRestored());
                return false;
            }
        }
        // One stamp serves all files, so both files of a pair get the same suffix.
        const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (const QString &name : row.files) {
            const QString path = GetDataFilePath(name);
            // A working file that is not there has nothing to keep aside.
            if (!QFileInfo::exists(path))
                continue;
            QString why;
            const QString kept = KeepAside(path, stamp, &why);
            if (kept.isEmpty()) {
                // Names already made for earlier files are removed, so a refused restore leaves no
                // extra files behind.
                RemoveKeptAside(keptAside);
                *reason = QStringLiteral("The file %1 could not be kept aside (%2), so it was not replaced. %3")
                              .arg(path, why, NothingRestored());
                return false;
            }
            keptAside->append(kept);
        }
        return true;
    };
    if (SaveFilesSafely(steps, error))
        return true;
    // The working files are all as they were: their copies aside are not
    // needed.
    RemoveKeptAside(keptAside);
    // An error that already ends with this text, such as the reasons given in beforeReplace, is
    // left as it is; any other error gets it on a line of its own.
    if (!error->endsWith(NothingRestored()))
        *error += QLatin1Char('\n') + NothingRestored();
    return false;
}

QString RestoredMessage(const QStringList &keptAside)
{
    QString text = QStringLiteral("Files successfully restored.");
    if (keptAside.isEmpty())
        return text;
    QStringList names;
    // Only file names are shown, since all the kept files lie in the data folder; two files read
    // as "A and B".
    for (const QString &path : keptAside)
        names.append(QFileInfo(path).fileName());
    return text
        + QStringLiteral("\nThe files replaced are kept in the data folder as %1.")
              .arg(names.join(QStringLiteral(" and ")));
}

} // namespace corvane
