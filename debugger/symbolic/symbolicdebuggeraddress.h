#pragma once

#include <QtGlobal>

// A target address as windows pass it in signals and slots: 64 bits, all
// bits set (~0) standing for "no address" where an operation says so.
using SymbolicDebuggerAddress = quint64;
