/*
 * Drives the Appointments screen and its add/edit dialog through their real widgets, keyboard and
 * mouse. init gives each test a temporary data folder, a scripted message presenter, a manual
 * clock set to 2:05:33 PM on kToday, and emptied appointment and patient stores. openScreen builds
 * a CAppointmentsDlg on those stores, and cleanup deletes it before the rest. A click that opens
 * CAddAppointment does not return until the modal dialog closes, so each test arms its action
 * first, through whenDialogOpens or a polling timer on the active modal widget, and checks
 * afterwards. Outcomes are read from grid cells, store records, the presenter's messages,
 * questions and beeps, and the file written to the data folder.
 */
#include "AccessibleTree.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include "appointments/AppointmentGrid.h"
#include "appointments/AppointmentLinks.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CAddAppointment.h"
#include "appointments/CAppointmentsDlg.h"
#include "appointments/PatientAppointmentsList.h"
#include "appointments/VisitTypes.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "platform/ScreenFit.h"
#include "platform/TimeField.h"
#include "storage/NumberSource.h"
#include "storage/TaggedRecordFile.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {
const QDate kToday(2014, 3, 4); // a Tuesday
// The message shown when a booking clashes with a stored one; clashIsRefused and
// clashAfterAddThenCorrected compare against it.
const QString kClash = QStringLiteral("There is already a previous appointment at this time.");

using test::child;

// The returned flag turns true once act has run on the dialog. Callers arm this before the click
// that opens the dialog, then wait on the flag with QTRY_VERIFY.
std::shared_ptr<bool> whenDialogOpens(std::function<void(CAddAppointment &)> act)
{
    return test::whenModalOpens<CAddAppointment>(std::move(act));
}

// Fills the dialog's fields and presses one of its buttons.
std::function<void(CAddAppointment &)> fillAndPress(const QString &last, const QString &first, const QDate &date,
    const QTime &time, const QString &length, const char *button)
{
    // Captures by value, because this lambda runs on the dialog after fillAndPress has returned.
    return [=](CAddAppointment &d) {
        child<QLineEdit>(&d, "lastNameEdit")->setText(last);
        child<QLineEdit>(&d, "firstNameEdit")->setText(first);
        child<QDateEdit>(&d, "dateEdit")->setDate(date);
        child<TimeField>(&d, "timeEdit")->setTime(time);
        child<QLineEdit>(&d, "lengthEdit")->setText(length);
        child<QPushButton>(&d, button)->click();
    };
}

// Same shape as the records in the view tests, but with the default colour, so the screen paints
// its default background.
AppointmentRecord stored(const QString &last, const QDate &date, const QTime &time, const QString &number)
{
    return MakeAppointmentRecord(last, QStringLiteral("Ann"), ScreenTimeText(time), ScreenDateText(date),
        QStringLiteral("50"), QString(), number, QString(), QLatin1String(kDefaultAppointmentColour));
}
} // namespace

class TestAppointmentsScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTodaysAgenda();
    void controlsAreNamedByTheirLabels();
    void twoAppointmentsInOneSlot();
    void clashIsRefused();
    void addChecksItsFields_data();
    void addChecksItsFields();
    void editAndDeleteThroughGridClick();
    void pressOnEmptyRowBeeps();
    void editAndDeleteByKeyboard();
    void weekAcrossYearBoundary();
    void dayWith25Appointments();
    void navigation_data();
    void navigation();
    void emptyDayKeepsScroll();
    void closingDeletesOnlyThatScreen();
    void colourGoesIntoTheRecord();
    void newChartQuestionUsesLinks();
    void patientListOpensChartEntry();
    void addStartsAtTheChosenMoment();
    void clashAfterAddThenCorrected();
    void editKeepsTheColour();
    void retiredVisitTypeStaysAsStored();
    void timesTypedAsMeant_data();
    void timesTypedAsMeant();
    void typedTimeIsBooked();

private:
    // Builds the screen on this fixture's stores and keeps it in screen_ for cell() and cleanup.
    // Links default to none, which leaves the patient appointment list disabled.
    CAppointmentsDlg *openScreen(AppointmentLinks links = {});
    // Column 1 by default, which is the name column in every view.
    void pressGridRow(int row, int column = 1);
    void addThroughScreen(const QString &last, const QDate &date, const QTime &time);
    AppointmentStore &store() { return appointments_; }
    // Reads the screen's grid; an empty cell and one never filled both give an empty string.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = screen_->grid()->item(row, column);
        return item ? item->text() : QString();
    }

    // The stores of the process while the test runs.
    AppointmentStore appointments_;
    PatientStore patients_;
    // Created in init and deleted in cleanup, so each test gets fresh ones.
    test::TempDataFolder *folder_ = nullptr;
    // Records what the screen shows or asks (messages, questions, beeps) and gives the answers
    // queued with answerNext.
    ScriptedMessagePresenter *messages_ = nullptr;
    // Fixes the time the screen takes as now.
    ManualClock *clock_ = nullptr;
    CAppointmentsDlg *screen_ = nullptr;
};

void TestAppointmentsScreen::init()
{
    folder_ = new test::TempDataFolder;
    messages_ = new ScriptedMessagePresenter;
    clock_ = new ManualClock(QDateTime(kToday, QTime(14, 5, 33)), 123456);
    NumberSource::ForgetIssued();
    store().Reset();
    patients_.Reset();
}

void TestAppointmentsScreen::cleanup()
{
    // The screen goes first, while the clock, presenter and folder it may use still exist.
    delete screen_;
    screen_ = nullptr;
    delete clock_;
    delete messages_;
    delete folder_;
}

void TestAppointmentsScreen::controlsAreNamedByTheirLabels()
{
    openScreen();
    // Read through Qt's accessibility interface, the way assistive tools see the window.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(screen_);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Appointments"));

    // Every field, list, grid and picker has a name; one with a label
    // beside it is named by the label's words, and the label leads to it.
    const test::ExpectedName expected[] = {
        { "firstNameEdit", "First Name", true },
        { "lastNameEdit", "Last Name", true },
        { "dateEdit", "Date", true },
        { "timeEdit", "Time", true },
        { "lengthEdit", "Length", true },
        { "typeList", "Type", true },
        { "commentEdit", "Comment", true },
        { "patientAppointmentsList", "Patient's Appointments", true },
        { "appointmentGrid", "Appointments", false },
    };
    test::VerifyControlNames(screen_, expected);
}

CAppointmentsDlg *TestAppointmentsScreen::openScreen(AppointmentLinks links)
{
    // The stores are passed by reference, so what the screen saves shows in store(), and records
    // appended before this call show on the screen.
    screen_ = new CAppointmentsDlg(appointments_, patients_, std::move(links));
    screen_->show();
    // A window that never gets exposed only causes a warning; later clicks and geometry checks
    // then fail on their own.
    if (!QTest::qWaitForWindowExposed(screen_))
        qWarning("screen not exposed");
    return screen_;
}

