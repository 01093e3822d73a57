#pragma once

#include "reference/ReferenceServices.h"

namespace corvane {

// The services the main window hands to the reference views: its web view,
// the clipboard copy with its timed confirmation, and whether the patient
// record screen is open.
ReferenceServices MainWindowReferenceServices();

} // namespace corvane
