/*
 * A line edit for times of day. It reads the text with ParseTypedTime and shows it with
 * TypedTimeText. given_ keeps the exact time passed to setTime, and shown_ keeps the last time
 * announced, so timeChanged is emitted only when the time really changes, both from setTime and
 * when editing finishes.
 */
#include "platform/TimeField.h"

#include "platform/TypedTime.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QTimer>

namespace corvane {

TimeField::TimeField(QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("h:mm"));
    setMaxLength(16);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for "12:59 PM" and a little more.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("12:59 PM__")) + 16);
    // Leaving the field or pressing Enter settles the text.
    connect(this, &QLineEdit::editingFinished, this, &TimeField::settle);
}

bool TimeField::readTime(QTime *time, QString *error) const
{
    QString typed = text().trimmed();
    // An hour with its colon and no minutes yet is that hour.
    if (typed.endsWith(QLatin1Char(':')))
        typed += QStringLiteral("00");
    return ParseTypedTime(typed, time, error);
}

QTime TimeField::time() const
{
    // given_ keeps its seconds only while the text is still exactly what setTime wrote. Any edit
    // makes the time be read from the text again, with seconds 0.
    if (given_.isValid() && text() == TypedTimeText(given_))
        return given_;
    QTime t;
    QString error;
    return readTime(&t, &error) ? t : QTime();
}

void TimeField::setTime(const QTime &time)
{
    given_ = time;
    setText(TypedTimeText(time));
    // Cursor at 0 keeps the start of the text in view.
    setCursorPosition(0);
    if (time != shown_) {
        shown_ = time;
        emit timeChanged(time);
    }
}

void TimeField::settle()
{
    const QTime t = time();
    if (!t.isValid())
        return; // kept as typed: refused where the time is taken
    // Text that still matches given_ is not rewritten, and no signal is emitted.
    if (t == given_)
        return;
    setText(TypedTimeText(t));
    if (t != shown_) {
        shown_ = t;
        emit timeChanged(t);
    }
}

void TimeField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Selecting is deferred because the mouse press that follows focus would place the cursor and
    // clear a selection made now.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

bool TimeField::focusNextPrevChild(bool next)
{
    static const QRegularExpression hourOnly(QStringLiteral("^\\s*[0-9]{1,2}\\s*$"));
    // Only a forward Tab after one or two digits is held. Returning true keeps focus in the field,
    // with the cursor after the added colon.
    if (next && hourOnly.match(text()).hasMatch()) {
        setText(text().trimmed() + QLatin1Char(':'));
        end(false);
        return true;
    }
    return QLineEdit::focusNextPrevChild(next);
}

} // namespace corvane
