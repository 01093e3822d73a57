#pragma once

class QWidget;

namespace corvane {

// Creates the view of tab number index (the order of the tab table).
QWidget *CreateTabView(int index, QWidget *parent);

} // namespace corvane
