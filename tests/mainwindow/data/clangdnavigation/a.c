#include "a.h"

// The symbol renamed is "counter": 3 occurrences here, 2 in b.c and 2 in
// c.c, 7 in all.
int counter = 0;

int scale(int value)
{
    counter++;
    return value * counter;
}
#warning ready
