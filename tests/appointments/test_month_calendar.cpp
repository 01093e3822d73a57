/*
 * Tests the month calendar dialog (CCalCtrlDlg), its sheet control (CWMDateCtrl) and the
 * appointment item dialog (CDlgDateItem) by sending simulated mouse and keyboard input and then
 * checking the appointment store, the saved file and the sheet's cells. Before each test, init
 * creates a temporary data folder, a scripted message presenter and a manual clock set to kToday,
 * then resets both stores. After each test, cleanup deletes the calendar, the screen and those
 * helpers. Modal item dialogs are handled through whenDialogOpens: a test passes it an action,
 * then performs the click or key that opens the dialog, then waits on the returned flag with
 * QTRY_VERIFY. Seed records come from stored(), which fills in a fixed length, appointment type
 * and two-line comment.
 */
#include "ModalDriver.h"
#include "TestSupport.h"

#include "appointments/AppointmentGrid.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CAppointmentsDlg.h"
#include "appointments/CCalCtrlDlg.h"
#include "appointments/CDlgDateItem.h"
#include "appointments/CWMDateCtrl.h"
#include "appointments/MonthCalendarFill.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "platform/TimeField.h"
#include "storage/NumberSource.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace corvane;

// Lets SheetNotification live in a QVariant, so QSignalSpy can record it and
// value<SheetNotification>() can read it back. initTestCase also registers it at run time.
Q_DECLARE_METATYPE(corvane::SheetNotification)

namespace {
// The clock starts on this day, so the calendar opens on March 2015. Its six-week range runs from
// the Monday 02/23/2015 through the Sunday 04/05/2015, which is 42 days.
const QDate kToday(2015, 3, 10); // a Tuesday in March 2015, which starts on a Sunday

using test::child;

// Passes the action to test::whenModalOpens for CDlgDateItem and returns the shared flag that
// tests poll with QTRY_VERIFY after opening the dialog.
std::shared_ptr<bool> whenDialogOpens(std::function<void(CDlgDateItem &)> act)
{
    return test::whenModalOpens<CDlgDateItem>(std::move(act));
}

// Builds a record with length "50", a fixed 99213 type and a comment whose two lines are joined by
// CRLF. Note that MakeAppointmentRecord takes the last name before the first. An empty colour
// becomes kDefaultAppointmentColour.
AppointmentRecord stored(const QString &first, const QString &last, const QDate &date, const QTime &time,
    const QString &number, const QString &colour = QString())
{
    return MakeAppointmentRecord(last, first, ScreenTimeText(time), ScreenDateText(date), QStringLiteral("50"),
        QStringLiteral("99213   Low complexity follow-up"), number, QStringLiteral("first line\r\nsecond line"),
        colour.isEmpty() ? QLatin1String(kDefaultAppointmentColour) : colour);
}

// Overload for string literals. The default "" turns into an empty QString, so the other overload
// picks the default colour.
AppointmentRecord stored(const char *first, const char *last, const QDate &date, const QTime &time, const char *number,
    const char *colour = "")
{
    return stored(QLatin1String(first), QLatin1String(last), date, time, QLatin1String(number), QLatin1String(colour));
}
} // namespace

// Qt Test fixture. Each private slot is a test, run between init and cleanup. The private helpers
// locate cells and items on the open calendar's sheet and drive them through the mouse. The
// appointment and patient stores are members and last for the whole run. The pointer members are
// recreated for each test and freed by cleanup.
class TestMonthCalendar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlReportsToItsParent();
    void markerThenRightClickThroughTheMouse();
    void emptyMonthShowsItsRange();
    void navigation();
    void neighbouringMonthsAreHidden();
    void addOnTheFourteenth();
    void addChecksNameAndLength();
    void threeWordNames();
    void updateWithEmptyLength();
    void updateOfAnUnknownItemChangesNothing();
    void deleteAsksFirst();
    void cancelChangesNothing();
    void monthViewOfTheScreen();
    void keyboardOpensAppointments();
    void resizeKeepsTheLayout();
    void screenshot();

