#pragma once

#include "support/cancellation.h"

#include <QString>

#include <chrono>

// What outside input may make the IDE do beyond the script budgets of the
// settings table (scriptTimeBudget, scriptMemoryBudget): whether a program on
// the target reaches host files beyond its project's folders. The setting is
// not listed in a settings table: it is defined when first asked for, so that
// a process without settings (the converter, tests) gets the default.

// "Debugging/Allow Target Full Host File Access" ("Allow target programs full
// host file access"), off by default.
bool targetFullHostFileAccess();
void setTargetFullHostFileAccess(bool allowed);

// A token for a run the IDE starts on its own (target scripts, load commands,
// STAPL programming): scriptTimeBudget() as its deadline; `what` names the
// run in the stop message.
Cancellation systemRunToken(const QString &what);