void TestAppointmentsScreen::pressGridRow(int row, int column)
{
    // Scrolls the item into view first, because the rect of a row out of view lies outside the
    // viewport and the click would miss it.
    AppointmentGrid *grid = screen_->grid();
    grid->scrollToItem(grid->item(row, column));
    const QRect rect = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestAppointmentsScreen::addThroughScreen(const QString &last, const QDate &date, const QTime &time)
{
    // The screen's date and time are set first because the dialog opens with them (see
    // addStartsAtTheChosenMoment). The handler is armed before the click because the click does
    // not return until the dialog closes.
    child<QDateEdit>(screen_, "dateEdit")->setDate(date);
    child<TimeField>(screen_, "timeEdit")->setTime(time);
    auto done = whenDialogOpens(fillAndPress(last, QStringLiteral("Ann"), date, time, u"50"_s, "addButton"));
    child<QPushButton>(screen_, "addButton")->click();
    QTRY_VERIFY(*done);
}

void TestAppointmentsScreen::opensWithTodaysAgenda()
{
    // Appending through the store writes the file. Reset then empties the store in memory, so the
    // screen must read both records back from disk to reach size 2.
    QVERIFY(store().Append(stored(u"Doe"_s, kToday, QTime(9, 0), u"5"_s), test::Presented()));
    AppointmentRecord unreadableColour = stored(u"Roe"_s, kToday, QTime(10, 0), u"6"_s);
    // A colour text that is not a number; the record still shows, with the same background as the
    // default colour.
    unreadableColour.setText(AppointmentRecord::Colour, QStringLiteral("blue"));
    QVERIFY(store().Append(unreadableColour, test::Presented()));
    store().Reset(); // the screen loads the file itself
    openScreen();
    QCOMPARE(screen_->windowTitle(), QStringLiteral("Appointments"));
    QCOMPARE(store().size(), 2);
    // Agenda is the starting view; month is offered, but the calendar button is off.
    QVERIFY(child<QRadioButton>(screen_, "agendaRadio")->isChecked());
    QVERIFY(child<QRadioButton>(screen_, "monthRadio")->isEnabled());
    QVERIFY(!child<QPushButton>(screen_, "calendarButton")->isEnabled());
    QCOMPARE(child<QDateEdit>(screen_, "dateEdit")->text(), QStringLiteral("Tuesday, March 04, 2014"));
    QCOMPARE(child<TimeField>(screen_, "timeEdit")->text(), QStringLiteral("2:05 PM"));
    QComboBox *types = child<QComboBox>(screen_, "typeList");
    QCOMPARE(types->count(), int(VisitTypeEntries().size()));
    QCOMPARE(types->itemText(0), QString());
    // The default colour as a number packs red + green × 256 + blue × 65536, as
    // colourGoesIntoTheRecord shows. Here 250 + 250 × 256 + 200 × 65536 = 13171450, the (250, 250,
    // 200) background of the filled agenda rows.
    QCOMPARE(screen_->CurrentColour(), QStringLiteral("13171450"));
    auto *titles = child<QTableWidget>(screen_, "columnTitles");
    QCOMPARE(titles->horizontalHeaderItem(4)->text(), QStringLiteral("Patient ID"));
    QCOMPARE(screen_->grid()->rowCount(), 48);
    QCOMPARE(screen_->grid()->rowHeight(0), 24);
    QCOMPARE(screen_->grid()->columnWidth(0), 80);
    // Agenda rows come in pairs: row 0 holds the 9:00 appointment, row 1 is blank in grey, and row
    // 2 holds the 10:00 one. The time column has its own light blue background, and names are
    // drawn in blue.
    QCOMPARE(cell(0, 0), QStringLiteral("9:00 AM"));
    QCOMPARE(cell(0, 1), QStringLiteral("Ann Doe"));
    QCOMPARE(screen_->grid()->item(0, 1)->background().color(), QColor(250, 250, 200));
    QCOMPARE(screen_->grid()->item(1, 1)->background().color(), QColor(240, 240, 240));
    QCOMPARE(cell(2, 1), QStringLiteral("Ann Roe"));
    QCOMPARE(screen_->grid()->item(2, 1)->background().color(), QColor(250, 250, 200));
    QCOMPARE(screen_->grid()->item(0, 0)->background().color(), QColor(207, 232, 255));
    QCOMPARE(screen_->grid()->item(0, 1)->foreground().color(), QColor(0, 0, 255));
    auto *list = child<PatientAppointmentsList>(screen_, "patientAppointmentsList");
    // The 14 columns follow PatientAppointmentRows, the last being the exact time.
    QCOMPARE(list->columnCount(), 14);
    QCOMPARE(list->headerItem()->text(13), QStringLiteral("Exact Time"));
    QCOMPARE(list->columnWidth(9), 160);
    QVERIFY(!list->isEnabled()); // no patient record screen linked yet
}

void TestAppointmentsScreen::twoAppointmentsInOneSlot()
{
    openScreen();
    // No patient record screen is linked, so the new-chart question is never asked.
    addThroughScreen(u"Early"_s, kToday, QTime(10, 0));
    addThroughScreen(u"Other"_s, kToday, QTime(11, 0));
    QCOMPARE(store().size(), 2);
    QVERIFY(messages_->messages.isEmpty());
    QVERIFY(messages_->questions.isEmpty()); // no patient record screen to ask about

    // Editing moves the second into the first one's slot (Update checks
    // nothing) and to the end of the store.
    screen_->ChooseView(AppointmentView::Day);
    // 11:00 is row 22 in the day view.
    QCOMPARE(cell(22, 1), QStringLiteral("Ann Other"));
    // Moving 11:00 to 10:15 puts it in row 20 beside "Early"; the record keeps index 1 and the
    // store keeps two records.
    auto done = whenDialogOpens([](CAddAppointment &d) {
        QCOMPARE(d.mode(), CAddAppointment::Mode::Edit);
        child<TimeField>(&d, "timeEdit")->setTime(QTime(10, 15));
        child<QLineEdit>(&d, "firstNameEdit")->setText(QStringLiteral("Bo"));
        child<QPushButton>(&d, "updateButton")->click();
    });
    pressGridRow(22);
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 2);
    QCOMPARE(store().Records().at(1).firstName(), QStringLiteral("Bo"));
    QCOMPARE(store().Records().at(1).time(), QStringLiteral("10:15:00 AM"));

    // After the edit the day view shows the later record of row 20, and row 22 is empty. The
    // screen's own fields now hold the edited appointment.
    screen_->ChooseView(AppointmentView::Day);
    QCOMPARE(cell(20, 1), QStringLiteral("Bo Other"));
    QCOMPARE(cell(22, 1), QString());
    QCOMPARE(child<QLineEdit>(screen_, "lastNameEdit")->text(), QStringLiteral("Other"));
    // In the week view, both the Tuesday column and the row's number column come from the edited
    // record.
    screen_->ChooseView(AppointmentView::Week);
    QCOMPARE(cell(20, 3), QStringLiteral("Bo Other")); // Tuesday
    QCOMPARE(cell(20, 8), store().Records().at(1).number());
    // In the agenda both are listed by start time, each labelled with its slot, 10:00 AM.
    screen_->ChooseView(AppointmentView::DaysAgenda);
    QCOMPARE(cell(0, 0), QStringLiteral("10:00 AM"));
    QCOMPARE(cell(0, 1), QStringLiteral("Ann Early"));
    QCOMPARE(cell(2, 0), QStringLiteral("10:00 AM"));
    QCOMPARE(cell(2, 1), QStringLiteral("Bo Other"));
    QCOMPARE(cell(4, 1), QString());
}

