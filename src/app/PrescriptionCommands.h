#pragma once

#include <QString>

class QWidget;

namespace corvane {

class CommandDispatcher;
class PatientStore;
class PopupBrowser;
class PrescriptionStore;
class CWebBrowser2;

// Connects the prescription composer to the main window: "Write Electronic
// Prescription" opens it (or brings the open one forward). While it exists
// the main window's close request is ignored. "Abbreviations" shows its
// document in the main web view, "Check Interactions" the interaction
// checker in the pop-up browser.
// The composer keeps its prescriptions in `store`; the interaction check
// watches the pop-up browser of `popup`. From a patient's record the
// composer starts with that patient of `patients`. All outlive the
// dispatcher.
void ConnectPrescriptions(CommandDispatcher *dispatcher, QWidget *mainWindow, PrescriptionStore &store,
    const PopupBrowser &popup, const PatientStore &patients);

// Watches the next page the browser finishes: when `address` could not be
// loaded, the browser shows a plain statement that no interaction check was
// made in place of an error or a blank page.
void WatchInteractionCheck(CWebBrowser2 *browser, const QString &address);

} // namespace corvane
