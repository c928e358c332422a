#pragma once

enum class ProductVariant;

// The IDE programs, `studio` with the product's window and `hoststudio`
// with the host IDE's (productstartup.h), share this start. When the IDE
// already runs for this user, each file named on the command line is handed
// to it (as an absolute path) and the program ends with 0. Otherwise it
// starts as the workspace converter does (system macros, installation
// directory, start-up configuration, the variant's environment settings,
// the studio macros), shows the splash screen, builds the variant's main
// window (productstartup.h), loads the
// solution named on the command line (the first argument) and opens its
// first C source file; the further files are
// opened as files the system asks the application to open. The menus, tool
// bars, ribbon and command texts come from the installation's GUI
// definition (studiodefinition.h).
//
//   studio [--screenshot FILE] [--command NAME [--answers A,B...]] SOLUTION.kwp [FILE...]
//   studio FILE...                 (while the IDE runs)
//
// With --screenshot the window is written to FILE as a PNG once it has been
// shown and painted, and the program ends: 0 on success, 1 when the
// solution did not load or no editor opened.
//
// --command runs the named command once the window is shown, its message
// boxes answered in order by --answers (yes, no, ok). When a command asked
// for a restart (restoring defaults, options that need one), the program
// starts itself again (/proc/self/exe) with the same arguments, less these
// two one-off options, once the window and the application are gone.

int runProductProgram(int argc, char **argv, ProductVariant variant, const char *programName);
