/*
 * Tests the appointment store and its text helpers. Date and time strings are parsed into
 * AppointmentWhen, where unreadable parts are -1, the weekday runs from Sunday 1 to Saturday 7,
 * and the slot is the half hour of the day from 0 to 47. Other tests cover slot labels and written
 * forms, hour clashes, and records round-tripping through the tagged file. They also cover failed
 * and refused appends, damaged files being copied aside, numbers made from the clock counter, and
 * the command-line data tool. init builds a fresh data folder, message presenter and manual clock
 * for every test and clears issued numbers and the store; cleanup deletes them. Messages meant for
 * the user land in messages_, which successful paths expect to stay empty.
 */
#include "FailingOpen.h"
#include "TestSupport.h"

#include "AppointmentDataTool.h"
#include "appointments/AppointmentStore.h"
#include "appointments/EnglishNames.h"
#include "platform/Clock.h"
#include "storage/NumberSource.h"
#include "storage/SystemCalls.h"
#include "storage/TaggedRecordFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <cerrno>

using namespace corvane;
using namespace Qt::StringLiterals;
using corvane::test::ReadAll;
using corvane::test::WriteAll;

namespace {
// Every open fails: a data folder that cannot be written.
AppointmentRecord appointment(const QString &date, const QString &time, const QString &number = QStringLiteral("1"),
    const QString &comment = QString())
{
    // Fixed name, amount and procedure; only date, time, number and comment vary between tests,
    // and the colour is always the default.
    return MakeAppointmentRecord(QStringLiteral("Doe"), QStringLiteral("Jane"), time, date, QStringLiteral("50"),
        QStringLiteral("99213   Low complexity follow-up"), number, comment, QLatin1String(kDefaultAppointmentColour));
}
} // namespace

class TestAppointmentStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parseWhen_data();
    void parseWhen();
    void everyWrittenFormReadsBack();
    void garbageNeverGivesOutOfRangeValues();
    void slotLabels_data();
    void slotLabels();
    void englishNames();
    void calendarTexts_data();
    void calendarTexts();
    void decemberCalendarDateReadsBack();
    void hasAppointmentInHour_data();
    void hasAppointmentInHour();
    void recordsRoundTripWithCrLfComment();
    void deletingTheOnlyRecordLeavesAnEmptyFile();
    void missingFileGivesEmptyListSilently();
    void failedAppendLeavesListAndFileUnchanged();
    void findByNumberIsExact();
    void newNumberFollowsCounterAndStaysUnique_data();
    void newNumberFollowsCounterAndStaysUnique();
    void unreadableRecordStaysInFile();
    void damagedFileIsKeptAsideBeforeTheNextSave();
    void dataToolGeneratesDumpsAndChecks();
    void dataToolCheckFindsDamage();

private:
    AppointmentStore &store() { return appointments_; }
    QString file() const { return folder_->file(QLatin1String(kAppointmentFileName)); }
    // The stores of the process while the test runs.
    AppointmentStore appointments_;
    test::TempDataFolder *folder_ = nullptr;
    ScriptedMessagePresenter *messages_ = nullptr;
    ManualClock *clock_ = nullptr;
};

void TestAppointmentStore::init()
{
    folder_ = new test::TempDataFolder;
    messages_ = new ScriptedMessagePresenter;
    // The clock's counter starts at 123456, which is the number the "small" row of
    // newNumberFollowsCounterAndStaysUnique expects.
    clock_ = new ManualClock(QDateTime(QDate(2014, 3, 4), QTime(14, 5, 33)), 123456);
    // Clears numbers issued in earlier tests so they are not skipped by NewNumber here.
    NumberSource::ForgetIssued();
    // appointments_ lives as long as the test object, so it must be emptied before each test
    // function.
    store().Reset();
}

void TestAppointmentStore::cleanup()
{
    delete clock_;
    delete messages_;
    delete folder_;
}

