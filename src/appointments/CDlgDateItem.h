#pragma once

#include "appointments/AppointmentFields.h"

#include <QDateTime>
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace corvane {

class TimeField;

// "Add / Delete / Update Appointment" of the month calendar: one appointment
// of a day, entered (add mode) or changed (modify mode). The name is one
// field, first name and last name separated by a space.
class CDlgDateItem : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Modify };
    // What exec() gives.
    enum Result { Cancelled = QDialog::Rejected, Added = QDialog::Accepted, Updated, Deleted };

    // Add mode: the day at 00:00, all texts empty. Modify mode: `name` and
    // the start's time shown. `currentColour` is the colour text "Color"
    // changes.
    CDlgDateItem(Mode mode, const QDate &day, const QString &name, const QDateTime &start, const QDateTime &end,
        QString *currentColour, QWidget *parent = nullptr);

    Mode mode() const { return mode_; }

    // The type, length and comment of the appointment being changed.
    void SetDetails(const QString &type, const QString &length, const QString &comment);

    // The values as the dialog closed with Add or Update.
    QDateTime start() const;
    QDateTime end() const { return end_; }
    QString firstName() const { return firstName_; }
    QString lastName() const { return lastName_; }
    QString length() const { return length_; }
    QString type() const { return type_; }
    QString comment() const { return comment_; } // stored form, CR LF line breaks
    // Whether the user confirmed a colour with "Color".
    bool colourChosen() const { return colourChoice_.chosen(); }

    // What "Color" does once the user has confirmed a colour.
    void setChosenColour(const QColor &colour);

private:
    void add();
    void update();
    bool takeValues();

    Mode mode_;
    QDate day_;
    QDateTime end_;
    AppointmentColourChoice colourChoice_;
    QString firstName_;
    QString lastName_;
    QString length_;
    QString type_;
    QString comment_;

    TimeField *time_;
    QLineEdit *lengthEdit_;
    QLineEdit *name_;
    QComboBox *typeList_;
    QPlainTextEdit *commentEdit_;
    QPushButton *add_;
    QPushButton *delete_;
    QPushButton *update_;
    QPushButton *cancel_;
    QPushButton *colour_;
};

} // namespace corvane
