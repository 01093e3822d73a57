#pragma once

class QWidget;

namespace corvane {

// Names every field, list and grid of the appointments screen by the label
// shown beside it (the grid and its column titles by what they show), for
// screen readers.
void NameAppointmentsScreenControls(QWidget *screen);

} // namespace corvane