void TestAppointmentStore::parseWhen_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // year, month, day, hour, minute, weekday, slot
    QTest::addColumn<QList<int>>("when");
    // Slot is hour * 2 plus one from minute 30 on: 14:30 gives 29, 14:29 gives 28.
    QTest::newRow("screen form") << "Monday, January 05, 2015"
                                 << "2:30:00 PM" << QList<int> { 2015, 1, 5, 14, 30, 2, 29 };
    QTest::newRow("day without zero") << "Monday, January 5, 2015"
                                      << "2:29:59 PM" << QList<int> { 2015, 1, 5, 14, 29, 2, 28 };
    QTest::newRow("calendar morning") << "Saturday, March 3, 2018"
                                      << "09:15:00 AM" << QList<int> { 2018, 3, 3, 9, 15, 7, 18 };
    QTest::newRow("calendar afternoon, leading space") << "Sunday, December 28, 2014"
                                                       << " 2:30:00 PM" << QList<int> { 2014, 12, 28, 14, 30, 1, 29 };
    // 12 AM reads as hour 0 and 12 PM as hour 12, so 12:15 AM is slot 0 and 12:45 PM is slot 25.
    QTest::newRow("12:15 AM is slot 0") << "Tuesday, March 04, 2014"
                                        << "12:15:00 AM" << QList<int> { 2014, 3, 4, 0, 15, 3, 0 };
    QTest::newRow("12:45 PM is slot 25") << "Tuesday, March 04, 2014"
                                         << "12:45:00 PM" << QList<int> { 2014, 3, 4, 12, 45, 3, 25 };
    QTest::newRow("11:59 PM is slot 47") << "Tuesday, March 04, 2014"
                                         << "11:59:00 PM" << QList<int> { 2014, 3, 4, 23, 59, 3, 47 };
    // The weekday comes from the date, not the name: March 4, 2014 is a Tuesday, so it is 3 even
    // though the text says Friday.
    QTest::newRow("weekday name is not read") << "Friday, March 04, 2014"
                                              << "10:00:00 AM" << QList<int> { 2014, 3, 4, 10, 0, 3, 20 };
    // With no comma at all, the whole text is read as the date.
    QTest::newRow("no comma") << "March 4 2014"
                              << "10:00 AM" << QList<int> { 2014, 3, 4, 10, 0, 3, 20 };
    // Only what follows the first comma is read.
    QTest::newRow("no weekday") << "March 4, 2014"
                                << "10:00 AM" << QList<int> { -1, -1, -1, 10, 0, -1, 20 };
    QTest::newRow("unknown month") << "Friday, Brumaire 01, 1799"
                                   << "9:00:00 AM" << QList<int> { -1, -1, -1, 9, 0, -1, 18 };
    // An impossible day clears every date part, but the time is still read.
    QTest::newRow("31 February") << "Monday, February 31, 2015"
                                 << "9:00:00 AM" << QList<int> { -1, -1, -1, 9, 0, -1, 18 };
    // A numeric date and hour 13 with PM are both refused, so nothing is read.
    QTest::newRow("short form") << "3/4/2014"
                                << "13:00:00 PM" << QList<int> { -1, -1, -1, -1, -1, -1, -1 };
    QTest::newRow("empty") << ""
                           << "" << QList<int> { -1, -1, -1, -1, -1, -1, -1 };
    // Minute 60 clears only the time parts; the date is kept.
    QTest::newRow("minute 60") << "Monday, January 5, 2015"
                               << "2:60:00 PM" << QList<int> { 2015, 1, 5, -1, -1, 2, -1 };
    // A 24-hour time without AM or PM is accepted: 23:30 gives slot 47.
    QTest::newRow("24-hour") << "Monday, January 5, 2015"
                             << "23:30" << QList<int> { 2015, 1, 5, 23, 30, 2, 47 };
}

