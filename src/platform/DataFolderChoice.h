#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace corvane {

// The file an installation writes into its folder (and its menu folder). A
// folder holding it belongs to the installation: the uninstaller removes it.
inline constexpr char16_t kInstallationMarkerName[] = u".corvane-installation";

// The files that hold the practice's records: the record stores' files.
QStringList RecordFileNames();

// The record files anywhere in a folder's tree (the backup folder "Backup"
// included), with the copies kept aside of damaged ones
// ("<name>.damaged-<time>"); paths relative to the folder, sorted. Symbolic links are not followed into
// folders. Empty when the folder is missing.
QStringList FindRecordFiles(const QString &folder);

// True when the folder holds the installation marker (a plain file).
bool IsInstallationFolder(const QString &folder);

// The user's own data folder: $XDG_DATA_HOME/Corvane, or
// ~/.local/share/Corvane when that setting is empty or not a full path.
QString UserDataFolder(const QProcessEnvironment &environment);

// What the data folder rule looks at.
struct DataFolderFacts {
    QString requested; // --data-dir or CORVANE_DATA_DIR; empty when neither is given
    bool requestedIsInstallation = false;
    QString programFolder; // the folder that holds the Orvik program file
    bool programFolderIsInstallation = false;
    bool programFolderWritable = false;
    QStringList programFolderRecords; // FindRecordFiles of the program folder
    QString userFolder; // UserDataFolder
    QStringList userFolderRecords; // FindRecordFiles of the user folder
};

// The data folder to use and what to do about it.
struct DataFolderChoice {
    QString folder;
    // When set, the folder gets the shipped files of this installation
    // folder that it does not have yet (SeedDataFolder).
    QString seedFrom;
    // When set, shown once at start: records lie where uninstalling would
    // delete them.
    QString warning;
};

// The data folder rule. A folder that was asked for is used. Otherwise a
// program outside an installation (the build tree) keeps its data beside
// itself. A program in an installation folder keeps the records in the
// user's data folder, never in the installation folder, which the
// uninstaller removes with the program; only a data set already there (record
// files in a folder the user may write, none in the user's folder) is used in
// place, with a warning, so no records are hidden or split.
DataFolderChoice ChooseDataFolder(const DataFolderFacts &facts);

// The facts for the running program, read from disk.
DataFolderFacts GatherDataFolderFacts(
    const QString &requested, const QString &programPath, const QProcessEnvironment &environment);

// Copies into `to` the shipped files of the installation folder `from` that
// `to` does not have yet: everything but the programs, the installation's own
// files, hidden files and record files. A file the user already has is never
// overwritten; each copy appears whole (written beside, then renamed). New
// files are 0600, new folders 0700. False with the reason when a file could
// not be copied.
bool SeedDataFolder(const QString &from, const QString &to, QString *error);

} // namespace corvane