private:
    // Creates the calendar over appointments_, optionally parented to a screen, and stores it in
    // calendar_ so that cleanup deletes it. The US English locale keeps formatted dates and times
    // the same on every machine.
    CCalCtrlDlg *openCalendar(CAppointmentsDlg *screen = nullptr);
    // Double-clicks a day's blank part or one of its items, through the mouse.
    void doubleClickDay(const QDate &day);
    // Clicks and then double-clicks the centre of the item with this id. It fails the check, and
    // returns from this helper only, when the item is absent or has no rectangle yet.
    void doubleClickItem(int id);
    // Returns the 1-based sheet index of the cell showing day, or 0 when the day is not on the
    // sheet.
    int cellOf(const QDate &day) const;
    // Searches every cell for the item with this id and optionally reports its 1-based cell. The
    // returned pointer points into the sheet, so re-read it after the sheet changes.
    const CWVCellDataItem *itemWithId(int id, int *cellIndex = nullptr) const;
    AppointmentStore &store() { return appointments_; }

    // The stores of the process while the test runs.
    AppointmentStore appointments_;
    // Handed to CAppointmentsDlg in monthViewOfTheScreen; reset before each test.
    PatientStore patients_;
    // These are created in init and deleted in cleanup, so no helper is shared between tests.
    test::TempDataFolder *folder_ = nullptr;
    ScriptedMessagePresenter *messages_ = nullptr;
    ManualClock *clock_ = nullptr;
    CCalCtrlDlg *calendar_ = nullptr;
    CAppointmentsDlg *screen_ = nullptr;
};

void TestMonthCalendar::initTestCase()
{
    // Runtime registration that goes with Q_DECLARE_METATYPE, needed for queued signal arguments
    // and QSignalSpy.
    qRegisterMetaType<corvane::SheetNotification>();
}

void TestMonthCalendar::init()
{
    folder_ = new test::TempDataFolder;
    messages_ = new ScriptedMessagePresenter;
    // A fixed clock at 11:20 on kToday, so "today" and the opening month do not depend on the real
    // date.
    clock_ = new ManualClock(QDateTime(kToday, QTime(11, 20)), 777);
    // Clears the numbers issued so far, so one test's appointment numbers do not affect the next.
    NumberSource::ForgetIssued();
    // Clears only the in-memory records. The calendar reads the saved file itself when it opens.
    store().Reset();
    patients_.Reset();
}

void TestMonthCalendar::cleanup()
{
    // monthViewOfTheScreen sets calendar_ back to null before the screen's own calendar closes, so
    // this delete never frees a dialog that belongs to the screen.
    delete calendar_;
    calendar_ = nullptr;
    delete screen_;
    screen_ = nullptr;
    delete clock_;
    delete messages_;
    delete folder_;
}

CCalCtrlDlg *TestMonthCalendar::openCalendar(CAppointmentsDlg *screen)
{
    calendar_ = new CCalCtrlDlg(appointments_, screen);
    calendar_->calendar()->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar_->show();
    // Only warns. Later checks fail on their own if the window never appears.
    if (!QTest::qWaitForWindowExposed(calendar_))
        qWarning("calendar not exposed");
    return calendar_;
}

int TestMonthCalendar::cellOf(const QDate &day) const
{
    // Sheet cells are numbered from 1 up to and including kSheetCellCount, whereas
    // sheetGeometry().cells is indexed from 0, which is why callers subtract 1.
    for (int k = 1; k <= kSheetCellCount; ++k) {
        if (calendar_->calendar()->sheet().cell(k).date == day)
            return k;
    }
    return 0;
}

const CWVCellDataItem *TestMonthCalendar::itemWithId(int id, int *cellIndex) const
{
    const MonthSheet &sheet = calendar_->calendar()->sheet();
    for (int k = 1; k <= kSheetCellCount; ++k) {
        for (const CWVCellDataItem &item : sheet.cell(k).items) {
            if (item.id == id) {
                if (cellIndex)
                    *cellIndex = k;
                return &item;
            }
        }
    }
    return nullptr;
}

void TestMonthCalendar::doubleClickDay(const QDate &day)
{
    CWMDateCtrl *control = calendar_->calendar();
    // Gets the pixel rectangle of the day's cell from the current layout, converting the 1-based
    // cell index to a 0-based one.
    const QRect cell = control->sheetGeometry().cells[std::size_t(cellOf(day) - 1)];
    // As the system delivers it: a press and release, then the double-click.
    const QPoint blank(cell.left() + 4, cell.bottom() - 3);
    QTest::mouseClick(control, Qt::LeftButton, {}, blank);
    QTest::mouseDClick(control, Qt::LeftButton, {}, blank);
}

