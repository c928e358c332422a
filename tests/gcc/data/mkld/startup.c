/* A start-up in miniature: vectors, code, constants, initialised and zeroed
   data, and the symbols of the generated script. */
extern unsigned __stack_end__, __data_load_start__, __data_start__, __data_end__, __bss_start__, __bss_end__;
void reset(void);
__attribute__((section(".vectors"), used)) const void *vectors[] = {&__stack_end__, reset};
const char greeting[] = "hello";
int counter = 42;
int zeroed[4];
void reset(void)
{
    unsigned *from = &__data_load_start__;
    for (unsigned *to = &__data_start__; to < &__data_end__;)
        *to++ = *from++;
    for (unsigned *to = &__bss_start__; to < &__bss_end__;)
        *to++ = 0;
    for (;;)
        counter += greeting[zeroed[0]];
}
