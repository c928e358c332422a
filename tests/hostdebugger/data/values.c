/* A program whose globals and locals the debugger reads at the line marked
   stop. It writes the values it holds, as the debugger should show them, to
   the file named by its first argument before it gets there. */
#include <stdio.h>
#include <string.h>

typedef unsigned char u8; /* marker:nocode */

struct pair {
    int a;
    double b;
};

static int counter = 7;
signed char g_schar = -5;
unsigned short g_ushort = 65000;
int g_int = -123456;
unsigned int g_uint = 4000000000u;
long g_long = -9000000000L;
unsigned long long g_ull = 18000000000000000000ULL;
char g_char = 'a';
_Bool g_bool = 1;
float g_float = 1.5f;
double g_double = -2.25;
const char *g_text = "hello";
int g_numbers[3] = {10, 20, 30};
int *g_pointer = &g_numbers[1];
unsigned char g_bytes[2500];
struct pair g_pair = {3, 4.5};
u8 g_small = 200;

static int inner(u8 step)
{
    /* From here u8 names short, while step keeps the file-scope unsigned char type. That lets
       shadow hold -2, so a step of 17 returns 15. */
    typedef short u8;
    u8 shadow = -2;
    return shadow + step; /* marker:inner */
}

int main(int argc, char **argv)
{
    int local_int = 42;
    u8 local_u8 = 17;
    /* The cast keeps the comparison signed. Values wrap modulo 256: index 36 stores 255, index 37
       stores 6. */
    for (int i = 0; i < (int)sizeof g_bytes; ++i)
        g_bytes[i] = (unsigned char)(i * 7 + 3);
    /* With no argument or a failed open, the report is skipped and the run goes on to inner. */
    FILE *out = argc > 1 ? fopen(argv[1], "w") : NULL;
    if (out) {
        /* The last number is the size in bytes, or 0 for the bool, addresses and sizeof results. */
        fprintf(out, "counter %d 4\n", counter);
        fprintf(out, "g_schar %d 1\n", g_schar);
        fprintf(out, "g_ushort %u 2\n", g_ushort);
        fprintf(out, "g_int %d 4\n", g_int);
        fprintf(out, "g_uint %u 4\n", g_uint);
        fprintf(out, "g_long %ld 8\n", g_long);
        fprintf(out, "g_ull %llu 8\n", g_ull);
        fprintf(out, "g_char %d 1\n", g_char);
        fprintf(out, "g_bool %s 0\n", g_bool ? "true" : "false");
        fprintf(out, "g_float %g 4\n", g_float);
        fprintf(out, "g_double %g 8\n", g_double);
        fprintf(out, "g_small %u 1\n", g_small);
        fprintf(out, "local_int %d 4\n", local_int);
        fprintf(out, "local_u8 %u 1\n", local_u8);
        /* Despite the & in the label, this is the address the pointer holds, not that of g_text. */
        fprintf(out, "&g_text %p 0\n", (void *)g_text);
        fprintf(out, "&g_pointer %p 0\n", (void *)g_pointer);
        fprintf(out, "&g_numbers %p 0\n", (void *)g_numbers);
        fprintf(out, "&g_bytes %p 0\n", (void *)g_bytes);
        fprintf(out, "sizeof(void*) %zu 0\n", sizeof(void *));
        fprintf(out, "sizeof(g_numbers) %zu 0\n", sizeof g_numbers);
        /* Closing flushes the report, so it is complete before the marked stop. */
        fclose(out);
    }
    local_int += inner(local_u8); /* marker:stop */
    /* Replaces -123456 with 42 + 15 = 57, so the reported g_int holds only until here. */
    g_int = local_int;            /* marker:after */
    return 0;
}
