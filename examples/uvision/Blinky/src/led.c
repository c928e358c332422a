/*
 * Keeps one file-local bit that led_init clears and led_toggle inverts.
 */
#include "led.h"

static volatile unsigned state;

void led_init(void) { state = 0; }
void led_toggle(void) { state ^= 1u; }
