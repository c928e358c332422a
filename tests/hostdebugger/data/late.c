/* The program of the sessions whose gdb answers one command late: the
   tests find its lines by their marker comments. */
#include <stdio.h>

int g_total = 3;

static int twice(int x)
{
    return 2 * x; /* marker:twice */
}

int main(void)
{
    int count = 21;                /* marker:first */
    int result = twice(count);     /* marker:call */
    g_total += result;             /* marker:add */
    printf("result %d\n", result); /* marker:print */
    return 0;                      /* marker:end */
}
