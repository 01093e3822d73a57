#pragma once

#include <QString>

namespace corvane {

// The note template of that bare name in the data folder: the whole file as
// one text (rich text stays rich text); empty when the file does not exist.
QString LoadTemplate(const QString &bareName);

} // namespace corvane
