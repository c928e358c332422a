/* One bare identifier, which no C compiler accepts as a program. */
x
