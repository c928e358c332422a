@ Start-up code of the Cortex-M4F target support: the vector table holds the
@ initial stack pointer and the reset handler. The reset handler enables the
@ FPU, copies ".data" from its load address in flash, clears ".bss" and
@ calls main, with the symbols the generated linker script defines. Every
@ other exception stops in a loop of its own, where a debugger finds it.

    .syntax unified
    .thumb
    .eabi_attribute Tag_ABI_VFP_args, 1

    .section .vectors, "a", %progbits
    .global vectors
vectors:
    .word __stack_end__
    .word reset_handler
    .word nmi_handler
    .word hard_fault_handler
    .word mem_manage_handler
    .word bus_fault_handler
    .word usage_fault_handler

    .text
    .global reset_handler
    .type reset_handler, %function
    .thumb_func
reset_handler:
    @ CP10 and CP11 full access (CPACR) before the first FPU instruction.
    ldr r0, =0xE000ED88
    ldr r1, [r0]
    orr r1, r1, #(0xF << 20)
    str r1, [r0]
    dsb
    isb
    ldr r0, =__data_load_start__
    ldr r1, =__data_start__
    ldr r2, =__data_end__
1:  cmp r1, r2
    bhs 2f
    ldr r3, [r0], #4
    str r3, [r1], #4
    b 1b
2:  ldr r1, =__bss_start__
    ldr r2, =__bss_end__
    movs r3, #0
3:  cmp r1, r2
    bhs 4f
    str r3, [r1], #4
    b 3b
4:  bl main
5:  b 5b
    .size reset_handler, . - reset_handler

    .macro trap name
    .weak \name
    .type \name, %function
    .thumb_func
\name:
    b \name
    .size \name, . - \name
    .endm

    trap nmi_handler
    trap hard_fault_handler
    trap mem_manage_handler
    trap bus_fault_handler
    trap usage_fault_handler
