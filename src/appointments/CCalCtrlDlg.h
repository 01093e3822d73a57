#pragma once

#include "appointments/AppointmentRecord.h"
#include "appointments/MonthSheet.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

namespace corvane {

class AppointmentStore;
class CAppointmentsDlg;
class CWMDateCtrl;

// "Add or Edit Appointments": the appointments of one month on the month
// calendar control; a double-click adds, changes or deletes one. Opened
// modally by the appointments screen's Month view, it works on the same
// store and through the same shared values and fields as that screen.
class CCalCtrlDlg : public QDialog {
    Q_OBJECT

public:
    // `screen` may be null (then the calendar keeps its own current colour);
    // `store` outlives the dialog.
    CCalCtrlDlg(AppointmentStore &store, CAppointmentsDlg *screen, QWidget *parent = nullptr);

    CWMDateCtrl *calendar() const { return calendar_; }
    QDateEdit *monthField() const { return month_; }
    // The id of the item last hit by a single click, -1 before any.
    int lastClickedId() const { return lastClickedId_; }
    QString currentColour() const;

    // Shows the month of the month field with its appointments.
    void FillCalendar();
    // "Prev" (-1) and "Next" (+1).
    void Step(int direction);
    // What the calendar's notifications do.
    void OnCalendarNotify(const SheetNotification &notification);

    // Fills a month calendar control with the appointments of a month: its
    // items emptied, the sheet set to the month (`month` its current day),
    // one salmon item per appointment of that month.
    static void FillControl(CWMDateCtrl *control, const QList<AppointmentRecord> &records, const QDate &month);

    // The images of the calendar's items: image 0 marks appointments from
    // the store.
    static QList<QPixmap> ItemImages();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Fills the calendar again when the store changed since it was filled.
    void followStore();
    quint64 filledGeneration_ = 0;
    void edit(const SheetNotification &notification);
    void layOut();
    void setColour(const QString &colour);

    AppointmentStore &store_;
    CAppointmentsDlg *screen_;
    QString ownColour_;
    int lastClickedId_ = -1;

    QLabel *hints_[3];
    QDateEdit *month_;
    QPushButton *prev_;
    QPushButton *next_;
    CWMDateCtrl *calendar_;
};

} // namespace corvane
