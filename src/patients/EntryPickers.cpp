#include "patients/EntryPickers.h"

#include "patients/EntryDateTime.h"
#include "platform/ScreenFit.h"

#include <QDateEdit>
#include <QTimeEdit>

namespace corvane {

QDateEdit *NewEntryDatePicker(const QDate &date, QWidget *parent)
{
    auto *picker = new QDateEdit(date, parent);
    picker->setObjectName(QStringLiteral("dateEdit"));
    picker->setLocale(QLocale::c());
    picker->setDisplayFormat(QStringLiteral("dddd, MMMM dd, yyyy"));
    picker->setCalendarPopup(true);
    MakeRoomForDates(picker);
    return picker;
}

QTimeEdit *NewEntryTimePicker(const QTime &time, QWidget *parent)
{
    auto *picker = new QTimeEdit(time, parent);
    picker->setObjectName(QStringLiteral("timeEdit"));
    picker->setLocale(QLocale::c());
    picker->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    return picker;
}

QString EntryDateText(const QDateEdit *picker)
{
    return FormatEntryDate(picker->date());
}

QString EntryTimeText(const QTimeEdit *picker)
{
    return FormatEntryTime(picker->time());
}

} // namespace corvane
