#pragma once

#include "app/CHelpWindow.h"
#include "appointments/AppointmentStore.h"
#include "billing/BillingStore.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "prescriptions/PrescriptionStore.h"
#include "web/CTestBrowser.h"

namespace corvane {

// The program's services: made once in main before the main window and
// destroyed after it (members in the reverse order of their declaration),
// so nothing depends on the order of static teardown. The main window hands
// them to its command files, and these to the screens they open. Tests make
// their own.
//
// Each record store is the only one of its file in the process: screens get
// these stores handed in when they are made (the data folder's lock keeps a
// second program off the same files).
struct AppServices {
    AppServices() = default;
    AppServices(const AppServices &) = delete;
    AppServices &operator=(const AppServices &) = delete;

    PatientStore patients;
    AppointmentStore appointments;
    BillingStore billing;
    PrescriptionStore prescriptions;
    // The patient record screens: their services and the open ones.
    PatientScreens patientScreens { patients };
    // The pop-up browser beside the screens and the help window.
    PopupBrowser popup;
    ProgramHelp help;
};

} // namespace corvane
