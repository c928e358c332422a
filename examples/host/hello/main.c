/*
 * Doubles 21 through a small helper and prints "result 42".
 */
#include <stdio.h>

static int twice(int x) { return 2 * x; }

int main(void)
{
    int count = 21;
    int result = twice(count);
    printf("result %d\n", result);
    return 0;
}
