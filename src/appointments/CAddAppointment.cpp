/*
 * A dialog that builds its own set of appointment fields, colours them blue on white, and lays
 * them out in a form above five buttons. The mode decides the start: Add disables Delete and
 * Update and sets only the date and time, from the screen's texts or the clock; Edit disables Add
 * and fills every field from the given values. Add and Update check what was typed, copy the field
 * texts into values_ and close with their own result code, Delete closes at once, and Cancel
 * rejects. The caller reads values(), date(), time() and colourChosen() after exec() returns.
 */
#include "appointments/CAddAppointment.h"

#include "appointments/AppointmentWhen.h"
#include "platform/Brushes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/TimeField.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {
// Blue text on white, as the dialog's fields show it.
void blueOnWhite(QWidget *field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, kCellTextColour);
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
}
} // namespace

CAddAppointment::CAddAppointment(
    Mode mode, const AppointmentEditValues &values, QString *currentColour, QWidget *parent)
    : QDialog(parent)
    , mode_(mode)
    , values_(values)
    , colourChoice_(currentColour)
{
    setObjectName(QStringLiteral("addAppointmentDialog"));
    setWindowTitle(QStringLiteral("Add / Delete / Update Appointment"));
    SetBackground(this, QColor(204, 231, 254));

    fields_ = CreateAppointmentFields(this);
    // The casts give the initializer list one element type, QWidget *, so every field can go
    // through one loop.
    for (QWidget *w : { static_cast<QWidget *>(fields_.firstName), static_cast<QWidget *>(fields_.lastName),
             static_cast<QWidget *>(fields_.date), static_cast<QWidget *>(fields_.time),
             static_cast<QWidget *>(fields_.length), static_cast<QWidget *>(fields_.type),
             static_cast<QWidget *>(fields_.comment) })
        blueOnWhite(w);

    add_ = named(new QPushButton(QStringLiteral("Add"), this), "addButton");
    delete_ = named(new QPushButton(QStringLiteral("Delete"), this), "deleteButton");
    update_ = named(new QPushButton(QStringLiteral("Update"), this), "updateButton");
    cancel_ = named(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton");
    colour_ = named(new QPushButton(QStringLiteral("Color"), this), "colorButton");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("First Name:"), fields_.firstName);
    form->addRow(QStringLiteral("Last Name:"), fields_.lastName);
    form->addRow(QStringLiteral("Date:"), fields_.date);
    form->addRow(QStringLiteral("Time:"), fields_.time);
    form->addRow(QStringLiteral("Length:"), fields_.length);
    form->addRow(QStringLiteral("Type:"), fields_.type);
    form->addRow(QStringLiteral("Comment"), fields_.comment);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { add_, delete_, update_, cancel_, colour_ }) {
        // With auto-default off, Enter in a field presses none of the buttons, so typing never
        // closes the dialog by chance.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(520, 380);

    if (mode_ == Mode::Add) {
        delete_->setEnabled(false);
        update_->setEnabled(false);
        // The moment the screen shows, so that a clinician who moved to
        // another day books on that day; now when the screen gave none.
        const QDateTime now = Clock::instance().now();
        const QDate date = ReadAppointmentDate(values.dateText);
        int hour = 0, minute = 0, second = 0;
        const bool timeRead = ReadAppointmentTime(values.timeText, &hour, &minute, &second);
        // An unreadable date text falls back to today.
        fields_.date->setDate(date.isValid() ? date : now.date());
        // A new appointment is booked to the minute: no seconds from the clock.
        fields_.time->setTime(timeRead ? QTime(hour, minute) : QTime(now.time().hour(), now.time().minute()));
    } else {
        add_->setEnabled(false);
        fields_.firstName->setText(values.firstName);
        fields_.lastName->setText(values.lastName);
        fields_.length->setText(values.length);
        fields_.type->setCurrentText(values.type);
        // Stored comments carry CR LF; the field is given LF breaks.
        fields_.comment->setPlainText(CommentForField(values.comment));
        const QDate date = ReadAppointmentDate(values.dateText);
        // When the stored date or time cannot be read, the field keeps the value it was created
        // with; unlike Add mode, nothing falls back to now.
        if (date.isValid())
            fields_.date->setDate(date);
        int hour = 0, minute = 0, second = 0;
        if (ReadAppointmentTime(values.timeText, &hour, &minute, &second))
            fields_.time->setTime(QTime(hour, minute, second));
    }

    connect(add_, &QPushButton::clicked, this, &CAddAppointment::add);
    connect(update_, &QPushButton::clicked, this, &CAddAppointment::update);
    // Delete closes with no check of the fields; the caller removes the record.
    connect(delete_, &QPushButton::clicked, this, [this] { done(Deleted); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // "Color" is handed to the colour choice, which changes the screen's colour text that the
    // constructor was given.
    connect(colour_, &QPushButton::clicked, this, [this] { colourChoice_.Ask(this); });
}

QDate CAddAppointment::date() const
{
    return fields_.date->date();
}

QTime CAddAppointment::time() const
{
    return fields_.time->time();
}

void CAddAppointment::readTexts()
{
    // Only the five texts are copied; dateText and timeText keep what they held, so after Update
    // the caller reads the moment from date() and time().
    values_.lastName = fields_.lastName->text();
    values_.firstName = fields_.firstName->text();
    values_.length = fields_.length->text();
    values_.type = fields_.type->currentText();
    values_.comment = CommentToStored(fields_.comment->toPlainText());
}

// The time typed, or false after saying why it is not one.
bool CAddAppointment::timeIsReadable()
{
    QTime time;
    QString error;
    // Only whether the text reads as a time matters here; the time read is dropped and time() is
    // asked later.
    if (fields_.time->readTime(&time, &error))
        return true;
    ShowImportantMessage(error);
    // Focus goes back to the time field so the user can correct it at once.
    fields_.time->setFocus();
    return false;
}

void CAddAppointment::add()
{
    // The checks run in order (last name, first name, length, time), and each one shows a single
    // message and leaves the dialog open with everything typed.
    if (fields_.lastName->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the patient's last name."));
        return;
    }
    if (fields_.firstName->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the patient's first name."));
        return;
    }
    if (fields_.length->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the appointment length (minutes)."));
        return;
    }
    if (!timeIsReadable())
        return;
    readTexts();
    // After Add the date and time texts are rewritten in the screen formats, so values() holds all
    // seven.
    values_.dateText = ScreenDateText(fields_.date->date());
    values_.timeText = ScreenTimeText(fields_.time->time());
    done(Added);
}

void CAddAppointment::update()
{
    // Update checks only the time; empty names or length are let through.
    if (!timeIsReadable())
        return;
    readTexts();
    done(Updated);
}

void CAddAppointment::setChosenColour(const QColor &colour)
{
    // Marks the colour as confirmed, which colourChosen() then reports.
    colourChoice_.Set(colour);
}

} // namespace corvane
