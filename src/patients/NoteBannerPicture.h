#pragma once

#include "patients/NoteType.h"

#include <QImage>

namespace corvane {

// The banner printed at the top of page 1 of a note: 632 by 42 pixels in
// 24-bit colour, drawn by the program. A null image for the types printed
// without a banner (lab reports, scratchpad, allergies).
QImage NoteBannerPicture(NoteType type);

} // namespace corvane
