#pragma once

class QWidget;

namespace corvane {

class CommandDispatcher;
class PatientScreens;

// Connects the patient record screen to the main window: "&PATIENT RECORDS"
// opens a new screen, "Create Header for Custom Note" the custom header
// dialog, and the screen reaches the main window's commands, the pop-up
// browser, the timed information box and the help window through the
// dispatcher. The screens' services are those of `screens`, which outlives
// the dispatcher.
void ConnectPatientRecords(CommandDispatcher *dispatcher, QWidget *mainWindow, PatientScreens &screens);

} // namespace corvane
