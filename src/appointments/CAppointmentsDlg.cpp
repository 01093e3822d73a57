/*
 * A non-modal appointments screen that shows the store's records in a grid laid out for the Day's
 * Agenda, Day or Week view, or opens the month calendar for the Month view. The date and time
 * fields choose what the grid shows, and the name, length, type and comment fields show the
 * appointment last picked or matched. A change of date or time typed by the user redraws the grid,
 * while the screen's own changes go through setDateAndTime, which blocks those signals. Adding
 * goes through an Add dialog with a check for a booking in the same hour. A press on a grid cell
 * opens an Edit dialog whose Update or Delete rewrites the store and reloads it. Store changes
 * made elsewhere arrive queued and are drawn only when the store's generation differs from the one
 * last drawn. The patient links are optional: each action that uses them checks first that they
 * are set.
 */
#include "appointments/CAppointmentsDlg.h"

#include "appointments/AppointmentGrid.h"
#include "appointments/AppointmentLinks.h"
#include "appointments/AppointmentStore.h"
#include "appointments/AppointmentsScreenNames.h"
#include "appointments/CAddAppointment.h"
#include "appointments/CCalCtrlDlg.h"
#include "appointments/EnglishNames.h"
#include "appointments/PatientAppointmentsList.h"
#include "patients/PatientStore.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/ScreenFit.h"
#include "platform/TimeField.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane {

namespace {
const QColor kScreenBackground(223, 208, 191);

} // namespace

CAppointmentsDlg::CAppointmentsDlg(
    AppointmentStore &store, const PatientStore &patients, AppointmentLinks links, QWidget *parent)
    : QDialog(parent)
    , store_(store)
    , patients_(patients)
    , links_(std::move(links))
    , currentColour_(QLatin1String(kDefaultAppointmentColour))
{
    setObjectName(QStringLiteral("appointmentsScreen"));
    setWindowTitle(QStringLiteral("Appointments"));
    // Non-modal, so the patient record screen and others stay usable beside it.
    setModal(false);
    SetBackground(this, kScreenBackground);
    buildControls();
    NameAppointmentsScreenControls(this);
    ShowFieldTextsFromStart(this);
    // Queued: the screen's own changes redraw it already, and are not
    // redrawn twice (see followStore).
    connect(&store_, &AppointmentStore::changed, this, &CAppointmentsDlg::followStore, Qt::QueuedConnection);
    UserMessages loaded;
    // Messages from loading are shown before the first drawing; the view starts as Day's Agenda,
    // the radio checked in viewChoice.
    store_.Load(&loaded);
    ShowMessages(loaded);
    ShowCurrentView();
}

CAppointmentsDlg::~CAppointmentsDlg() = default;

CAppointmentsDlg *CAppointmentsDlg::OpenAppointmentsScreen(
    AppointmentStore &store, const PatientStore &patients, AppointmentLinks links, QWidget *parent)
{
    auto *screen = new CAppointmentsDlg(store, patients, std::move(links), parent);
    // The screen deletes itself when closed, so the returned pointer is good only while it is
    // open.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    ShowFitted(screen);
    return screen;
}

