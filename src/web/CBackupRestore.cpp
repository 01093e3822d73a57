/*
 * Builds the backup/restore dialog with one radio button per backup kind; each button's id is the
 * kind's enum value, so the checked id turns straight back into a BackupKind. Backup and Restore
 * both read the selected kind and pass it to the BackupFiles functions, along with a progress
 * callback that stays silent for a copy's first second. Restore keeps a fixed order: the
 * beforeRestore hook, then PrepareRestore, then the user's answer to the plan's question, then
 * RestoreFiles, and afterRestore only when the restore succeeds.
 */
#include "web/CBackupRestore.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace corvane {

namespace {

// A copy that takes longer than this shows its progress.
constexpr qint64 kProgressAfterMs = 1000;

} // namespace

CBackupRestore::CBackupRestore(Hooks hooks, QWidget *parent)
    : QDialog(parent)
    , hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("backupRestoreDialog"));
    setWindowTitle(QStringLiteral(" Backup / Restore Files"));
    auto *layout = new QVBoxLayout(this);
    auto *fileLabel = new QLabel(QStringLiteral("File:"), this);
    layout->addWidget(fileLabel);
    kinds_ = new QButtonGroup(this);
    for (const BackupKindRow &row : BackupKinds()) {
        auto *button = new QRadioButton(QString::fromLatin1(row.caption), this);
        // SelectKind dereferences button(int(kind)) without a check, so any kind passed to it must
        // be one of those listed by BackupKinds().
        kinds_->addButton(button, int(row.kind));
        layout->addWidget(button);
    }
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("copyProgress"));
    progress_->setAccessibleName(QStringLiteral("Copy progress"));
    progress_->setVisible(false);
    layout->addWidget(progress_);
    auto *buttons = new QHBoxLayout;
    auto *backup = new QPushButton(QStringLiteral("Backup"), this);
    backup->setObjectName(QStringLiteral("backupButton"));
    auto *restore = new QPushButton(QStringLiteral("Restore"), this);
    restore->setObjectName(QStringLiteral("restoreButton"));
    buttons->addStretch(1);
    buttons->addWidget(backup);
    buttons->addWidget(restore);
    layout->addLayout(buttons);
    connect(backup, &QPushButton::clicked, this, &CBackupRestore::Backup);
    connect(restore, &QPushButton::clicked, this, &CBackupRestore::Restore);

    // A backup folder that cannot be created is only reported here; construction goes on and the
    // dialog still opens.
    QString error;
    if (!EnsureBackupFolder(&error))
        ShowImportantMessage(error);
    SelectKind(BackupKind::PatientRecords);
}

void CBackupRestore::SelectKind(BackupKind kind)
{
    kinds_->button(int(kind))->setChecked(true);
}

BackupKind CBackupRestore::selectedKind() const
{
    // checkedId() is -1 when no button is checked; the constructor checks PatientRecords, and an
    // exclusive group keeps one button checked after that.
    return BackupKind(kinds_->checkedId());
}

CopyProgress CBackupRestore::progressReporter()
{
    // The timer is shared with the returned lambda so it outlives this call. Each call makes a
    // fresh timer and hides the bar, so timing starts with each copy.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    progress_->setVisible(false);
    return [this, timer](qint64 done, qint64 total) {
        // Nothing shows during the first kProgressAfterMs, and a total of zero is skipped before
        // the division. Example: 250 MB done of 1000 MB after 2 s gives 1000*250/1000 = 250 on the
        // 0–1000 range.
        if (timer->elapsed() < kProgressAfterMs || total <= 0)
            return;
        progress_->setVisible(true);
        progress_->setRange(0, 1000);
        progress_->setValue(int(1000 * done / total));
        // Lets the bar repaint while the copy runs on this thread; user input is held back so no
        // button can start a second copy midway.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void CBackupRestore::Backup()
{
    QString error;
    const bool copied = BackupFiles(selectedKind(), &error, progressReporter());
    progress_->setVisible(false);
    // A false result that comes with an empty error shows no message.
    if (copied)
        ShowImportantMessage(QStringLiteral("Files successfully backed up."));
    else if (!error.isEmpty())
        ShowImportantMessage(error);
}

void CBackupRestore::Restore()
{
    const BackupKind kind = selectedKind();
    // A hook that answers false stops the restore before the backup is even read.
    if (hooks_.beforeRestore && !hooks_.beforeRestore(kind))
        return;
    // Nothing is replaced before the backup has been read and found whole,
    // and the user has seen what it replaces.
    RestorePlan plan;
    QString error;
    if (!PrepareRestore(kind, &plan, &error)) {
        ShowImportantMessage(error);
        return;
    }
    if (AskImportantQuestion(plan.question) != Answer::Yes)
        return;
    QStringList keptAside;
    const bool restored = RestoreFiles(plan, &error, &keptAside, progressReporter());
    progress_->setVisible(false);
    // Stores are reloaded only after a successful restore; a failed restore leaves the working
    // files as they were.
    if (restored && hooks_.afterRestore)
        hooks_.afterRestore(kind);
    ShowImportantMessage(restored ? RestoredMessage(keptAside) : error);
}

} // namespace corvane
