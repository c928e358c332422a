#ifndef LARGEHEAPPAGES_H
#define LARGEHEAPPAGES_H

// Lets the heap of a short-lived, allocation-heavy tool (the workspace
// converter) be backed by the kernel's transparent huge pages. A conversion
// makes hundreds of thousands of small blocks that are touched once and kept
// to the end; with 4 KiB pages a third of its time went to page faults and
// address-translation misses. Nothing changes where the kernel offers no
// huge pages.

// Makes the heap grow in large steps and asks for huge pages over the part
// not yet used; the small pages left before the first large-page boundary
// are filled once, so that even a small run's blocks lie on a huge page.
// Call once, early in main, before the work starts.
void preferLargeHeapPages();

// Asks for huge pages over heap grown since the last call; cheap enough to
// call once per input file.
void adviseLargeHeapPages();

// Whether preferLargeHeapPages() was called: allocators that could map
// memory of their own take it from the heap instead, where the huge pages are.
bool largeHeapPagesPreferred();

#endif
