/*
 * Runs the uninstall as a chain of timed steps behind one dialog. A click asks about record files,
 * copies the clean-up program to a private temporary folder and starts the single-shot stepTimer_.
 * Each timeout runs one removal through uninstallation_, ticks its row and advances stepsDone_.
 * The fourth step hides the window and, after two short waits and a long one, removes the program
 * entries, retries the installation folder and settings, reports the gathered problems and starts
 * the clean-up program detached. Closing the window earlier sets stopped_, so timeouts still
 * pending do nothing.
 */
#include "uninstaller/CTamberlowDlg.h"

#include "platform/Messages.h"
#include "uninstaller/Cleanup.h"
#include "uninstaller/SetupInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::uninstaller {

namespace {

// The three arrays share one index, the row number 0 to 2; only row 0 fills %1, with the product
// name.
const char16_t *const kRowTexts[3] = {
    u"Uninstall %1 Programs",
    u"Uninstall Start Menu Entries",
    u"Uninstall Desktop Icon",
};
const char16_t *const kMarkerNames[3] = { u"programsMarker", u"startMenuMarker", u"desktopMarker" };
const char16_t *const kRowNames[3] = { u"programsRow", u"startMenuRow", u"desktopRow" };

// Reads the name from the setup info file in the program folder; a reading problem goes to
// *problem, which the constructor keeps in setupInfoProblem_, and the name is whatever
// ReadProductName stored, empty if it stored nothing.
QString productNameFor(const UninstallLocations &locations, QString *problem)
{
    QString name;
    ReadProductName(
        locations.programFolder + QLatin1Char('/') + QString::fromUtf16(kSetupInfoFileName), &name, problem);
    return name;
}

// Every coordinate and pen width is a fraction of size, so the three icon sizes look alike; at 32
// pixels the frame pen is 2 pixels wide (32 / 16) and the red cross about 3.6 (32 / 9).
QPixmap iconPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(40, 60, 110), s / 16.0));
    p.setBrush(QColor(225, 232, 245));
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.22, s * 0.8, s * 0.68), s * 0.08, s * 0.08);
    p.setBrush(QColor(40, 60, 110));
    p.drawRect(QRectF(s * 0.3, s * 0.1, s * 0.4, s * 0.14));
    p.setPen(QPen(QColor(190, 30, 30), s / 9.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.32, s * 0.4), QPointF(s * 0.68, s * 0.76));
    p.drawLine(QPointF(s * 0.68, s * 0.4), QPointF(s * 0.32, s * 0.76));
    return picture;
}

} // namespace

// The box starts at half pixels so its 1-pixel border falls on whole pixels; the tick runs past
// the box to x 18, which is why the picture is 20 pixels wide.
QPixmap CheckMarkPicture()
{
    QPixmap picture(20, 15);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 12, 12));
    p.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(5, 7.5);
    tick.lineTo(8, 11);
    tick.lineTo(18, 1.5);
    p.drawPath(tick);
    return picture;
}

// Three drawn sizes, 16, 32 and 48 pixels, let Qt pick the nearest one for each place the icon is
// shown.
QIcon TamberlowIcon()
{
    QIcon icon;
    icon.addPixmap(iconPicture(16));
    icon.addPixmap(iconPicture(32));
    icon.addPixmap(iconPicture(48));
    return icon;
}

