#pragma once

#include "uninstaller/FolderTree.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace corvane::uninstaller {

// Copies the clean-up program into a new private folder (mode 0700) below
// temporaryFolder, so it can still be started once the installation folder
// is gone. Gives the path of the copy, or empty and the reason.
QString CopyCleanupProgram(const QString &program, const QString &temporaryFolder, QString *error);

// Waits until the process pid has ended, at most timeoutMs milliseconds.
// Gives true when it has ended (or never ran).
bool WaitForProcessEnd(qint64 pid, int timeoutMs);

// What the clean-up program does: waits for the uninstaller named by
// TAMBERLOW_WAIT_PID to end, removes what is left of the installation folder
// named by its arguments (joined with blanks) under the same rules as the
// uninstaller (record files only when TAMBERLOW_DELETE_RECORDS is "1"), then removes its own copy
// (TAMBERLOW_CLEANUP_COPY: the file, then its folder if that is empty). Gives the exit code; problems go to errorText.
int RunCleanup(
    const QStringList &arguments, const QProcessEnvironment &env, const DeletionRules &rules, QString *errorText);

} // namespace corvane::uninstaller
