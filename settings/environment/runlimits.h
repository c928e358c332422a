#pragma once

#include "support/cancellation.h"

#include <QString>

#include <chrono>

// The settings that bound what outside input may make the IDE do: how long a
// script or a STAPL run that the IDE starts by itself may take, and whether a
// program on the target reaches host files beyond its project's folders.
// Neither is listed in a settings table: each is defined when first asked for,
// so that a process without settings (the converter, tests) gets the defaults.

// "Environment/Script Time Budget": seconds, 60 unless the user says
// otherwise; 0 means unlimited, and only the user sets that.
std::chrono::seconds scriptTimeBudget();
void setScriptTimeBudget(std::chrono::seconds budget);

// "Debugging/Allow Target Full Host File Access" ("Allow target programs full
// host file access"), off by default.
bool targetFullHostFileAccess();
void setTargetFullHostFileAccess(bool allowed);

// A token for a run the IDE starts on its own (target scripts, load commands,
// STAPL programming): the script time budget as its deadline; `what` names the
// run in the stop message.
Cancellation systemRunToken(const QString &what);
