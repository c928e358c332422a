#define UART0_IRQ 5
