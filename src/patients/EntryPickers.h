#pragma once

#include <QDateTime>

class QDateEdit;
class QWidget;

namespace corvane {

class TimeField;

// The long-date picker and the time field of the add dialogs. They show
// English names whatever the desktop's language, because their texts become
// the chart entry's date and time texts. The time is typed in hours and
// minutes (TimeField); its seconds are always 0.
QDateEdit *NewEntryDatePicker(const QDate &date, QWidget *parent);
TimeField *NewEntryTimePicker(const QTime &time, QWidget *parent);

QString EntryDateText(const QDateEdit *picker);
QString EntryTimeText(const TimeField *picker);
// Whether the time field holds a time; if not, says why and puts the cursor there.
bool EntryTimeIsReadable(TimeField *picker);

} // namespace corvane
