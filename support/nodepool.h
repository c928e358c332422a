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
// short of a chunk. Larger sizes go to the global operator new.
//
// Builds with the address sanitizer use the pool too (the fuzz targets and
// the sanitizer tests then check the allocator the readers run on): every
// block not handed out, never taken or freed, is poisoned, and a taken one
// is addressable over its requested size only, so a use after free or an
// overrun into the next block is reported. A block freed twice (or never
// taken) stops the program. The groups' memory is scanned by the leak
// checker like the heap; a leaked block itself is not reported.
namespace NodePool {

constexpr std::size_t maximumSize = 512;
// Blocks are aligned to 8 bytes: enough for the objects of XML trees.

void *allocate(std::size_t size);
// `size` must be the size the block was allocated with.
void release(void *block, std::size_t size) noexcept;

// The chunks the pool holds now, over all threads.
std::size_t chunkCount();
// Whether free blocks are poisoned for the address sanitizer (a build with it).
bool poisonsFreeBlocks();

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
