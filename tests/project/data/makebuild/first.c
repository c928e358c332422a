/* Defines one function that takes no arguments and returns zero. */
int first(void)
{
    int unused;
    return 0;
}
