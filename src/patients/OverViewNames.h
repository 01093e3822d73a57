#pragma once

#include "platform/AccessibleNames.h"

class QWidget;

namespace corvane {

// The patient record screen's labelled controls, each with the label shown
// beside it: the one place a label's text and its field's object name are
// written. The screen builds its labels and fields from these, and names
// each field by its label for screen readers (NameOverViewControls).

// The identity fields, in the order of COverView::Field.
inline constexpr LabelledControl kOverViewFields[] = {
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
};
inline constexpr LabelledControl kOverViewChartEntryList { "Select a previous chart entry ->", "chartEntryList" };
inline constexpr LabelledControl kOverViewTodayPicker { "Today:", "todayPicker" };
inline constexpr LabelledControl kOverViewMarginList { "Bottom Print Margin (in.)", "marginList" };

// Names every field, list and picker of the patient record screen by the
// label shown beside it (and the unlabelled ones, the note and the photo, by
// what they hold), for screen readers. Returns the object names of the
// labelled controls it could not find with their labels (none on a whole
// screen).
QStringList NameOverViewControls(QWidget *screen);

} // namespace corvane
