/*
 * Counts a session down from a number of minutes, showing the time left and lighting two warning
 * lamps. A one-second QTimer drives Tick, which asks ComputeSessionTick for the display text, the
 * two warning flags and whether time is up, with the elapsed time measured from the clock's
 * millisecond counter taken at Start rather than by counting ticks. The two warning minutes are
 * re-read into first_ and second_ whenever their fields change. Start resets both lamps; a lit
 * lamp stays lit until the next Start, and stopping, finishing or closing the dialog stops the
 * timer.
 */
#include "appointments/CSessionTimerModelessDialog.h"

#include "appointments/AppointmentFields.h"
#include "appointments/SessionCountdown.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace corvane {

namespace {
const QColor kTimerBackground(223, 217, 217);
const QColor kLampOk(221, 241, 251);
const QColor kLampGreen(0, 255, 0);
const QColor kLampRed(255, 0, 0);

// A warning lamp: a round light in its colour (the label's window colour),
// with no frame or bevel that would make it look like a button to press.
class WarningLamp : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The light is centred and 4 pixels smaller than the shorter side: at the 110×44 minimum
        // size it is 40 across, drawn from (35,2).
        const int diameter = qMin(width(), height()) - 4;
        const QRectF light(
            QPointF((width() - diameter) / 2.0, (height() - diameter) / 2.0), QSizeF(diameter, diameter));
        // The gradient's centre sits up and left by a sixth of the diameter, lighter there, so the
        // lamp looks lit from the upper left; the outline is a darker shade of the same colour.
        QRadialGradient glow(light.center() - QPointF(diameter / 6.0, diameter / 6.0), diameter / 1.5);
        const QColor colour = palette().color(QPalette::Window);
        glow.setColorAt(0, colour.lighter(130));
        glow.setColorAt(1, colour);
        painter.setPen(QPen(colour.darker(160), 1));
        painter.setBrush(glow);
        painter.drawEllipse(light);
        painter.setPen(palette().color(QPalette::WindowText));
        // The text is drawn over the light, so "OK" appears inside the lamp.
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

QLabel *lampBox(QWidget *owner, const char *name)
{
    auto *box = named(new WarningLamp(owner), name);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::NoFrame);
    box->setMinimumSize(110, 44);
    // NoFocus keeps tabbing from stopping on a lamp.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}
} // namespace

// The default uses the program's clock; the other constructor lets any clock supply the
// millisecond counter.
CSessionTimerModelessDialog::CSessionTimerModelessDialog(QWidget *parent)
    : CSessionTimerModelessDialog(Clock::instance(), parent)
{
}

