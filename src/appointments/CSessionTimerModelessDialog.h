#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvane {

class Clock;

// " SessionTimer": counts a therapy session down and warns twice before its
// end, a first box turning green and a second turning red when fewer whole
// minutes remain than their thresholds. The time left is measured with the
// clock's millisecond counter, so late ticks do not slow the countdown.
// Several may be open at once, each counting on its own.
class CSessionTimerModelessDialog : public QDialog {
    Q_OBJECT

public:
    enum class Lamp { Ok, Green, Red };

    explicit CSessionTimerModelessDialog(QWidget *parent = nullptr);
    CSessionTimerModelessDialog(const Clock &clock, QWidget *parent);

    // What the main window's "Session Timer" command does: a new timer each
    // time, deleted when the user closes it.
    static CSessionTimerModelessDialog *Open(QWidget *parent);

    void Start();
    void Stop();
    // One tick of the one-second timer.
    void Tick();

    bool isRunning() const { return timer_.isActive(); }
    int firstThreshold() const { return first_; }
    int secondThreshold() const { return second_; }
    QString displayText() const;
    Lamp firstLamp() const { return firstLamp_; }
    Lamp secondLamp() const { return secondLamp_; }

    // Closing the window, also by Escape, stops the countdown.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void readFirst();
    void readSecond();
    void setLamp(QLabel *box, Lamp *state, Lamp lamp);
    void ShowTimeLeft(const QString &text);

    const Clock &clock_;
    QTimer timer_;
    int first_ = 0;
    int second_ = 0;
    quint32 startCounter_ = 0;
    qint64 lengthMs_ = 0;
    Lamp firstLamp_ = Lamp::Ok;
    Lamp secondLamp_ = Lamp::Ok;

    QLineEdit *length_;
    QLabel *display_;
    QLineEdit *firstEdit_;
    QLineEdit *secondEdit_;
    QLabel *firstLabel_;
    QLabel *secondLabel_;
    QLabel *firstBox_;
    QLabel *secondBox_;
    QPushButton *start_;
    QPushButton *stop_;
};

} // namespace corvane