void TestAppointmentStore::parseWhen()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QList<int>, when);
    const AppointmentWhen w = AppointmentStore::ParseWhen(appointment(date, time));
    // The seven values are compared as one list so a failing row reports all of them at once.
    QCOMPARE((QList<int> { w.year, w.month, w.day, w.hour, w.minute, w.weekday, w.slot }), when);
}

void TestAppointmentStore::everyWrittenFormReadsBack()
{
    // Every day of three years, including the leap year 2016, in both written date forms.
    for (QDate d(2014, 1, 1); d <= QDate(2016, 12, 31); d = d.addDays(1)) {
        for (const QString &text : { ScreenDateText(d), CalendarDateText(d) }) {
            const AppointmentWhen w = ParseWhenTexts(text, QStringLiteral("9:00:00 AM"));
            QVERIFY2(w.date() == d, qPrintable(text));
            // dayOfWeek is Monday 1 to Sunday 7; % 7 + 1 turns that into Sunday 1 to Saturday 7,
            // so Monday gives 2.
            QCOMPARE(w.weekday, d.dayOfWeek() % 7 + 1);
        }
    }
    for (int minutes = 0; minutes < 24 * 60; ++minutes) {
        const int h = minutes / 60;
        const int m = minutes % 60;
        // Seconds of 59 check that seconds are dropped, not rounded into the next minute.
        for (const QString &text : { ScreenTimeText(QTime(h, m, 59)), CalendarTimeText(h, m) }) {
            const AppointmentWhen w = ParseWhenTexts(QStringLiteral("Monday, January 5, 2015"), text);
            QVERIFY2(w.hour == h && w.minute == m, qPrintable(text));
            QCOMPARE(w.slot, HalfHourSlot(h, m));
        }
    }
}

void TestAppointmentStore::garbageNeverGivesOutOfRangeValues()
{
    // Pieces near the edges (day 0 and 31, minute 60, year 99999, lower-case pm, CR LF) make
    // random joins hit the parser's limits.
    const QStringList pieces { u"Monday"_s, u","_s, u" "_s, u"January"_s, u"December"_s, u"Foo"_s, u"0"_s, u"5"_s,
        u"12"_s, u"31"_s, u"2015"_s, u"99999"_s, u":"_s, u"00"_s, u"30"_s, u"59"_s, u"60"_s, u"AM"_s, u"PM"_s, u"pm"_s,
        u"\r\n"_s };
    // Fixed seed, so any failing text is the same on every run.
    QRandomGenerator random(42);
    for (int i = 0; i < 20000; ++i) {
        QString date, time;
        for (int k = random.bounded(8); k > 0; --k)
            date += pieces.at(random.bounded(int(pieces.size())));
        for (int k = random.bounded(8); k > 0; --k)
            time += pieces.at(random.bounded(int(pieces.size())));
        const AppointmentWhen w = ParseWhenTexts(date, time);
        // A date is either whole, valid and carrying weekday 1 to 7, or all four date fields are
        // -1; never partly set.
        if (w.hasDate()) {
            QVERIFY2(w.date().isValid() && w.weekday >= 1 && w.weekday <= 7, qPrintable(date));
        } else {
            QVERIFY(w.year == -1 && w.month == -1 && w.day == -1 && w.weekday == -1);
        }
        // The same holds for the time: hour, minute and slot are all set and consistent, or all
        // -1.
        if (w.hasTime()) {
            QVERIFY2(w.hour <= 23 && w.minute >= 0 && w.minute <= 59, qPrintable(time));
            QCOMPARE(w.slot, HalfHourSlot(w.hour, w.minute));
        } else {
            QVERIFY(w.hour == -1 && w.minute == -1 && w.slot == -1);
        }
    }
}

