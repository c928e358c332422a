/* The program the gdb debugger's tests debug: it prints, recurses, runs a
   second thread, reads a line, can spin until interrupted, and prints its
   arguments. The tests find lines by their marker comments. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

static volatile int spinning = 1;
static volatile int reached = 0;

static int depth(int n)
{
    if (n == 0) /* marker:entry */
        return 0; /* marker:base */
    return 1 + depth(n - 1);
}

static void *worker(void *arg)
{
    reached = 1; /* marker:worker */
    return arg;
}

int main(int argc, char **argv)
{
    int total = 0; /* marker:first */
    printf("abc\n"); /* marker:print */
    fflush(stdout);
    total = depth(3); /* marker:depth */
    pthread_t thread;
    pthread_create(&thread, NULL, worker, NULL);
    pthread_join(thread, NULL);
    char line[128] = "";
    if (fgets(line, sizeof line, stdin))
        printf("got:%s", line);
    fflush(stdout);
    if (argc > 1 && strcmp(argv[1], "spin") == 0)
        while (spinning) /* marker:spin */
            ;
    printf("argc=%d total=%d\n", argc, total);
    for (int i = 1; i < argc; ++i)
        printf("[%s]\n", argv[i]);
    fflush(stdout);
    return 0;
}
