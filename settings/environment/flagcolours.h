#pragma once

#include <QString>

// Flag colour names beyond the 25 of flagColourNames() (environmentsettings.h,
// which lists the registered names in order: the 25 colours with the fill
// codes 1 to 25 first, then those registered later).

// Appends a flag colour name with its fill code; a name registered again
// keeps the later code.
void registerFlagColourName(const QString &name, int fill);
// The fill code registered for a flag colour name (exact spelling), or 0.
int bookmarkFillFromName(const QString &name);
