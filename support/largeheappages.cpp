#include "support/largeheappages.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::uintptr_t hugePageSize = std::uintptr_t(2) << 20;
// The heap grows by this much beyond each request: one step serves a
// conversion of tens of thousands of files. Untouched, it costs no memory.
constexpr int heapGrowthStep = 64 << 20;

bool enabled = false;
std::uintptr_t advisedEnd = 0;

std::uintptr_t alignUp(std::uintptr_t address)
{
    return (address + hugePageSize - 1) & ~(hugePageSize - 1);
}

std::uintptr_t heapEnd()
{
    return reinterpret_cast<std::uintptr_t>(::sbrk(0));
}

// glibc's heap: a chunk's header is the 16 bytes before the address malloc
// answers, and carving a chunk from the top of the heap writes only that
// header and the header of the top that remains after it.
constexpr std::uintptr_t chunkHeader = 16;
// Carved once so that the heap's top lies far ahead: the pages in between
// stay untouched until they are advised.
constexpr std::size_t reachSize = std::size_t(32) << 20;

// Fills the heap from its top up to just before `firstLarge` with one block
// that is never freed, so that the next chunks begin on the first large page
// instead of in the small pages before it. The block is never touched beyond
// its header. Answers false when the top did not lie where it was expected
// (the block is then given back and the heap left as it was).
bool fillUpTo(std::uintptr_t topStart, std::uintptr_t firstLarge)
{
    // The chunk whose end is the top's new header, just below the boundary.
    const std::uintptr_t chunk = firstLarge - chunkHeader - topStart;
    void *filler = std::malloc(chunk - chunkHeader / 2);
    if (!filler)
        return false;
    if (reinterpret_cast<std::uintptr_t>(filler) - chunkHeader == topStart)
        return true;
    std::free(filler);
    return false;
}

} // namespace

void preferLargeHeapPages()
{
    if (enabled)
        return;
    enabled = true;
    ::mallopt(M_TOP_PAD, heapGrowthStep);
    // Large buffers (whole input files) come from the heap too, instead of
    // one fresh mapping, faulted in page by page, for each; and nothing is
    // given back while the run lasts.
    ::mallopt(M_MMAP_THRESHOLD, heapGrowthStep);
    ::mallopt(M_TRIM_THRESHOLD, 2 * heapGrowthStep);
    // Grow the heap now, so that the step is advised before anything in it
    // is touched. A small conversion uses about a megabyte: that too should
    // lie on a large page rather than in the up to 2 MiB of small pages
    // between the heap's top and the first large-page boundary, where each
    // first touch costs a fault (tens of microseconds under a hypervisor).
    void *reach = std::malloc(reachSize);
    if (!reach) {
        advisedEnd = alignUp(heapEnd());
        adviseLargeHeapPages();
        return;
    }
    const std::uintptr_t topStart = reinterpret_cast<std::uintptr_t>(reach) - chunkHeader;
    std::uintptr_t firstLarge = alignUp(topStart + 4 * chunkHeader);
    advisedEnd = firstLarge;
    adviseLargeHeapPages();
    std::free(reach);
    // Freeing a large block may first merge small free blocks into the top,
    // moving its start down: try again from where the top really begins.
    std::uintptr_t top = topStart;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fillUpTo(top, firstLarge))
            break;
        void *probe = std::malloc(reachSize);
        if (!probe)
            break;
        top = reinterpret_cast<std::uintptr_t>(probe) - chunkHeader;
        std::free(probe);
        if (top >= firstLarge - 4 * chunkHeader)
            break;
    }
}

bool largeHeapPagesPreferred()
{
    return enabled;
}

void adviseLargeHeapPages()
{
    if (!enabled)
        return;
    const std::uintptr_t end = heapEnd() & ~(hugePageSize - 1);
    if (end <= advisedEnd)
        return;
    // A kernel without transparent huge pages refuses the advice; the heap
    // then works as before.
    ::madvise(reinterpret_cast<void *>(advisedEnd), end - advisedEnd, MADV_HUGEPAGE);
    advisedEnd = end;
}
