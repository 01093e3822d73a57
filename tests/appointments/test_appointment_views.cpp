/*
 * Checks the functions that turn appointment records into grid contents without any widget.
 * ShapeOfView gives each view's column titles and sizes. FillView places the records that fall on
 * a chosen date into a 48-row grid of half-hour slots, and NavigateDate moves that date by one
 * step of the view. Each test builds its records with at(), calls FillView directly and reads the
 * result back through FinalCell, so no state is shared between tests. The visit type list and the
 * rows built for a patient's appointments are checked here as well.
 */
#include "appointments/AppointmentStore.h"
#include "appointments/AppointmentViews.h"
#include "appointments/PatientAppointmentRows.h"
#include "appointments/VisitTypes.h"

#include <QtTest>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {
// Builds a record in the form the store keeps: the given last name and number, first name "Ann",
// the date and time in the screen's text forms, a length of 50 and colour "255", with the other
// fields empty.
AppointmentRecord at(const QDate &date, const QTime &time, const QString &last, const QString &number)
{
    return MakeAppointmentRecord(last, QStringLiteral("Ann"), ScreenTimeText(time), ScreenDateText(date),
        QStringLiteral("50"), QString(), number, QString(), QStringLiteral("255"));
}

// FinalCell yields null where nothing was placed, so an empty cell and a missing one both read as
// an empty string here.
QString textAt(const GridFill &fill, int row, int column)
{
    const GridCell *cell = FinalCell(fill, row, column);
    return cell ? cell->text : QString();
}

const QDate kDay(2014, 3, 4); // a Tuesday
} // namespace

class TestAppointmentViews : public QObject {
    Q_OBJECT

private slots:
    void shapes();
    void dayViewShowsTheLaterOfOneSlot();
    void agendaListsBothByStartTime();
    void quarterToIsInTheHalfHourRow();
    void dayViewWithoutMatchKeepsScroll();
    void firstSlotScrollsToTop();
    void weekAcrossYearBoundary();
    void agendaShowsAtMost24();
    void unreadableAppointmentsShowNowhere();
    void navigate_data();
    void navigate();
    void visitTypes();
    void patientRows();
};

// Rows are half-hour slots, with row r starting at r × 30 minutes, so 48 rows cover a day and row
// 2 is 1:00 AM. The week view labels only full hours, so row 3 stays blank, while the day view
// labels every half hour. The week's nine columns are the time, Sunday to Saturday in columns 1 to
// 7, and the patient ID in column 8.
void TestAppointmentViews::shapes()
{
    const GridShape day = ShapeOfView(AppointmentView::Day);
    QCOMPARE(
        day.titles, (QStringList { u"    TIME"_s, u"NAME"_s, u"LENGTH"_s, u"TYPE OF APPOINTMENT"_s, u"PATIENT ID"_s }));
    QCOMPARE(day.rowHeight, 32);
    const GridShape week = ShapeOfView(AppointmentView::Week);
    QCOMPARE(week.columns, 9);
    QCOMPARE(week.titles.at(1), QStringLiteral("Sunday"));
    QCOMPARE(week.titles.at(8), QStringLiteral("Patient ID"));
    const GridShape agenda = ShapeOfView(AppointmentView::DaysAgenda);
    QCOMPARE(agenda.rowHeight, 24);
    QCOMPARE(agenda.cellFontPixels, 16);
    QCOMPARE(agenda.titles.at(4), QStringLiteral("Patient ID"));

    const GridFill weekFill = FillView(AppointmentView::Week, {}, kDay);
    QCOMPARE(weekFill.firstColumn.size(), 48);
    QCOMPARE(weekFill.firstColumn.at(2), QStringLiteral("1:00 AM"));
    QCOMPARE(weekFill.firstColumn.at(3), QString());
    QCOMPARE(FillView(AppointmentView::Day, {}, kDay).firstColumn.at(3), QStringLiteral("1:30 AM"));
}

