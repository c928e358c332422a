/* The innermost function: a counter in a loop, then the marked line, then
   a loop that touches nothing, so that values written at the stop stay. */

extern unsigned char buf[64];
volatile int sink;

int leaf(int x)
{
    int counter;
    int total = x;
    for (counter = 0; counter < 5; ++counter)
        total += buf[counter];
    sink = total; /* marker:leaf */
    for (;;)
        ;
    return total;
}
