#pragma once

#include "debugger/symbolic/debuggerregister.h"

#include <QString>
#include <QtGlobal>

// One register that gdb names ("-data-list-register-names"): as wide as
// gdb's type of it, readable and writable, floating when gdb's type is, no
// description and no bit fields.
// The value read last is cached until the program runs again.
class GDBRegister : public DebuggerRegister
{
public:
    // An empty name gives a register without a name (a null text); others
    // are kept as ASCII. `bytes` outside 1 to 8 gives 8.
    GDBRegister(const QString &name, unsigned number, int bytes = 8);

    bool valueCached = false;
    quint64 cachedValue = 0;
};
