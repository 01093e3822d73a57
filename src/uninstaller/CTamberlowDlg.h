#pragma once

#include "uninstaller/Uninstallation.h"

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

namespace corvane::uninstaller {

// How long the steps wait. The running program keeps the defaults; tests
// shorten them.
struct TamberlowTimings {
    int stepMs = 1000; // between the click and each of the four steps
    int shortWaitMs = 200; // the two short waits at the start of the last step
    int longWaitMs = 1000; // the wait before the installation folder is removed again
};

// Starts the clean-up program, detached; gives false when it could not start.
using CleanupStarter = std::function<bool(const CleanupCommand &, const QProcessEnvironment &)>;
bool StartCleanupDetached(const CleanupCommand &command, const QProcessEnvironment &env);

// "Uninstall Program": three rows with their markers and the "Uninstall"
// button that starts the chain of four steps.
class CTamberlowDlg : public QDialog {
    Q_OBJECT

public:
    explicit CTamberlowDlg(const UninstallLocations &locations, QWidget *parent = nullptr);

    void setTimings(const TamberlowTimings &timings) { timings_ = timings; }
    void setCleanupStarter(CleanupStarter starter) { starter_ = std::move(starter); }

    QString productName() const { return uninstallation_.productName(); }
    // The steps that have run (0 to 4).
    int stepsDone() const { return stepsDone_; }
    bool isRowChecked(int row) const;

signals:
    // The last step is over: the program ends.
    void uninstallEnded();

public slots:
    void reject() override;

private:
    void onUninstall();
    // Asks before record files in the installation folder are deleted; false
    // when the user keeps them (nothing is removed then).
    bool agreeOnRecordFiles();
    void onStepTimer();
    void finishLastStep();
    void checkRow(int row);
    void removeCleanupCopy();
    void note(const DeletionResult &result);
    void note(const QList<DeletionResult> &results);

    // Filled while uninstallation_ is built: declared before it.
    QString setupInfoProblem_;
    Uninstallation uninstallation_;
    TamberlowTimings timings_;
    CleanupStarter starter_;
    QTimer stepTimer_;
    int stepsDone_ = 0;
    bool stopped_ = false;
    QString cleanupCopy_;
    QStringList problems_;
    QLabel *markers_[3] = {};
    QLabel *rows_[3] = {};
    QPushButton *uninstallButton_ = nullptr;
};

// The picture drawn over a row's marker when its step is done: a ticked box
// of 20 by 15 pixels.
QPixmap CheckMarkPicture();
// The program's icon, large and small.
QIcon TamberlowIcon();

} // namespace corvane::uninstaller
