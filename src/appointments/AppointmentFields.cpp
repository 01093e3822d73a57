#include "appointments/AppointmentFields.h"

#include "appointments/AppointmentWhen.h"
#include "appointments/VisitTypes.h"
#include "platform/Brushes.h"
#include "platform/ScreenFit.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTimeEdit>

namespace corvane {

namespace {
// A time field that reads the short forms of a time as well: what is typed
// is written out in full as soon as it names AM or PM.
class AppointmentTimeEdit : public QTimeEdit {
public:
    using QTimeEdit::QTimeEdit;

protected:
    QValidator::State validate(QString &input, int &pos) const override
    {
        if (ExpandShortTime(&input))
            pos = int(input.size());
        const QValidator::State state = QTimeEdit::validate(input, pos);
        if (state != QValidator::Invalid)
            return state;
        // On the way to a short form ("3:0", "3:00 ", "3:00 p."): let the
        // user go on typing.
        static const QRegularExpression partial(
            QStringLiteral("^\\s*\\d{1,2}(:\\d{0,2}(:\\d{0,2})?)?\\s*([AaPp]\\.?\\s*([Mm]\\.?)?)?$"));
        return partial.match(input).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
    }

    void fixup(QString &input) const override
    {
        if (!ExpandShortTime(&input))
            QTimeEdit::fixup(input);
    }

    // "a" or "p" typed anywhere in the field sets the half of the day, as it
    // does in the AM/PM part itself, instead of being dropped.
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString typed = event->text().toLower();
        if ((typed == QLatin1String("a") || typed == QLatin1String("p")) && currentSection() != AmPmSection
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            interpretText(); // the part being typed counts first
            const QTime t = time();
            const int hour = t.hour() % 12 + (typed == QLatin1String("p") ? 12 : 0);
            setTime(QTime(hour, t.minute(), t.second()));
            setCurrentSection(AmPmSection);
            event->accept();
            return;
        }
        QTimeEdit::keyPressEvent(event);
    }
};
} // namespace

bool ExpandShortTime(QString *text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})(?::(\\d{2}))?(?::(\\d{2}))?\\s*([AaPp])\\.?\\s*(?:[Mm]\\.?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(*text);
    if (!m.hasMatch())
        return false;
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (hour < 1 || hour > 12 || minute > 59 || second > 59)
        return false;
    const bool pm = m.captured(4).compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
    const QString full = ScreenTimeText(QTime(hour % 12 + (pm ? 12 : 0), minute, second));
    if (full == *text)
        return false;
    *text = full;
    return true;
}

AppointmentFieldWidgets CreateAppointmentFields(QWidget *owner)
{
    AppointmentFieldWidgets f;
    f.firstName = named(new QLineEdit(owner), "firstNameEdit");
    f.lastName = named(new QLineEdit(owner), "lastNameEdit");
    f.date = named(new QDateEdit(owner), "dateEdit");
    f.time = named(new AppointmentTimeEdit(owner), "timeEdit");
    f.length = named(new QLineEdit(owner), "lengthEdit");
    f.type = named(new QComboBox(owner), "typeList");
    f.comment = named(new QPlainTextEdit(owner), "commentEdit");
    SetUpDateField(f.date);
    SetUpTimeField(f.time);
    SetUpTypeList(f.type);
    // Tab leaves the comment for the next field; Enter still breaks a line.
    f.comment->setTabChangesFocus(true);
    return f;
}

void SetUpDateField(QDateEdit *field)
{
    field->setLocale(AppointmentLocale());
    field->setDisplayFormat(QLatin1String(kScreenDateFormat));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setCalendarPopup(true);
    QCalendarWidget *calendar = field->calendarWidget();
    calendar->setLocale(AppointmentLocale());
    QTextCharFormat red;
    red.setForeground(Qt::red);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        calendar->setWeekdayTextFormat(Qt::DayOfWeek(day), red);
    calendar->setHeaderTextFormat(red);
    MakeRoomForDates(field);
}

void SetUpTimeField(QTimeEdit *field)
{
    field->setLocale(AppointmentLocale());
    field->setDisplayFormat(QLatin1String(kScreenTimeFormat));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SetUpTypeList(QComboBox *list)
{
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    // The longest visit type would otherwise set the width of the whole screen.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(24);
    list->addItems(VisitTypeEntries());
    list->setCurrentIndex(0);
}

QFont CalibriFont(int pixels)
{
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    return font;
}

void SetBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void AppointmentColourChoice::Ask(QWidget *parent)
{
    const QColor chosen
        = QColorDialog::getColor(StoredToColor(currentColour_->toUInt()), parent, QStringLiteral("Color"));
    if (chosen.isValid())
        Set(chosen);
}

void AppointmentColourChoice::Set(const QColor &colour)
{
    *currentColour_ = QString::number(ColorToStored(colour));
    chosen_ = true;
}

} // namespace corvane
