/*
 * Clears the LED state once, then toggles it forever without delay.
 */
#include "led.h"

int main(void)
{
    led_init();
    for (;;)
        led_toggle();
}
