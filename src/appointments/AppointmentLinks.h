#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvane {

// What the appointments screen needs of other screens, handed to the screen
// when it is made (the main window fills them in; tests hand in their own).
// A link left empty leaves its control disabled, or its question unasked.
struct AppointmentLinks {
    // The open patient record screen, or nullptr.
    std::function<QWidget *()> patientScreen;
    // Opens the patient record screen (the "&PATIENT RECORDS" command) and
    // gives it.
    std::function<QWidget *()> openPatientScreen;
    // The patient record screen's "Add Patient Record" command.
    std::function<void()> addPatientRecord;
    // Shows one chart entry on the patient record screen.
    std::function<void(const QString &id, const QString &date, const QString &exactTime)> showChartEntry;
    // The main window's "Calendar" command.
    std::function<void()> openCalendar;

    bool patientScreenLinked() const { return patientScreen && openPatientScreen; }
};

// Puts the patient record screen at x = 20 and the appointments screen 20
// pixels right of it, each keeping its y and size where it fits; a window
// that would leave the screen's available area is pulled back into it.
void ArrangeBesidePatientScreen(QWidget *patientScreen, QWidget *appointments);

} // namespace corvane
