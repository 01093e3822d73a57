/*
 * Passes the bare template name straight to ReadNoteTemplate and returns its text.
 */
#include "patients/LoadTemplate.h"

#include "patients/NoteTemplates.h"

namespace corvane {

QString LoadTemplate(const QString &bareName)
{
    return ReadNoteTemplate(bareName);
}

} // namespace corvane
