#pragma once

#include <QString>

namespace corvane {

// The data folder rule as the program applied it on Windows: the program path
// is lower-cased, cut at the last backslash before the first ".exe", and the
// bare name is appended after one backslash with its letter case kept.
QString WindowsDataFilePath(const QString &programPath, const QString &bareName);

// The data folder of a program file: for a Windows path (one with a
// backslash) the Windows rule above; otherwise the folder that holds the
// program file, letter case kept.
QString DataFolderForProgram(const QString &programPath);

// Pure form of GetDataFilePath: the full path of a bare data-file name for a
// program at programPath.
QString DataFilePathFor(const QString &programPath, const QString &bareName);

// Overrides the data folder (the --data-dir option, the CORVANE_DATA_DIR
// setting, tests). An empty text goes back to the program's own folder.
void SetDataFolderOverride(const QString &folder);

// The data folder in use: the override when set, else the folder of the
// running program file.
QString DataFolder();

// The full path of a bare data-file name in the data folder. Every file the
// program reads or writes by name goes through here.
QString GetDataFilePath(const QString &bareName);

// Creates the data folder when it is missing, readable by the owner only.
bool EnsureDataFolder(QString *error = nullptr);

// Creates a folder and every missing folder above it, each 0700 whatever the
// umask. True when the folder is there.
bool MakeOwnerOnlyFolders(const QString &folder);

// Restricts a file to its owner (0600) or a folder to its owner (0700).
bool MakeOwnerOnly(const QString &path);

} // namespace corvane
