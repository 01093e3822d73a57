#pragma once

#include "appointments/AppointmentFields.h"

#include <QDate>
#include <QDialog>
#include <QTime>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvane {

// "Add / Delete / Update Appointment": takes a new appointment's values, or
// edits or deletes the one opened on the appointments screen.
class CAddAppointment : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };
    // What exec() gives.
    enum Result { Cancelled = QDialog::Rejected, Added = QDialog::Accepted, Updated, Deleted };

    // `currentColour` is the screen's colour text that "Color" changes. In
    // add mode the date and time start at values.dateText and
    // values.timeText when they can be read (the moment chosen on the
    // screen), otherwise at now.
    CAddAppointment(Mode mode, const AppointmentEditValues &values, QString *currentColour, QWidget *parent = nullptr);

    Mode mode() const { return mode_; }
    // The values as the dialog closed: all seven after "Add"; after "Update"
    // the five texts (the date and time are in date() and time()).
    AppointmentEditValues values() const { return values_; }
    QDate date() const;
    QTime time() const;

    // What "Color" does once the user has confirmed a colour.
    void setChosenColour(const QColor &colour);
    // Whether the user confirmed a colour in this dialog.
    bool colourChosen() const { return colourChoice_.chosen(); }

private:
    void add();
    void update();
    bool timeIsReadable();
    void readTexts();

    Mode mode_;
    AppointmentEditValues values_;
    AppointmentColourChoice colourChoice_;

    AppointmentFieldWidgets fields_;
    QPushButton *add_;
    QPushButton *delete_;
    QPushButton *update_;
    QPushButton *cancel_;
    QPushButton *colour_;
};

} // namespace corvane
