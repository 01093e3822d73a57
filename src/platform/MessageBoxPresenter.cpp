/*
 * Shows messages and questions as modal Qt message boxes. ProgramMessageBoxes installs one such
 * presenter for its lifetime and puts back the one it found.
 */
#include "platform/MessageBoxPresenter.h"

#include "platform/BusyCursor.h"

#include <QApplication>
#include <QMessageBox>

namespace corvane {

namespace {
// Prefers an open modal dialog so the box stacks above it, then the window of an open popup, then
// the active window, which may be null.
QWidget *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->window();
    return QApplication::activeWindow();
}
} // namespace

void MessageBoxPresenter::showMessage(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, ownerWindow());
    box.setObjectName(QStringLiteral("importantMessageBox"));
    const NormalCursor normal;
    box.exec();
}

Answer MessageBoxPresenter::askQuestion(const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, ownerWindow());
    box.setObjectName(QStringLiteral("importantQuestionBox"));
    // The default button makes Enter answer Yes; any other way of closing the box counts as No.
    box.setDefaultButton(QMessageBox::Yes);
    const NormalCursor normal;
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void MessageBoxPresenter::beep()
{
    QApplication::beep();
}

ProgramMessageBoxes::ProgramMessageBoxes()
    : previous_(CurrentMessagePresenter())
{
    SetMessagePresenter(&presenter_);
}

ProgramMessageBoxes::~ProgramMessageBoxes()
{
    // The previous presenter is restored only while this one is still installed, so a presenter
    // installed later is not displaced.
    if (CurrentMessagePresenter() == &presenter_)
        SetMessagePresenter(previous_);
}

} // namespace corvane
