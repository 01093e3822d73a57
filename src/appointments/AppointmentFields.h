#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace corvane {

class TimeField;

// The seven texts an appointment is edited by, shared by the screen and its
// add dialog.
struct AppointmentEditValues {
    QString lastName;
    QString firstName;
    QString dateText;
    QString timeText;
    QString length;
    QString type;
    QString comment; // stored form, CR LF line breaks
};

// Date fields in US English long date, whatever the system's language, so
// that what they show is what the store reads. Times are typed in a
// TimeField (hours and minutes, read as a person means them).
void SetUpDateField(QDateEdit *field);

// The Type list: the empty entry, then the visit types, sorted; editable.
void SetUpTypeList(QComboBox *list);

// Gives a control its object name, by which tests find it.
template <class Control> Control *named(Control *control, const char *name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// The seven fields an appointment is edited in, as the screen and its add
// dialog both show them: named for tests, date, time and type set up.
struct AppointmentFieldWidgets {
    QLineEdit *firstName = nullptr;
    QLineEdit *lastName = nullptr;
    QDateEdit *date = nullptr;
    TimeField *time = nullptr;
    QLineEdit *length = nullptr;
    QComboBox *type = nullptr;
    QPlainTextEdit *comment = nullptr;
};
AppointmentFieldWidgets CreateAppointmentFields(QWidget *owner);

// What "Color" of the appointment dialogs changes: the screen's colour text
// (a stored colour number), and whether the user confirmed a colour in this
// dialog.
class AppointmentColourChoice {
public:
    explicit AppointmentColourChoice(QString *currentColour)
        : currentColour_(currentColour)
    {
    }

    // Asks for a colour, starting at the current one; a cancelled question
    // changes nothing.
    void Ask(QWidget *parent);
    // What the question does once the user has confirmed a colour.
    void Set(const QColor &colour);
    bool chosen() const { return chosen_; }

private:
    QString *currentColour_;
    bool chosen_ = false;
};

// A Calibri font of a pixel height.
QFont CalibriFont(int pixels);

// Paints a widget's background with a plain colour.
void SetBackground(QWidget *widget, const QColor &colour);

inline const QColor kCellTextColour(0, 0, 255);

} // namespace corvane