void TestAppointmentStore::slotLabels_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "12:00 AM";
    QTest::newRow("1") << 1 << "12:30 AM";
    QTest::newRow("2") << 2 << "1:00 AM";
    QTest::newRow("24") << 24 << "12:00 PM";
    QTest::newRow("29") << 29 << "2:30 PM";
    QTest::newRow("47") << 47 << "11:30 PM";
    // Slots outside 0 to 47 give an empty label.
    QTest::newRow("48") << 48 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestAppointmentStore::slotLabels()
{
    QFETCH(int, slot);
    QFETCH(QString, label);
    QCOMPARE(SlotLabel(slot), label);
}

void TestAppointmentStore::englishNames()
{
    // The names are indexed from 0; any index out of range gives the "Illegal" text, not an empty
    // string.
    QCOMPARE(EnglishWeekdayName(0), QStringLiteral("Sunday"));
    QCOMPARE(EnglishWeekdayName(6), QStringLiteral("Saturday"));
    QCOMPARE(EnglishWeekdayName(7), QStringLiteral("Illegal weekday"));
    QCOMPARE(EnglishWeekdayName(-1), QStringLiteral("Illegal weekday"));
    QCOMPARE(EnglishMonthName(0), QStringLiteral("January"));
    QCOMPARE(EnglishMonthName(11), QStringLiteral("December"));
    QCOMPARE(EnglishMonthName(12), QStringLiteral("Illegal month"));
    QCOMPARE(EnglishMonthName(-1), QStringLiteral("Illegal month"));
}

void TestAppointmentStore::calendarTexts_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slot");
    QTest::newRow("midnight") << 0 << 5 << "12:05:00 AM" << 0;
    QTest::newRow("morning") << 9 << 15 << "09:15:00 AM" << 18;
    QTest::newRow("noon") << 12 << 30 << "12:30:00 PM" << 25;
    // Afternoon hours below 10 are padded with a space and morning hours with a zero, as the
    // morning and afternoon rows show.
    QTest::newRow("afternoon") << 14 << 30 << " 2:30:00 PM" << 29;
    QTest::newRow("late") << 23 << 45 << "11:45:00 PM" << 47;
}

void TestAppointmentStore::calendarTexts()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, text);
    QFETCH(int, slot);
    QCOMPARE(CalendarTimeText(hour, minute), text);
    const AppointmentWhen w = ParseWhenTexts(QStringLiteral("Monday, January 5, 2015"), text);
    QCOMPARE(w.hour, hour);
    QCOMPARE(w.minute, minute);
    QCOMPARE(w.slot, slot);
}

void TestAppointmentStore::decemberCalendarDateReadsBack()
{
    // The calendar form writes the day without a leading zero.
    const QString date = CalendarDateText(QDate(2014, 12, 5));
    QCOMPARE(date, QStringLiteral("Friday, December 5, 2014"));
    // Appends, then reloads from the file, so the checks read the date as stored, not the one in
    // memory.
    QVERIFY(store().Append(appointment(date, CalendarTimeText(14, 0)), test::Presented()));
    store().Load(test::Presented());
    QCOMPARE(store().Records().at(0).date(), date);
    const AppointmentWhen w = AppointmentStore::ParseWhen(store().Records().at(0));
    QCOMPARE(w.date(), QDate(2014, 12, 5));
    // Friday is 6 in the Sunday-1 numbering.
    QCOMPARE(w.weekday, 6);
    QVERIFY(store().HasAppointmentInHour(2014, 12, 5, 14));
}

void TestAppointmentStore::hasAppointmentInHour_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<bool>("clash");
    const QString tenOClock = QStringLiteral("10:00:00 AM");
    // A clash needs the same date and the same hour; minutes inside that hour do not matter.
    QTest::newRow("10:50 same day") << tenOClock << QDate(2014, 3, 3) << 10 << true;
    QTest::newRow("11:00 same day") << tenOClock << QDate(2014, 3, 3) << 11 << false;
    QTest::newRow("another year") << tenOClock << QDate(2015, 3, 3) << 10 << false;
    QTest::newRow("2:45 PM against 2 PM") << "2:45:00 PM" << QDate(2014, 3, 3) << 14 << true;
    QTest::newRow("2:45 PM against 3 PM") << "2:45:00 PM" << QDate(2014, 3, 3) << 15 << false;
    // A time that cannot be read never clashes.
    QTest::newRow("unreadable time") << "ten" << QDate(2014, 3, 3) << 10 << false;
}