void CAppointmentsDlg::buildControls()
{
    const AppointmentLinks &links = links_;

    fields_ = CreateAppointmentFields(this);
    const QDateTime now = Clock::instance().now();
    fields_.date->setDate(now.date());
    // The fields start at the current minute, with the clock's seconds dropped.
    fields_.time->setTime(QTime(now.time().hour(), now.time().minute()));
    add_ = named(new QPushButton(QStringLiteral("Add NewAppointment"), this), "addButton");

    QLayout *fields = fieldsGrid();

    QWidget *viewBox = viewChoice();

    prev_ = named(new QPushButton(QStringLiteral("Prev"), this), "prevButton");
    next_ = named(new QPushButton(QStringLiteral("Next"), this), "nextButton");
    calendar_ = named(new QPushButton(QStringLiteral("Calendar"), this), "calendarButton");
    // Calendar can be pressed only when a way to open the calendar was given.
    calendar_->setEnabled(bool(links.openCalendar));
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(prev_);
    navigation->addWidget(next_);
    navigation->addWidget(calendar_);
    auto *right = new QVBoxLayout;
    right->addWidget(viewBox);
    right->addLayout(navigation);
    right->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(fields, 3);
    top->addLayout(right, 2);

    // The column titles must exist, and the grid too, before fitGridToWeekTitles reads the titles'
    // font and the grid's widths.
    createColumnTitles();

    grid_ = new AppointmentGrid(this);
    fitGridToWeekTitles();

    patientList_ = new PatientAppointmentsList(patients_, this);
    // The patient's appointment list is usable only when it can open chart entries on a linked
    // patient record screen.
    patientList_->setEnabled(links.patientScreenLinked() && bool(links.showChartEntry));
    patientList_->setFixedHeight(110);
    appNumber_ = named(new QLabel(QStringLiteral("App. Number"), this), "appNumberLabel");
    // The label stays hidden but still takes each new appointment number.
    appNumber_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(columnTitles_);
    layout->setSpacing(4);
    layout->addWidget(grid_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Patient's Appointments:"), this));
    layout->addWidget(patientList_);
    resize(842, 720);

    // Enter in a field must not add an appointment or move the date.
    for (QPushButton *b : { add_, prev_, next_, calendar_ })
        b->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, &CAppointmentsDlg::AddNewAppointment);
    // Each radio's id is its AppointmentView value, so the id converts straight back.
    connect(views_, &QButtonGroup::idClicked, this, [this](int id) { ChooseView(AppointmentView(id)); });
    connect(prev_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { Step(+1); });
    connect(calendar_, &QPushButton::clicked, this, [this] {
        if (links_.openCalendar)
            links_.openCalendar();
    });
    // Only the user's edits of these fields reach here, because setDateAndTime blocks their
    // signals.
    connect(fields_.date, &QDateEdit::dateChanged, this, &CAppointmentsDlg::ShowCurrentView);
    connect(fields_.time, &TimeField::timeChanged, this, &CAppointmentsDlg::ShowCurrentView);
    connect(grid_, &AppointmentGrid::leftPressed, this, &CAppointmentsDlg::OpenAppointmentAt);
    // Each time the grid lays out its columns, their widths are copied to the title table so every
    // title sits above its column.
    connect(grid_, &AppointmentGrid::columnsLaidOut, this, [this] {
        for (int c = 0; c < grid_->columnCount(); ++c)
            columnTitles_->setColumnWidth(c, grid_->columnWidth(c));
    });
    // Choosing a row in the patient's list opens that chart entry on the patient record screen.
    connect(patientList_, &QTreeWidget::itemSelectionChanged, this, &CAppointmentsDlg::openChartEntrySelected);
}