void TestMonthCalendar::doubleClickItem(int id)
{
    CWMDateCtrl *control = calendar_->calendar();
    // Called only for its effect and its result is discarded; it comes before the item rectangle
    // is read below.
    control->sheetGeometry();
    const CWVCellDataItem *item = itemWithId(id);
    QVERIFY(item && !item->rect.isEmpty());
    const QPoint centre = item->rect.center();
    QTest::mouseClick(control, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(control, Qt::LeftButton, {}, centre);
}

void TestMonthCalendar::controlReportsToItsParent()
{
    // The parent widget is what lets the control report clicks. The second half of this test shows
    // that a control without a parent stays silent.
    QWidget parent;
    parent.resize(720, 600);
    auto *control = new CWMDateCtrl(&parent);
    control->setGeometry(0, 0, 700, 580);
    control->SetDate(QDate(2015, 3, 1));
    // The item's id comes from the last argument: the text "55" is expected back as itemId 55.
    control->AddItem(QDateTime(QDate(2015, 3, 10), QTime(9, 30)), QDateTime(QDate(2015, 3, 10), QTime(9, 30)),
        QStringLiteral("Ann Lee"), 0, QStringLiteral("55"));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy spy(control, &CWMDateCtrl::notified);
    const MonthSheet &sheet = control->sheet();
    control->sheetGeometry();
    int k = 0;
    for (int i = 1; i <= kSheetCellCount; ++i) {
        if (sheet.cell(i).date == QDate(2015, 3, 10))
            k = i;
    }
    // Targets the centre of the only item on March 10, found by scanning the cells for that date.
    const QPoint onItem = sheet.cell(k).items.first().rect.center();
    QTest::mouseClick(control, Qt::LeftButton, {}, onItem);
    // A single click on an item gives exactly one NM_CLICK.
    QCOMPARE(spy.count(), 1);
    auto n = spy.takeFirst().first().value<SheetNotification>();
    QCOMPARE(n.code, int(NM_CLICK));
    QCOMPARE(n.itemId, 55);
    QTest::mouseDClick(control, Qt::LeftButton, {}, onItem);
    QVERIFY(!spy.isEmpty());
    // The double-click sequence may emit more than one notification, so only the last one is
    // checked to be NM_DBLCLK with the item's id and text.
    n = spy.takeLast().first().value<SheetNotification>();
    QCOMPARE(n.code, int(NM_DBLCLK));
    QCOMPARE(n.itemId, 55);
    QCOMPARE(n.itemText, QStringLiteral("Ann Lee"));

    // Without a parent nothing is sent.
    CWMDateCtrl alone;
    alone.resize(700, 580);
    alone.SetDate(QDate(2015, 3, 1));
    QSignalSpy quiet(&alone, &CWMDateCtrl::notified);
    // The centre of the eleventh cell (index 10), a day inside March.
    QTest::mouseDClick(&alone, Qt::LeftButton, {}, alone.sheetGeometry().cells[10].center());
    QCOMPARE(quiet.count(), 0);
}

void TestMonthCalendar::markerThenRightClickThroughTheMouse()
{
    QWidget parent;
    auto *control = new CWMDateCtrl(&parent);
    control->setGeometry(0, 0, 600, 400);
    control->SetDate(QDate(2015, 3, 1));
    // Ten items at 08:00 to 17:00 on March 11 are more than a cell of a 600x400 control can show,
    // so the cell overflows and draws its marker.
    for (int i = 0; i < 10; ++i)
        control->AddItem(QDateTime(QDate(2015, 3, 11), QTime(8 + i, 0)), QDateTime(QDate(2015, 3, 11), QTime(8 + i, 0)),
            QStringLiteral("P"), 0, QString::number(i + 1));
    parent.resize(600, 400);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    control->sheetGeometry();
    int k = 0;
    for (int i = 1; i <= kSheetCellCount; ++i) {
        if (control->sheet().cell(i).date == QDate(2015, 3, 11))
            k = i;
    }
    const CWVCellData &cell = control->sheet().cell(k);
    QVERIFY(cell.overflow);
    QSignalSpy spy(control, &CWMDateCtrl::notified);
    // A left click on the marker sends no notification but records the marker hit and selects the
    // cell. A right click on the marker then sends NM_DBLCLK carrying markerHit and the day.
    QTest::mouseClick(control, Qt::LeftButton, {}, cell.marker.center());
    QCOMPARE(spy.count(), 0);
    QVERIFY(control->sheet().cell(k).markerHit);
    QCOMPARE(control->sheet().selectedCell(), k);
    QTest::mouseClick(control, Qt::RightButton, {}, cell.marker.center());
    QCOMPARE(spy.count(), 1);
    const auto n = spy.takeFirst().first().value<SheetNotification>();
    QCOMPARE(n.code, int(NM_DBLCLK));
    QVERIFY(n.markerHit);
    QCOMPARE(n.date, QDate(2015, 3, 11));
}

void TestMonthCalendar::emptyMonthShowsItsRange()
{
    openCalendar();
    QCOMPARE(calendar_->monthField()->date(), kToday);
    QCOMPARE(calendar_->windowTitle(), QStringLiteral("Add or Edit Appointments: Date Range: 02/23/2015 - 04/05/2015"));
    QCOMPARE(calendar_->calendar()->sheet().itemCount(), 0);
    // -1 means that no item has been clicked yet.
    QCOMPARE(calendar_->lastClickedId(), -1);
    // The month field's day is the sheet's current day.
    QCOMPARE(calendar_->calendar()->sheet().currentDate().date(), kToday);
}

void TestMonthCalendar::navigation()
{
    openCalendar();
    // Jumping to January 20 and then pressing Previous lands on December 1, the first of the
    // month, not December 20.
    calendar_->monthField()->setDate(QDate(2015, 1, 20));
    child<QPushButton>(calendar_, "prevButton")->click();
    QCOMPARE(calendar_->monthField()->date(), QDate(2014, 12, 1));
    // December 1, 2014 is a Monday, so the 42-day range starts on it and ends on Sunday, January
    // 11.
    QCOMPARE(calendar_->windowTitle(), QStringLiteral("Add or Edit Appointments: Date Range: 12/01/2014 - 01/11/2015"));
    child<QPushButton>(calendar_, "nextButton")->click();
    // Two steps forward from December: first January, then February 1.
    child<QPushButton>(calendar_, "nextButton")->click();
    QCOMPARE(calendar_->monthField()->date(), QDate(2015, 2, 1));
    QCOMPARE(calendar_->calendar()->sheet().firstOfMonth(), QDate(2015, 2, 1));
}

void TestMonthCalendar::neighbouringMonthsAreHidden()
{
    // February 27 and April 2 fall inside the visible range 02/23 to 04/05, yet only the two March
    // records become items.
    QVERIFY(store().Append(stored("Ann", "Feb", QDate(2015, 2, 27), QTime(9, 0), "11"), test::Presented()));
    QVERIFY(store().Append(stored("Bob", "March", QDate(2015, 3, 3), QTime(10, 0), "12"), test::Presented()));
    QVERIFY(store().Append(stored("Cy", "April", QDate(2015, 4, 2), QTime(9, 0), "13"), test::Presented()));
    QVERIFY(store().Append(stored("Di", "March", QDate(2015, 3, 31), QTime(16, 45), "14", "255"), test::Presented()));
    store().Reset(); // the calendar loads the file itself
    openCalendar();
    const MonthSheet &sheet = calendar_->calendar()->sheet();
    QCOMPARE(sheet.itemCount(), 2);
    QVERIFY(!itemWithId(11));
    QVERIFY(!itemWithId(13));
    for (int id : { 12, 14 }) {
        int k = 0;
        const CWVCellDataItem *item = itemWithId(id, &k);
        QVERIFY(item);
        // Every month item is drawn in kMonthItemColour. Di's stored colour "255" is ignored here,
        // although the record keeps it.
        QCOMPARE(item->colour, kMonthItemColour); // salmon, whatever the stored colour
        QCOMPARE(item->status, 1);
        QCOMPARE(item->imageIndex, 0);
        QCOMPARE(item->start.date(), sheet.cell(k).date);
    }
    QCOMPARE(itemWithId(14)->text, QStringLiteral("Di March"));
    // ItemLabel formats 16:45 as a zero-padded 12-hour time, followed by two spaces and the text.
    QCOMPARE(ItemLabel(itemWithId(14)->start, itemWithId(14)->text), QStringLiteral("04:45PM  Di March"));
}

void TestMonthCalendar::addOnTheFourteenth()
{
    openCalendar();
    auto done = whenDialogOpens([](CDlgDateItem &d) {
        // March 14, 2015 is a Saturday. A double-click on a blank day opens the dialog in add
        // mode, where only Add is enabled and the time starts at midnight.
        QCOMPARE(d.windowTitle(), QStringLiteral("Add Appointment - 03/14/2015"));
        QVERIFY(!child<QPushButton>(&d, "deleteButton")->isEnabled());
        QVERIFY(!child<QPushButton>(&d, "updateButton")->isEnabled());
        QVERIFY(child<QPushButton>(&d, "addButton")->isEnabled());
        QCOMPARE(child<TimeField>(&d, "timeEdit")->time(), QTime(0, 0));
        QCOMPARE(child<TimeField>(&d, "timeEdit")->text(), QStringLiteral("12:00 AM"));
        QVERIFY(child<QLineEdit>(&d, "nameEdit")->text().isEmpty());
        child<TimeField>(&d, "timeEdit")->setTime(QTime(14, 30));
        child<QLineEdit>(&d, "nameEdit")->setText(QStringLiteral("John Smith"));
        child<QLineEdit>(&d, "lengthEdit")->setText(QStringLiteral("50"));
        child<QPlainTextEdit>(&d, "commentEdit")->setPlainText(QStringLiteral("a\nb"));
        child<QPushButton>(&d, "addButton")->click();
    });
    doubleClickDay(QDate(2015, 3, 14));
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 1);
    const AppointmentRecord r = store().Records().first();
    QCOMPARE(r.firstName(), QStringLiteral("John"));
    QCOMPARE(r.lastName(), QStringLiteral("Smith"));
    // The stored time has a space-padded hour and seconds, and the stored date is written out in
    // full.
    QCOMPARE(r.time(), QStringLiteral(" 2:30:00 PM"));
    QCOMPARE(r.date(), QStringLiteral("Saturday, March 14, 2015"));
    QCOMPARE(r.length(), QStringLiteral("50"));
    // A line break typed as \n is stored as \r\n.
    QCOMPARE(r.comment(), QStringLiteral("a\r\nb"));
    // The colour stored when the calendar has no parent screen.
    QCOMPARE(r.colour(), QStringLiteral("13171450"));
    QVERIFY(!r.number().isEmpty());
    // Saved, and shown on its day.
    store().Load(test::Presented());
    QCOMPARE(store().size(), 1);
    int k = 0;
    const CWVCellDataItem *item = itemWithId(r.number().toInt(), &k);
    QVERIFY(item);
    QCOMPARE(calendar_->calendar()->sheet().cell(k).date, QDate(2015, 3, 14));
    QCOMPARE(ItemLabel(item->start, item->text), QStringLiteral("02:30PM  John Smith"));
    QCOMPARE(item->colour, kMonthItemColour);
}

