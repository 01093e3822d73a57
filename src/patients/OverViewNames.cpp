#include "patients/OverViewNames.h"

#include "platform/AccessibleNames.h"

#include <QWidget>

namespace corvane {

void NameOverViewControls(QWidget *screen)
{
    NameControlsByLabels(screen,
        {
            { "First Name:", "firstNameEdit" },
            { "Last Name:", "lastNameEdit" },
            { "Address:", "addressEdit" },
            { "Telephone:", "telephoneEdit" },
            { "DOB:", "dobEdit" },
            { "Occupation:", "occupationEdit" },
            { "SSN:", "ssnEdit" },
            { "Insurance 1:", "insurance1Edit" },
            { "Insurance 2:", "insurance2Edit" },
            { "Contact:", "contactEdit" },
            { "Email:", "emailEdit" },
            { "Date:", "dateEdit" },
            { "Time:", "timeEdit" },
            { "Today:", "todayPicker" },
            { "Select a previous chart entry ->", "chartEntryList" },
            { "Bottom Print Margin (in.)", "marginList" },
        });
    NameControl(screen, "noteEdit", QStringLiteral("Note"));
    NameControl(screen, "photoBox", QStringLiteral("Photo"));
    NameControl(screen, "idLabel", QStringLiteral("ID"));
}

} // namespace corvane
