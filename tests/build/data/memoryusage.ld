/* A small Cortex-M image for the memory usage window: a flash and a RAM
   region with their segment marks, a section laid over .text (overlapping)
   and one that runs past the end of RAM (overflowing). */
MEMORY
{
  FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 4K
  RAM (rwx)  : ORIGIN = 0x20000000, LENGTH = 1K
}

__FLASH_segment_start__ = ORIGIN(FLASH);
__FLASH_segment_end__ = ORIGIN(FLASH) + LENGTH(FLASH);
__FLASH_segment_used_end__ = ORIGIN(FLASH);
__RAM_segment_start__ = ORIGIN(RAM);
__RAM_segment_end__ = ORIGIN(RAM) + LENGTH(RAM);
__RAM_segment_used_end__ = ORIGIN(RAM);

SECTIONS
{
  .text : { KEEP(*(.vectors)) *(.text*) } > FLASH
  .rodata : { *(.rodata*) } > FLASH
  .overlay 0x08000010 (NOLOAD) : { . += 0x40; }
  .data : { *(.data*) } > RAM AT > FLASH
  .bss (NOLOAD) : { *(.bss*) *(COMMON) } > RAM
  .heap 0x200003C0 (NOLOAD) : { . += 0x100; }
  /DISCARD/ : { *(.ARM.attributes) *(.comment) }
}
