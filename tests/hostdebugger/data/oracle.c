/*
 * Sums a point's members through a call, then prints 3 after a string with escapes.
 */
#include <stdio.h>

struct point {
    int x;
    int y;
};

static int add(int a, int b)
{
    return a + b;
}

int main(void)
{
    struct point p = {1, 2};
    const char *text = "say \"hi\"\\";
    int sum = add(p.x, p.y);
    printf("%s %d\n", text, sum);
    return 0;
}
