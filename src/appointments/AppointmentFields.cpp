/*
 * Builds and styles the appointment editing controls shared by the screen and its add dialog, plus
 * small font and background helpers and the colour question that writes back into the screen's
 * colour text.
 */
#include "appointments/AppointmentFields.h"

#include "appointments/AppointmentWhen.h"
#include "appointments/VisitTypes.h"
#include "platform/Brushes.h"
#include "platform/ScreenFit.h"
#include "platform/TimeField.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCharFormat>

namespace corvane {

AppointmentFieldWidgets CreateAppointmentFields(QWidget *owner)
{
    // Every control is created with `owner` as parent, so the owner deletes them.
    AppointmentFieldWidgets f;
    f.firstName = named(new QLineEdit(owner), "firstNameEdit");
    f.lastName = named(new QLineEdit(owner), "lastNameEdit");
    f.date = named(new QDateEdit(owner), "dateEdit");
    f.time = named(new TimeField(owner), "timeEdit");
    f.length = named(new QLineEdit(owner), "lengthEdit");
    f.type = named(new QComboBox(owner), "typeList");
    f.comment = named(new QPlainTextEdit(owner), "commentEdit");
    SetUpDateField(f.date);
    SetUpTypeList(f.type);
    // Tab leaves the comment for the next field; Enter still breaks a line.
    f.comment->setTabChangesFocus(true);
    return f;
}

void SetUpDateField(QDateEdit *field)
{
    field->setLocale(AppointmentLocale());
    field->setDisplayFormat(QLatin1String(kScreenDateFormat));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setCalendarPopup(true);
    QCalendarWidget *calendar = field->calendarWidget();
    // The calendar pop-up gets the same locale, so its month and day names match the field's text.
    calendar->setLocale(AppointmentLocale());
    QTextCharFormat red;
    red.setForeground(Qt::red);
    // Qt::Monday to Qt::Sunday run 1 to 7, so all seven weekday headers turn red.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        calendar->setWeekdayTextFormat(Qt::DayOfWeek(day), red);
    calendar->setHeaderTextFormat(red);
    MakeRoomForDates(field);
}

void SetUpTypeList(QComboBox *list)
{
    list->setEditable(true);
    // Text typed into the editable list is not added to its entries.
    list->setInsertPolicy(QComboBox::NoInsert);
    // The longest visit type would otherwise set the width of the whole screen.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(24);
    list->addItems(VisitTypeEntries());
    list->setCurrentIndex(0);
}

QFont CalibriFont(int pixels)
{
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    return font;
}

void SetBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without autofill the palette's Window colour is not painted behind the widget.
    widget->setAutoFillBackground(true);
}

void AppointmentColourChoice::Ask(QWidget *parent)
{
    // The stored text is read as an unsigned number; text that is not a number reads as 0.
    const QColor chosen
        = QColorDialog::getColor(StoredToColor(currentColour_->toUInt()), parent, QStringLiteral("Color"));
    if (chosen.isValid())
        Set(chosen);
}

void AppointmentColourChoice::Set(const QColor &colour)
{
    *currentColour_ = QString::number(ColorToStored(colour));
    chosen_ = true;
}

} // namespace corvane
