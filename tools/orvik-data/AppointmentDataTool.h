#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// The "SavedAppointments.txt" commands of orvik-data, built on the store's
// own reading rules:
//   generate DIR --appointments N [--seed S]   adds N appointments
//   dump FILE                                  one JSON line per record
//   check DIR                                  reads the file back
// `args` starts with the command word. Gives the exit code; what would go to
// standard output and standard error is appended to `out` and `err`.
int AppointmentDataCommand(const QStringList &args, QString *out, QString *err);

// Adds `count` appointments to the "SavedAppointments.txt" of a folder (the
// file is created when missing): working days from 9 AM on, in both the
// screen's and the month calendar's date and time forms, numbers unique in
// the file. False, with the reason, when the file cannot be read or written.
bool GenerateAppointments(const QString &folder, int count, quint32 seed, QString *error);

// The same, printing to standard output and standard error.
int RunAppointmentDataCommand(const QStringList &args);

} // namespace corvane
