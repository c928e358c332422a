/* Defines one function whose result is computed from its argument. */
int second(int a)
{
    int unused;
    return a + missing;
}
