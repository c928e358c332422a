/* Adds 2 to the counter defined in a.c, naming it twice. */
extern int counter;

void bump(void)
{
    counter += 2;
}
#warning ready