void TestMonthCalendar::addChecksNameAndLength()
{
    openCalendar();
    auto done = whenDialogOpens([this](CDlgDateItem &d) {
        child<QLineEdit>(&d, "lengthEdit")->setText(QStringLiteral("50"));
        child<QPushButton>(&d, "addButton")->click();
        // The name is checked before the length: with only a length typed, the name message
        // appears first.
        QCOMPARE(messages_->messageTexts(), QStringList { QStringLiteral("Please enter the patient's name.") });
        QCOMPARE(messages_->messages.first().caption, QStringLiteral("Important Message"));
        child<QLineEdit>(&d, "nameEdit")->setText(QStringLiteral("John Smith"));
        child<QLineEdit>(&d, "lengthEdit")->clear();
        child<QPushButton>(&d, "addButton")->click();
        QCOMPARE(messages_->messageTexts().last(), QStringLiteral("Please enter the appointment length (minutes)."));
        // A failed check leaves the dialog open with its fields filled, so the user can correct
        // them and try again.
        QVERIFY(d.isVisible()); // nothing typed is lost
        QCOMPARE(child<QLineEdit>(&d, "nameEdit")->text(), QStringLiteral("John Smith"));
        child<QPushButton>(&d, "cancelButton")->click();
    });
    doubleClickDay(QDate(2015, 3, 20));
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 0);
}

