#pragma once

#include "app/CHelpWindow.h"
#include "appointments/AppointmentStore.h"
#include "billing/BillingStore.h"
#include "patients/PatientScreenServices.h"
#include "patients/PatientStore.h"
#include "platform/TheOne.h"
#include "prescriptions/PrescriptionStore.h"
#include "web/CTestBrowser.h"

namespace corvane {

// The program's services: made once in main before the main window and
// destroyed after it (members in the reverse order of their declaration),
// so nothing depends on the order of static teardown. The main window hands
// them to its command files, and these to the screens they open. Tests make
// their own.
//
// Each record store must be the only one of its file in the process: while
// these services live, their stores are the ones the stores' instance()
// gives.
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

private:
    TheOne<PatientStore> patientsAreTheOnes_ { patients };
    TheOne<AppointmentStore> appointmentsAreTheOnes_ { appointments };
    TheOne<BillingStore> billingIsTheOne_ { billing };
    TheOne<PrescriptionStore> prescriptionsAreTheOnes_ { prescriptions };
};

} // namespace corvane
