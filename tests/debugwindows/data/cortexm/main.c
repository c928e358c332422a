/* The program of the Cortex-M debug session: a structure, a byte buffer
   with a known pattern, a pointer to a string, and the call chain
   main -> step -> leaf. */

struct sample
{
    int a;
    short b;
    int c[3];
};

struct sample s = {7, -2, {10, 20, 30}};
unsigned char buf[64];
const char *text = "cortex";

int leaf(int x);

int step(int v)
{
    int doubled = v * 2;
    return leaf(doubled);
}

int main(void)
{
    for (int i = 0; i < 64; ++i)
        buf[i] = (unsigned char)(i * 5 + 3);
    return step(s.a);
}