void TestMonthCalendar::threeWordNames()
{
    openCalendar();
    auto done = whenDialogOpens([](CDlgDateItem &d) {
        // The first word becomes the first name and all the remaining words the last name: "Mary"
        // and "Ann Smith".
        child<QLineEdit>(&d, "nameEdit")->setText(QStringLiteral("Mary Ann Smith"));
        child<QLineEdit>(&d, "lengthEdit")->setText(QStringLiteral("30"));
        child<TimeField>(&d, "timeEdit")->setTime(QTime(9, 15));
        child<QPushButton>(&d, "addButton")->click();
    });
    doubleClickDay(QDate(2015, 3, 2));
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 1);
    QCOMPARE(store().Records().first().firstName(), QStringLiteral("Mary"));
    QCOMPARE(store().Records().first().lastName(), QStringLiteral("Ann Smith"));
    // With a two-digit hour the stored time is zero-padded rather than space-padded (compare "
    // 2:30:00 PM").
    QCOMPARE(store().Records().first().time(), QStringLiteral("09:15:00 AM"));
    QCOMPARE(store().Records().first().date(), QStringLiteral("Monday, March 2, 2015"));
}

void TestMonthCalendar::updateWithEmptyLength()
{
    QVERIFY(store().Append(stored("Ann", "Lee", QDate(2015, 3, 12), QTime(10, 0), "4242", "255"), test::Presented()));
    QVERIFY(store().Append(stored("Bo", "Other", QDate(2015, 3, 13), QTime(10, 0), "4343"), test::Presented()));
    openCalendar();
    auto done = whenDialogOpens([](CDlgDateItem &d) {
        // A double-click on an item opens modify mode, with Add disabled and the fields filled
        // from the record. The stored CRLF comment shows as \n.
        QCOMPARE(d.windowTitle(), QStringLiteral("Modify Appointment - 03/12/2015"));
        QVERIFY(!child<QPushButton>(&d, "addButton")->isEnabled());
        QCOMPARE(child<QLineEdit>(&d, "nameEdit")->text(), QStringLiteral("Ann Lee"));
        QCOMPARE(child<TimeField>(&d, "timeEdit")->time(), QTime(10, 0));
        QCOMPARE(child<QLineEdit>(&d, "lengthEdit")->text(), QStringLiteral("50"));
        QCOMPARE(child<QComboBox>(&d, "typeList")->currentText(), QStringLiteral("99213   Low complexity follow-up"));
        QCOMPARE(child<QPlainTextEdit>(&d, "commentEdit")->toPlainText(), QStringLiteral("first line\nsecond line"));
        child<QLineEdit>(&d, "lengthEdit")->clear();
        child<TimeField>(&d, "timeEdit")->setTime(QTime(15, 0));
        child<QPushButton>(&d, "updateButton")->click();
    });
    doubleClickItem(4242);
    QTRY_VERIFY(*done);
    QCOMPARE(calendar_->lastClickedId(), 4242);
    QCOMPARE(store().size(), 2);
    // An update removes the old record and appends a replacement with a new number. The untouched
    // record 4343 therefore moves to the front.
    const AppointmentRecord r = store().Records().last(); // an update goes to the end
    QCOMPARE(store().Records().first().number(), QStringLiteral("4343"));
    QCOMPARE(r.lastName(), QStringLiteral("Lee"));
    // Unlike Add, Update accepts an empty length and stores it empty.
    QCOMPARE(r.length(), QString());
    QCOMPARE(r.time(), QStringLiteral(" 3:00:00 PM"));
    QCOMPARE(r.date(), QStringLiteral("Thursday, March 12, 2015"));
    QCOMPARE(r.comment(), QStringLiteral("first line\r\nsecond line"));
    QVERIFY(r.number() != QStringLiteral("4242"));
    QCOMPARE(r.colour(), QStringLiteral("255")); // its own colour stays
    QVERIFY(!itemWithId(4242));
    QVERIFY(itemWithId(r.number().toInt()));
    // The update succeeded, so nothing beeped.
    QCOMPARE(messages_->beeps, 0);
}