void TestAppointmentStore::hasAppointmentInHour()
{
    QFETCH(QString, stored);
    QFETCH(QDate, day);
    QFETCH(int, hour);
    QFETCH(bool, clash);
    QVERIFY(store().Append(appointment(QStringLiteral("Monday, March 03, 2014"), stored), test::Presented()));
    QCOMPARE(store().HasAppointmentInHour(day.year(), day.month(), day.day(), hour), clash);
}

void TestAppointmentStore::recordsRoundTripWithCrLfComment()
{
    const AppointmentRecord first = appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM"),
        QStringLiteral("7"), QStringLiteral("Line one\r\nLine two"));
    AppointmentRecord second
        = appointment(QStringLiteral("Tuesday, March 4, 2014"), QStringLiteral(" 2:30:00 PM"), QStringLiteral("8"));
    // A non-ASCII Latin letter and a changed colour must both survive the round trip.
    second.setText(AppointmentRecord::LastName, QStringLiteral("Müller"));
    second.setText(AppointmentRecord::Colour, QStringLiteral("255"));
    QVERIFY(store().Append(first, test::Presented()));
    QVERIFY(store().Append(second, test::Presented()));
    // The file stores each byte shifted by kTaggedByteShift, so the comment is looked for in its
    // shifted form, with CR LF still inside the field.
    QByteArray storedComment("Line one\r\nLine two");
    for (char &c : storedComment)
        c = char(quint8(c) + kTaggedByteShift);
    QVERIFY(ReadAll(file()).contains(storedComment));
    store().Load(test::Presented());
    QCOMPARE(store().size(), 2);
    QCOMPARE(store().Records().at(0).texts(), first.texts());
    QCOMPARE(store().Records().at(1).texts(), second.texts());
    QCOMPARE(store().Records().at(0).comment(), QStringLiteral("Line one\r\nLine two"));
    // The comment field widgets give LF; it is stored as CR LF, not doubled.
    QCOMPARE(CommentToStored(QStringLiteral("a\nb\r\nc")), QStringLiteral("a\r\nb\r\nc"));
    // The reverse turns stored CR LF back into LF for the field widget.
    QCOMPARE(CommentForField(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
    QVERIFY(messages_->messages.isEmpty());
}

void TestAppointmentStore::deletingTheOnlyRecordLeavesAnEmptyFile()
{
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM")), test::Presented()));
    QVERIFY(QFileInfo(file()).size() > 0);
    // RemoveAt only changes the list; Save then writes an empty file rather than deleting it.
    QVERIFY(store().RemoveAt(0));
    QVERIFY(store().Save(test::Presented()));
    QVERIFY(QFileInfo::exists(file()));
    QCOMPARE(QFileInfo(file()).size(), 0);
    store().Load(test::Presented());
    QCOMPARE(store().size(), 0);
    // An index past the end returns false.
    QVERIFY(!store().RemoveAt(0));
    QVERIFY(messages_->messages.isEmpty());
}

void TestAppointmentStore::missingFileGivesEmptyListSilently()
{
    // Nothing was appended, so the file does not exist; loading it is not an error and shows no
    // message.
    store().Load(test::Presented());
    QCOMPARE(store().size(), 0);
    QVERIFY(messages_->messages.isEmpty());
}

void TestAppointmentStore::failedAppendLeavesListAndFileUnchanged()
{
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM")), test::Presented()));
    const QByteArray before = ReadAll(file());
    {
        // The failing opens are limited to this scope, so the checks below can read the file
        // normally.
        test::FailingOpen failing;
        QVERIFY(!store().Append(
            appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("11:00:00 AM"), QStringLiteral("2")),
            test::Presented()));
    }
    QCOMPARE(store().size(), 1);
    QCOMPARE(ReadAll(file()), before);
    // The failed append shows exactly one message, and it starts with "Cannot open file".
    QCOMPARE(messages_->messageTexts().size(), 1);
    QVERIFY(messages_->messageTexts().first().startsWith(QStringLiteral("Cannot open file")));

    // A text the file cannot hold is refused before anything is written.
    messages_->clear();
    AppointmentRecord unstorable
        = appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("11:00:00 AM"), QStringLiteral("3"));
    unstorable.setText(AppointmentRecord::LastName, QStringLiteral("李"));
    // The refusal also shows exactly one message and leaves both the list and the file unchanged.
    QVERIFY(!store().Append(unstorable, test::Presented()));
    QCOMPARE(store().size(), 1);
    QCOMPARE(ReadAll(file()), before);
    QCOMPARE(messages_->messageTexts().size(), 1);
}

