/*
 * Shows a message box that closes itself. The constructor sizes the box to the message and starts
 * a QBasicTimer. timerEvent accepts the dialog when that timer fires, and done stops the timer
 * however the box is closed. ShowTimedInfoBox runs the box modally over the active window.
 */
#include "app/CMyInfoDialog.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace corvane {

CMyInfoDialog::CMyInfoDialog(const QString &message, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CMyInfoDialog"));
    setWindowTitle(message);
    setFont(InterfaceFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    label_ = new QLabel(message, this);
    label_->setObjectName(QStringLiteral("messageLabel"));
    label_->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(label_);

    // As wide as the message (measured in the box's own font) plus a margin.
    const int width = fontMetrics().horizontalAdvance(message) + 10;
    // Example: a message 200 pixels wide gives a box 210 by 54 pixels. A very short message still
    // gets a box at least 60 pixels wide.
    setFixedSize(qMax(width, 60), 54);

    // The QBasicTimer delivers to this object's timerEvent rather than through a signal.
    closeTimer_.start(kShowMs, this);
}

QString CMyInfoDialog::message() const
{
    return label_->text();
}

void CMyInfoDialog::timerEvent(QTimerEvent *event)
{
    // Timer events with any other id go to the base class.
    if (event->timerId() == closeTimer_.timerId()) {
        closeTimer_.stop();
        accept();
        return;
    }
    QDialog::timerEvent(event);
}

void CMyInfoDialog::done(int result)
{
    closeTimer_.stop();
    QDialog::done(result);
}

void ShowTimedInfoBox(const QString &text)
{
    CMyInfoDialog box(text, QApplication::activeWindow());
    box.exec();
}

} // namespace corvane