// Tab leaves the comment; the arrows walk the grid, Enter opens the cell's
// appointment, and the dialog's buttons answer to the keyboard.
void TestAppointmentsScreen::editAndDeleteByKeyboard()
{
    // 14:30 is row 29 in the day view.
    QVERIFY(store().Append(stored(u"Doe"_s, kToday, QTime(14, 30), u"5"_s), test::Presented()));
    openScreen();
    screen_->activateWindow();
    screen_->ChooseView(AppointmentView::Day);
    QCOMPARE(cell(29, 1), QStringLiteral("Ann Doe"));
    auto *comment = child<QPlainTextEdit>(screen_, "commentEdit");
    comment->setFocus();
    // Tab moves focus on instead of typing a tab character into the comment.
    QTest::keyClick(comment, Qt::Key_Tab);
    QVERIFY(!comment->hasFocus());
    QCOMPARE(comment->toPlainText(), QString());

    AppointmentGrid *grid = screen_->grid();
    grid->setFocus(Qt::TabFocusReason);
    QVERIFY(grid->hasFocus());
    QVERIFY(grid->currentRow() >= 0);
    // Walks with the arrow keys from wherever the grid put its current cell; the bound of 48
    // presses ends the loop if row 29 is never reached.
    for (int i = 0; i < 48 && grid->currentRow() != 29; ++i)
        QTest::keyClick(grid, grid->currentRow() < 29 ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(grid->currentRow(), 29);
    auto edited = whenDialogOpens([](CAddAppointment &d) {
        QCOMPARE(d.mode(), CAddAppointment::Mode::Edit);
        auto *first = child<QLineEdit>(&d, "firstNameEdit");
        first->setFocus();
        first->selectAll();
        // selectAll comes first so the typed name replaces "Ann" instead of being added to it.
        QTest::keyClicks(first, u"Bea"_s);
        auto *update = child<QPushButton>(&d, "updateButton");
        update->setFocus();
        QTest::keyClick(update, Qt::Key_Space);
    });
    // Return on the current row opens its appointment in edit mode; the second round below uses
    // the keypad's Enter.
    QTest::keyClick(grid, Qt::Key_Return);
    QTRY_VERIFY(*edited);
    QCOMPARE(store().size(), 1);
    QCOMPARE(store().Records().at(0).firstName(), QStringLiteral("Bea"));

    screen_->ChooseView(AppointmentView::Day);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(29, 1);
    auto deleted = whenDialogOpens([](CAddAppointment &d) {
        auto *button = child<QPushButton>(&d, "deleteButton");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    });
    // A Yes is queued for any question the delete may ask; the empty message list afterwards shows
    // that no message appeared.
    messages_->answerNext(Answer::Yes);
    QTest::keyClick(grid, Qt::Key_Enter);
    QTRY_VERIFY(*deleted);
    QCOMPARE(store().size(), 0);
    QCOMPARE(messages_->messageTexts(), QStringList());
}

void TestAppointmentsScreen::clashIsRefused()
{
    // 14:45 sits in the 2:30 PM row, 29.
    QVERIFY(store().Append(stored(u"Doe"_s, kToday, QTime(14, 45), u"5"_s), test::Presented()));
    openScreen();
    screen_->ChooseView(AppointmentView::Day);
    QCOMPARE(cell(29, 0), QStringLiteral("2:30 PM"));
    QCOMPARE(cell(29, 1), QStringLiteral("Ann Doe"));

    // The screen checks its own time before any dialog opens. At 2:15 PM the add is refused with
    // the clash message under the caption "Important Message", and no dialog is created.
    child<TimeField>(screen_, "timeEdit")->setTime(QTime(14, 15));
    child<QPushButton>(screen_, "addButton")->click();
    QCOMPARE(messages_->messageTexts(), QStringList { kClash });
    QCOMPARE(messages_->messages.first().caption, QStringLiteral("Important Message"));
    QVERIFY(!screen_->findChild<CAddAppointment *>());

    // 3:00 PM is free; but the dialog's own date and time are checked too.
    // After the message the dialog comes back with what was typed.
    messages_->clear();
    child<TimeField>(screen_, "timeEdit")->setTime(QTime(15, 0));
    // With 3:00 PM on the screen the dialog opens. whenDialogOpens then types 2:50 PM into it,
    // which is refused with the clash message when Add is pressed.
    auto done = whenDialogOpens(fillAndPress(u"Roe"_s, u"Rick"_s, kToday, QTime(14, 50), u"30"_s, "addButton"));
    auto back = std::make_shared<bool>(false);
    // Queued before the click, so it first runs from the event loop of the first dialog.
    QTimer::singleShot(0, [back, this] {
        // Armed once the first dialog has been answered.
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, back, this] {
            auto *d = qobject_cast<CAddAppointment *>(QApplication::activeModalWidget());
            // Until the clash message is recorded, the active modal widget is still the first
            // dialog, which this poll must leave alone.
            if (!d || messages_->messages.isEmpty())
                return;
            poll->stop();
            // deleteLater rather than delete, because the poll is still inside its own timeout
            // handler.
            poll->deleteLater();
            QCOMPARE(child<QLineEdit>(d, "lastNameEdit")->text(), QStringLiteral("Roe"));
            QCOMPARE(child<QLineEdit>(d, "firstNameEdit")->text(), QStringLiteral("Rick"));
            QCOMPARE(child<QLineEdit>(d, "lengthEdit")->text(), QStringLiteral("30"));
            QCOMPARE(child<TimeField>(d, "timeEdit")->time(), QTime(14, 50));
            // Cancel ends the reopened dialog and sets back so the test can go on; the store stays
            // at one record.
            child<QPushButton>(d, "cancelButton")->click();
            *back = true;
        });
        poll->start();
    });
    child<QPushButton>(screen_, "addButton")->click();
    QTRY_VERIFY(*done);
    QTRY_VERIFY(*back);
    QCOMPARE(messages_->messageTexts(), QStringList { kClash });
    QCOMPARE(store().size(), 1);

    messages_->clear();
    // 3:00 PM on both the screen and the dialog passes both checks, and the number label then
    // shows the new record's number.
    addThroughScreen(u"Roe"_s, kToday, QTime(15, 0));
    QVERIFY(messages_->messages.isEmpty());
    QCOMPARE(store().size(), 2);
    QCOMPARE(store().Records().at(1).date(), QStringLiteral("Tuesday, March 04, 2014"));
    QCOMPARE(store().Records().at(1).time(), QStringLiteral("3:00:00 PM"));
    QCOMPARE(child<QLabel>(screen_, "appNumberLabel")->text(), store().Records().at(1).number());
}

