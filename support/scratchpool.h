#pragma once

#include <cstdint>
#include <vector>

struct ScratchChunk;

// Fast allocation of many small blocks that are all released together. Blocks
// are carved from chunks of at least 8192 bytes; released chunks go to a
// process-wide free list (filled with 0xFE) and are reused by any pool, never
// returned to the system.
class ScratchPool
{
public:
    ScratchPool() = default;
    ~ScratchPool();  // releases the pool's chunks
    ScratchPool(const ScratchPool &) = delete;
    ScratchPool &operator=(const ScratchPool &) = delete;

    // A block of size rounded up to a multiple of 8 (at least 8), aligned to 8;
    // null only for sizes beyond 32 bits.
    void *allocate(uint32_t size);
    // Gives every chunk back to the free list; the pool becomes empty.
    void release();

    // Size of the chunk the last block came from (0 for an empty pool).
    uint32_t chunkCapacity() const { return capacity; }

private:
    ScratchChunk *head = nullptr;
    uint32_t used = 0;
    uint32_t capacity = 0;
};

// ScratchPool::allocate on the current pool, created empty on first use.
void *scratchAlloc(uint32_t size);
// Makes the pool current; returns the previous current pool.
ScratchPool *setCurrentScratchPool(ScratchPool *pool);

// One bit per block of an address span divided into equal blocks, recording
// which blocks address ranges have touched.
class BlockMap
{
public:
    BlockMap(uint32_t start, uint32_t blockSize, uint32_t blockCount);

    void clear();
    // Marks every block that [address, address + length - 1] overlaps; the
    // number of blocks newly marked.
    int markRange(uint32_t address, uint32_t length);
    bool isMarked(uint32_t block) const;

private:
    std::vector<uint8_t> bits;
    uint32_t start;
    uint32_t blockSize;
    uint32_t blockCount;
};
