/*
 * Collects one appointment's time, length, name, type and comment for the month calendar and
 * closes with a result telling the caller what to do: Added, Updated, Deleted or Cancelled. Add
 * and Update check the fields and copy them into members the caller reads after exec(); Delete
 * closes at once without reading any field. The "Color" button works through a colour choice
 * object that writes into a string the caller owns.
 */
#include "appointments/CDlgDateItem.h"

#include "appointments/AppointmentFields.h"
#include "appointments/AppointmentWhen.h"
#include "appointments/MonthCalendarFill.h"
#include "platform/Brushes.h"
#include "platform/Messages.h"
#include "platform/TimeField.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

CDlgDateItem::CDlgDateItem(Mode mode, const QDate &day, const QString &name, const QDateTime &start,
    const QDateTime &end, QString *currentColour, QWidget *parent)
    : QDialog(parent)
    , mode_(mode)
    , day_(day)
    , end_(end)
    , colourChoice_(currentColour)
{
    setObjectName(QStringLiteral("dateItemDialog"));
    SetBackground(this, QColor(204, 231, 254));
    setWindowTitle(
        (mode == Mode::Add ? QStringLiteral("Add Appointment - %1") : QStringLiteral("Modify Appointment - %1"))
            .arg(SlashDateText(day)));

    time_ = named(new TimeField(this), "timeEdit");
    lengthEdit_ = named(new QLineEdit(this), "lengthEdit");
    name_ = named(new QLineEdit(this), "nameEdit");
    typeList_ = named(new QComboBox(this), "typeList");
    SetUpTypeList(typeList_);
    commentEdit_ = named(new QPlainTextEdit(this), "commentEdit");
    commentEdit_->setTabChangesFocus(true);

    add_ = named(new QPushButton(QStringLiteral("Add"), this), "addButton");
    delete_ = named(new QPushButton(QStringLiteral("Delete"), this), "deleteButton");
    update_ = named(new QPushButton(QStringLiteral("Update"), this), "updateButton");
    cancel_ = named(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton");
    colour_ = named(new QPushButton(QStringLiteral("Color"), this), "colorButton");

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Appointment Time:"), time_);
    form->addRow(QStringLiteral("Appointment Length:"), lengthEdit_);
    form->addRow(QStringLiteral("Name:"), name_);
    form->addRow(QStringLiteral("Type:"), typeList_);
    form->addRow(QStringLiteral("Comment"), commentEdit_);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { add_, delete_, update_, cancel_, colour_ }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(480, 320);

    // Add mode enables only Add and replaces the given end with the day at 00:00; modify mode
    // enables only Delete and Update and keeps the end it was given.
    if (mode_ == Mode::Add) {
        delete_->setEnabled(false);
        update_->setEnabled(false);
        time_->setTime(QTime(0, 0));
        end_ = QDateTime(day_, QTime(0, 0));
        add_->setDefault(true);
    } else {
        add_->setEnabled(false);
        name_->setText(name);
        time_->setTime(start.time());
        update_->setDefault(true);
    }
    time_->setFocus();

    connect(add_, &QPushButton::clicked, this, &CDlgDateItem::add);
    connect(update_, &QPushButton::clicked, this, &CDlgDateItem::update);
    // Delete closes with no checks; confirming the deletion is left to the caller.
    connect(delete_, &QPushButton::clicked, this, [this] { done(Deleted); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(colour_, &QPushButton::clicked, this, [this] { colourChoice_.Ask(this); });
}

void CDlgDateItem::SetDetails(const QString &type, const QString &length, const QString &comment)
{
    typeList_->setCurrentText(type);
    lengthEdit_->setText(length);
    // The comment arrives in stored form and is converted to the form the text field shows.
    commentEdit_->setPlainText(CommentForField(comment));
}

QDateTime CDlgDateItem::start() const
{
    const QTime t = time_->time();
    // Seconds and milliseconds are dropped: a field time of 14:30:45 gives the day at 14:30.
    return QDateTime(day_, QTime(t.hour(), t.minute()));
}

bool CDlgDateItem::takeValues()
{
    QTime time;
    QString error;
    // The time is checked first; a bad entry shows its message, takes focus and leaves the dialog
    // open.
    if (!time_->readTime(&time, &error)) {
        ShowImportantMessage(error);
        time_->setFocus();
        return false;
    }
    if (name_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the patient's name."));
        name_->setFocus();
        return false;
    }
    // The one name field is split into first and last name.
    SplitCalendarName(name_->text(), &firstName_, &lastName_);
    length_ = lengthEdit_->text();
    type_ = typeList_->currentText();
    // The comment is kept in stored form, the form comment() gives the caller.
    comment_ = CommentToStored(commentEdit_->toPlainText());
    return true;
}

void CDlgDateItem::add()
{
    // Add checks name, then length, then everything in takeValues (which checks the time and the
    // name again); Update does not require a length.
    if (name_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the patient's name."));
        name_->setFocus();
        return;
    }
    if (lengthEdit_->text().isEmpty()) {
        ShowImportantMessage(QStringLiteral("Please enter the appointment length (minutes)."));
        lengthEdit_->setFocus();
        return;
    }
    if (takeValues())
        done(Added);
}

void CDlgDateItem::update()
{
    // exec() then returns 2, since Updated follows Accepted (1).
    if (takeValues())
        done(Updated);
}

void CDlgDateItem::setChosenColour(const QColor &colour)
{
    colourChoice_.Set(colour);
}

} // namespace corvane
