/*
 * Declares scale alone; sources that use counter declare it extern themselves.
 */
#ifndef A_H
#define A_H

int scale(int value);

#endif
