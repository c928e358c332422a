/*
 * Interface to one shared on/off state: led_init resets it, led_toggle flips it.
 */
#pragma once

void led_init(void);
void led_toggle(void);