void TestAppointmentsScreen::addChecksItsFields_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("message");
    // This row also has no length, yet only the first-name message appears, so the first name is
    // checked before the length.
    QTest::newRow("no last name") << ""
                                  << "Ann"
                                  << "50"
                                  << "Please enter the patient's last name.";
    QTest::newRow("no first name") << "Doe"
                                   << ""
                                   << ""
                                   << "Please enter the patient's first name.";
    QTest::newRow("no length") << "Doe"
                               << "Ann"
                               << ""
                               << "Please enter the appointment length (minutes).";
}

void TestAppointmentsScreen::addChecksItsFields()
{
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, length);
    QFETCH(QString, message);
    openScreen();
    auto done = whenDialogOpens([=](CAddAppointment &d) {
        // A dialog opened by Add has only Add enabled and starts at today with empty names.
        QVERIFY(!child<QPushButton>(&d, "updateButton")->isEnabled());
        QVERIFY(!child<QPushButton>(&d, "deleteButton")->isEnabled());
        QCOMPARE(child<QDateEdit>(&d, "dateEdit")->date(), kToday);
        QCOMPARE(child<QLineEdit>(&d, "lastNameEdit")->text(), QString());
        fillAndPress(last, first, kToday, QTime(9, 0), length, "addButton")(d);
        QVERIFY(d.isVisible()); // the dialog stays open for a correction
        QCOMPARE(messages_->messageTexts(), QStringList { message });
        child<QPushButton>(&d, "cancelButton")->click();
    });
    child<QPushButton>(screen_, "addButton")->click();
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 0);
    // Refused adds write nothing, so the data file is never created.
    QVERIFY(!QFileInfo::exists(folder_->file(QLatin1String(kAppointmentFileName))));
}

void TestAppointmentsScreen::editAndDeleteThroughGridClick()
{
    // 9:00 is day-view row 18, and 16:30:15 is row 33.
    QVERIFY(store().Append(stored(u"Doe"_s, kToday, QTime(9, 0), u"5"_s), test::Presented()));
    QVERIFY(store().Append(stored(u"Roe"_s, kToday, QTime(16, 30, 15), u"6"_s), test::Presented()));
    // A chart for Ann Roe. Its 4:40 PM time shows in the patient list as the 4:30 PM slot once
    // Roe's appointment is opened.
    PatientRecord chart;
    chart.setText(PatientRecord::Id, QStringLiteral("77"));
    chart.setText(PatientRecord::LastName, QStringLiteral("Roe"));
    chart.setText(PatientRecord::FirstName, QStringLiteral("Ann"));
    chart.setText(PatientRecord::Date, QStringLiteral("Monday, March 03, 2014"));
    chart.setText(PatientRecord::Time, QStringLiteral("4:40:00 PM"));
    patients_.MutablePatients().append(chart);
    openScreen();
    screen_->ChooseView(AppointmentView::Day);
    // After setCounter(500), the edited record's number below is 500.
    clock_->setCounter(500);

    auto done = whenDialogOpens([](CAddAppointment &d) {
        QVERIFY(!child<QPushButton>(&d, "addButton")->isEnabled());
        QCOMPARE(child<QLineEdit>(&d, "lastNameEdit")->text(), QStringLiteral("Roe"));
        QCOMPARE(child<QDateEdit>(&d, "dateEdit")->date(), kToday);
        // The seconds of the stored time are kept while the time field is not typed over, and they
        // are saved back as 4:30:15 PM.
        QCOMPARE(child<TimeField>(&d, "timeEdit")->time(), QTime(16, 30, 15)); // kept while not retyped
        child<QLineEdit>(&d, "lengthEdit")->setText(QStringLiteral("25"));
        child<QPlainTextEdit>(&d, "commentEdit")->setPlainText(QStringLiteral("call\nfirst"));
        child<QPushButton>(&d, "updateButton")->click();
    });
    pressGridRow(33);
    QTRY_VERIFY(*done);
    auto *list = child<PatientAppointmentsList>(screen_, "patientAppointmentsList");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(6), QStringLiteral("4:30 PM"));
    QCOMPARE(store().size(), 2);
    QCOMPARE(store().Records().at(1).length(), QStringLiteral("25"));
    // The comment's line break is stored as CR LF.
    QCOMPARE(store().Records().at(1).comment(), QStringLiteral("call\r\nfirst"));
    QCOMPARE(store().Records().at(1).time(), QStringLiteral("4:30:15 PM"));
    // Update gives the record a new number, 500, and the old number 6 can no longer be found.
    QCOMPARE(store().Records().at(1).number(), QStringLiteral("500"));
    QCOMPARE(store().FindByNumber(QStringLiteral("6")), -1);
    QCOMPARE(cell(33, 2), QStringLiteral("25"));
    QCOMPARE(cell(33, 4), QStringLiteral("500"));

    // Delete asks nothing and rewrites the file at once.
    done = whenDialogOpens([](CAddAppointment &d) { child<QPushButton>(&d, "deleteButton")->click(); });
    // Row 18 is Doe at 9:00, and deleting it asks no question.
    pressGridRow(18);
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 1);
    QCOMPARE(cell(18, 1), QString());
    QVERIFY(messages_->questions.isEmpty());
    done = whenDialogOpens([](CAddAppointment &d) { child<QPushButton>(&d, "deleteButton")->click(); });
    pressGridRow(33);
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 0);
    // With the last record gone the file remains, but it is empty.
    QCOMPARE(QFileInfo(folder_->file(QLatin1String(kAppointmentFileName))).size(), 0);
}

