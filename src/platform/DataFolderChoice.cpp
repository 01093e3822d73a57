/*
 * Decides which folder holds the program's data and fills a new data folder from an installation
 * folder. GatherDataFolderFacts reads the disk and the environment into a DataFolderFacts;
 * ChooseDataFolder turns those facts into a DataFolderChoice without touching the disk;
 * SeedDataFolder then copies from the folder that the choice's seedFrom names. The search and the
 * copy both consult the two name tables to recognise record files and the installation's own
 * files. Each copy is written under a hidden partial name and then linked into place, so an
 * existing file is never replaced.
 */
#include "platform/DataFolderChoice.h"

#include "platform/DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

const char16_t *const kRecordFiles[] = {
    u"SavedPatientRecords.db",
    u"SavedClinicalRecords.db",
    u"SavedAppointments.txt",
    u"BillingRecords.txt",
    u"SavedPrescriptions.txt",
};

// What an installation folder holds besides the shipped data: never copied
// into a data folder.
const char16_t *const kInstallationOwnFiles[] = {
    u"Orvik",
    u"Tamberlow",
    u"tamberlow-cleanup",
    u"corvane-start",
    u"SetupInfo.txt",
    u"corvane.svg",
    u"Backup",
};

// Matches the exact name or the name followed by ".damaged-", so "BillingRecords.txt.damaged-x"
// counts as a record file and "BillingRecords.txt.bak" does not.
bool isRecordFileName(const QString &name)
{
    for (const char16_t *record : kRecordFiles) {
        const QString r = QString::fromUtf16(record);
        if (name == r || name.startsWith(r + QStringLiteral(".damaged-")))
            return true;
    }
    return false;
}

bool isInstallationOwnFile(const QString &name)
{
    for (const char16_t *own : kInstallationOwnFiles) {
        if (name == QString::fromUtf16(own))
            return true;
    }
    return false;
}

QString shownList(const QStringList &files)
{
    return files.join(QStringLiteral(", "));
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Writes to "<folder>/.<name>.seeding", restricts it to 0600 before any data goes in, copies in 1
// MiB pieces, syncs it to disk and only then hard-links it to the target name. An empty read
// before the end counts as a failure.
bool copyWhole(const QString &from, const QString &to, QString *error)
{
    const QString partial
        = QFileInfo(to).path() + QStringLiteral("/.") + QFileInfo(to).fileName() + QStringLiteral(".seeding");
    // A partial file left by an interrupted run would make the NewOnly open fail, so it is removed
    // first.
    QFile::remove(partial);
    QFile in(from);
    QFile out(partial);
    bool ok = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    if (ok)
        ok = MakeOwnerOnly(partial);
    while (ok && !in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        ok = !piece.isEmpty() && out.write(piece) == piece.size();
    }
    // The data is flushed and synced before the link, so the target name only ever shows a
    // complete file.
    ok = ok && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    // Never over a file that appeared meanwhile: link, then drop the partial name.
    if (ok)
        ok = ::link(QFile::encodeName(partial).constData(), QFile::encodeName(to).constData()) == 0 || errno == EEXIST;
    // The partial name goes away whether or not the link worked; after a successful link the
    // target keeps the data. An EEXIST failure of the link counts as success and leaves the other
    // file untouched.
    QFile::remove(partial);
    if (!ok && error)
        *error = QStringLiteral("The file %1 could not be copied into the data folder %2.")
                     .arg(native(from), native(QFileInfo(to).path()));
    return ok;
}

// Recursive; top is true only for the root, the one level where the installation's own files are
// skipped. Dot files and record files are skipped at every level. A failure leaves ok false, but
// the loop goes on so that the other entries are still copied.
bool seedFolder(const QString &from, const QString &to, bool top, QString *error)
{
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    bool ok = true;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')) || isRecordFileName(name) || (top && isInstallationOwnFile(name)))
            continue;
        const QString target = to + QLatin1Char('/') + name;
        struct stat st;
        // lstat is used so that anything already at the target, a symbolic link included, counts
        // as present and is not followed.
        const bool present = ::lstat(QFile::encodeName(target).constData(), &st) == 0;
        // Only real folders are descended into. A link to a folder reaches the else branch, where
        // isFile is false, so it is skipped.
        if (entry.isDir() && !entry.isSymLink()) {
            // When a non-folder already sits where the folder would go, the whole subtree is left
            // out.
            if (present && !S_ISDIR(st.st_mode))
                continue;
            if (!MakeOwnerOnlyFolders(target) || !seedFolder(entry.filePath(), target, false, error))
                ok = false;
        } else if (!present && entry.isFile() && !copyWhole(entry.filePath(), target, error)) {
            ok = false;
        }
    }
    return ok;
}

} // namespace

QStringList RecordFileNames()
{
    QStringList names;
    for (const char16_t *record : kRecordFiles)
        names.append(QString::fromUtf16(record));
    return names;
}

