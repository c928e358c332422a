/* The vector table and start-up code of the semihosting program: copies
   the initialised data, clears the rest, opens the semihosting console
   and runs main. */
extern unsigned long _sidata, _sdata, _edata, _sbss, _ebss, _estack;
extern int main(void);
extern void initialise_monitor_handles(void);
extern void exit(int);

void Reset_Handler(void)
{
    unsigned long *from = &_sidata;
    for (unsigned long *to = &_sdata; to < &_edata;)
        *to++ = *from++;
    for (unsigned long *to = &_sbss; to < &_ebss;)
        *to++ = 0;
    initialise_monitor_handles();
    exit(main());
}

/* No constructors or destructors to run (the C library's exit asks). */
void _init(void) {}
void _fini(void) {}

void Default_Handler(void)
{
    for (;;) {
    }
}

__attribute__((section(".isr_vector"), used)) const void *const vectorTable[16] = {
    &_estack,        Reset_Handler,   Default_Handler, Default_Handler, Default_Handler, Default_Handler,
    Default_Handler, Default_Handler, Default_Handler, Default_Handler, Default_Handler, Default_Handler,
    Default_Handler, Default_Handler, Default_Handler, Default_Handler,
};
