#include "support/clocale.h"

locale_t cLocale()
{
    // Made once and kept for the program's lifetime; a static local is
    // initialised safely by the first of several threads.
    static const locale_t handle = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return handle;
}
