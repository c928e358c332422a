#include "editor/document/codeeditslotpool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t slotAlignment = alignof(std::max_align_t);
constexpr std::size_t firstChunkSlots = 32;
// Chunks double with the pool (a short document takes little) up to this.
// (Huge pages were tried and lost: with the system's defragmentation on
// advice, faulting them in stalls far longer than the small faults take.)
constexpr std::size_t largestChunkBytes = std::size_t(1) << 20;

} // namespace

void CodeEditSlotPool::ChunkRelease::operator()(std::byte *chunk) const noexcept
{
    std::free(chunk);
}

CodeEditSlotPool::~CodeEditSlotPool() = default;

bool CodeEditSlotPool::serves(std::size_t size, std::size_t alignment)
{
    if (m_slotSize == 0) {
        // Chunks come from malloc, aligned for any object of the default
        // alignment; slots follow one another from a chunk's start.
        if (alignment > slotAlignment)
            return false;
        m_alignment = std::max(alignment, alignof(FreeSlot));
        const std::size_t atLeast = std::max(size, sizeof(FreeSlot));
        m_slotSize = (atLeast + m_alignment - 1) / m_alignment * m_alignment;
    }
    return size <= m_slotSize && alignment <= m_alignment;
}

void *CodeEditSlotPool::allocate()
{
    if (m_free) {
        FreeSlot *slot = m_free;
        m_free = slot->next;
        return slot;
    }
    if (m_next == m_end)
        addChunk();
    void *slot = m_next;
    m_next += m_slotSize;
    return slot;
}

void CodeEditSlotPool::release(void *slot) noexcept
{
    m_free = ::new (slot) FreeSlot{m_free};
}

void CodeEditSlotPool::addChunk()
{
    const std::size_t bytes = std::min(std::max(m_slotsMade, firstChunkSlots) * m_slotSize,
                                       std::max(largestChunkBytes, m_slotSize));
    void *memory = std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
    m_chunks.emplace_back(static_cast<std::byte *>(memory));
    m_next = m_chunks.back().get();
    m_end = m_next + bytes / m_slotSize * m_slotSize;
    m_slotsMade += bytes / m_slotSize;
}