QLayout *CAppointmentsDlg::fieldsGrid()
{
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("First Name:"), this), 0, 0);
    fields->addWidget(fields_.firstName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Last Name:"), this), 0, 2);
    fields->addWidget(fields_.lastName, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Date:"), this), 1, 0);
    fields->addWidget(fields_.date, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Time:"), this), 1, 2);
    fields->addWidget(fields_.time, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Length:"), this), 2, 0);
    fields->addWidget(fields_.length, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Type:"), this), 2, 2);
    fields->addWidget(fields_.type, 2, 3);
    fields->addWidget(new QLabel(QStringLiteral("Comment:"), this), 3, 0, Qt::AlignTop);
    // The comment spans the three columns to its right, below the two pairs of fields in each row
    // above it.
    fields->addWidget(fields_.comment, 3, 1, 1, 3);
    fields->addWidget(add_, 4, 3, Qt::AlignRight);
    fields_.comment->setFixedHeight(48);
    return fields;
}

QWidget *CAppointmentsDlg::viewChoice()
{
    auto *viewBox = new QGroupBox(QStringLiteral("Show Appointments for.."), this);
    views_ = new QButtonGroup(this);
    auto *viewRow = new QHBoxLayout(viewBox);
    const struct {
        const char *caption;
        const char *name;
        AppointmentView view;
    } kViews[]
        = { { "Day's Agenda", "agendaRadio", AppointmentView::DaysAgenda }, { "Day", "dayRadio", AppointmentView::Day },
              { "Week", "weekRadio", AppointmentView::Week }, { "Month", "monthRadio", AppointmentView::Month } };
    // The group is exclusive, so one view is always checked and view() reads its id.
    for (const auto &v : kViews) {
        auto *radio = named(new QRadioButton(QLatin1String(v.caption), viewBox), v.name);
        views_->addButton(radio, int(v.view));
        viewRow->addWidget(radio);
    }
    // Day's Agenda is the starting view.
    views_->button(int(AppointmentView::DaysAgenda))->setChecked(true);
    return viewBox;
}

void CAppointmentsDlg::createColumnTitles()
{
    // A table with no rows, used only for its header, so the titles can take the grid's column
    // widths exactly.
    columnTitles_ = named(new QTableWidget(0, 5, this), "columnTitles");
    columnTitles_->verticalHeader()->hide();
    columnTitles_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    columnTitles_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    columnTitles_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columnTitles_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columnTitles_->setFocusPolicy(Qt::NoFocus);
    // Fixed to the header's height plus two pixels for the frame, so no empty row area shows.
    columnTitles_->setFixedHeight(columnTitles_->horizontalHeader()->sizeHint().height() + 2);
}

// Narrower, and the week's day titles ("Wednesday") or the Day view's times
// would be cut.
void CAppointmentsDlg::fitGridToWeekTitles()
{
    const QFontMetrics titles(columnTitles_->horizontalHeader()->font());
    int widestDay = 0;
    for (int d = 0; d < 7; ++d)
        widestDay = qMax(widestDay, titles.horizontalAdvance(EnglishWeekdayName(d)));
    // Each day column is the widest weekday title plus the header's margins on both sides and 4
    // pixels; for example a 70-pixel "Wednesday" with 4-pixel margins gives 82 pixels, and seven
    // such columns follow the time column.
    const int day = widestDay + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
    const int time = grid_->TimeColumnWidthAt(CalibriFont(ShapeOfView(AppointmentView::Day).gridFontPixels));
    grid_->setMinimumWidth(time + 7 * day + grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth());
}

AppointmentView CAppointmentsDlg::view() const
{
    // The checked radio's id, cast back to the view.
    return AppointmentView(views_->checkedId());
}

void CAppointmentsDlg::ChooseView(AppointmentView view)
{
    views_->button(int(view))->setChecked(true);
    ShowCurrentView();
}

// With the Month view, showGridView is not called.
void CAppointmentsDlg::ShowCurrentView()
{
    // The Month view lives in the month calendar; the grid keeps its content.
    if (view() != AppointmentView::Month)
        showGridView(view());
    else if (!findChild<CCalCtrlDlg *>()) {
        // A modal calendar on the stack: the call returns only when it closes.
        CCalCtrlDlg calendar(store_, this);
        calendar.exec();
    }
}

void CAppointmentsDlg::TakeCalendarAppointment(int position)
{
    // The position indexes store_.Records() and must be in range.
    const AppointmentRecord record = store_.Records().at(position);
    selectedPosition_ = position;
    // The values the Edit dialog will start from, in the order of AppointmentEditValues.
    editValues_ = { record.lastName(), record.firstName(), record.date(), record.time(), record.length(), record.type(),
        record.comment() };
    takeFieldsFrom(position);
    const AppointmentWhen when = AppointmentStore::ParseWhen(record);
    // The date and time are set with signals blocked, so taking an appointment from the calendar
    // does not redraw the grid here.
    setDateAndTime(when.date(), QTime(when.hour, when.minute));
}

void CAppointmentsDlg::TakeCalendarValues(const AppointmentEditValues &values, const QDate &date, const QTime &time)
{
    // Unlike TakeCalendarAppointment, the selected position and the edit values are left as they
    // were.
    fields_.lastName->setText(values.lastName);
    fields_.firstName->setText(values.firstName);
    fields_.length->setText(values.length);
    fields_.comment->setPlainText(CommentForField(values.comment));
    fields_.type->setCurrentText(values.type);
    setDateAndTime(date, time);
}

void CAppointmentsDlg::followStore()
{
    // The month view is the month calendar's, which follows by itself.
    if (store_.generation() == drawnGeneration_ || view() == AppointmentView::Month)
        return;
    showGridView(view());
}

void CAppointmentsDlg::showGridView(AppointmentView view)
{
    // Recorded first, so a queued change signal for what is drawn here is skipped by followStore.
    drawnGeneration_ = store_.generation();
    shownView_ = view;
    const GridShape shape = ShapeOfView(view);
    // The title table takes the view's column count and titles before the grid takes its shape.
    columnTitles_->setColumnCount(shape.columns);
    columnTitles_->setHorizontalHeaderLabels(shape.titles);
    grid_->SetShape(shape);
    // The records that match are chosen from the date field's date.
    const GridFill fill = FillView(view, store_.Records(), fields_.date->date());
    grid_->ShowFill(fill);
    // Outside Day's Agenda the fields show the last appointment that matched.
    if (view != AppointmentView::DaysAgenda && fill.lastMatched >= 0)
        takeFieldsFrom(fill.lastMatched);
    // A negative scroll position leaves the grid where it is.
    if (fill.scrollTo >= 0)
        grid_->setScrollPosition(fill.scrollTo);
}

// The date and time fields are left alone; callers set them through setDateAndTime.
void CAppointmentsDlg::takeFieldsFrom(int position)
{
    const AppointmentRecord &r = store_.Records().at(position);
    fields_.lastName->setText(r.lastName());
    fields_.firstName->setText(r.firstName());
    fields_.length->setText(r.length());
    fields_.type->setCurrentText(r.type());
    fields_.comment->setPlainText(CommentForField(r.comment()));
}

void CAppointmentsDlg::emptyFields()
{
    fields_.lastName->clear();
    fields_.firstName->clear();
    fields_.length->clear();
    fields_.comment->clear();
    // The date and time fields keep their values.
    fields_.type->setCurrentText(QString());
}

void CAppointmentsDlg::setDateAndTime(const QDate &date, const QTime &time)
{
    // Only the user's own changes of the fields re-show the view.
    const QSignalBlocker blockDate(fields_.date);
    // Both blockers release the signals when the function returns.
    const QSignalBlocker blockTime(fields_.time);
    fields_.date->setDate(date);
    fields_.time->setTime(time);
}

void CAppointmentsDlg::Step(int direction)
{
    const AppointmentView chosen = view();
    // Prev passes -1 and Next +1 to NavigateDate with the chosen view.
    const QDate moved = NavigateDate(chosen, fields_.date->date(), direction);
    if (chosen == AppointmentView::Month) {
        // From the Month view the date moves to midnight and the grid shows that week, with no
        // calendar opened and the Month radio still checked.
        setDateAndTime(moved, QTime(0, 0));
        showGridView(AppointmentView::Week);
        return;
    }
    setDateAndTime(moved, fields_.time->time());
    // The view is redrawn before the fields are emptied, so fields taken from the last match are
    // cleared again.
    ShowCurrentView();
    emptyFields();
}

AppointmentRecord CAppointmentsDlg::recordFromFields(const QString &number) const
{
    // New appointments take the screen's current colour.
    return recordFromFields(number, currentColour_);
}

AppointmentRecord CAppointmentsDlg::recordFromFields(const QString &number, const QString &colour) const
{
    // The time and date are written in the screen formats, the comment with CR LF breaks, and the
    // time text goes before the date text in the argument list.
    return MakeAppointmentRecord(fields_.lastName->text(), fields_.firstName->text(),
        ScreenTimeText(fields_.time->time()), ScreenDateText(fields_.date->date()), fields_.length->text(),
        fields_.type->currentText(), number, CommentToStored(fields_.comment->toPlainText()), colour);
}

void CAppointmentsDlg::AddNewAppointment()
{
    AppointmentStore &store = store_;
    // The check asks for a booking on that day in the hour only, so 2:05 PM clashes with 2:50 PM.
    const auto refusedAt = [&store](const QDate &d, const QTime &t) {
        if (!store.HasAppointmentInHour(d.year(), d.month(), d.day(), t.hour()))
            return false;
        ShowImportantMessage(QStringLiteral("There is already a previous appointment at this time."));
        return true;
    };
    QTime typed;
    QString notATime;
    // A text that is not a time stops the add before any dialog opens, with focus back in the time
    // field.
    if (!fields_.time->readTime(&typed, &notATime)) {
        ShowImportantMessage(notATime);
        fields_.time->setFocus();
        return;
    }
    if (refusedAt(fields_.date->date(), typed))
        return;
    // The dialog starts at the date and time chosen on the screen.
    AppointmentEditValues start;
    start.dateText = ScreenDateText(fields_.date->date());
    start.timeText = ScreenTimeText(fields_.time->time());
    // The patient's names are used only when an id was given and the patient store finds it.
    if (const int at = patients_.FindPatientById(patientId_); !patientId_.isEmpty() && at >= 0) {
        start.lastName = patients_.Patients().at(at).lastName();
        start.firstName = patients_.Patients().at(at).firstName();
    }
    // QPointer becomes null if the dialog is deleted while it runs, and the loop below checks it
    // before each use.
    QPointer<CAddAppointment> dialog = new CAddAppointment(CAddAppointment::Mode::Add, start, &currentColour_, this);
    // The user may move the date or time in the dialog: a clash found then
    // is shown and the dialog comes back with everything typed.
    int result = CAddAppointment::Cancelled;
    // The same dialog object runs again, so after a clash message the user finds everything typed
    // in place.
    do {
        result = dialog ? dialog->exec() : int(CAddAppointment::Cancelled);
    } while (dialog && result == CAddAppointment::Added && refusedAt(dialog->date(), dialog->time()));
    if (!dialog || result != CAddAppointment::Added) {
        delete dialog;
        return;
    }
    const AppointmentEditValues values = dialog->values();
    const QDate date = dialog->date();
    const QTime time = dialog->time();
    delete dialog;

    // The fields show what was booked before it is saved; when the save fails they keep it.
    editValues_ = values;
    fields_.lastName->setText(values.lastName);
    fields_.firstName->setText(values.firstName);
    fields_.length->setText(values.length);
    fields_.comment->setPlainText(CommentForField(values.comment));
    fields_.type->setCurrentText(values.type);
    setDateAndTime(date, time);

    // The number is taken from the store before the record is built, and is shown in the hidden
    // label.
    const QString number = store.NewNumber();
    appNumber_->setText(number);
    UserMessages saved;
    const bool appended = store.Append(recordFromFields(number), &saved);
    ShowMessages(saved);
    // When appending fails, the messages have been shown and the view is not redrawn.
    if (!appended)
        return;
    ShowCurrentView();
    // The chart question comes after the appointment is saved and drawn.
    askForNewChart(values);
}

void CAppointmentsDlg::StartWithPatient(const QString &patientId)
{
    const int at = patients_.FindPatientById(patientId);
    // An empty or unknown id changes nothing, and patientId_ keeps any earlier patient.
    if (patientId.isEmpty() || at < 0)
        return;
    patientId_ = patientId;
    fields_.lastName->setText(patients_.Patients().at(at).lastName());
    fields_.firstName->setText(patients_.Patients().at(at).firstName());
    // The cursor goes to the start so a long name shows from its first letter.
    fields_.lastName->setCursorPosition(0);
    fields_.firstName->setCursorPosition(0);
}

// Whether the patient store holds a chart under this name (letter case and
// outer blanks aside).
bool CAppointmentsDlg::hasChart(const QString &lastName, const QString &firstName) const
{
    const QString last = lastName.trimmed();
    const QString first = firstName.trimmed();
    // With no last name there is never a match, whatever the first name.
    if (last.isEmpty())
        return false;
    // For example " smith " and "JOHN" match a chart under "Smith", "John".
    for (const PatientRecord &p : patients_.Patients()) {
        if (p.lastName().trimmed().compare(last, Qt::CaseInsensitive) == 0
            && p.firstName().trimmed().compare(first, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CAppointmentsDlg::askForNewChart(const AppointmentEditValues &booked)
{
    const AppointmentLinks &links = links_;
    // No question is asked when no patient record screen is linked or the patient already has a
    // chart.
    if (!links.patientScreenLinked() || hasChart(booked.lastName, booked.firstName))
        return;
    if (AskImportantQuestion(QStringLiteral("Would you like to start a new Patient Reord (chart) for this patient?"))
        != Answer::Yes)
        return;
    // A Yes means a new chart, also when the patient record screen is open
    // already; then it is ready for the request at once.
    if (links.patientScreen()) {
        if (links.addPatientRecord)
            links.addPatientRecord();
        return;
    }
    // The screen is opened beside this one first, and the new-chart request follows half a second
    // later.
    ArrangeBesidePatientScreen(links.openPatientScreen(), this);
    // With this screen as the context, the request is dropped if this screen is gone by then.
    QTimer::singleShot(500, this, [this] {
        if (links_.addPatientRecord)
            links_.addPatientRecord();
    });
}

void CAppointmentsDlg::OpenAppointmentAt(int row, int column)
{
    AppointmentStore &store = store_;
    // The row is held inside the 48 half-hour slots; a row of 60 reads row 47.
    row = qBound(0, row, kSlotCount - 1);
    // The view last drawn is used, not the checked radio: after Prev or Next from Month the grid
    // shows a week while Month stays checked.
    const int numberColumn = ShapeOfView(shownView_).numberColumn;
    // The number column holds one number per row; in the Week view a press
    // on a day opens that day's appointment, not the row's last one.
    const bool onWeekDay = shownView_ == AppointmentView::Week && column >= 1 && column <= 7;
    const QTableWidgetItem *cell = grid_->item(row, numberColumn);
    // In the Week view a day column is read through NumberInCell; any other column reads the row's
    // number column.
    const QString number = onWeekDay ? grid_->NumberInCell(row, column) : (cell ? cell->text() : QString());
    // An empty cell names no appointment, even if some record lacks a number.
    const int position = number.isEmpty() ? -1 : store.FindByNumber(number);
    // A press on no appointment beeps, empties the fields and the patient's list, and resets the
    // window title.
    if (position < 0) {
        Beep();
        emptyFields();
        patientList_->clear();
        setWindowTitle(QStringLiteral("Appointments"));
        return;
    }

    selectedPosition_ = position;
    // A copy, since the store is rewritten below while the record's colour is still needed.
    const AppointmentRecord record = store.Records().at(position);
    editValues_ = { record.lastName(), record.firstName(), record.date(), record.time(), record.length(), record.type(),
        record.comment() };
    takeFieldsFrom(position);
    const AppointmentWhen when = AppointmentStore::ParseWhen(record);
    // The fields take the appointment's date and time without redrawing the grid.
    setDateAndTime(when.date(), QTime(when.hour, when.minute));
    patientList_->ShowPatient(record.firstName(), record.lastName());

    // The scroll position is kept so that the grid returns to the same place after any redraw
    // below.
    const int scroll = grid_->scrollPosition();
    QPointer<CAddAppointment> dialog
        = new CAddAppointment(CAddAppointment::Mode::Edit, editValues_, &currentColour_, this);
    // The dialog starts from editValues_ with the record's own texts.
    const int result = dialog->exec();
    const AppointmentEditValues values = dialog->values();
    const QDate date = dialog->date();
    const QTime time = dialog->time();
    // The appointment keeps its own colour unless the user picked one here.
    const QString colour = dialog && dialog->colourChosen() ? currentColour_ : record.colour();
    delete dialog;
    UserMessages messages;

    if (result == CAddAppointment::Updated) {
        // The edit values and the fields take the dialog's five texts, and the date and time come
        // from the dialog's fields.
        editValues_.lastName = values.lastName;
        editValues_.firstName = values.firstName;
        editValues_.type = values.type;
        editValues_.length = values.length;
        editValues_.comment = values.comment;
        setDateAndTime(date, time);
        fields_.lastName->setText(values.lastName);
        fields_.firstName->setText(values.firstName);
        fields_.type->setCurrentText(values.type);
        fields_.length->setText(values.length);
        fields_.comment->setPlainText(CommentForField(values.comment));
        // An update removes the record and appends a new one built from the fields under a fresh
        // number, so the number changes each time.
        store.RemoveAt(selectedPosition_);
        // When the new record cannot be saved the file still holds the old
        // one, and the reload below brings it back.
        store.Append(recordFromFields(store.NewNumber(), colour), &messages);
    } else if (result == CAddAppointment::Deleted) {
        // A delete removes the record and saves the store at once.
        store.RemoveAt(selectedPosition_);
        store.Save(&messages);
    }
    // After either change the cells are cleared, the store is reloaded from its file, and the
    // messages from saving and loading are shown together.
    if (result == CAddAppointment::Updated || result == CAddAppointment::Deleted) {
        grid_->ClearCells();
        store.Load(&messages);
        ShowMessages(messages);
        ShowCurrentView();
    }
    // The agenda is drawn again after any result, Cancel included.
    if (view() == AppointmentView::DaysAgenda)
        ShowCurrentView();
    grid_->setScrollPosition(scroll);
}

void CAppointmentsDlg::openChartEntrySelected()
{
    const AppointmentLinks &links = links_;
    QString id, date, time;
    // Nothing happens unless the patient record screen is linked, chart entries can be shown, and
    // a row of the list is selected.
    if (!links.patientScreenLinked() || !links.showChartEntry || !patientList_->SelectedEntry(&id, &date, &time))
        return;
    if (!links.patientScreen())
        ArrangeBesidePatientScreen(links.openPatientScreen(), this);
    // The patient record screen may still be setting itself up; the row is
    // read again when it is asked.
    QTimer::singleShot(200, this, [this] {
        QString rowId, rowDate, rowTime;
        // If no row is selected by then, no entry is shown.
        if (patientList_->SelectedEntry(&rowId, &rowDate, &rowTime) && links_.showChartEntry)
            links_.showChartEntry(rowId, rowDate, rowTime);
    });
}

} // namespace corvane