void TestAppointmentViews::dayViewShowsTheLaterOfOneSlot()
{
    // 10:00 and 10:15 both land in row 20 (10 × 2); the third record is on the next day and shows
    // only in the week view.
    const QList<AppointmentRecord> records { at(kDay, QTime(10, 0), u"Early"_s, u"1"_s),
        at(kDay, QTime(10, 15), u"Later"_s, u"2"_s), at(kDay.addDays(1), QTime(10, 0), u"Tomorrow"_s, u"3"_s) };
    const GridFill fill = FillView(AppointmentView::Day, records, kDay);
    QCOMPARE(textAt(fill, 20, 1), QStringLiteral("Ann Later"));
    QCOMPARE(textAt(fill, 20, 4), QStringLiteral("2"));
    // lastMatched is the list index of the record placed last, here 1 ("Later"), and scrollTo is
    // one row above it: row 19 times the day view's 32-pixel rows.
    QCOMPARE(fill.lastMatched, 1);
    QCOMPARE(fill.scrollTo, 19 * 32);
    QCOMPARE(FinalCell(fill, 20, 1)->colour, QStringLiteral("255"));

    // In the week view the Wednesday record goes to column 4 on the same row, and both records
    // write the row's shared number column 8.
    const GridFill week = FillView(AppointmentView::Week, records, kDay);
    QCOMPARE(textAt(week, 20, 3), QStringLiteral("Ann Later")); // Tuesday
    QCOMPARE(textAt(week, 20, 4), QStringLiteral("Ann Tomorrow"));
    // One number column per row: the last filled wins.
    QCOMPARE(textAt(week, 20, 8), QStringLiteral("3"));
}

void TestAppointmentViews::agendaListsBothByStartTime()
{
    // Given out of order; the agenda sorts them by start time and gives each appointment two rows,
    // the slot label on row 2k and a blank row after it. The 10:15 appointment carries its slot's
    // label, 10:00 AM, and the 3:00 PM one ends on row 4 with its number in column 4.
    const QList<AppointmentRecord> records { at(kDay, QTime(15, 0), u"Third"_s, u"1"_s),
        at(kDay, QTime(10, 0), u"First"_s, u"2"_s), at(kDay, QTime(10, 15), u"Second"_s, u"3"_s) };
    const GridFill fill = FillView(AppointmentView::DaysAgenda, records, kDay);
    QCOMPARE(fill.firstColumn.mid(0, 7),
        (QStringList { u"10:00 AM"_s, u""_s, u"10:00 AM"_s, u""_s, u"3:00 PM"_s, u""_s, u""_s }));
    QCOMPARE(textAt(fill, 0, 1), QStringLiteral("Ann First"));
    QCOMPARE(textAt(fill, 1, 1), QString());
    QCOMPARE(textAt(fill, 2, 1), QStringLiteral("Ann Second"));
    QCOMPARE(textAt(fill, 4, 4), QStringLiteral("1"));
    // The agenda keeps the top of its list in view.
    QCOMPARE(fill.scrollTo, 0);
}

void TestAppointmentViews::quarterToIsInTheHalfHourRow()
{
    // Minutes 30 to 59 belong to the half-hour row, so 14:45 gives row 14 × 2 + 1 = 29.
    const GridFill fill = FillView(AppointmentView::Day, { at(kDay, QTime(14, 45), u"Doe"_s, u"9"_s) }, kDay);
    QCOMPARE(fill.firstColumn.at(29), QStringLiteral("2:30 PM"));
    QCOMPARE(textAt(fill, 29, 1), QStringLiteral("Ann Doe"));
}

void TestAppointmentViews::dayViewWithoutMatchKeepsScroll()
{
    // With nothing on the chosen date there are no cells, and both scrollTo and lastMatched are
    // -1, as they are for an empty week.
    const GridFill fill = FillView(AppointmentView::Day, { at(kDay.addDays(1), QTime(9, 0), u"Doe"_s, u"1"_s) }, kDay);
    QVERIFY(fill.cells.isEmpty());
    QCOMPARE(fill.scrollTo, -1);
    QCOMPARE(fill.lastMatched, -1);
    QCOMPARE(FillView(AppointmentView::Week, {}, kDay).scrollTo, -1);
}