void TestAppointmentsScreen::pressOnEmptyRowBeeps()
{
    QVERIFY(store().Append(stored(u"Doe"_s, kToday, QTime(9, 0), u"5"_s), test::Presented()));
    openScreen();
    screen_->ChooseView(AppointmentView::Day);
    // Opening the day view fills the screen's fields from an appointment, here Doe's.
    QCOMPARE(child<QLineEdit>(screen_, "lastNameEdit")->text(), QStringLiteral("Doe"));
    screen_->setWindowTitle(QStringLiteral("elsewhere"));
    // Row 30 (3:00 PM) is empty. The press gives one beep, empties the fields and resets the
    // title; it opens no dialog and removes no record.
    pressGridRow(30);
    QCOMPARE(messages_->beeps, 1);
    QCOMPARE(child<QLineEdit>(screen_, "lastNameEdit")->text(), QString());
    QCOMPARE(screen_->windowTitle(), QStringLiteral("Appointments"));
    QVERIFY(!screen_->findChild<CAddAppointment *>());
    QCOMPARE(store().size(), 1);
}

void TestAppointmentsScreen::weekAcrossYearBoundary()
{
    for (int d = 0; d < 7; ++d)
        QVERIFY(store().Append(
            stored(QStringLiteral("Day%1").arg(d), QDate(2014, 12, 28).addDays(d), QTime(9, 0), QString::number(d + 1)),
            test::Presented()));
    // 31 December 2013 was a Tuesday, and 10:00 is row 20.
    QVERIFY(store().Append(stored(u"LastYear"_s, QDate(2013, 12, 31), QTime(10, 0), u"30"_s), test::Presented()));
    openScreen();
    screen_->ChooseView(AppointmentView::Week);
    // The date is set after choosing the week view; 1 January 2015 falls in the week that starts
    // on Sunday 28 December 2014.
    child<QDateEdit>(screen_, "dateEdit")->setDate(QDate(2015, 1, 1));
    auto *titles = child<QTableWidget>(screen_, "columnTitles");
    QCOMPARE(titles->columnCount(), 9);
    QCOMPARE(titles->horizontalHeaderItem(1)->text(), QStringLiteral("Sunday"));
    for (int d = 0; d < 7; ++d)
        QCOMPARE(cell(18, 1 + d), QStringLiteral("Ann Day%1").arg(d));
    for (int column = 1; column <= 8; ++column)
        QCOMPARE(cell(20, column), QString()); // 31 December 2013 is another year's Tuesday
    // The week's time column labels only full hours, so row 19 (9:30) is blank, and the scroll
    // sits one row above row 18.
    QCOMPARE(cell(18, 0), QStringLiteral("9:00 AM"));
    QCOMPARE(cell(19, 0), QString());
    QCOMPARE(screen_->grid()->scrollPosition(), 17 * 32);

    // A press on a day opens that day's appointment; on the time column,
    // the one whose number the row holds (filled last).
    const struct {
        int column;
        int position;
        QDate date;
    } presses[] = { { 3, 2, QDate(2014, 12, 30) }, { 0, 6, QDate(2015, 1, 3) }, { 1, 0, QDate(2014, 12, 28) } };
    for (const auto &press : presses) {
        auto done = whenDialogOpens([](CAddAppointment &d) { child<QPushButton>(&d, "cancelButton")->click(); });
        pressGridRow(18, press.column);
        QTRY_VERIFY(*done);
        QCOMPARE(screen_->SelectedPosition(), press.position);
        QCOMPARE(child<QDateEdit>(screen_, "dateEdit")->date(), press.date);
    }
    // Cancelling leaves the store unchanged.
    QCOMPARE(store().size(), 8);
    // An empty day cell opens nothing.
    pressGridRow(20, 2);
    QCOMPARE(messages_->beeps, 1);
}

void TestAppointmentsScreen::dayWith25Appointments()
{
    // Appended latest first, in half-hour steps from 12:00 PM down to 0:00; the agenda sorts them
    // and keeps the first 24.
    for (int k = 24; k >= 0; --k)
        QVERIFY(store().Append(
            stored(QStringLiteral("P%1").arg(k), kToday, QTime(k / 2, k % 2 ? 30 : 0), QString::number(100 + k)),
            test::Presented()));
    openScreen();
    QCOMPARE(cell(0, 0), QStringLiteral("12:00 AM"));
    QCOMPARE(cell(0, 1), QStringLiteral("Ann P0"));
    // Pair 23 starts at row 46 and row 47 is its blank row; P24, at 12:00 PM, appears nowhere.
    QCOMPARE(cell(46, 0), QStringLiteral("11:30 AM"));
    QCOMPARE(cell(46, 1), QStringLiteral("Ann P23"));
    QCOMPARE(cell(46, 4), QStringLiteral("123"));
    QCOMPARE(cell(47, 1), QString());
    for (int row = 0; row < 48; ++row)
        QVERIFY(cell(row, 1) != QStringLiteral("Ann P24"));
    QCOMPARE(screen_->grid()->scrollPosition(), 0);
}

void TestAppointmentsScreen::navigation_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QDate>("date");
    // Each row puts the record on the date the button should reach, so finding it on the grid
    // shows the step was right.
    QTest::newRow("agenda next") << int(AppointmentView::DaysAgenda) << 1 << kToday.addDays(1);
    QTest::newRow("day prev") << int(AppointmentView::Day) << -1 << kToday.addDays(-1);
    QTest::newRow("week next") << int(AppointmentView::Week) << 1 << kToday.addDays(7);
}

void TestAppointmentsScreen::navigation()
{
    QFETCH(int, view);
    QFETCH(int, direction);
    QFETCH(QDate, date);
    QVERIFY(store().Append(stored(u"Doe"_s, date, QTime(9, 0), u"5"_s), test::Presented()));
    openScreen();
    screen_->ChooseView(AppointmentView(view));
    // Text typed before the move must be cleared by it.
    child<QLineEdit>(screen_, "lastNameEdit")->setText(QStringLiteral("typed"));
    child<QPushButton>(screen_, direction > 0 ? "nextButton" : "prevButton")->click();
    QCOMPARE(child<QDateEdit>(screen_, "dateEdit")->date(), date);
    // The time goes back to the clock's time, without seconds.
    QCOMPARE(child<TimeField>(screen_, "timeEdit")->time(), QTime(14, 5));
    QCOMPARE(child<QLineEdit>(screen_, "lastNameEdit")->text(), QString());
    bool shown = false;
    // Searches the whole grid, because the row and column differ from view to view.
    for (int row = 0; row < 48; ++row) {
        for (int c = 1; c < screen_->grid()->columnCount(); ++c)
            shown = shown || cell(row, c) == QStringLiteral("Ann Doe");
    }
    QVERIFY(shown);
}

