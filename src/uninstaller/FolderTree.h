#pragma once

#include <QString>
#include <QStringList>

namespace corvane::uninstaller {

// The file the installer writes into every folder it makes. A folder without
// it is never removed as a whole: a settings file may name any folder.
inline constexpr char16_t kInstallationMarker[] = u".corvane-installation";

// What a removal must never touch.
struct DeletionRules {
    // Home folders: neither they nor any folder that holds one is removed.
    QStringList homeFolders;
    // The file that must lie (as a plain file) in the folder to be removed.
    QString markerName = QString::fromUtf16(kInstallationMarker);
    // A folder holding the practice's record files anywhere in its tree is
    // left whole, unless the user agreed to delete them.
    bool keepRecordFiles = true;
};

struct DeletionResult {
    enum Status {
        Deleted, // the folder and everything in it are gone
        Missing, // there was no such folder: nothing to do
        NotNamed, // the path was empty (a setting that is not there)
        Refused, // the folder is not one the uninstaller may remove
        Failed, // removal began but something could not be removed
    };
    Status status = Missing;
    QString message; // for Refused, Failed and NotNamed: the text to show

    bool ok() const { return status == Deleted; }
};

// Removes a folder the installer made, with everything in it.
//
// The folder must be named by a full path without "." or ".." parts; it may
// not be "/", a home folder or a folder holding one, a mount point, a
// symbolic link, a folder without the marker file, or (unless the rules allow
// it) a folder whose tree holds record files. Below it, every entry
// is reached through the open folder that holds it and removed without
// following symbolic links: a link is removed, never entered, so no link
// planted in the tree can lead the removal outside it. Folders on other file
// systems inside the tree are left alone. Folders that deny their owner
// writing or listing are opened up first (the Linux form of a read-only
// file); a file that still cannot be removed stops the listing of its folder.
// The marker is removed last, so whatever is left can be removed later.
DeletionResult DeleteFolderTree(const QString &path, const DeletionRules &rules);

// Removes one file (or link) named by a full path; folders are left alone.
DeletionResult DeleteOneFile(const QString &path);

} // namespace corvane::uninstaller
