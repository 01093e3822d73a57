#pragma once

#include "uninstaller/FolderTree.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace corvane::uninstaller {

// Every place the uninstaller reads or removes. The running program takes
// them from the environment (DefaultLocations); tests build them inside a
// temporary folder.
struct UninstallLocations {
    // The uninstaller's own folder: "SetupInfo.txt" and the clean-up program.
    QString programFolder;
    // Folders searched, in order, for the installer's settings file
    // "<product>.ini": $XDG_CONFIG_HOME, then each of $XDG_CONFIG_DIRS.
    QStringList settingsFolders;
    // The current user's desktop folder (the desktop shortcut).
    QString desktopFolder;
    // The applications menu folder of the current user, and those of all
    // users ($XDG_DATA_DIRS).
    QString userApplicationsFolder;
    QStringList allUsersApplicationsFolders;
    // Folders that are never removed nor any folder holding them.
    QStringList homeFolders;
    // Where the clean-up program is copied before the installation goes.
    QString temporaryFolder;
};

// The locations for the uninstaller in programFolder, from the environment.
UninstallLocations DefaultLocations(const QString &programFolder, const QProcessEnvironment &env);

// The name of the clean-up program that lies beside the uninstaller.
inline constexpr char16_t kCleanupProgramName[] = u"tamberlow-cleanup";

// Environment settings through which the uninstaller tells the clean-up
// program which process to wait for and which copy of itself to remove.
inline constexpr char16_t kWaitForProcessVariable[] = u"TAMBERLOW_WAIT_PID";
inline constexpr char16_t kCleanupCopyVariable[] = u"TAMBERLOW_CLEANUP_COPY";
// Set to "1" when the user agreed to delete the record files found in the
// installation folder; otherwise the clean-up program leaves such a folder.
inline constexpr char16_t kDeleteRecordFilesVariable[] = u"TAMBERLOW_DELETE_RECORDS";

// The clean-up program with its arguments: the installation folder appended
// after one blank without quotes, so a path holding blanks arrives as several
// words (the clean-up program joins them again with one blank each).
struct CleanupCommand {
    QString program;
    QStringList arguments;
};
CleanupCommand MakeCleanupCommand(const QString &program, const QString &installationFolder);

// The installation folder path the clean-up program was given.
QString InstallationFolderFromArguments(const QStringList &arguments);

// One installation of a product and the steps that remove it. Each step
// reads the settings file afresh and returns what it did; none stops on a
// failure.
class Uninstallation {
public:
    Uninstallation(UninstallLocations locations, QString productName);

    const QString &productName() const { return product_; }
    const UninstallLocations &locations() const { return locations_; }
    DeletionRules rules() const;
    // The user agreed to delete the record files in the installation
    // folder: from now on the removals take them too.
    void agreeToDeleteRecordFiles() { deleteRecordFiles_ = true; }
    bool recordFilesAgreed() const { return deleteRecordFiles_; }

    // The installer's settings file and the folders it names.
    QString settingsFile() const;
    QString installationFolder() const;
    // The record files in the installation folder's tree (FindRecordFiles).
    QStringList recordFilesInInstallation() const;
    QString startMenuFolder() const;
    // The product's folders in the all-users applications menus.
    QStringList allUsersMenuFolders() const;
    // "<product>.desktop" in the current user's desktop folder.
    QString desktopShortcut() const;
    // The product's entries in the list of installed programs: its desktop
    // entry beside its menu folder and in both applications menus.
    QStringList installedProgramEntries() const;

    DeletionResult removeInstallationFolder() const;
    QList<DeletionResult> removeMenuFolders() const;
    DeletionResult removeDesktopShortcut() const;
    QList<DeletionResult> removeInstalledProgramEntries() const;
    // The settings file goes once the installation folder is gone (while the
    // folder is there it is the only record of where it is).
    DeletionResult removeSettingsFileIfDone() const;

private:
    QString productFile(const QString &folder, const QString &suffix) const;

    UninstallLocations locations_;
    QString product_;
    bool deleteRecordFiles_ = false;
};

} // namespace corvane::uninstaller