// Output is thrown away and the process is started detached, so it outlives the uninstaller; it is
// expected to wait for the uninstaller's process id given in env before deleting anything.
bool StartCleanupDetached(const CleanupCommand &command, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

// starter_ defaults to StartCleanupDetached; setCleanupStarter can replace it before the last step
// runs.
CTamberlowDlg::CTamberlowDlg(const UninstallLocations &locations, QWidget *parent)
    : QDialog(parent)
    , uninstallation_(locations, productNameFor(locations, &setupInfoProblem_))
    , starter_(&StartCleanupDetached)
{
    setObjectName(QStringLiteral("tamberlowDlg"));
    setWindowTitle(QStringLiteral("Uninstall Program"));
    setWindowIcon(TamberlowIcon());

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    // Markers start without a picture, so isRowChecked is false until checkRow draws the tick; the
    // accessible name carries the same done or not done state.
    for (int row = 0; row < 3; ++row) {
        auto *marker = new QLabel(this);
        marker->setObjectName(QString::fromUtf16(kMarkerNames[row]));
        marker->setFixedSize(24, 18);
        marker->setFrameShape(QFrame::StyledPanel);
        marker->setScaledContents(true);
        QString text = QString::fromUtf16(kRowTexts[row]);
        if (row == 0)
            text = text.arg(uninstallation_.productName());
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromUtf16(kRowNames[row]));
        marker->setAccessibleName(text + QStringLiteral(": not done"));
        grid->addWidget(marker, row, 0);
        grid->addWidget(label, row, 1);
        markers_[row] = marker;
        rows_[row] = label;
    }
    grid->setColumnStretch(1, 1);

    uninstallButton_ = new QPushButton(QStringLiteral("Uninstall"), this);
    uninstallButton_->setObjectName(QStringLiteral("uninstallButton"));
    uninstallButton_->setDefault(true);
    uninstallButton_->setAutoDefault(true);
    connect(uninstallButton_, &QPushButton::clicked, this, &CTamberlowDlg::onUninstall);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(uninstallButton_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    if (!setupInfoProblem_.isEmpty()) {
        // Without the product name nothing can be found to remove.
        auto *problem = new QLabel(setupInfoProblem_, this);
        problem->setObjectName(QStringLiteral("setupInfoProblem"));
        problem->setWordWrap(true);
        layout->addWidget(problem);
        uninstallButton_->setEnabled(false);
    }
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // Single shot: each step restarts the timer itself, so stopping it or setting stopped_ ends
    // the chain.
    stepTimer_.setSingleShot(true);
    connect(&stepTimer_, &QTimer::timeout, this, &CTamberlowDlg::onStepTimer);
}

// A row counts as checked once its marker holds a picture; rows outside 0 to 2 give false.
bool CTamberlowDlg::isRowChecked(int row) const
{
    return row >= 0 && row < 3 && !markers_[row]->pixmap().isNull();
}

void CTamberlowDlg::reject()
{
    // Closing the window ends the program: the steps still to come do not run.
    if (stepsDone_ >= 3)
        return; // the last step has begun; it ends the window itself
    // stopped_ makes a timeout already queued return at once and blocks onUninstall; the copy is
    // deleted here because no clean-up program will run to delete it.
    stopped_ = true;
    stepTimer_.stop();
    removeCleanupCopy();
    QDialog::reject();
}

// With no record files the chain goes on without asking; a Yes is stored in uninstallation_ and
// later passed to the clean-up program through the environment.
bool CTamberlowDlg::agreeOnRecordFiles()
{
    const QStringList records = uninstallation_.recordFilesInInstallation();
    if (records.isEmpty())
        return true;
    MessagePresenter *presenter = CurrentMessagePresenter();
    const QString caption = QStringLiteral("Tamberlow");
    const QString folder = uninstallation_.installationFolder();
    const QString question = QStringLiteral("The installation folder %1 holds record files of the practice:\n\n%2\n\n"
                                            "Uninstalling %3 deletes them with the program. Delete these records too?")
                                 .arg(folder, records.join(QLatin1Char('\n')), productName());
    if (presenter->askQuestion(caption, question) == Answer::Yes) {
        uninstallation_.agreeToDeleteRecordFiles();
        return true;
    }
    // On No the button stays enabled and stepsDone_ stays 0, so the user can move the records and
    // click again.
    presenter->showMessage(caption,
        QStringLiteral("Nothing was removed: the record files stay in %1.\n"
                       "Move them out of that folder to keep them, then uninstall %2 again.")
            .arg(folder, productName()));
    return false;
}

void CTamberlowDlg::onUninstall()
{
    // Repeated clicks, a chain already under way, or a closed window each end this at once.
    if (stepTimer_.isActive() || stepsDone_ > 0 || stopped_)
        return;
    // Records are never deleted unasked: answering No removes nothing.
    if (!agreeOnRecordFiles())
        return;
    // From here on the chain cannot be started again.
    uninstallButton_->setEnabled(false);
    // The clean-up program lies in the installation folder, which the first
    // step removes: it is started from a private copy.
    const QString program
        = uninstallation_.locations().programFolder + QLatin1Char('/') + QString::fromUtf16(kCleanupProgramName);
    QString error;
    // An empty cleanupCopy_ means no copy was made; finishLastStep then starts the program from
    // the program folder instead.
    cleanupCopy_ = CopyCleanupProgram(program, uninstallation_.locations().temporaryFolder, &error);
    // With the default timings the first step runs 1000 ms after the click.
    stepTimer_.start(timings_.stepMs);
}

// Deletes the copy, then its private folder; rmdir only removes an empty folder. Clearing the path
// makes a second call do nothing.
void CTamberlowDlg::removeCleanupCopy()
{
    if (cleanupCopy_.isEmpty())
        return;
    QFile::remove(cleanupCopy_);
    QDir().rmdir(QFileInfo(cleanupCopy_).path());
    cleanupCopy_.clear();
}

// Draws the tick and changes the accessible name from "not done" to "done".
void CTamberlowDlg::checkRow(int row)
{
    markers_[row]->setPixmap(CheckMarkPicture());
    markers_[row]->setAccessibleName(rows_[row]->text() + QStringLiteral(": done"));
}

// Only refused or failed results are kept, each message once; the same failure from the two
// removals of the installation folder is listed once.
void CTamberlowDlg::note(const DeletionResult &result)
{
    if ((result.status == DeletionResult::Refused || result.status == DeletionResult::Failed)
        && !problems_.contains(result.message))
        problems_.append(result.message);
}

void CTamberlowDlg::note(const QList<DeletionResult> &results)
{
    for (const DeletionResult &r : results)
        note(r);
}

// stepsDone_ picks the step. Traced: the first timeout (stepsDone_ 0) removes the installation
// folder, ticks row 0, sets 1 and restarts the timer; the third ticks row 2 and sets 3; the fourth
// enters case 3.
void CTamberlowDlg::onStepTimer()
{
    stepTimer_.stop();
    if (stopped_)
        return;
    switch (stepsDone_) {
    case 0:
        note(uninstallation_.removeInstallationFolder());
        checkRow(0);
        break;
    case 1:
        note(uninstallation_.removeMenuFolders());
        checkRow(1);
        break;
    case 2:
        note(uninstallation_.removeDesktopShortcut());
        checkRow(2);
        break;
    case 3:
        // Setting 4 before hiding sends any later timeout to the default branch.
        stepsDone_ = 4;
        hide();
        // With the default timings the program entries are removed 400 ms after the window hides,
        // and finishLastStep runs 1000 ms after that.
        QTimer::singleShot(timings_.shortWaitMs, this, [this] {
            QTimer::singleShot(timings_.shortWaitMs, this, [this] {
                note(uninstallation_.removeInstalledProgramEntries());
                QTimer::singleShot(timings_.longWaitMs, this, &CTamberlowDlg::finishLastStep);
            });
        });
        return;
    default:
        return;
    }
    ++stepsDone_;
    stepTimer_.start(timings_.stepMs);
}

void CTamberlowDlg::finishLastStep()
{
    // Taken before the second removal, for the clean-up command, which removes whatever is still
    // left of the folder.
    const QString folder = uninstallation_.installationFolder();
    note(uninstallation_.removeInstallationFolder());
    note(uninstallation_.removeSettingsFileIfDone());

    MessagePresenter *presenter = CurrentMessagePresenter();
    const QString caption = QStringLiteral("Tamberlow");
    if (!problems_.isEmpty())
        presenter->showMessage(caption,
            QStringLiteral("These parts of %1 were left in place:\n\n%2")
                .arg(productName(), problems_.join(QLatin1Char('\n'))));
    // Shown whether or not problems were listed above.
    presenter->showMessage(caption, QStringLiteral("Removing all traces of %1").arg(productName()));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The clean-up program waits for this process id to end before it deletes anything.
    env.insert(QString::fromUtf16(kWaitForProcessVariable), QString::number(QCoreApplication::applicationPid()));
    QString program = cleanupCopy_;
    // Without a copy the program in the program folder is started and no copy variable is set, so
    // the clean-up program has no copy of its own to delete.
    if (program.isEmpty())
        program
            = uninstallation_.locations().programFolder + QLatin1Char('/') + QString::fromUtf16(kCleanupProgramName);
    else
        env.insert(QString::fromUtf16(kCleanupCopyVariable), cleanupCopy_);
    // The variable is removed when not agreed, so a value inherited from the environment cannot
    // allow deleting records.
    if (uninstallation_.recordFilesAgreed())
        env.insert(QString::fromUtf16(kDeleteRecordFilesVariable), QStringLiteral("1"));
    else
        env.remove(QString::fromUtf16(kDeleteRecordFilesVariable));
    // A null starter counts as not started; then the copy is removed here, since nothing else will
    // remove it.
    const bool started = starter_ && starter_(MakeCleanupCommand(program, folder), env);
    if (!started)
        removeCleanupCopy();
    // Emitted whether or not the clean-up program started; the connection to quit is queued.
    emit uninstallEnded();
}

} // namespace corvane::uninstaller