void TestAppointmentsScreen::emptyDayKeepsScroll()
{
    QVERIFY(store().Append(stored(u"Doe"_s, kToday, QTime(15, 0), u"5"_s), test::Presented()));
    openScreen();
    screen_->ChooseView(AppointmentView::Day);
    // 3:00 PM is row 30, so the scroll sits one row above it.
    QCOMPARE(screen_->grid()->scrollPosition(), 29 * 32);
    // The next day has no appointments, and the scroll stays where it was instead of moving.
    child<QPushButton>(screen_, "nextButton")->click();
    QCOMPARE(cell(30, 1), QString());
    QCOMPARE(screen_->grid()->scrollPosition(), 29 * 32);
}

void TestAppointmentsScreen::closingDeletesOnlyThatScreen()
{
    // Each call opens a new screen rather than reusing an earlier one.
    CAppointmentsDlg *first = CAppointmentsDlg::OpenAppointmentsScreen(appointments_, patients_, {}, nullptr);
    // The QPointer clears itself when its screen is deleted, which the wait below relies on.
    QPointer<CAppointmentsDlg> second = CAppointmentsDlg::OpenAppointmentsScreen(appointments_, patients_, {}, nullptr);
    QVERIFY(first != second);
    QVERIFY(second->close());
    QTRY_VERIFY(!second); // deleted on close
    QVERIFY(first->isVisible());
    QVERIFY(first->close());
}

void TestAppointmentsScreen::colourGoesIntoTheRecord()
{
    openScreen();
    screen_->ChooseView(AppointmentView::Day);
    auto done = whenDialogOpens([](CAddAppointment &d) {
        // A colour chosen in the dialog becomes the screen's current colour and is stored as red +
        // green × 256 + blue × 65536, here 10 + 20 × 256 + 30 × 65536 = 1971210.
        d.setChosenColour(QColor(10, 20, 30));
        fillAndPress(u"Doe"_s, u"Ann"_s, kToday, QTime(8, 0), u"50"_s, "addButton")(d);
    });
    child<QPushButton>(screen_, "addButton")->click();
    QTRY_VERIFY(*done);
    QCOMPARE(screen_->CurrentColour(), QString::number(30 * 65536 + 20 * 256 + 10));
    QCOMPARE(store().Records().at(0).colour(), screen_->CurrentColour());
    // 8:00 is day-view row 16, painted in the chosen colour.
    QCOMPARE(screen_->grid()->item(16, 1)->background().color(), QColor(10, 20, 30));
}

void TestAppointmentsScreen::newChartQuestionUsesLinks()
{
    QWidget patientScreen;
    patientScreen.setGeometry(300, 140, 400, 300);
    bool open = false;
    int added = 0;
    AppointmentLinks links;
    // Reports the patient record screen only while it is open, so the first Yes must open it
    // through openPatientScreen.
    links.patientScreen = [&]() -> QWidget * { return open ? &patientScreen : nullptr; };
    links.openPatientScreen = [&]() -> QWidget * {
        open = true;
        patientScreen.show();
        return &patientScreen;
    };
    // Counts how many patient records are started.
    links.addPatientRecord = [&] { ++added; };
    openScreen(links);
    // The screen keeps this y of 90 when it is placed beside the patient record screen.
    screen_->move(50, 90);

    messages_->answerNext(Answer::Yes);
    addThroughScreen(u"Doe"_s, kToday, QTime(9, 0));
    // The question text, spelling included, is compared exactly as the user sees it.
    QCOMPARE(messages_->questionTexts(),
        QStringList { u"Would you like to start a new Patient Reord (chart) for this patient?"_s });
    QCOMPARE(messages_->questions.first().caption, QStringLiteral("Important Question"));
    QVERIFY(open);
    // Opening the patient record screen moves it to x 20.
    QCOMPARE(patientScreen.x(), 20);
    // 20 pixels right of the patient record screen, keeping its y, as far as
    // the screen allows: a window that would leave it is pulled back.
    const QRect available = screen_->screen()->availableGeometry();
    // The expected frame starts one pixel past the right edge of the patient screen's frame plus
    // 20, at y 90, with the screen's own frame size. FitFrameInto then fits it into the available
    // area.
    const QRect written(patientScreen.frameGeometry().right() + 1 + 20, 90, screen_->frameGeometry().width(),
        screen_->frameGeometry().height());
    QCOMPARE(screen_->pos(), FitFrameInto(written, available).topLeft());
    QCOMPARE(added, 0); // the patient record screen is given time to set itself up
    // The record is started later from the event loop, so the count has to be awaited.
    QTRY_COMPARE(added, 1);

    // With the patient record screen open already, Yes asks it at once; No
    // asks nothing.
    messages_->answerNext(Answer::Yes);
    addThroughScreen(u"Roe"_s, kToday, QTime(10, 0));
    QCOMPARE(messages_->questions.size(), 2);
    QCOMPARE(added, 2);
    messages_->answerNext(Answer::No);
    addThroughScreen(u"Poe"_s, kToday, QTime(11, 0));
    QCOMPARE(messages_->questions.size(), 3);
    QCOMPARE(added, 2);
    QCOMPARE(patientScreen.x(), 20);

    // A patient who has a chart already is not asked about (letter case
    // aside).
    PatientRecord chart;
    chart.setText(PatientRecord::Id, QStringLiteral("78"));
    chart.setText(PatientRecord::LastName, QStringLiteral("Koe"));
    chart.setText(PatientRecord::FirstName, QStringLiteral("Ann"));
    patients_.MutablePatients().append(chart);
    // The booking is typed as "KOE" against the chart "Koe". No question is added and added stays
    // at 2, yet the appointment is still stored, making four in all.
    addThroughScreen(u"KOE"_s, kToday, QTime(12, 0));
    QCOMPARE(messages_->questions.size(), 3);
    QCOMPARE(store().Records().size(), 4);
    QCOMPARE(added, 2);
}

