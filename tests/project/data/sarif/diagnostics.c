/* Holds one-line functions and prototypes, then a preprocessor warning directive. */
int f(void) { return x; }
void h(void);
void h(int);
int k(void) { int unused; return 0; }
#warning custom