void TestAppointmentViews::firstSlotScrollsToTop()
{
    // 0:10 sits in row 0, which has no row above it, so the offset is 0 rather than negative.
    const GridFill fill = FillView(AppointmentView::Day, { at(kDay, QTime(0, 10), u"Doe"_s, u"1"_s) }, kDay);
    QCOMPARE(fill.scrollTo, 0);
}

void TestAppointmentViews::weekAcrossYearBoundary()
{
    // WeekStart gives the Sunday on or before the date, even when that Sunday lies in the previous
    // year.
    const QDate sunday(2014, 12, 28);
    QCOMPARE(WeekStart(QDate(2015, 1, 1)), sunday);
    QCOMPARE(WeekStart(sunday), sunday);
    QList<AppointmentRecord> records;
    for (int d = 0; d < 7; ++d)
        records.append(at(sunday.addDays(d), QTime(9, 0), QStringLiteral("Day%1").arg(d), QString::number(d + 1)));
    // The three extra records fall just outside the week: a Sunday a year earlier, the next Sunday
    // and the Saturday before. All are at 11:00, which is row 22.
    records.append(at(QDate(2013, 12, 29), QTime(11, 0), u"LastYear"_s, u"20"_s)); // a Sunday
    records.append(at(QDate(2015, 1, 4), QTime(11, 0), u"NextWeek"_s, u"21"_s));
    records.append(at(QDate(2014, 12, 27), QTime(11, 0), u"WeekBefore"_s, u"22"_s));
    const GridFill fill = FillView(AppointmentView::Week, records, QDate(2015, 1, 1));
    for (int d = 0; d < 7; ++d)
        QCOMPARE(textAt(fill, 18, 1 + d), QStringLiteral("Ann Day%1").arg(d));
    QCOMPARE(textAt(fill, 18, 8), QStringLiteral("7"));
    for (int column = 1; column <= 8; ++column)
        QCOMPARE(textAt(fill, 22, column), QString());
    // 14 is 7 name cells plus 7 writes to row 18's number column. The cells list keeps every write
    // and FinalCell reads the last one, which is "7" from Saturday; the scroll is row 17 × 32.
    QCOMPARE(fill.cells.size(), 14);
    QCOMPARE(fill.scrollTo, 17 * 32);
}

void TestAppointmentViews::agendaShowsAtMost24()
{
    // 25 appointments, stored latest first: the agenda sorts them and keeps
    // the 24 earliest.
    QList<AppointmentRecord> records;
    // k runs from 24 down to 0, at k/2 hours plus 30 minutes for odd k. The times therefore run
    // from 0:00 to 12:00 in half hours, and P24 at 12:00 is the one left out.
    for (int k = 24; k >= 0; --k)
        records.append(at(kDay, QTime(k / 2, k % 2 ? 30 : 0), QStringLiteral("P%1").arg(k), QString::number(100 + k)));
    const GridFill fill = FillView(AppointmentView::DaysAgenda, records, kDay);
    for (int k = 0; k < 24; ++k) {
        QCOMPARE(fill.firstColumn.at(2 * k), SlotLabel(k));
        QCOMPARE(textAt(fill, 2 * k, 1), QStringLiteral("Ann P%1").arg(k));
        QCOMPARE(fill.firstColumn.at(2 * k + 1), QString());
    }
    // Each shown appointment takes four cells, columns 1 to 4, and all of them stay within the 48
    // rows.
    QCOMPARE(fill.cells.size(), 24 * 4);
    for (const GridCell &cell : fill.cells)
        QVERIFY(cell.row < 48 && cell.text != QStringLiteral("Ann P24"));
}

void TestAppointmentViews::unreadableAppointmentsShowNowhere()
{
    QList<AppointmentRecord> records { at(kDay, QTime(9, 0), u"Doe"_s, u"1"_s) };
    // A time that cannot be read keeps the record out of every view instead of placing it in some
    // row.
    records[0].setText(AppointmentRecord::Time, QStringLiteral("nine"));
    for (AppointmentView v : { AppointmentView::Day, AppointmentView::Week, AppointmentView::DaysAgenda })
        QVERIFY(FillView(v, records, kDay).cells.isEmpty());
}

