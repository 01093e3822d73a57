#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// The "SavedAppointments.txt" commands of orvik-data, kept here so that the
// tool uses the store's own reading rules:
//   generate DIR --appointments N [--seed S]   adds N appointments
//   dump FILE                                  one JSON line per record
//   check DIR                                  reads the file back
// `args` starts with the command word. Gives the exit code; what would go to
// standard output and standard error is appended to `out` and `err`.
int AppointmentDataCommand(const QStringList &args, QString *out, QString *err);

// The same, printing to standard output and standard error.
int RunAppointmentDataCommand(const QStringList &args);

} // namespace corvane
