/* A program for a Cortex-M3 that uses the host through semihosting:
   formatted output, a host file written, positioned, measured, read and
   removed, a second file left behind, files outside its folder refused,
   and exit. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void)
{
    printf("int %d %u %x %5d|\n", -42, 42u, 0xBEEFu, 7);
    printf("string [%s] [%5s] [%-4s]\n", "semi", "ho", "st");
    printf("double %.3f %e %g\n", 3.14159, -0.5e-3, 1e20);
    puts("puts line");

    FILE *f = fopen("e2e-file.txt", "w+");
    if (!f) {
        puts("open failed");
        return 1;
    }
    fputs("0123456789", f);
    fseek(f, 3, SEEK_SET);
    fputs("abc", f);
    fseek(f, 0, SEEK_END);
    printf("length %ld\n", ftell(f));
    rewind(f);
    char buffer[32];
    memset(buffer, 0, sizeof buffer);
    size_t got = fread(buffer, 1, sizeof buffer - 1, f);
    printf("read %u [%s]\n", (unsigned)got, buffer);
    fclose(f);

    FILE *kept = fopen("e2e-kept.txt", "w");
    if (kept) {
        fprintf(kept, "kept %d\n", 66);
        fclose(kept);
    }
    /* Files outside the program's folder: refused (or, under a host
       without a folder of its own, absent). */
    FILE *outside = fopen("../../outside.txt", "r");
    printf("outside %s\n", outside ? "opened" : "refused");
    printf("remove outside %d\n", remove("../../keep-me.txt"));
    printf("remove %d\n", remove("e2e-file.txt"));
    fflush(stdout);
    exit(0);
}
