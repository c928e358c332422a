#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Equal slots carved from large chunks, for the millions of small objects of
// a long document (the list nodes that hold its lines): taking or giving
// back a slot moves a pointer, and the chunks go back to the heap one piece
// each when the pool ends instead of object by object (freeing a million
// small heap blocks at once costs more than making them). Slots given back
// are reused; the chunks stay until the pool ends. Not shared between
// threads.
class CodeEditSlotPool
{
public:
    CodeEditSlotPool() = default;
    CodeEditSlotPool(const CodeEditSlotPool &) = delete;
    CodeEditSlotPool &operator=(const CodeEditSlotPool &) = delete;
    ~CodeEditSlotPool();

    // Whether the pool gives slots of `size` bytes aligned to `alignment`:
    // the first object asked for fixes the slot; a larger one later, or one
    // aligned more strictly, is not served.
    bool serves(std::size_t size, std::size_t alignment);
    // A slot; only for an object the pool serves.
    void *allocate();
    void release(void *slot) noexcept;

private:
    struct FreeSlot
    {
        FreeSlot *next;
    };
    void addChunk();

    struct ChunkRelease
    {
        void operator()(std::byte *chunk) const noexcept;
    };
    using Chunk = std::unique_ptr<std::byte, ChunkRelease>;

    std::size_t m_slotSize = 0;
    std::size_t m_alignment = 0;
    FreeSlot *m_free = nullptr;
    std::byte *m_next = nullptr;
    std::byte *m_end = nullptr;
    std::size_t m_slotsMade = 0;
    std::vector<Chunk> m_chunks;
};

// A standard allocator over a slot pool: one object at a time from the pool
// where its size is served, anything else from the heap. Allocators of one
// pool are equal, so containers over it may splice between them.
template<typename T>
class CodeEditPoolAllocator
{
public:
    using value_type = T;
    // Containers that swap their contents swap their pools with them.
    using propagate_on_container_swap = std::true_type;

    explicit CodeEditPoolAllocator(CodeEditSlotPool *pool) noexcept : m_pool(pool) {}
    template<typename U>
    CodeEditPoolAllocator(const CodeEditPoolAllocator<U> &other) noexcept : m_pool(other.pool())
    {
    }

    T *allocate(std::size_t count)
    {
        if (count == 1 && m_pool->serves(sizeof(T), alignof(T)))
            return static_cast<T *>(m_pool->allocate());
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T *object, std::size_t count) noexcept
    {
        // The same answer as at allocation: the slot size is fixed by then.
        if (count == 1 && m_pool->serves(sizeof(T), alignof(T)))
            m_pool->release(object);
        else
            std::allocator<T>().deallocate(object, count);
    }

    CodeEditSlotPool *pool() const noexcept { return m_pool; }
    template<typename U>
    bool operator==(const CodeEditPoolAllocator<U> &other) const noexcept
    {
        return m_pool == other.pool();
    }

private:
    CodeEditSlotPool *m_pool;
};
