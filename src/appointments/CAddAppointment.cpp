#include "appointments/CAddAppointment.h"

#include "appointments/AppointmentWhen.h"
#include "platform/Brushes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace corvane {

namespace {
template <class Field>
Field *named(Field *field, const char *name)
{
    field->setObjectName(QLatin1String(name));
    return field;
}

// Blue text on white, as the dialog's fields show it.
void blueOnWhite(QWidget *field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, kCellTextColour);
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
}
} // namespace

CAddAppointment::CAddAppointment(Mode mode, const AppointmentEditValues &values,
                                 QString *currentColour, QWidget *parent)
    : QDialog(parent), mode_(mode), values_(values), currentColour_(currentColour)
{
    setObjectName(QStringLiteral("addAppointmentDialog"));
    setWindowTitle(QStringLiteral("Add / Delete / Update Appointment"));
    SetBackground(this, QColor(204, 231, 254));

    firstName_ = named(new QLineEdit(this), "firstNameEdit");
    lastName_ = named(new QLineEdit(this), "lastNameEdit");
    date_ = named(new QDateEdit(this), "dateEdit");
    time_ = named(new QTimeEdit(this), "timeEdit");
    length_ = named(new QLineEdit(this), "lengthEdit");
    type_ = named(new QComboBox(this), "typeList");
    comment_ = named(new QPlainTextEdit(this), "commentEdit");
    SetUpDateField(date_);
    SetUpTimeField(time_);
    SetUpTypeList(type_);
    for (QWidget *w : {static_cast<QWidget *>(firstName_), static_cast<QWidget *>(lastName_),
                       static_cast<QWidget *>(date_), static_cast<QWidget *>(time_),
                       static_cast<QWidget *>(length_), static_cast<QWidget *>(type_),
                       static_cast<QWidget *>(comment_)})
        blueOnWhite(w);

    add_ = named(new QPushButton(QStringLiteral("Add"), this), "addButton");
    delete_ = named(new QPushButton(QStringLiteral("Delete"), this), "deleteButton");
    update_ = named(new QPushButton(QStringLiteral("Update"), this), "updateButton");
    cancel_ = named(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton");
    colour_ = named(new QPushButton(QStringLiteral("Color"), this), "colorButton");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("First Name:"), firstName_);
    form->addRow(QStringLiteral("Last Name:"), lastName_);
    form->addRow(QStringLiteral("Date:"), date_);
    form->addRow(QStringLiteral("Time:"), time_);
    form->addRow(QStringLiteral("Length:"), length_);
    form->addRow(QStringLiteral("Type:"), type_);
    form->addRow(QStringLiteral("Comment"), comment_);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add_, delete_, update_, cancel_, colour_}) {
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
        const QDateTime now = Clock::instance().now();
        date_->setDate(now.date());
        time_->setTime(now.time());
    } else {
        add_->setEnabled(false);
        firstName_->setText(values.firstName);
        lastName_->setText(values.lastName);
        length_->setText(values.length);
        type_->setCurrentText(values.type);
        comment_->setPlainText(CommentForField(values.comment));
        const QDate date = ReadAppointmentDate(values.dateText);
        if (date.isValid())
            date_->setDate(date);
        int hour = 0, minute = 0, second = 0;
        if (ReadAppointmentTime(values.timeText, &hour, &minute, &second))
            time_->setTime(QTime(hour, minute, second));
    }

    connect(add_, &QPushButton::clicked, this, &CAddAppointment::add);
    connect(update_, &QPushButton::clicked, this, &CAddAppointment::update);
    connect(delete_, &QPushButton::clicked, this, [this] { done(Deleted); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(colour_, &QPushButton::clicked, this, &CAddAppointment::chooseColour);
}

QDate CAddAppointment::date() const
{
    return date_->date();
}

QTime CAddAppointment::time() const
{
    return time_->time();
}

void CAddAppointment::readTexts()
{
    values_.lastName = lastName_->text();
    values_.firstName = firstName_->text();
    values_.length = length_->text();
    values_.type = type_->currentText();
    values_.comment = CommentToStored(comment_->toPlainText());
}

void CAddAppointment::add()
{
    if (lastName_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the patient's last name."));
        return;
    }
    if (firstName_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the patient's first name."));
        return;
    }
    if (length_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the appointment length (minutes)."));
        return;
    }
    readTexts();
    values_.dateText = ScreenDateText(date_->date());
    values_.timeText = ScreenTimeText(time_->time());
    done(Added);
}

void CAddAppointment::update()
{
    readTexts();
    done(Updated);
}

void CAddAppointment::chooseColour()
{
    const QColor chosen = QColorDialog::getColor(StoredToColor(currentColour_->toUInt()), this,
                                                 QStringLiteral("Color"));
    if (chosen.isValid())
        setChosenColour(chosen);
}

void CAddAppointment::setChosenColour(const QColor &colour)
{
    *currentColour_ = QString::number(ColorToStored(colour));
}

} // namespace corvane
