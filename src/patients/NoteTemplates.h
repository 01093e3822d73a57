#pragma once

#include <QString>

namespace corvane {

// The text of a note template file of the data folder, decoded from
// Windows-1252; empty when the file is missing.
QString ReadNoteTemplate(const QString &bareName);

} // namespace corvane