void TestMonthCalendar::updateOfAnUnknownItemChangesNothing()
{
    QVERIFY(store().Append(stored("Ann", "Lee", QDate(2015, 3, 12), QTime(10, 0), "4242"), test::Presented()));
    openCalendar();
    // The file changes behind the calendar's back: the item's appointment
    // is gone.
    QVERIFY(store().Append(stored("Bo", "Other", QDate(2015, 3, 13), QTime(10, 0), "4343"), test::Presented()));
    QVERIFY(store().RemoveAt(0));
    QVERIFY(store().Save(test::Presented()));
    const QByteArray before = test::ReadAll(folder_->file(QStringLiteral("SavedAppointments.txt")));
    auto done = whenDialogOpens([](CDlgDateItem &d) {
        // The dialog opens with an empty length for the item whose record is gone.
        QCOMPARE(child<QLineEdit>(&d, "lengthEdit")->text(), QString());
        child<QPushButton>(&d, "updateButton")->click();
    });
    doubleClickItem(4242);
    QTRY_VERIFY(*done);
    // Updating an item whose record is missing beeps once and leaves the saved file byte for byte
    // as it was.
    QCOMPARE(messages_->beeps, 1);
    QCOMPARE(test::ReadAll(folder_->file(QStringLiteral("SavedAppointments.txt"))), before);
    QCOMPARE(store().size(), 1);
}

void TestMonthCalendar::deleteAsksFirst()
{
    QVERIFY(store().Append(stored("Ann", "Lee", QDate(2015, 3, 12), QTime(10, 0), "4242"), test::Presented()));
    openCalendar();
    const QByteArray before = test::ReadAll(folder_->file(QStringLiteral("SavedAppointments.txt")));
    const auto pressDelete = [](CDlgDateItem &d) { child<QPushButton>(&d, "deleteButton")->click(); };

    // The scripted presenter gives this answer to the next question, so the first delete is
    // refused.
    messages_->answerNext(Answer::No);
    auto done = whenDialogOpens(pressDelete);
    doubleClickItem(4242);
    QTRY_VERIFY(*done);
    QCOMPARE(messages_->questions.size(), 1);
    QCOMPARE(messages_->questions.first().caption, QStringLiteral("Delete Appointment"));
    QCOMPARE(messages_->questions.first().text, QStringLiteral("Are you sure you want to delete this Appointment?"));
    QCOMPARE(store().size(), 1);
    QVERIFY(itemWithId(4242));
    // After a No answer, the record, the item and the file bytes are all unchanged.
    QCOMPARE(test::ReadAll(folder_->file(QStringLiteral("SavedAppointments.txt"))), before);

    messages_->answerNext(Answer::Yes);
    done = whenDialogOpens(pressDelete);
    doubleClickItem(4242);
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 0);
    QVERIFY(!itemWithId(4242));
    // After a Yes answer, the only record is removed and the saved file is left empty, zero bytes.
    QCOMPARE(QFileInfo(folder_->file(QStringLiteral("SavedAppointments.txt"))).size(), 0);
}

