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
    advisedEnd = alignUp(heapEnd());
    // Grow the heap now, so that the step is advised before anything in it
    // is touched.
    std::free(std::malloc(1 << 20));
    adviseLargeHeapPages();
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
