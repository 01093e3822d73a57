/*
 * Builds the date and time widgets of the add dialogs and turns their values into chart-entry
 * texts through FormatEntryDate and FormatEntryTime. The date picker's locale and display format
 * match the text FormatEntryDate writes. EntryTimeIsReadable checks a typed time before its text
 * is taken.
 */
#include "patients/EntryPickers.h"

#include "patients/EntryDateTime.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/TimeField.h"

#include <QDateEdit>

namespace corvane {

QDateEdit *NewEntryDatePicker(const QDate &date, QWidget *parent)
{
    auto *picker = new QDateEdit(date, parent);
    picker->setObjectName(QStringLiteral("dateEdit"));
    picker->setLocale(QLocale::c());
    // This display format shows the long form the entry text is stored in, with a two-digit day.
    picker->setDisplayFormat(QStringLiteral("dddd, MMMM dd, yyyy"));
    picker->setCalendarPopup(true);
    MakeRoomForDates(picker);
    return picker;
}

TimeField *NewEntryTimePicker(const QTime &time, QWidget *parent)
{
    auto *picker = new TimeField(parent);
    picker->setObjectName(QStringLiteral("timeEdit"));
    // Seconds are dropped here, so a time taken from the field formats with ":00" seconds.
    picker->setTime(QTime(time.hour(), time.minute())); // to the minute
    return picker;
}

QString EntryDateText(const QDateEdit *picker)
{
    return FormatEntryDate(picker->date());
}

QString EntryTimeText(const TimeField *picker)
{
    return FormatEntryTime(picker->time());
}

bool EntryTimeIsReadable(TimeField *picker)
{
    QTime time;
    QString error;
    // On failure, the message comes from the field itself, and focus goes back there so the user
    // can correct the time.
    if (picker->readTime(&time, &error))
        return true;
    ShowImportantMessage(error);
    picker->setFocus();
    return false;
}

} // namespace corvane
