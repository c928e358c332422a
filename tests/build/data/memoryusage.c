/* The program of the memory usage fixture: code, constants, initialised
   and zeroed data. */
const unsigned char table[700] = {1, 2, 3};
unsigned int counters[40] = {7};
unsigned char buffer[300];

int main(void)
{
    for (int i = 0; i < 40; ++i)
        counters[i] += table[i] + buffer[i];
    return (int)counters[3];
}

__attribute__((section(".vectors"), used)) const void *vectors[2] = {(void *)0x20000400, (void *)main};
