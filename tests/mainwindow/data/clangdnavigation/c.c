/*
 * Writes the counter of a.c, then calls scale, which depends on it.
 */
#include "a.h"

extern int counter;

int twice(void)
{
    counter = 5;
    /* scale first raises counter to 6, so this returns 2 * 6 = 12. */
    return scale(2);
}
#warning ready