void TestAppointmentViews::navigate_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QDate>("to");
    // Day and agenda step one day and week steps seven. Month goes to the first of the next or
    // previous month whatever the day, across the year end too.
    QTest::newRow("agenda next") << int(AppointmentView::DaysAgenda) << QDate(2014, 12, 31) << 1 << QDate(2015, 1, 1);
    QTest::newRow("day prev") << int(AppointmentView::Day) << QDate(2015, 3, 1) << -1 << QDate(2015, 2, 28);
    QTest::newRow("week next") << int(AppointmentView::Week) << QDate(2014, 12, 28) << 1 << QDate(2015, 1, 4);
    QTest::newRow("month next in December")
        << int(AppointmentView::Month) << QDate(2014, 12, 15) << 1 << QDate(2015, 1, 1);
    QTest::newRow("month prev in January")
        << int(AppointmentView::Month) << QDate(2015, 1, 31) << -1 << QDate(2014, 12, 1);
}

void TestAppointmentViews::navigate()
{
    QFETCH(int, view);
    QFETCH(QDate, from);
    QFETCH(int, direction);
    QFETCH(QDate, to);
    QCOMPARE(NavigateDate(AppointmentView(view), from, direction), to);
}

void TestAppointmentViews::visitTypes()
{
    // The list starts with an empty entry for no type and is kept in sorted order, code first and
    // then description.
    const QStringList types = VisitTypeEntries();
    QCOMPARE(types.size(), 22);
    QCOMPARE(types.first(), QString());
    QCOMPARE(types.at(1), QStringLiteral("90791   Psychiatric diagnostic evaluation"));
    QCOMPARE(types.last(), QStringLiteral("99215   Follow-up, high complexity"));
    // Only current codes: none of those retired in 2013, nor 90831.
    for (const QString &type : types) {
        for (const char *retired : { "90801", "90804", "90805", "90806", "90807", "90831", "90862" })
            QVERIFY2(!type.startsWith(QLatin1String(retired)), qPrintable(type));
    }
    QStringList sorted = types;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(types, sorted);
}

void TestAppointmentViews::patientRows()
{
    PatientRecord a;
    a.setText(PatientRecord::Id, QStringLiteral("77"));
    a.setText(PatientRecord::LastName, QStringLiteral("Doe"));
    a.setText(PatientRecord::FirstName, QStringLiteral("Jane"));
    a.setText(PatientRecord::Date, QStringLiteral("Tuesday, March 04, 2014"));
    a.setText(PatientRecord::Time, QStringLiteral("2:45:33 PM"));
    a.setText(PatientRecord::Telephone, QStringLiteral("555-0100"));
    // The two records differ only in the first name's letter case; a single row comes back for
    // "Jane" "Doe".
    PatientRecord other = a;
    other.setText(PatientRecord::FirstName, QStringLiteral("jane"));
    const QList<QStringList> rows = PatientAppointmentRows({ a, other }, u"Jane"_s, u"Doe"_s);
    QCOMPARE(rows.size(), 1);
    // The row splits the stored date into weekday, month, day without its leading zero and year.
    // It shows the time by its half-hour slot (2:45:33 PM gives 2:30 PM) and leaves three fields
    // empty. It then repeats the stored date and exact time at the end.
    QCOMPARE(rows.first(),
        (QStringList { u"Doe"_s, u"Jane"_s, u"Tuesday"_s, u"March"_s, u"4"_s, u"2014"_s, u"2:30 PM"_s, u"77"_s, u""_s,
            u""_s, u""_s, u"555-0100"_s, u"Tuesday, March 04, 2014"_s, u"2:45:33 PM"_s }));
}

// No widgets are built here, so the program runs without a GUI application.
QTEST_GUILESS_MAIN(TestAppointmentViews)
#include "test_appointment_views.moc"
