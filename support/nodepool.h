#pragma once

#include <cstddef>
#include <new>

// Blocks for the many small objects of large trees (XML nodes and their
// attribute arrays). A tree of a million elements made that many malloc and
// free calls, and glibc's coalescing of the freed blocks cost as much as
// building the tree. Here each size class (multiples of 8 bytes up to
// maximumSize) takes its blocks from chunks of 64 KiB that belong to one
// thread, so blocks of one tree lie together and a free is two stores and a
// count. A chunk whose blocks have all come back goes back to the system
// (the last chunk of a class is kept), so closing a large tree gives its
// memory back instead of keeping it for reuse. A block may be freed by a
// thread other than the one that took it: the owner takes it back at its
// next call into the pool. An ended thread's chunks go to the next thread
// short of a chunk. Larger sizes, and every size in builds with the address
// sanitizer (so that use after free is still caught), go to the global
// operator new.
namespace NodePool {

constexpr std::size_t maximumSize = 512;
// Blocks are aligned to 8 bytes: enough for the objects of XML trees.

void *allocate(std::size_t size);
// `size` must be the size the block was allocated with.
void release(void *block, std::size_t size) noexcept;

// The chunks the pool holds now, over all threads (0 in sanitizer builds).
std::size_t chunkCount();

// A standard allocator over the pool, for containers of tree data.
template <typename T>
struct Allocator
{
    static_assert(alignof(T) <= 8, "pool blocks are aligned to 8 bytes");
    using value_type = T;

    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U> &) noexcept {}

    T *allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(NodePool::allocate(count * sizeof(T)));
    }
    void deallocate(T *block, std::size_t count) noexcept { NodePool::release(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const Allocator<U> &) const noexcept { return true; }
};

} // namespace NodePool
