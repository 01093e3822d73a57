#pragma once

class QWidget;

namespace corvane {

class BillingStore;
class CommandDispatcher;
class PatientStore;

// Connects billing to the main window: "Superbill" opens a new superbill
// screen, which reaches the timed information box and the help window
// through the dispatcher. ("CPS Form 1500" opens the shipped claim form
// through the command table.) The screens keep their bills in `bills` and
// take their patients from `patients`, which outlive the main window.
void ConnectBilling(
    CommandDispatcher *dispatcher, QWidget *mainWindow, BillingStore &bills, const PatientStore &patients);

} // namespace corvane