void TestAppointmentStore::findByNumberIsExact()
{
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM"), QStringLiteral("12")),
        test::Presented()));
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("11:00:00 AM"), QStringLiteral("123")),
        test::Presented()));
    QCOMPARE(store().FindByNumber(QStringLiteral("123")), 1);
    QCOMPARE(store().FindByNumber(QStringLiteral("12")), 0);
    // Numbers match whole: a trailing space or a prefix finds nothing.
    QCOMPARE(store().FindByNumber(QStringLiteral("12 ")), -1);
    QCOMPARE(store().FindByNumber(QStringLiteral("1")), -1);
}

void TestAppointmentStore::newNumberFollowsCounterAndStaysUnique_data()
{
    QTest::addColumn<quint32>("counter");
    QTest::addColumn<QString>("number");
    QTest::newRow("small") << 123456u << "123456";
    QTest::newRow("just below") << 99999999u << "99999999";
    // Both large rows fit the counter minus 99,999,999: 100,000,000 gives 1.
    QTest::newRow("at 100,000,000") << 100000000u << "1";
    QTest::newRow("wrapping counter") << 4294967295u << "4194967296";
}

void TestAppointmentStore::newNumberFollowsCounterAndStaysUnique()
{
    QFETCH(quint32, counter);
    QFETCH(QString, number);
    clock_->setCounter(counter);
    QCOMPARE(store().NewNumber(), number);
    // The counter has not moved: the next number skips the one just given
    // and any already in the list.
    const quint64 next = number.toULongLong() + 1;
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM"), QString::number(next)),
        test::Presented()));
    // next is already in the list, so the number after it is given.
    QCOMPARE(store().NewNumber(), QString::number(next + 1));
}

void TestAppointmentStore::unreadableRecordStaysInFile()
{
    // A record whose date and time cannot be read is still accepted and written.
    QVERIFY(store().Append(appointment(QStringLiteral("someday"), QStringLiteral("noon")), test::Presented()));
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM"), QStringLiteral("2")),
        test::Presented()));
    // Removing the readable record and saving must keep the unreadable one; after the reload its
    // raw date text is intact and its slot is -1.
    QVERIFY(store().RemoveAt(1));
    QVERIFY(store().Save(test::Presented()));
    store().Load(test::Presented());
    QCOMPARE(store().size(), 1);
    QCOMPARE(store().Records().at(0).date(), QStringLiteral("someday"));
    const AppointmentWhen w = AppointmentStore::ParseWhen(store().Records().at(0));
    QCOMPARE(w.slot, -1);
    QVERIFY(!w.hasDate());
}

