#pragma once

// The gdb the session suites run: "gdb", or the program the environment
// variable TESSARY_TEST_GDB names (CTest runs the suites once more with
// gdb-multiarch, the gdb of the cross targets).

#include "tests/testrequire.h"

#include <QString>
#include <QtGlobal>

#include <source_location>

namespace gdbsession {

inline QString requireGdb(const std::source_location &where = std::source_location::current())
{
    const QString name = qEnvironmentVariable("TESSARY_TEST_GDB", QStringLiteral("gdb"));
    return testrequire::requireProgram(name, name, where);
}

} // namespace gdbsession