// Returns relative paths such as "Backup/SavedAppointments.txt", sorted. Hidden and system files
// are included because damaged copies and backups may be either.
QStringList FindRecordFiles(const QString &folder)
{
    QStringList found;
    if (folder.isEmpty())
        return found;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (isRecordFileName(info.fileName()))
            found.append(root.relativeFilePath(info.filePath()));
    }
    found.sort();
    return found;
}

// S_ISREG on lstat means a folder or a symbolic link carrying the marker name does not count.
bool IsInstallationFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    struct stat st;
    const QString marker = folder + QLatin1Char('/') + QString::fromUtf16(kInstallationMarkerName);
    return ::lstat(QFile::encodeName(marker).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Each setting is used only when it is absolute. For example, XDG_DATA_HOME "data" with HOME
// "/home/u" gives "/home/u/.local/share/Corvane". cleanPath turns "/x/" into "/x/Corvane".
QString UserDataFolder(const QProcessEnvironment &environment)
{
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (!dataHome.startsWith(QLatin1Char('/'))) {
        QString home = environment.value(QStringLiteral("HOME"));
        if (!home.startsWith(QLatin1Char('/')))
            home = QDir::homePath();
        dataHome = home + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(dataHome + QStringLiteral("/Corvane"));
}

DataFolderChoice ChooseDataFolder(const DataFolderFacts &facts)
{
    DataFolderChoice choice;
    // A requested folder always wins. It is seeded only when it is not itself an installation and
    // the program runs from one.
    if (!facts.requested.isEmpty()) {
        choice.folder = facts.requested;
        if (facts.requestedIsInstallation)
            choice.warning = QStringLiteral("The data folder %1 is the installation folder of Corvane: "
                                            "uninstalling Corvane deletes it, with the records kept there.\n"
                                            "Keep the records in a folder of your own.")
                                 .arg(native(facts.requested));
        else if (facts.programFolderIsInstallation)
            choice.seedFrom = facts.programFolder;
        return choice;
    }
    // A program outside an installation uses its own folder, with no seeding and no warning.
    if (!facts.programFolderIsInstallation) {
        choice.folder = facts.programFolder;
        return choice;
    }
    const QStringList &left = facts.programFolderRecords;
    // Example: the installation holds SavedAppointments.txt, the user folder has no record files
    // and the installation is writable, so the installation is used in place with a warning. If
    // the user folder also had records, the user folder would win below.
    if (!left.isEmpty() && facts.userFolderRecords.isEmpty() && facts.programFolderWritable) {
        choice.folder = facts.programFolder;
        choice.warning = QStringLiteral("Your records are kept in the installation folder %1 (%2).\n"
                                        "Uninstalling Corvane would delete them with the program. To keep them "
                                        "safe, close Corvane and move these files into your data folder %3; "
                                        "Corvane then keeps its records there.")
                             .arg(native(facts.programFolder), shownList(left), native(facts.userFolder));
        return choice;
    }
    // The user folder is seeded from the installation. Any records left behind are listed in the
    // warning but not used.
    choice.folder = facts.userFolder;
    choice.seedFrom = facts.programFolder;
    if (!left.isEmpty())
        choice.warning = QStringLiteral("The installation folder %1 holds record files that Corvane does not use "
                                        "(%2): your records are kept in your data folder %3.\n"
                                        "Uninstalling Corvane would delete the files in the installation folder; "
                                        "move them elsewhere if you still need them.")
                             .arg(native(facts.programFolder), shownList(left), native(facts.userFolder));
    return choice;
}

DataFolderFacts GatherDataFolderFacts(
    const QString &requested, const QString &programPath, const QProcessEnvironment &environment)
{
    DataFolderFacts facts;
    facts.programFolder = DataFolderForProgram(programPath);
    facts.programFolderIsInstallation = IsInstallationFolder(facts.programFolder);
    // With a request, only the request and the program folder are examined; the other fields keep
    // their defaults, which ChooseDataFolder does not read in that case.
    if (!requested.isEmpty()) {
        facts.requested = QDir(requested).absolutePath();
        facts.requestedIsInstallation = IsInstallationFolder(facts.requested);
        return facts;
    }
    if (!facts.programFolderIsInstallation)
        return facts;
    // Creating files in a folder needs both write and search permission on it.
    facts.programFolderWritable = ::access(QFile::encodeName(facts.programFolder).constData(), W_OK | X_OK) == 0;
    facts.programFolderRecords = FindRecordFiles(facts.programFolder);
    facts.userFolder = UserDataFolder(environment);
    facts.userFolderRecords = FindRecordFiles(facts.userFolder);
    return facts;
}

bool SeedDataFolder(const QString &from, const QString &to, QString *error)
{
    // Nothing to copy from, or a folder that resolves to itself, counts as done.
    if (from.isEmpty() || QDir(from).absolutePath() == QDir(to).absolutePath())
        return true;
    return seedFolder(from, to, true, error);
}

} // namespace corvane
