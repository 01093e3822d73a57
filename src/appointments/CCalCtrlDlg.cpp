/*
 * Shows one month of appointment records on a month calendar control and turns double-clicks on it
 * into adding, changing or deleting records through a CDlgDateItem dialog. The constructor loads
 * the store and fills the control; every later fill goes through FillCalendar, which records the
 * store's generation so the store's queued changed signal refills only when something newer has
 * arrived. Each edit writes to the store, reloads it and refills the control. When an appointments
 * screen is given, the current colour, the selected appointment and the entry fields are kept in
 * step with that screen.
 */
#include "appointments/CCalCtrlDlg.h"

#include "appointments/AppointmentFields.h"
#include "appointments/AppointmentGrid.h"
#include "appointments/AppointmentStore.h"
#include "appointments/CAppointmentsDlg.h"
#include "appointments/CDlgDateItem.h"
#include "appointments/CWMDateCtrl.h"
#include "appointments/MonthCalendarFill.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace corvane {

namespace {
const QColor kCalendarBackground(204, 231, 254);

QFont hintFont()
{
    QFont font(QStringLiteral("Calibri"));
    font.setPointSizeF(10.4);
    return font;
}

// Adds the appointment the dialog closed with: dates and times in the forms
// the month calendar writes, the screen's fields following.
void appendFromDialog(AppointmentStore &store, const CDlgDateItem &dialog, const QString &colour,
    CAppointmentsDlg *screen, UserMessages *messages)
{
    const QDateTime start = dialog.start();
    const QString dateText = CalendarDateText(start.date());
    const QString timeText = CalendarTimeText(start.time().hour(), start.time().minute());
    // The screen's fields are filled before the record is appended, so they show the dialog's
    // values even when the save fails; with no screen only the record is added.
    if (screen) {
        AppointmentEditValues values;
        values.lastName = dialog.lastName();
        values.firstName = dialog.firstName();
        values.length = dialog.length();
        values.comment = dialog.comment();
        values.type = dialog.type();
        values.dateText = dateText;
        values.timeText = timeText;
        screen->TakeCalendarValues(values, start.date(), start.time());
    }
    // A failed save is told by the caller; its reload shows the file.
    store.Append(MakeAppointmentRecord(dialog.lastName(), dialog.firstName(), timeText, dateText, dialog.length(),
                     dialog.type(), store.NewNumber(), dialog.comment(), colour),
        messages);
}
} // namespace

// With no explicit parent the dialog is parented to the screen, so it is destroyed with it;
// ownColour_ starts at the default colour and is used only when screen is null.
CCalCtrlDlg::CCalCtrlDlg(AppointmentStore &store, CAppointmentsDlg *screen, QWidget *parent)
    : QDialog(parent ? parent : screen)
    , store_(store)
    , screen_(screen)
    , ownColour_(QLatin1String(kDefaultAppointmentColour))
{
    setObjectName(QStringLiteral("monthCalendarDialog"));
    setModal(true);
    setSizeGripEnabled(true);
    SetBackground(this, kCalendarBackground);

    const char *hints[] = { "Double click on blank area of date to add a new appointment.",
        "Double click on an existing appointment to edit it.",
        "Stretch vertically to show all appointments for a given day." };
    for (int i = 0; i < 3; ++i) {
        hints_[i] = new QLabel(QLatin1String(hints[i]), this);
        hints_[i]->setFont(hintFont());
        hints_[i]->setAlignment(Qt::AlignCenter);
        QPalette palette = hints_[i]->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        hints_[i]->setPalette(palette);
    }

    // The month field starts on the clock's today, and the calendar control is set to that same
    // date below.
    month_ = named(new QDateEdit(this), "monthEdit");
    month_->setLocale(AppointmentLocale());
    month_->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    month_->setCalendarPopup(true);
    month_->setAccessibleName(QStringLiteral("Month"));
    month_->setDate(Clock::instance().now().date());
    prev_ = named(new QPushButton(QStringLiteral("Prev"), this), "prevButton");
    next_ = named(new QPushButton(QStringLiteral("Next"), this), "nextButton");
    for (QPushButton *b : { prev_, next_ })
        b->setAutoDefault(false);

    // FillControl's items pick their image by index from this list, so the list must be set before
    // any fill.
    calendar_ = new CWMDateCtrl(this);
    calendar_->setLocale(locale());
    calendar_->SetItemImageList(ItemImages());
    calendar_->SetDate(month_->date());

    setMinimumSize(560, 420);
    resize(960, 640);

    // Any date change, whether typed, picked in the popup or set by Step, refills the calendar.
    connect(month_, &QDateEdit::dateChanged, this, &CCalCtrlDlg::FillCalendar);
    connect(prev_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { Step(+1); });
    connect(calendar_, &CWMDateCtrl::notified, this, &CCalCtrlDlg::OnCalendarNotify);

    // Queued, the changed signal is handled only after the code that changed the store returns;
    // edit() has by then refilled and recorded the generation, so followStore finds nothing new
    // and the control is not filled twice.
    connect(&store_, &AppointmentStore::changed, this, &CCalCtrlDlg::followStore, Qt::QueuedConnection);
    // The store is loaded before the first fill so the calendar shows the file's current records;
    // problems from the load are reported at once.
    UserMessages loaded;
    store_.Load(&loaded);
    ShowMessages(loaded);
    FillCalendar();
}

