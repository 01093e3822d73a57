#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QWidget;

namespace corvane {

// A field and the label the screen shows beside it.
struct LabelledControl {
    const char *label; // the label's text, exactly as shown
    const char *control; // the field's object name
};

// The words of a label as a field's name: without "&", a trailing colon or
// arrow ("First Name:" -> "First Name").
QString NameFromLabel(const QString &labelText);

// Names each field by its visible label, so assistive technology reads the
// label with the field: the label becomes the field's buddy (Alt+letter and
// a click on the label go to the field) and the field's accessible name is
// the label's words. Fields or labels that are not under root are listed in
// the result (by object name), so a screen can test that all were found.
QStringList NameControlsByLabels(QWidget *root, std::initializer_list<LabelledControl> pairs);
// The same for a screen's table of labelled controls, [begin, end).
QStringList NameControlsByLabels(QWidget *root, const LabelledControl *begin, const LabelledControl *end);

// Names a field that has no label of its own (the note editor, a grid).
// Returns false when no child of that object name exists.
bool NameControl(QWidget *root, const char *control, const QString &name);

} // namespace corvane

namespace corvane {

// Makes the program's own top-level windows that are plain widgets (the
// patient record screen, the help window, the pop-up browser) read as
// windows by assistive technology, not as an unnamed filler. Call it in the
// window's constructor; it installs itself once.
void UseWindowRoleForTopLevelWidgets();

} // namespace corvane
