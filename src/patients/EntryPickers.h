#pragma once

#include <QDateTime>

class QDateEdit;
class QTimeEdit;
class QWidget;

namespace corvane {

// The long-date picker and the time picker of the add dialogs. They show
// English names whatever the desktop's language, because their texts become
// the chart entry's date and time texts.
QDateEdit *NewEntryDatePicker(const QDate &date, QWidget *parent);
QTimeEdit *NewEntryTimePicker(const QTime &time, QWidget *parent);

QString EntryDateText(const QDateEdit *picker);
QString EntryTimeText(const QTimeEdit *picker);

} // namespace corvane