void TestAppointmentsScreen::patientListOpensChartEntry()
{
    PatientRecord chart;
    chart.setText(PatientRecord::Id, QStringLiteral("77"));
    chart.setText(PatientRecord::LastName, QStringLiteral("Doe"));
    chart.setText(PatientRecord::FirstName, QStringLiteral("Ann"));
    chart.setText(PatientRecord::Date, QStringLiteral("Monday, March 03, 2014"));
    chart.setText(PatientRecord::Time, QStringLiteral("4:40:00 PM"));
    // The chart that the patient list offers once Doe's appointment is opened.
    patients_.MutablePatients().append(chart);
    QVERIFY(store().Append(stored(u"Doe"_s, kToday, QTime(9, 0), u"5"_s), test::Presented()));
    QWidget patientScreen;
    QStringList shown;
    AppointmentLinks links;
    // With these links set, the patient appointment list is enabled.
    links.patientScreen = [&]() -> QWidget * { return patientScreen.isVisible() ? &patientScreen : nullptr; };
    links.openPatientScreen = [&]() -> QWidget * {
        patientScreen.show();
        return &patientScreen;
    };
    links.showChartEntry = [&](const QString &id, const QString &date, const QString &time) {
        shown = QStringList { id, date, time };
    };
    openScreen(links);
    auto *list = child<PatientAppointmentsList>(screen_, "patientAppointmentsList");
    QVERIFY(list->isEnabled());
    // Opening the appointment and rejecting the dialog still fills the list with the chart for Ann
    // Doe.
    auto done = whenDialogOpens([](CAddAppointment &d) { d.reject(); });
    pressGridRow(0);
    QTRY_VERIFY(*done);
    QCOMPARE(list->topLevelItemCount(), 1);
    // Choosing the row opens the patient record screen at once. showChartEntry is called later
    // from the event loop with the chart's id, date and exact time.
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(patientScreen.isVisible());
    QVERIFY(shown.isEmpty());
    QTRY_COMPARE(shown, (QStringList { u"77"_s, u"Monday, March 03, 2014"_s, u"4:40:00 PM"_s }));
}

// A clinician who moved the screen to next Tuesday 10:30 books there.
void TestAppointmentsScreen::addStartsAtTheChosenMoment()
{
    openScreen();
    const QDate nextTuesday = kToday.addDays(7);
    child<QDateEdit>(screen_, "dateEdit")->setDate(nextTuesday);
    child<TimeField>(screen_, "timeEdit")->setTime(QTime(10, 30));
    QDate shownDate;
    QTime shownTime;
    // Records what the dialog starts with before filling it in.
    auto done = whenDialogOpens([&](CAddAppointment &d) {
        shownDate = child<QDateEdit>(&d, "dateEdit")->date();
        shownTime = child<TimeField>(&d, "timeEdit")->time();
        child<QLineEdit>(&d, "lastNameEdit")->setText(QStringLiteral("Doe"));
        child<QLineEdit>(&d, "firstNameEdit")->setText(QStringLiteral("Ann"));
        child<QLineEdit>(&d, "lengthEdit")->setText(QStringLiteral("50"));
        child<QPushButton>(&d, "addButton")->click();
    });
    child<QPushButton>(screen_, "addButton")->click();
    QTRY_VERIFY(*done);
    QCOMPARE(shownDate, nextTuesday);
    QCOMPARE(shownTime, QTime(10, 30));
    QCOMPARE(store().size(), 1);
    // Stored in the screen's text forms: the date spelled out and the time with seconds.
    QCOMPARE(store().Records().at(0).date(), QStringLiteral("Tuesday, March 11, 2014"));
    QCOMPARE(store().Records().at(0).time(), QStringLiteral("10:30:00 AM"));
}

// A clash found after "Add": the message, then the dialog again with
// everything typed; moving the time there books it.
void TestAppointmentsScreen::clashAfterAddThenCorrected()
{
    QVERIFY(store().Append(stored(u"Doe"_s, kToday, QTime(14, 45), u"5"_s), test::Presented()));
    openScreen();
    // 4:00 PM on the screen passes the screen's own check, so the dialog opens.
    child<TimeField>(screen_, "timeEdit")->setTime(QTime(16, 0));
    int opened = 0;
    // Parented to the screen so it is deleted with it; every 5 ms it acts on whichever modal
    // dialog is up.
    auto *timer = new QTimer(screen_);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [&opened, timer] {
        auto *d = qobject_cast<CAddAppointment *>(QApplication::activeModalWidget());
        if (!d)
            return;
        // First dialog: everything is typed, with 2:10 PM, which Add refuses with the clash
        // message. Second dialog, after the message: the typed values must still be there, and
        // 1:10 PM is booked.
        if (++opened == 1) {
            child<QLineEdit>(d, "lastNameEdit")->setText(QStringLiteral("Roe"));
            child<QLineEdit>(d, "firstNameEdit")->setText(QStringLiteral("Rick"));
            child<QLineEdit>(d, "lengthEdit")->setText(QStringLiteral("30"));
            child<QPlainTextEdit>(d, "commentEdit")->setPlainText(QStringLiteral("bring forms"));
            child<TimeField>(d, "timeEdit")->setTime(QTime(14, 10));
        } else {
            QCOMPARE(child<QLineEdit>(d, "lastNameEdit")->text(), QStringLiteral("Roe"));
            QCOMPARE(child<QPlainTextEdit>(d, "commentEdit")->toPlainText(), QStringLiteral("bring forms"));
            child<TimeField>(d, "timeEdit")->setTime(QTime(13, 10));
            timer->stop();
        }
        child<QPushButton>(d, "addButton")->click();
    });
    timer->start();
    // The click returns only after both dialogs are done, so opened can be checked immediately.
    child<QPushButton>(screen_, "addButton")->click();
    QCOMPARE(opened, 2);
    QCOMPARE(messages_->messageTexts(), QStringList { kClash });
    QCOMPARE(store().size(), 2);
    QCOMPARE(store().Records().at(1).lastName(), QStringLiteral("Roe"));
    QCOMPARE(store().Records().at(1).time(), QStringLiteral("1:10:00 PM"));
    QCOMPARE(store().Records().at(1).comment(), QStringLiteral("bring forms"));
}

// Editing keeps the appointment's own colour unless the user picks one.
void TestAppointmentsScreen::editKeepsTheColour()
{
    AppointmentRecord red = stored(u"Doe"_s, kToday, QTime(9, 0), u"5"_s);
    red.setText(AppointmentRecord::Colour, QStringLiteral("255"));
    QVERIFY(store().Append(red, test::Presented()));
    openScreen();
    screen_->ChooseView(AppointmentView::Day);
    // The screen's current colour now differs from the record's red "255", so an edit that took
    // the screen's colour would show here.
    screen_->SetCurrentColour(QStringLiteral("65280")); // green, from an earlier booking

    auto done = whenDialogOpens([](CAddAppointment &d) {
        child<QLineEdit>(&d, "lengthEdit")->setText(QStringLiteral("40"));
        child<QPushButton>(&d, "updateButton")->click();
    });
    // 9:00 is row 18.
    pressGridRow(18);
    QTRY_VERIFY(*done);
    QCOMPARE(store().size(), 1);
    QCOMPARE(store().Records().at(0).length(), QStringLiteral("40"));
    QCOMPARE(store().Records().at(0).colour(), QStringLiteral("255"));

    done = whenDialogOpens([](CAddAppointment &d) {
        // Choosing blue gives 255 × 65536 = 16711680, which is stored and becomes the screen's
        // current colour.
        d.setChosenColour(QColor(0, 0, 255));
        child<QPushButton>(&d, "updateButton")->click();
    });
    pressGridRow(18);
    QTRY_VERIFY(*done);
    QCOMPARE(store().Records().at(0).colour(), QString::number(255 * 65536));
    QCOMPARE(screen_->CurrentColour(), QString::number(255 * 65536));
}