void TestMonthCalendar::cancelChangesNothing()
{
    QVERIFY(store().Append(stored("Ann", "Lee", QDate(2015, 3, 12), QTime(10, 0), "4242"), test::Presented()));
    openCalendar();
    auto done = whenDialogOpens([](CDlgDateItem &d) {
        // The name is edited, but Cancel must discard the edit.
        child<QLineEdit>(&d, "nameEdit")->setText(QStringLiteral("Someone Else"));
        child<QPushButton>(&d, "cancelButton")->click();
    });
    doubleClickItem(4242);
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 1);
    QCOMPARE(store().Records().first().firstName(), QStringLiteral("Ann"));
}

void TestMonthCalendar::monthViewOfTheScreen()
{
    QVERIFY(store().Append(stored("Ann", "Lee", QDate(2015, 3, 12), QTime(10, 0), "4242"), test::Presented()));
    screen_ = new CAppointmentsDlg(appointments_, patients_);
    screen_->show();
    QVERIFY(child<QRadioButton>(screen_, "monthRadio")->isEnabled());
    // New appointments added through the screen's calendar take this colour; it is checked after
    // the calendar closes.
    screen_->SetCurrentColour(QStringLiteral("65280"));

    // The calendar opens modally; a double-click adds on its 20th, and the
    // screen's fields follow.
    bool sawCalendar = false;
    // ChooseView runs the calendar modally and does not return until it closes, so a timer polling
    // every 5 ms drives the calendar from inside that modal loop.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [&] {
        auto *cal = qobject_cast<CCalCtrlDlg *>(QApplication::activeModalWidget());
        // Acts only once. Later ticks before the timer stops find sawCalendar already set.
        if (!cal || sawCalendar)
            return;
        sawCalendar = true;
        calendar_ = cal;
        // Whatever fails below, the calendar closes.
        const auto closeCalendar = qScopeGuard([this, cal] {
            calendar_ = nullptr;
            cal->accept();
        });
        cal->calendar()->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(cal->isModal());
        QCOMPARE(cal->calendar()->sheet().itemCount(), 1);
        auto added = whenDialogOpens([](CDlgDateItem &d) {
            child<QLineEdit>(&d, "nameEdit")->setText(QStringLiteral("John Smith"));
            child<QLineEdit>(&d, "lengthEdit")->setText(QStringLiteral("45"));
            child<TimeField>(&d, "timeEdit")->setTime(QTime(13, 0));
            child<QPushButton>(&d, "addButton")->click();
        });
        const QRect cell = cal->calendar()->sheetGeometry().cells[std::size_t(cellOf(QDate(2015, 3, 20)) - 1)];
        // Unlike doubleClickDay, this sends only the double-click, at the same blank spot of March
        // 20.
        QTest::mouseDClick(cal->calendar(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.bottom() - 3));
        QTRY_VERIFY(*added);
    });
    timer->start();
    screen_->ChooseView(AppointmentView::Month);
    QVERIFY(sawCalendar);
    timer->stop();
    // The seeded record plus the one added through the calendar.
    QCOMPARE(store().size(), 2);
    const AppointmentRecord r = store().Records().last();
    QCOMPARE(r.colour(), QStringLiteral("65280")); // the screen's current colour
    // Once the calendar closes, the screen's fields show the added appointment, with the name
    // split into first and last.
    QCOMPARE(child<QLineEdit>(screen_, "lastNameEdit")->text(), QStringLiteral("Smith"));
    QCOMPARE(child<QLineEdit>(screen_, "firstNameEdit")->text(), QStringLiteral("John"));
    QCOMPARE(child<QLineEdit>(screen_, "lengthEdit")->text(), QStringLiteral("45"));
    QCOMPARE(child<QDateEdit>(screen_, "dateEdit")->date(), QDate(2015, 3, 20));
    QCOMPARE(child<TimeField>(screen_, "timeEdit")->time(), QTime(13, 0));
    QVERIFY(child<QRadioButton>(screen_, "monthRadio")->isChecked());
}

