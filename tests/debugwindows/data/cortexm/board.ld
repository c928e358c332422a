/* The mps2-an385 board: code from address 0, RAM at 0x20000000. Data is
   linked and loaded in RAM (the emulator loads the image's segments where
   they are linked), so no start-up copy is needed. */
MEMORY
{
    FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 0x400000
    RAM (rwx) : ORIGIN = 0x20000000, LENGTH = 0x400000
}
ENTRY(reset_handler)
SECTIONS
{
    .text : { KEEP(*(.vectors)) *(.text*) *(.rodata*) } > FLASH
    .data : { *(.data*) } > RAM
    .bss : { *(.bss*) *(COMMON) } > RAM
    stack_top = ORIGIN(RAM) + 0x10000;
}
