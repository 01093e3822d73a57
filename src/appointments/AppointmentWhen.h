#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace corvane {

// The values a view needs from an appointment's date and time texts. Each is
// -1 when its text cannot be read; such an appointment matches no date, week
// or slot.
struct AppointmentWhen {
    int year = -1;
    int month = -1; // 1 to 12
    int day = -1;
    int hour = -1; // 0 to 23
    int minute = -1;
    int weekday = -1; // 1 = Sunday to 7 = Saturday
    int slot = -1; // half-hour slot, 0 to 47

    bool hasDate() const { return year > 0; }
    bool hasTime() const { return hour >= 0; }
    QDate date() const { return hasDate() ? QDate(year, month, day) : QDate(); }
};

inline constexpr int kSlotCount = 48;

// Reads a long date text: what follows the first comma ("January 05, 2015"
// or "January 5, 2015"); the weekday name is never read. Invalid when the
// text is not a date.
QDate ReadAppointmentDate(const QString &text);

// Reads a time of day: "2:30:00 PM", "09:15:00 AM", " 2:30:00 PM", with or
// without seconds, or a 24-hour "14:30". False when the text is not a time.
bool ReadAppointmentTime(const QString &text, int *hour, int *minute, int *second = nullptr);

AppointmentWhen ParseWhenTexts(const QString &dateText, const QString &timeText);

// 2 x hour, plus 1 from the half hour on.
int HalfHourSlot(int hour, int minute);

// The 12-hour start of a slot without leading zero: "12:00 AM", "2:30 PM";
// empty outside 0 to 47.
QString SlotLabel(int slot);

// The texts the month calendar writes: "Monday, January 5, 2015" and, for
// the time, "12:mm:00 AM", "0h:mm:00 AM", "12:mm:00 PM" or " h:mm:00 PM".
QString CalendarDateText(const QDate &date);
QString CalendarTimeText(int hour, int minute);

// The date and time fields of the screens show and are read in US English,
// whatever the system's language, so stored texts always read back.
QLocale AppointmentLocale();
inline constexpr const char *kScreenDateFormat = "dddd, MMMM dd, yyyy";
inline constexpr const char *kScreenTimeFormat = "h:mm:ss AP";
QString ScreenDateText(const QDate &date);
QString ScreenTimeText(const QTime &time);

// Comments are stored with CR LF line breaks; text fields give and take LF.
QString CommentToStored(const QString &fieldText);
QString CommentForField(const QString &stored);

} // namespace corvane
