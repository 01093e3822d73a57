#pragma once

#include "appointments/AppointmentFields.h"
#include "appointments/AppointmentLinks.h"
#include "appointments/AppointmentViews.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace corvane {

class AppointmentGrid;
class AppointmentStore;
class PatientStore;
class PatientAppointmentsList;

// "Appointments": enters, finds and edits appointments on a grid of 48
// half-hour rows in the Day, Week and Day's Agenda views. Modeless; several
// may be open.
class CAppointmentsDlg : public QDialog {
    Q_OBJECT

public:
    // The screen shows `store` and finds chart entries in `patients`; both
    // outlive it.
    CAppointmentsDlg(
        AppointmentStore &store, const PatientStore &patients, AppointmentLinks links = {}, QWidget *parent = nullptr);
    ~CAppointmentsDlg() override;

    // What the main window's "Appointments" command does: a new screen each
    // time, deleted when the user closes it.
    static CAppointmentsDlg *OpenAppointmentsScreen(
        AppointmentStore &store, const PatientStore &patients, AppointmentLinks links, QWidget *parent);

    AppointmentStore &store() const { return store_; }

    // What the screen reaches other screens through.
    const AppointmentLinks &links() const { return links_; }

    AppointmentView view() const;
    // What the radio buttons do.
    void ChooseView(AppointmentView view);
    // The view whose content the grid holds (Month keeps the previous one).
    AppointmentView shownView() const { return shownView_; }

    QString CurrentColour() const { return currentColour_; }
    void SetCurrentColour(const QString &colour) { currentColour_ = colour; }
    int SelectedPosition() const { return selectedPosition_; }
    AppointmentEditValues EditValues() const { return editValues_; }

    AppointmentGrid *grid() const { return grid_; }

    // Re-shows the chosen view for the date field's date.
    void ShowCurrentView();
    // Opened from a patient's record: the patient with the key `patientId`
    // fills the name fields, and each new appointment starts with that name.
    void StartWithPatient(const QString &patientId);
    QString StartPatientId() const { return patientId_; }
    // "Add NewAppointment".
    void AddNewAppointment();
    // A left press in a cell of the grid (column -1: beside the columns).
    void OpenAppointmentAt(int row, int column);
    // "Prev" (-1) and "Next" (+1).
    void Step(int direction);

    // The month calendar opens and adds appointments through this screen's
    // shared values and fields: an appointment opened there becomes the
    // selected one; the values of one added there fill the fields.
    void TakeCalendarAppointment(int position);
    void TakeCalendarValues(const AppointmentEditValues &values, const QDate &date, const QTime &time);

private:
    // Redraws the grid when the store changed since it was drawn (a reload
    // after a restore, the month calendar's changes).
    void followStore();
    AppointmentStore &store_;
    const PatientStore &patients_;
    const AppointmentLinks links_;
    quint64 drawnGeneration_ = 0;
    void buildControls();
    QLayout *fieldsGrid();
    QWidget *viewChoice();
    void createColumnTitles();
    void fitGridToWeekTitles();
    void showGridView(AppointmentView view);
    void takeFieldsFrom(int position);
    void emptyFields();
    void setDateAndTime(const QDate &date, const QTime &time);
    AppointmentRecord recordFromFields(const QString &number) const;
    AppointmentRecord recordFromFields(const QString &number, const QString &colour) const;
    void askForNewChart(const AppointmentEditValues &booked);
    bool hasChart(const QString &lastName, const QString &firstName) const;
    void openChartEntrySelected();

    QString currentColour_;
    AppointmentEditValues editValues_;
    int selectedPosition_ = -1;
    // The patient the screen was opened for, empty for none.
    QString patientId_;
    AppointmentView shownView_ = AppointmentView::DaysAgenda;

    AppointmentFieldWidgets fields_;
    QPushButton *add_;
    QButtonGroup *views_;
    QPushButton *prev_;
    QPushButton *next_;
    QPushButton *calendar_;
    QTableWidget *columnTitles_;
    AppointmentGrid *grid_;
    PatientAppointmentsList *patientList_;
    QLabel *appNumber_;
};

} // namespace corvane
