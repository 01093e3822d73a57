#pragma once

#include "patients/NoteType.h"

namespace corvane {

class CRichEditCtrl;

// Adds the note type's header picture from the data folder at the end of the
// editor, on a new line. Shows "Load Bitmap failed" and gives false when the
// type has no picture or the picture cannot be read.
bool InsertHeaderPicture(CRichEditCtrl &editor, NoteType type);

} // namespace corvane