void TestAppointmentStore::damagedFileIsKeptAsideBeforeTheNextSave()
{
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM")), test::Presented()));
    QByteArray bytes = ReadAll(file());
    // Cutting 10 bytes damages the end of the only record.
    bytes.chop(10);
    QVERIFY(WriteAll(file(), bytes));
    // Told when the screen reads the store, before anything is saved.
    messages_->clear();
    // Loading finds the damage, copies the file aside, and shows one message naming the copy and
    // how many appointments were read.
    store().Load(test::Presented());
    QVERIFY(store().file().damaged());
    const QString kept = store().file().keptAsidePath();
    QVERIFY(!kept.isEmpty());
    // The copy holds exactly the damaged bytes.
    QCOMPARE(ReadAll(kept), bytes);
    QCOMPARE(messages_->messageTexts().size(), 1);
    QVERIFY(messages_->messageTexts().first().contains(kept));
    QVERIFY2(messages_->messageTexts().first().contains(QStringLiteral("Read: 1 of 1 appointments.")),
        qPrintable(messages_->messageTexts().first()));
    messages_->clear();
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("11:00:00 AM"), QStringLiteral("2")),
        test::Presented()));
    // The next save leaves the copy untouched and shows no further message.
    QCOMPARE(ReadAll(kept), bytes);
    QVERIFY(messages_->messageTexts().isEmpty());
}

void TestAppointmentStore::dataToolGeneratesDumpsAndChecks()
{
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM"), QStringLiteral("1000")),
        test::Presented()));
    QString out, err;
    // generate adds 40 appointments to the one already there, giving 41 with distinct numbers and
    // readable dates and times.
    QCOMPARE(AppointmentDataCommand(
                 { u"generate"_s, folder_->path(), u"--appointments"_s, u"40"_s, u"--seed"_s, u"3"_s }, &out, &err),
        0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    store().Load(test::Presented());
    QCOMPARE(store().size(), 41);
    QSet<QString> numbers;
    for (const AppointmentRecord &r : store().Records()) {
        numbers.insert(r.number());
        const AppointmentWhen w = AppointmentStore::ParseWhen(r);
        QVERIFY2(w.hasDate() && w.hasTime(), qPrintable(r.date() + u'|' + r.time()));
    }
    QCOMPARE(numbers.size(), 41);

    out.clear();
    // dump prints one JSON line per record; index 6 of "fields" holds the number and index 6 of
    // "when" the slot (10:00 AM is slot 20).
    QCOMPARE(AppointmentDataCommand({ u"dump"_s, file() }, &out, &err), 0);
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 41);
    const QJsonObject first = QJsonDocument::fromJson(lines.first().toUtf8()).object();
    QCOMPARE(first.value(u"fields"_s).toArray().at(6).toString(), QStringLiteral("1000"));
    QCOMPARE(first.value(u"when"_s).toArray().at(6).toInt(), 20);

    out.clear();
    // check exits 0 for a sound file and reports the count and repeated numbers; an unknown
    // subcommand exits 2.
    QCOMPARE(AppointmentDataCommand({ u"check"_s, folder_->path() }, &out, &err), 0);
    QVERIFY2(out.contains(QStringLiteral("41 appointments")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("0 repeated numbers, ok")), qPrintable(out));
    QCOMPARE(AppointmentDataCommand({ u"frobnicate"_s }, &out, &err), 2);
}

void TestAppointmentStore::dataToolCheckFindsDamage()
{
    QVERIFY(store().Append(
        appointment(QStringLiteral("Monday, March 03, 2014"), QStringLiteral("10:00:00 AM")), test::Presented()));
    QByteArray bytes = ReadAll(file());
    bytes.chop(10);
    QVERIFY(WriteAll(file(), bytes));
    QString out, err;
    // On a damaged file, check exits 1 and prints DAMAGED.
    QCOMPARE(AppointmentDataCommand({ u"check"_s, folder_->path() }, &out, &err), 1);
    QVERIFY2(out.contains(QStringLiteral("DAMAGED")), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestAppointmentStore)
#include "test_appointment_store.moc"
