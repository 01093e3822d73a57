/*
 * Lays out an installation in its own temporary directory so uninstaller tests work on real files.
 * The constructor builds every path from root_, writes the files and a settings file that points
 * back at the installation and start menu folder. locations() and rules() hand those same paths to
 * the code under test, and canariesAlive() checks afterwards what lay outside. Tests may call
 * writeSettings() or mark() after construction to change the layout before they build the object
 * under test.
 */
#pragma once

// A made-up installation inside a temporary root: the installation folder,
// the menu folders, the desktop shortcut, the settings file, a home folder
// and canary files outside the installation that no removal may touch.

#include "uninstaller/FolderTree.h"
#include "uninstaller/Uninstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace corvane::uninstaller::test {

// Creates the parent folder first, then truncates any existing file. It returns true only when
// every byte was written, so a short write also counts as failure. A failed mkpath shows up as the
// open failing.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

class InstallationFixture {
public:
    explicit InstallationFixture(
        const QString &product = QStringLiteral("My Product"), const QString &folderName = QStringLiteral("My Product"))
        : product_(product)
    {
        // Resolving symlinks makes root() and every path built from it plain strings that the
        // tests can compare with startsWith(root() + ...).
        root_ = QFileInfo(dir_.path()).canonicalFilePath();
        installation = root_ + QStringLiteral("/opt/") + folderName;
        // The menu folder sits inside userApplications, next to the product's own .desktop entry
        // written below.
        startMenu = root_ + QStringLiteral("/share/applications/") + product;
        allUsersApplications = root_ + QStringLiteral("/allusers/applications");
        allUsersMenu = allUsersApplications + QLatin1Char('/') + product;
        userApplications = root_ + QStringLiteral("/share/applications");
        desktop = root_ + QStringLiteral("/Desktop");
        settingsFolder = root_ + QStringLiteral("/etc/xdg");
        home = root_ + QStringLiteral("/home/user");
        outside = root_ + QStringLiteral("/outside");

        // SetupInfo.txt holds the product name with each blank turned into '!', so "My Product" is
        // written as "My!Product". opensWithTheProductName expects the dialog to report "My
        // Product".
        QString word = product;
        word.replace(QLatin1Char(' '), QLatin1Char('!'));
        writeFile(installation + QStringLiteral("/SetupInfo.txt"), word.toUtf8() + "\n");
        writeFile(installation + QStringLiteral("/Orvik"), "program");
        writeFile(installation + QStringLiteral("/docs/Dictation.htm"), "<html></html>");
        // Only the installation and the two menu folders get the marker; userApplications, desktop
        // and home stay unmarked.
        mark(installation);
        writeFile(startMenu + QStringLiteral("/Tamberlow.desktop"), "[Desktop Entry]\n");
        mark(startMenu);
        writeFile(allUsersMenu + QStringLiteral("/Orvik.desktop"), "[Desktop Entry]\n");
        mark(allUsersMenu);
        writeFile(userApplications + QLatin1Char('/') + product + QStringLiteral(".desktop"), "[Desktop Entry]\n");
        writeFile(desktop + QLatin1Char('/') + product + QStringLiteral(".desktop"), "[Desktop Entry]\n");
        writeSettings(QStringLiteral("[File Location]\nMain Exe File=%1\nStart Menu Programs=%2\n")
                          .arg(installation, startMenu)
                          .toUtf8());
        writeFile(home + QStringLiteral("/notes.txt"), "canary");
        writeFile(outside + QStringLiteral("/canary.txt"), "canary");
        // The temporary folder exists but starts empty, so tests can check that nothing is left in
        // it.
        QDir().mkpath(root_ + QStringLiteral("/tmp"));
    }

    bool isValid() const { return dir_.isValid(); }
    QString root() const { return root_; }
    QString settingsFile() const { return settingsFolder + QLatin1Char('/') + product_ + QStringLiteral(".ini"); }
    bool writeSettings(const QByteArray &text) const { return writeFile(settingsFile(), text); }
    static bool mark(const QString &folder)
    {
        return writeFile(folder + QLatin1Char('/') + QString::fromUtf16(kInstallationMarker), "marker\n");
    }

    UninstallLocations locations() const
    {
        UninstallLocations l;
        l.programFolder = installation;
        // config-home is never created, so only the second entry, settingsFolder, holds the
        // settings file.
        l.settingsFolders = { root_ + QStringLiteral("/config-home"), settingsFolder };
        l.desktopFolder = desktop;
        l.userApplicationsFolder = userApplications;
        l.allUsersApplicationsFolders = { allUsersApplications };
        l.homeFolders = { home };
        l.temporaryFolder = root_ + QStringLiteral("/tmp");
        return l;
    }

    DeletionRules rules() const
    {
        DeletionRules r;
        r.homeFolders = { home };
        return r;
    }

    // True while every canary outside the installation is whole.
    bool canariesAlive() const
    {
        for (const QString &path :
            { QString(home + QStringLiteral("/notes.txt")), QString(outside + QStringLiteral("/canary.txt")) }) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != "canary")
                return false;
        }
        return true;
    }

    QString installation, startMenu, allUsersApplications, allUsersMenu, userApplications, desktop, settingsFolder,
        home, outside;

private:
    QTemporaryDir dir_;
    QString root_;
    QString product_;
};

} // namespace corvane::uninstaller::test
