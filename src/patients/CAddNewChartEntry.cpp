/*
 * Dialog that shows the patient's names read-only and lets the user pick a date and time for a new
 * chart entry, both preset from Clock's current time. After exec, the caller reads dateText and
 * timeText, which read the pickers through EntryDateText and EntryTimeText.
 */
#include "patients/CAddNewChartEntry.h"

#include "patients/EntryPickers.h"
#include "platform/Clock.h"
#include "platform/TimeField.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace corvane {

CAddNewChartEntry::CAddNewChartEntry(const QString &firstName, const QString &lastName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CAddNewChartEntry"));
    setWindowTitle(QStringLiteral(" Add New Chart Entry"));
    auto shown = [this](const QString &text, const char *name) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    // One reading of the clock feeds both pickers, so the preset date and time come from the same
    // moment.
    const QDateTime now = Clock::instance().now();
    date_ = NewEntryDatePicker(now.date(), this);
    time_ = NewEntryTimePicker(now.time(), this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("First Name:"), shown(firstName, "firstNameEdit"));
    form->addRow(QStringLiteral("Last Name:"), shown(lastName, "lastNameEdit"));
    auto *when = new QHBoxLayout;
    // The stretch factors give the date picker two thirds of the row and the time picker one
    // third.
    when->addWidget(date_, 2);
    when->addWidget(time_, 1);
    form->addRow(QStringLiteral("Date:"), when);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    // OK closes the dialog only when EntryTimeIsReadable accepts the time field; otherwise the
    // dialog stays open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (EntryTimeIsReadable(time_))
            accept();
    });
    // Cancel closes the dialog at once, with no check.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, sizeHint().height());
}

QString CAddNewChartEntry::dateText() const
{
    return EntryDateText(date_);
}

QString CAddNewChartEntry::timeText() const
{
    return EntryTimeText(time_);
}

} // namespace corvane