void TestMonthCalendar::keyboardOpensAppointments()
{
    QVERIFY(store().Append(stored("Ann", "Lee", QDate(2015, 3, 12), QTime(10, 0), "4242"), test::Presented()));
    openCalendar();
    CWMDateCtrl *control = calendar_->calendar();
    control->setFocus();
    // With no cell selected yet, the first arrow key selects cell 1 instead of moving.
    QTest::keyClick(control, Qt::Key_Right); // the first key selects the first day
    QCOMPARE(control->sheet().selectedCell(), 1);
    for (Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right })
        QTest::keyClick(control, key);
    // Cell 1 is February 23. Two Down presses add 14 cells and three Right presses add 3, giving
    // cell 18, which is February 23 + 17 days = March 12.
    QCOMPARE(control->sheet().cell(control->sheet().selectedCell()).date, QDate(2015, 3, 12));
    QTest::keyClick(control, Qt::Key_PageDown);
    // Page Down selects the day's first item, index 0.
    QCOMPARE(control->sheet().cell(control->sheet().selectedCell()).selectedItem, 0);

    QString name;
    auto done = whenDialogOpens([&name](CDlgDateItem &d) {
        name = child<QLineEdit>(&d, "nameEdit")->text();
        child<QPushButton>(&d, "cancelButton")->click();
    });
    // Return on a selected item opens it in modify mode.
    QTest::keyClick(control, Qt::Key_Return);
    QTRY_VERIFY(*done);
    QCOMPARE(name, QStringLiteral("Ann Lee"));

    // Past the last appointment no item is selected: Enter adds on the day.
    QTest::keyClick(control, Qt::Key_PageDown);
    // The day has only one item, so a second Page Down moves past it and clears the item
    // selection.
    QCOMPARE(control->sheet().cell(control->sheet().selectedCell()).selectedItem, -1);
    QString title;
    done = whenDialogOpens([&title](CDlgDateItem &d) {
        title = d.windowTitle();
        child<QPushButton>(&d, "cancelButton")->click();
    });
    // Enter, like Return, opens the dialog; with no item selected it opens in add mode for the
    // selected day.
    QTest::keyClick(control, Qt::Key_Enter);
    QTRY_VERIFY(*done);
    QCOMPARE(title, QStringLiteral("Add Appointment - 03/12/2015"));
    QCOMPARE(store().size(), 1);
}

void TestMonthCalendar::resizeKeepsTheLayout()
{
    openCalendar();
    // Three window sizes, each checked against the same fixed layout.
    for (const QSize size : { QSize(600, 450), QSize(1260, 700), QSize(800, 560) }) {
        calendar_->resize(size);
        QTRY_COMPARE(calendar_->size(), size);
        CWMDateCtrl *control = calendar_->calendar();
        // The sheet stays at (10, 106) with a 10 px margin on the right and bottom, and the month
        // field and its buttons stay above y = 106.
        QCOMPARE(control->pos(), QPoint(10, 106));
        // The geometry's client area follows the control's size after each resize.
        QCOMPARE(control->sheetGeometry().client, control->size());
        QCOMPARE(control->x() + control->width(), size.width() - 10);
        QCOMPARE(control->y() + control->height(), size.height() - 10);
        // The month field and its buttons lie above the calendar.
        QVERIFY(calendar_->monthField()->geometry().bottom() < 106);
        QVERIFY(child<QPushButton>(calendar_, "nextButton")->geometry().bottom() < 106);
    }
}

void TestMonthCalendar::screenshot()
{
    const QStringList names = QStringLiteral("Ann Lee,Bob Stone,Carla Diaz,Dan Wu,Eve Moss,"
                                             "Frank Hale,Gina Park,Hugo Bell")
                                  .split(u',');
    int number = 100;
    for (int day = 2; day <= 27; day += 1) {
        const QDate d(2015, 3, day);
        // Weekend days get 1 appointment, days divisible by 3 get 8, and the other days get 2 +
        // day % 3, which is 3 or 4. For example, Monday March 9 gets 8 and overflows, while
        // Tuesday March 10 gets 3 and does not.
        const int count = d.dayOfWeek() >= 6 ? 1 : (day % 3 == 0 ? 8 : 2 + day % 3);
        for (int i = 0; i < count; ++i)
            store().Append(stored(names.at((day + i) % names.size()).section(u' ', 0, 0),
                               names.at((day + i) % names.size()).section(u' ', 1), d, QTime(8 + i, (i % 2) * 30),
                               QString::number(++number)),
                test::Presented());
    }
    openCalendar();
    calendar_->resize(1000, 680);
    // Selects March 17 before the picture is taken.
    QTest::mouseClick(calendar_->calendar(), Qt::LeftButton, {},
        calendar_->calendar()->sheetGeometry().cells[std::size_t(cellOf(QDate(2015, 3, 17)) - 1)].center());
    const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ORVIK_SCREENSHOT_DIR"));
    // The picture is saved only when ORVIK_SCREENSHOT_DIR is set; the overflow checks below run
    // either way.
    if (!dir.isEmpty())
        QVERIFY(calendar_->grab().save(dir + QStringLiteral("/month-calendar.png")));
    // Days with more than fit show the marker.
    const MonthSheet &sheet = calendar_->calendar()->sheet();
    QVERIFY(sheet.cell(cellOf(QDate(2015, 3, 9))).overflow);
    QVERIFY(!sheet.cell(cellOf(QDate(2015, 3, 10))).overflow);
}

// QTEST_MAIN creates the QApplication that the widgets and modal loops need, then runs every
// private slot.
QTEST_MAIN(TestMonthCalendar)
#include "test_month_calendar.moc"