QList<QPixmap> CCalCtrlDlg::ItemImages()
{
    // Image 0: a small page of a calendar with its red top; image 1: a
    // plain mark. Drawn on a transparent ground.
    QList<QPixmap> images;
    QPixmap page(16, 16);
    page.fill(Qt::transparent);
    {
        // Each painter lives in its own block so it has finished with the pixmap before the pixmap
        // is copied into the list.
        QPainter p(&page);
        p.fillRect(QRect(2, 3, 12, 11), Qt::white);
        p.fillRect(QRect(2, 3, 12, 3), QColor(200, 40, 40));
        p.setPen(QColor(60, 60, 60));
        p.drawRect(QRect(2, 3, 11, 10));
        // Two rows (y 8 and 11) of three dots (x 4, 7 and 10): six 2×2 squares on the page.
        for (int y = 8; y <= 11; y += 3)
            for (int x = 4; x <= 10; x += 3)
                p.fillRect(QRect(x, y, 2, 2), QColor(60, 60, 60));
    }
    images << page;
    QPixmap mark(16, 16);
    mark.fill(Qt::transparent);
    {
        QPainter p(&mark);
        p.setBrush(QColor(40, 120, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(4, 4, 8, 8));
    }
    images << mark;
    return images;
}

QString CCalCtrlDlg::currentColour() const
{
    // With a screen the colour lives there, so a colour chosen in the calendar is the screen's
    // current colour too.
    return screen_ ? screen_->CurrentColour() : ownColour_;
}

void CCalCtrlDlg::setColour(const QString &colour)
{
    if (screen_)
        screen_->SetCurrentColour(colour);
    else
        ownColour_ = colour;
}

void CCalCtrlDlg::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first; layOut then places every child from the new size.
    QDialog::resizeEvent(event);
    layOut();
}

void CCalCtrlDlg::layOut()
{
    const int w = width();
    const int h = height();
    // Fixed positions: three 20-pixel hint rows, then the month row at 72, with the calendar from
    // 106 down.
    const int ys[] = { 8, 28, 48 };
    for (int i = 0; i < 3; ++i)
        hints_[i]->setGeometry(0, ys[i], w, 20);
    // The month field and its buttons below the hints, left-aligned with
    // the calendar.
    const int rowTop = 72;
    const int fieldHeight = month_->sizeHint().height();
    const int fieldWidth = qMax(month_->sizeHint().width(), 130);
    month_->setGeometry(10, rowTop, fieldWidth, fieldHeight);
    const int buttonWidth = qMax(prev_->sizeHint().width(), 70);
    // With a 130-pixel field and 70-pixel buttons, Prev spans x 150–220 and Next starts at 226: 10
    // pixels after the field, 6 between the buttons.
    prev_->setGeometry(20 + fieldWidth, rowTop, buttonWidth, fieldHeight);
    next_->setGeometry(26 + fieldWidth + buttonWidth, rowTop, buttonWidth, fieldHeight);
    // At the starting 960×640 size the calendar runs from (10,106) to (949,629), 940 by 524
    // pixels.
    calendar_->setGeometry(QRect(QPoint(10, 106), QPoint(w - 11, h - 11)));
}

void CCalCtrlDlg::FillControl(CWMDateCtrl *control, const QList<AppointmentRecord> &records, const QDate &month)
{
    // Emptied first so a refill replaces the items instead of adding a second set.
    control->DeleteAllItems();
    control->SetDate(QDateTime(month, QTime(0, 0)));
    for (const MonthCalendarEntry &e : MonthCalendarEntries(records, month)) {
        // Each item starts and ends at the appointment's start and carries its number as the last
        // argument.
        const int id = control->AddItem(e.start, e.start, e.text, kStoredAppointmentImage, e.number);
        control->SetItemColor(id, kMonthItemColour);
        control->SetItemStatus(id, kMonthItemStatus);
    }
    control->update();
}

