/* A fixture for the assembly parser: assembled
   by arm-none-eabi-as before its rows are checked. */
        .syntax unified
        .thumb
        .text
        .global start
start:  mov r0, r1          @ copy a register
        ldr r2, [r3]
loop:   adds r0, r0, #1
        cmp r0, $10
        bne loop
        .word 0x1234
        .ascii "a;b"
