/*
 * Holds one process-wide flag behind a getter and a setter.
 */
#include "icons/appearance.h"

namespace {
bool darkAppearance = false;
}

bool isDarkAppearance()
{
    return darkAppearance;
}

void setDarkAppearance(bool dark)
{
    darkAppearance = dark;
}
