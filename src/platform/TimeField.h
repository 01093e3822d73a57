#pragma once

#include <QLineEdit>
#include <QTime>

namespace corvane {

// A field for a time of day in hours and minutes, typed as a person types it
// (ParseTypedTime: "10:30", "1030", "10:30a", "3p", "15:00"). The text is
// the user's until the field is left or Enter is pressed; then a readable
// time is shown as "10:30 AM" and one that cannot be read stays as typed,
// to be refused with its message where the screen takes the time. Nothing
// moves by itself: Tab after an hour alone ("10") adds the colon and stays
// for the minutes, so "10", Tab, "30" gives 10:30; Tab again moves on.
class TimeField : public QLineEdit {
    Q_OBJECT

public:
    explicit TimeField(QWidget *parent = nullptr);

    // The time the text gives (seconds 0), or an invalid time while the
    // text cannot be read. A time given by setTime keeps its seconds while
    // its text is not changed, so that a stored time opened and saved again
    // stays as it was; a screen that starts at "now" gives it without them.
    QTime time() const;
    // Shows the time in hours and minutes.
    void setTime(const QTime &time);
    // The time of the text, or false and the message saying why it is not one.
    bool readTime(QTime *time, QString *error) const;

signals:
    void timeChanged(const QTime &time);

protected:
    bool focusNextPrevChild(bool next) override;
    // A click into the field selects the time too, so that typing replaces
    // it instead of putting digits into it.
    void focusInEvent(QFocusEvent *event) override;

private:
    void settle();

    QTime shown_;
    // The time setTime gave, seconds and all.
    QTime given_;
};

} // namespace corvane
