#pragma once

#include "web/BackupFiles.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QProgressBar;

namespace corvane {

// " Backup / Restore Files": one kind of data file copied into the "Backup"
// folder of the data folder, or back.
class CBackupRestore : public QDialog {
    Q_OBJECT
public:
    // What the program does around a restore: beforeRestore may refuse it
    // (a screen holding unsaved typing whose user said No); afterRestore
    // reloads the stores that hold the restored files.
    struct Hooks {
        std::function<bool(BackupKind)> beforeRestore;
        std::function<void(BackupKind)> afterRestore;
    };

    explicit CBackupRestore(Hooks hooks, QWidget *parent = nullptr);

    void SelectKind(BackupKind kind);
    BackupKind selectedKind() const;
    void Backup();
    void Restore();

private:
    CopyProgress progressReporter();

    Hooks hooks_;
    QButtonGroup *kinds_ = nullptr;
    QProgressBar *progress_ = nullptr;
};

} // namespace corvane
