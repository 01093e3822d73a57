#pragma once

class QWidget;

namespace corvane {

// Creates the view of tab number index (the order of the tab table): the
// view of the class its row names. Null for an index out of range or a class
// no view is made for.
QWidget *CreateTabView(int index, QWidget *parent);

} // namespace corvane
