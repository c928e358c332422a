/* The vector table: the initial stack pointer and the reset handler. */

extern int main(void);
extern unsigned int stack_top;

void reset_handler(void)
{
    main();
    for (;;)
        ;
}

__attribute__((section(".vectors"), used)) const void *const vectors[] = {&stack_top, (const void *)reset_handler};
