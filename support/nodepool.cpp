#include "support/nodepool.h"

#include <atomic>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NODEPOOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODEPOOL_SANITIZED 1
#endif
#endif

namespace NodePool {

namespace {

// Steps of 8 bytes: node objects are multiples of 8, and a 72-byte text
// node would waste 8 bytes in a 16-byte step.
constexpr std::size_t granule = 8;
constexpr std::size_t classCount = maximumSize / granule;
// Below glibc's default threshold for a mapping of its own: chunks come
// from the heap, where a program that asked for huge pages has them.
constexpr std::size_t chunkSize = 64 * 1024;

struct FreeBlock
{
    FreeBlock *next;
};

std::size_t classOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / granule;
}

std::size_t blockSize(std::size_t sizeClass)
{
    return (sizeClass + 1) * granule;
}

// Free lists of ended threads, kept whole: linking them into one list
// would walk every block of them, millions after a large tree. The counts
// let a thread see without the lock that there is nothing to take.
struct Depot
{
    std::mutex mutex;
    std::vector<FreeBlock *> lists[classCount];
    std::atomic<std::size_t> counts[classCount] = {};

    void give(std::size_t sizeClass, FreeBlock *list)
    {
        std::lock_guard<std::mutex> lock(mutex);
        lists[sizeClass].push_back(list);
        counts[sizeClass].fetch_add(1, std::memory_order_relaxed);
    }

    // One of the lists, null when there is none.
    FreeBlock *take(std::size_t sizeClass)
    {
        if (counts[sizeClass].load(std::memory_order_relaxed) == 0)
            return nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        if (lists[sizeClass].empty())
            return nullptr;
        FreeBlock *taken = lists[sizeClass].back();
        lists[sizeClass].pop_back();
        counts[sizeClass].fetch_sub(1, std::memory_order_relaxed);
        return taken;
    }
};

// Lives for the whole process (blocks are freed until the very end).
Depot &depot()
{
    static Depot *shared = new Depot;
    return *shared;
}

// Plain data, so that it needs no constructor and stays usable in other
// thread-local destructors that free nodes after the flush below.
struct ThreadCache
{
    FreeBlock *heads[classCount];
    char *cursor;
    char *limit;
    bool armed;   // the flush below is registered
    bool flushed; // the thread is ending
};

// The library is linked, never opened later: the initial-exec model reaches
// the cache without a call to __tls_get_addr per block.
#if defined(__GNUC__)
#define NODEPOOL_TLS __attribute__((tls_model("initial-exec")))
#else
#define NODEPOOL_TLS
#endif

thread_local ThreadCache cache NODEPOOL_TLS;

// Hands the thread's free blocks to the depot when the thread ends.
struct CacheFlush
{
    bool armed = false;
    ~CacheFlush()
    {
        for (std::size_t c = 0; c < classCount; ++c) {
            if (cache.heads[c])
                depot().give(c, cache.heads[c]);
            cache.heads[c] = nullptr;
        }
        // The rest of the current chunk stays unused.
        cache.cursor = cache.limit = nullptr;
        cache.flushed = true;
    }
};

thread_local CacheFlush flush NODEPOOL_TLS;

// Registers the flush at the thread's first block. The flag in the plain
// cache spares every later call the guard of the flush's initialisation.
void arm()
{
    if (!cache.armed) {
        cache.armed = true;
        flush.armed = true;
    }
}

void *carve(std::size_t sizeClass)
{
    const std::size_t size = blockSize(sizeClass);
    if (std::size_t(cache.limit - cache.cursor) < size || !cache.cursor) {
        // The rest of the old chunk is too small for this class; it serves
        // no other class either, which costs at most maximumSize per chunk.
        cache.cursor = static_cast<char *>(::operator new(chunkSize));
        cache.limit = cache.cursor + chunkSize;
    }
    void *block = cache.cursor;
    cache.cursor += size;
    return block;
}

} // namespace

void *allocate(std::size_t size)
{
#ifdef NODEPOOL_SANITIZED
    return ::operator new(size);
#else
    if (size > maximumSize)
        return ::operator new(size);
    const std::size_t sizeClass = classOf(size);
    if (cache.flushed) {
        // The thread is ending: no cache to fill, the depot serves.
        if (FreeBlock *taken = depot().take(sizeClass)) {
            if (taken->next)
                depot().give(sizeClass, taken->next);
            return taken;
        }
        return ::operator new(blockSize(sizeClass));
    }
    FreeBlock *&head = cache.heads[sizeClass];
    if (!head) {
        arm(); // the thread's blocks go to the depot at its end
        head = depot().take(sizeClass);
        if (!head)
            return carve(sizeClass);
    }
    FreeBlock *block = head;
    head = block->next;
    return block;
#endif
}

void release(void *block, std::size_t size) noexcept
{
    if (!block)
        return;
#ifdef NODEPOOL_SANITIZED
    (void)size;
    ::operator delete(block);
#else
    if (size > maximumSize) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = classOf(size);
    auto *freed = static_cast<FreeBlock *>(block);
    if (cache.flushed) {
        freed->next = nullptr;
        depot().give(sizeClass, freed);
        return;
    }
    arm();
    freed->next = cache.heads[sizeClass];
    cache.heads[sizeClass] = freed;
#endif
}

} // namespace NodePool