// The timer is watched during a session: no other window of the program may
// cover it.
CSessionTimerModelessDialog::CSessionTimerModelessDialog(const Clock &clock, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , clock_(clock)
{
    setObjectName(QStringLiteral("sessionTimer"));
    setWindowTitle(QStringLiteral(" SessionTimer"));
    setModal(false);
    SetBackground(this, kTimerBackground);

    // Starting values: a 30-minute session with warnings at 10 and 5 minutes.
    length_ = named(new QLineEdit(QStringLiteral("30"), this), "lengthEdit");
    length_->setAlignment(Qt::AlignCenter);
    length_->setMaximumWidth(80);
    display_ = named(new QLabel(this), "countdownDisplay");
    QFont big(QStringLiteral("Calibri"));
    big.setPointSize(44);
    display_->setFont(big);
    display_->setAlignment(Qt::AlignCenter);
    // The minimum height comes from the 44-point font, so the countdown is not clipped when the
    // window shrinks.
    display_->setMinimumHeight(QFontMetrics(big).height() + 4);
    display_->setAccessibleName(QStringLiteral("Time left"));
    firstEdit_ = named(new QLineEdit(QStringLiteral("10"), this), "firstEdit");
    secondEdit_ = named(new QLineEdit(QStringLiteral("5"), this), "secondEdit");
    for (QLineEdit *e : { firstEdit_, secondEdit_ })
        e->setMaximumWidth(60);
    firstLabel_ = named(new QLabel(this), "firstLabel");
    secondLabel_ = named(new QLabel(this), "secondLabel");
    firstBox_ = lampBox(this, "firstBox");
    secondBox_ = lampBox(this, "secondBox");
    firstBox_->setAccessibleName(QStringLiteral("First warning"));
    secondBox_->setAccessibleName(QStringLiteral("Second warning"));
    start_ = named(new QPushButton(QStringLiteral("Start"), this), "startButton");
    stop_ = named(new QPushButton(QStringLiteral("Stop"), this), "stopButton");
    start_->setDefault(true);

    auto *lengthLabel = new QLabel(QStringLiteral("SET TIMER (minutes):"), this);
    lengthLabel->setBuddy(length_);
    auto *firstCaption = new QLabel(QStringLiteral("First (min):"), this);
    firstCaption->setBuddy(firstEdit_);
    auto *secondCaption = new QLabel(QStringLiteral("Second (min):"), this);
    secondCaption->setBuddy(secondEdit_);

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(lengthLabel);
    top->addWidget(length_);
    top->addStretch();

    auto *warnings = new QGridLayout;
    warnings->addWidget(firstCaption, 0, 0, Qt::AlignRight);
    warnings->addWidget(firstEdit_, 0, 1);
    warnings->addWidget(secondCaption, 0, 2, Qt::AlignRight);
    warnings->addWidget(secondEdit_, 0, 3);
    warnings->addWidget(firstLabel_, 1, 0, 1, 2, Qt::AlignCenter);
    warnings->addWidget(secondLabel_, 1, 2, 1, 2, Qt::AlignCenter);
    warnings->addWidget(firstBox_, 2, 0, 1, 2);
    warnings->addWidget(secondBox_, 2, 2, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(display_);
    layout->addLayout(warnings);
    layout->addLayout(buttons);

    // Lamps start at OK and the warning fields are read once, so first_ and second_ match the
    // default texts before any edit.
    setLamp(firstBox_, &firstLamp_, Lamp::Ok);
    setLamp(secondBox_, &secondLamp_, Lamp::Ok);
    readFirst();
    readSecond();

    // The timer only paces the updates; the time left always comes from the counter.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &CSessionTimerModelessDialog::Tick);
    // Edits are read even while counting, so a changed warning minute takes effect at the next
    // tick.
    connect(firstEdit_, &QLineEdit::textChanged, this, &CSessionTimerModelessDialog::readFirst);
    connect(secondEdit_, &QLineEdit::textChanged, this, &CSessionTimerModelessDialog::readSecond);
    connect(start_, &QPushButton::clicked, this, &CSessionTimerModelessDialog::Start);
    connect(stop_, &QPushButton::clicked, this, &CSessionTimerModelessDialog::Stop);
}

CSessionTimerModelessDialog *CSessionTimerModelessDialog::Open(QWidget *parent)
{
    auto *timer = new CSessionTimerModelessDialog(parent);
    // Each call opens a new timer window, deleted when the user closes it.
    timer->setAttribute(Qt::WA_DeleteOnClose);
    timer->show();
    return timer;
}

QString CSessionTimerModelessDialog::displayText() const
{
    return display_->text();
}

void CSessionTimerModelessDialog::readFirst()
{
    first_ = ReadTimerNumber(firstEdit_->text());
    firstLabel_->setText(MinutesLeftLabel(first_));
}

void CSessionTimerModelessDialog::readSecond()
{
    second_ = ReadTimerNumber(secondEdit_->text());
    secondLabel_->setText(MinutesLeftLabel(second_));
}

void CSessionTimerModelessDialog::setLamp(QLabel *box, Lamp *state, Lamp lamp)
{
    *state = lamp;
    const QColor fill = lamp == Lamp::Ok ? kLampOk : lamp == Lamp::Green ? kLampGreen : kLampRed;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, fill);
    palette.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(palette);
    // A filled box hides its "OK".
    box->setText(lamp == Lamp::Ok ? QStringLiteral("OK") : QString());
    // The colour is told in words too.
    box->setAccessibleDescription(lamp == Lamp::Ok ? QStringLiteral("OK")
            : lamp == Lamp::Green                  ? QStringLiteral("Green")
                                                   : QStringLiteral("Red"));
}

// The countdown is read by assistive technology from the display's name,
// which follows the time shown (and tells it changed).
void CSessionTimerModelessDialog::ShowTimeLeft(const QString &text)
{
    display_->setText(text);
    display_->setAccessibleName(text.isEmpty() ? QStringLiteral("Time left") : QStringLiteral("Time left ") + text);
}

void CSessionTimerModelessDialog::Start()
{
    // An empty length stops here; any other text goes to ReadTimerNumber as it is.
    if (length_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Oops! Set time."));
        return;
    }
    // Widening before multiplying keeps large minute counts from overflowing int: 30 minutes gives
    // 1,800,000 ms.
    lengthMs_ = qint64(ReadTimerNumber(length_->text())) * 60000;
    // The counter is taken afresh on each Start, so starting while running restarts from the full
    // length.
    startCounter_ = clock_.millisecondCounter();
    setLamp(firstBox_, &firstLamp_, Lamp::Ok);
    setLamp(secondBox_, &secondLamp_, Lamp::Ok);
    timer_.start();
}

void CSessionTimerModelessDialog::Stop()
{
    // The display and lamps keep what they showed; the next Start begins again from the full
    // length.
    timer_.stop();
}

void CSessionTimerModelessDialog::Tick()
{
    // Elapsed time is the counter difference since Start, so late or missed ticks do not make the
    // countdown drift.
    const SessionTick tick
        = ComputeSessionTick(lengthMs_, CounterElapsed(startCounter_, clock_.millisecondCounter()), first_, second_);
    if (tick.timeUp) {
        // The timer stops before the modal message, so no ticks arrive while it is shown; the
        // display keeps its last value.
        timer_.stop();
        ShowImportantMessage(QStringLiteral("Time's up."));
        Beep();
        return;
    }
    ShowTimeLeft(tick.display);
    // A flag only lights its lamp; nothing here turns a lamp back to OK.
    if (tick.firstWarning)
        setLamp(firstBox_, &firstLamp_, Lamp::Green);
    if (tick.secondWarning)
        setLamp(secondBox_, &secondLamp_, Lamp::Red);
}

void CSessionTimerModelessDialog::done(int result)
{
    // The timer is stopped on every way the dialog closes, so no Tick runs against a hidden or
    // deleted window.
    timer_.stop();
    QDialog::done(result);
}

void CSessionTimerModelessDialog::closeEvent(QCloseEvent *event)
{
    timer_.stop();
    QDialog::closeEvent(event);
}

} // namespace corvane