void CCalCtrlDlg::followStore()
{
    if (store_.generation() != filledGeneration_)
        FillCalendar();
}

void CCalCtrlDlg::FillCalendar()
{
    // The generation is taken before filling, so followStore compares against the store the fill
    // actually read.
    filledGeneration_ = store_.generation();
    FillControl(calendar_, store_.Records(), month_->date());
    const auto range = calendar_->GetDateRange();
    // The caption is built from the first and last dates the control reports once set to the
    // month.
    setWindowTitle(MonthCalendarCaption(range.first, range.second));
}

void CCalCtrlDlg::Step(int direction)
{
    // Setting the field fills the calendar.
    month_->setDate(MonthStep(month_->date(), direction));
}

void CCalCtrlDlg::OnCalendarNotify(const SheetNotification &notification)
{
    // Only a click on an item updates the id; a click on a blank area keeps the previous one.
    if (notification.code == NM_CLICK) {
        if (notification.hasItem())
            lastClickedId_ = notification.itemId;
    } else if (notification.code == NM_DBLCLK) {
        edit(notification);
    }
}

void CCalCtrlDlg::edit(const SheetNotification &n)
{
    // A double-click beside the days names no day to add to.
    if (n.cell == 0 || !n.date.isValid())
        return;
    AppointmentStore &store = store_;
    // The dialog writes into this local copy through its pointer; it goes back to the screen or
    // ownColour_ only when the user confirmed a colour.
    QString colour = currentColour();
    const bool modify = n.hasItem();
    int position = -1;
    QPointer<CDlgDateItem> dialog;
    if (modify) {
        dialog
            = new CDlgDateItem(CDlgDateItem::Mode::Modify, n.date, n.itemText, n.itemStart, n.itemEnd, &colour, this);
        // The item's id is read as an appointment number to find the record's position in the
        // store.
        position = store.FindByNumber(QString::number(n.itemId));
        if (position >= 0) {
            const AppointmentRecord &r = store.Records().at(position);
            // The screen selects the appointment before the dialog opens, so both show the same
            // record.
            if (screen_)
                screen_->TakeCalendarAppointment(position);
            dialog->SetDetails(r.type(), r.length(), r.comment());
        } else {
            // Not found: a beep, yet the dialog still opens; Update and Delete are then ignored
            // below because position stays -1.
            Beep();
        }
    } else {
        dialog = new CDlgDateItem(CDlgDateItem::Mode::Add, n.date, QString(), QDateTime(), QDateTime(), &colour, this);
    }
    // exec() runs a nested event loop in which the dialog can be destroyed; the QPointer then
    // reads null and nothing more is touched.
    const int result = dialog->exec();
    if (!dialog)
        return;
    if (dialog->colourChosen())
        setColour(colour);

    UserMessages messages;
    switch (result) {
    case CDlgDateItem::Added:
        // Add is disabled in modify mode, so an Added result there changes nothing.
        if (modify)
            break;
        appendFromDialog(store_, *dialog, colour, screen_, &messages);
        // Reloading after the append makes Records() and the refill follow the file as saved.
        store.Load(&messages);
        ShowMessages(messages);
        FillCalendar();
        break;
    case CDlgDateItem::Updated:
        if (position < 0)
            break;
        {
            // The appointment keeps its own colour unless one was chosen.
            const QString kept = dialog->colourChosen() ? colour : store.Records().at(position).colour();
            // The old record is removed and the dialog's values are appended as a new one; the
            // dialog holds its own copies of the values, so the removal does not change them.
            store.RemoveAt(position);
            appendFromDialog(store_, *dialog, kept, screen_, &messages);
        }
        store.Load(&messages);
        ShowMessages(messages);
        FillCalendar();
        break;
    case CDlgDateItem::Deleted:
        // The question comes before the position check; No, or an unknown position, leaves the
        // store and calendar untouched.
        if (CurrentMessagePresenter()->askQuestion(QStringLiteral("Delete Appointment"),
                QStringLiteral("Are you sure you want to delete this Appointment?"))
                != Answer::Yes
            || position < 0)
            break;
        // The control's item is removed at once by the id from the last single click, before the
        // store is changed and reloaded.
        calendar_->DeleteItem(lastClickedId_);
        calendar_->update();
        store.RemoveAt(position);
        store.Save(&messages);
        // The screen's grid is emptied so it shows no cells from before the deletion.
        if (screen_)
            screen_->grid()->ClearCells();
        store.Load(&messages);
        ShowMessages(messages);
        FillCalendar();
        break;
    default:
        break;
    }
    // The dialog is parented to this calendar; deleting it here frees it now instead of when the
    // calendar is destroyed.
    delete dialog;
}

} // namespace corvane
