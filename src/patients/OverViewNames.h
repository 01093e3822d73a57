#pragma once

class QWidget;

namespace corvane {

// Names every field, list and picker of the patient record screen by the
// label shown beside it (and the unlabelled ones, the note and the photo, by
// what they hold), for screen readers.
void NameOverViewControls(QWidget *screen);

} // namespace corvane
