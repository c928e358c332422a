#pragma once

#include "debugger/symbolic/debuggerregister.h"

#include <QString>
#include <QtGlobal>

// One register that gdb names ("-data-list-register-names"): 8 bytes,
// readable and writable, not floating, no description and no bit fields.
// The value read last is cached until the program runs again.
class GDBRegister : public DebuggerRegister
{
public:
    // An empty name gives a register without a name (a null text); others
    // are kept as ASCII.
    GDBRegister(const QString &name, unsigned number);

    bool valueCached = false;
    quint64 cachedValue = 0;
};
