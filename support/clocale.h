#pragma once

#include <locale.h>

// The C locale as a handle for the C library's `_l` conversions
// (strtod_l, strtold_l): numbers in files and formats always use '.' as the
// decimal point, whatever locale the program or the user has set.
locale_t cLocale();
