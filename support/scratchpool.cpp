#include "support/scratchpool.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

struct ScratchChunk
{
    ScratchChunk *next;
    uint32_t size;
    std::unique_ptr<unsigned char[]> bytes;
};

namespace {

constexpr uint32_t minimumChunk = 8192;

// The free list is shared by all pools; chunks on it live for the whole
// process, so it is never destroyed.
struct FreeList
{
    std::mutex mutex;
    ScratchChunk *head = nullptr;
};

FreeList &freeList()
{
    static FreeList *list = new FreeList;
    return *list;
}

ScratchPool *&currentPool()
{
    static ScratchPool *pool = nullptr;
    return pool;
}

} // namespace

ScratchPool::~ScratchPool()
{
    if (currentPool() == this)
        currentPool() = nullptr;
    release();
}

void *ScratchPool::allocate(uint32_t size)
{
    if (size > 0xFFFFFFF8u)
        return nullptr;
    const uint32_t n = std::max<uint32_t>(8, (size + 7) & ~7u);
    if (head && n <= capacity - used) {
        void *block = head->bytes.get() + used;
        used += n;
        return block;
    }
    const uint32_t wanted = std::max(n, minimumChunk);
    ScratchChunk *chunk = nullptr;
    {
        FreeList &list = freeList();
        std::lock_guard<std::mutex> lock(list.mutex);
        for (ScratchChunk **link = &list.head; *link; link = &(*link)->next) {
            if ((*link)->size >= wanted) {
                chunk = *link;
                *link = chunk->next;
                break;
            }
        }
    }
    if (!chunk)
        chunk = new ScratchChunk{nullptr, wanted, std::unique_ptr<unsigned char[]>(new unsigned char[wanted])};
    chunk->next = head;
    head = chunk;
    capacity = chunk->size;
    used = n;
    return chunk->bytes.get();
}

void ScratchPool::release()
{
    FreeList &list = freeList();
    std::lock_guard<std::mutex> lock(list.mutex);
    while (head) {
        ScratchChunk *chunk = head;
        head = chunk->next;
        std::memset(chunk->bytes.get(), 0xFE, chunk->size);
        chunk->next = list.head;
        list.head = chunk;
    }
    used = 0;
    capacity = 0;
}

void *scratchAlloc(uint32_t size)
{
    ScratchPool *&pool = currentPool();
    if (!pool)
        pool = new ScratchPool;  // the process's default pool, kept to the end
    return pool->allocate(size);
}

ScratchPool *setCurrentScratchPool(ScratchPool *pool)
{
    ScratchPool *previous = currentPool();
    currentPool() = pool;
    return previous;
}

BlockMap::BlockMap(uint32_t start, uint32_t blockSize, uint32_t blockCount)
    : bits(blockCount / 8 + 1, 0), start(start), blockSize(blockSize), blockCount(blockCount)
{
}

void BlockMap::clear()
{
    std::fill(bits.begin(), bits.end(), 0);
}

int BlockMap::markRange(uint32_t address, uint32_t length)
{
    if (length == 0 || blockCount == 0 || blockSize == 0)
        return 0;
    // In 64 bits, so that ranges round the end of the address space do not wrap.
    const uint64_t end = uint64_t(start) + uint64_t(blockSize) * blockCount;  // exclusive
    const uint64_t lo = std::max<uint64_t>(address, start);
    const uint64_t hi = std::min<uint64_t>(uint64_t(address) + length, end);  // exclusive
    if (lo >= hi)
        return 0;
    const uint64_t first = (lo - start) / blockSize;
    const uint64_t last = (hi - 1 - start) / blockSize;
    int marked = 0;
    for (uint64_t i = first; i <= last; ++i) {
        uint8_t &byte = bits[i / 8];
        const uint8_t bit = uint8_t(1u << (i % 8));
        if (!(byte & bit)) {
            byte |= bit;
            ++marked;
        }
    }
    return marked;
}

bool BlockMap::isMarked(uint32_t block) const
{
    return block < blockCount && (bits[block / 8] >> (block % 8)) & 1;
}
