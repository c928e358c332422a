/* Holds a single word and defines no function or variable. */
x