// An appointment booked with a code retired since keeps its type as stored.
void TestAppointmentsScreen::retiredVisitTypeStaysAsStored()
{
    // A type text that is not among VisitTypeEntries.
    const QString old = QStringLiteral("90806   Individual psychotherapy");
    AppointmentRecord booked = stored(u"Doe"_s, kToday, QTime(9, 0), u"5"_s);
    booked.setText(AppointmentRecord::Type, old);
    QVERIFY(store().Append(booked, test::Presented()));
    openScreen();
    screen_->ChooseView(AppointmentView::Day);
    // The day view's type column shows it unchanged.
    QCOMPARE(cell(18, 3), old);
    QString shown;
    auto done = whenDialogOpens([&shown](CAddAppointment &d) {
        // The dialog's type list shows the stored text, and Update stores it back as it was.
        shown = child<QComboBox>(&d, "typeList")->currentText();
        child<QPushButton>(&d, "updateButton")->click();
    });
    pressGridRow(18);
    QTRY_VERIFY(*done);
    QCOMPARE(shown, old);
    QCOMPARE(store().Records().at(0).type(), old);
}

void TestAppointmentsScreen::timesTypedAsMeant_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("expected");
    // Each row is typed over the whole field: with or without a colon, with an a or p suffix in
    // either letter case, or in 24-hour form.
    QTest::newRow("10:30") << "10:30" << QTime(10, 30);
    QTest::newRow("1030") << "1030" << QTime(10, 30);
    QTest::newRow("10:30a") << "10:30a" << QTime(10, 30);
    QTest::newRow("3p") << "3p" << QTime(15, 0);
    QTest::newRow("3:00 pm") << "3:00 pm" << QTime(15, 0);
    QTest::newRow("3:00 a") << "3:00 a" << QTime(3, 0);
    QTest::newRow("12 p") << "12 p" << QTime(12, 0);
    QTest::newRow("15:00") << "15:00" << QTime(15, 0);
    // An hour alone, as the office day reads it.
    QTest::newRow("3") << "3" << QTime(15, 0);
    QTest::newRow("9") << "9" << QTime(9, 0);
}

// The screen's time field, typed over after tabbing in: what a person means,
// in hours and minutes, and nothing of the time it showed before.
void TestAppointmentsScreen::timesTypedAsMeant()
{
    QFETCH(QString, typed);
    QFETCH(QTime, expected);
    openScreen();
    auto *time = child<TimeField>(screen_, "timeEdit");
    QCOMPARE(time->text(), QStringLiteral("2:05 PM")); // now, without its seconds
    time->setFocus(Qt::TabFocusReason);
    time->selectAll();
    // The typed text replaces the selected text.
    QTest::keyClicks(time, typed);
    QTest::keyClick(time, Qt::Key_Tab);
    if (time->text().endsWith(QLatin1Char(':'))) // an hour alone: Tab went on to the minutes
        QTest::keyClick(time, Qt::Key_Tab);
    QCOMPARE(time->time(), expected);
    // Shown afterwards as h:mm AP, the same way the screen showed the clock's time.
    QCOMPARE(time->text(), expected.toString(QStringLiteral("h:mm AP")));
}

// "10", Tab, "30" in the add dialog books 10:30 in the morning; a time that
// cannot be read is refused with its message and the dialog stays.
void TestAppointmentsScreen::typedTimeIsBooked()
{
    openScreen();
    int opened = 0;
    auto *timer = new QTimer(screen_);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [&opened, timer, this] {
        auto *d = qobject_cast<CAddAppointment *>(QApplication::activeModalWidget());
        // Acts on the first dialog only; the opened count and the stop keep a later timeout from
        // acting again.
        if (!d || opened > 0)
            return;
        ++opened;
        timer->stop();
        // A failed check leaves no dialog waiting.
        const auto close = qScopeGuard([d] {
            // Rejects only if the dialog is still up, because a successful Add has already closed
            // it.
            if (d->isVisible())
                d->reject();
        });
        child<QLineEdit>(d, "lastNameEdit")->setText(QStringLiteral("Doe"));
        child<QLineEdit>(d, "firstNameEdit")->setText(QStringLiteral("Ann"));
        child<QLineEdit>(d, "lengthEdit")->setText(QStringLiteral("50"));
        auto *time = child<TimeField>(d, "timeEdit");
        time->setFocus(Qt::TabFocusReason);
        time->selectAll();
        // Hour 25 is refused with its message when Add is pressed, and the dialog stays open.
        QTest::keyClicks(time, QStringLiteral("25:00"));
        child<QPushButton>(d, "addButton")->click();
        QCOMPARE(messages_->messageTexts(),
            QStringList { QStringLiteral("\"25:00\" is not a time: the hour goes from 0 to 23.") });
        QVERIFY(d->isVisible());
        time->selectAll();
        QTest::keyClicks(time, QStringLiteral("10"));
        QTest::keyClick(time, Qt::Key_Tab);
        QCOMPARE(time->text(), QStringLiteral("10:")); // Tab went on to the minutes
        QTest::keyClicks(time, QStringLiteral("30"));
        QTest::keyClick(time, Qt::Key_Tab);
        // The minutes typed after Tab complete the time as 10:30 AM.
        QCOMPARE(time->text(), QStringLiteral("10:30 AM"));
        child<QPushButton>(d, "addButton")->click();
    });
    timer->start();
    child<QPushButton>(screen_, "addButton")->click();
    // The click returns after the dialog closes: one opening and one record.
    QCOMPARE(opened, 1);
    QCOMPARE(store().size(), 1);
    // The file as it was written, read back.
    TaggedReadResult read;
    // FieldCount tells the reader how many fields each record has.
    const QList<TaggedRecord> records = ReadTaggedRecordFile(
        folder_->file(QLatin1String(kAppointmentFileName)), AppointmentRecord::FieldCount, &read);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0).texts().at(AppointmentRecord::Time), QStringLiteral("10:30:00 AM"));
    // The file keeps the time with seconds and the date spelled out.
    QCOMPARE(records.at(0).texts().at(AppointmentRecord::Date), QStringLiteral("Tuesday, March 04, 2014"));
}

// The widgets need a full QApplication, unlike the view tests.
QTEST_MAIN(TestAppointmentsScreen)
#include "test_appointments_screen.moc"
