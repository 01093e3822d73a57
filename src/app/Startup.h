#pragma once

namespace corvane {

// Starts the program: data folder, the one-program-per-folder lock, fonts,
// message boxes and the main window; returns the exit code.
int RunOrvik(int argc, char **argv);

} // namespace corvane
