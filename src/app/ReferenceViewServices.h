#pragma once

#include "reference/ReferenceServices.h"

namespace corvane {

class PatientScreens;

// The services the main window hands to the reference views: the clipboard
// copy with its timed confirmation, and whether the patient record screen is
// open (the main layout adds its web view) (one of `screens`, which outlives the views).
ReferenceServices MainWindowReferenceServices(const PatientScreens &screens);

} // namespace corvane
