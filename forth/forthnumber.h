#pragma once

#include "forth/forthcell.h"

#include <QString>

// The literal a word that was not found stands for: a Float when it is made
// only of + - . digits and E/e with at least one E (read as in the C locale,
// whatever the process locale), otherwise an Integer with an optional sign
// and base prefix (# $ %), 64-bit, ending at the first character that is no
// digit of the base. Throws -13 with the word when no digit was converted
// or when a full stop was met (there are no double-cell numbers).
ForthCell forthNumber(const QString &word);

// The interpreted form of an Integer literal: its low 32 bits, sign-extended.
ForthCell narrowedLiteral(const ForthCell &cell);
