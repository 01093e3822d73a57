#pragma once

class QWidget;

namespace corvane {

class CommandDispatcher;
struct ReferenceServices;

// Creates the view of tab number index (the order of the tab table): the
// view of the class its row names. Null for an index out of range or a class
// no view is made for.
// Views that reach the web view, the clipboard or the patient record screens
// get `services`; the home panel sends its commands to `commands`.
QWidget *CreateTabView(int index, const ReferenceServices &services, CommandDispatcher *commands, QWidget *parent);

} // namespace corvane
