#pragma once

#include <QBasicTimer>
#include <QDialog>

class QLabel;

namespace corvane {

// A small white box that shows one message for half a second and closes
// itself; the message is also its caption.
class CMyInfoDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kShowMs = 500;

    explicit CMyInfoDialog(const QString &message, QWidget *parent = nullptr);

    QString message() const;
    bool timerRunning() const { return closeTimer_.isActive(); }

protected:
    void timerEvent(QTimerEvent *event) override;
    void done(int result) override;

private:
    QLabel *label_ = nullptr;
    QBasicTimer closeTimer_;
};

// Shows the message in the timed box, modally; returns once the box has
// closed itself or was closed by the user.
void ShowTimedInfoBox(const QString &text);

} // namespace corvane
