#include "support/nodepool.h"

#include "support/largeheappages.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define NODEPOOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODEPOOL_SANITIZED 1
#endif
#endif

#ifdef NODEPOOL_SANITIZED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace NodePool {

namespace {

// Under the address sanitizer every block that is not handed out (never
// taken, or freed) is poisoned, so that a read or write of it is reported
// as in memory from the heap; only the chunk headers and the blocks in use
// are addressable. Elsewhere these do nothing.
#ifdef NODEPOOL_SANITIZED
void poison(const void *start, std::size_t size)
{
    ASAN_POISON_MEMORY_REGION(start, size);
}
void unpoison(const void *start, std::size_t size)
{
    ASAN_UNPOISON_MEMORY_REGION(start, size);
}
bool isPoisoned(const void *address)
{
    return __asan_address_is_poisoned(address) != 0;
}
// Group mappings hold pointers into the heap (the texts of tree nodes):
// the leak checker must scan them as it scans the heap.
void registerRoot(const void *start, std::size_t size)
{
    __lsan_register_root_region(start, size);
}
void unregisterRoot(const void *start, std::size_t size)
{
    __lsan_unregister_root_region(start, size);
}
#else
void poison(const void *, std::size_t) {}
void unpoison(const void *, std::size_t) {}
bool isPoisoned(const void *) { return false; }
void registerRoot(const void *, std::size_t) {}
void unregisterRoot(const void *, std::size_t) {}
#endif

// Steps of 8 bytes: node objects are multiples of 8, and a 72-byte text
// node would waste 8 bytes in a 16-byte step.
constexpr std::size_t granule = 8;
constexpr std::size_t classCount = maximumSize / granule;
// Chunks are aligned to their size, so a block's chunk is its address with
// the low bits cleared: a free finds the chunk's count without a look-up.
constexpr std::size_t chunkSize = 64 * 1024;

struct FreeBlock
{
    FreeBlock *next;
};

// The link of a free block, which stays poisoned around the access.
FreeBlock *nextOf(FreeBlock *block)
{
    unpoison(block, sizeof(FreeBlock));
    FreeBlock *next = block->next;
    poison(block, sizeof(FreeBlock));
    return next;
}

void setNext(FreeBlock *block, FreeBlock *next)
{
    unpoison(block, sizeof(FreeBlock));
    block->next = next;
    poison(block, sizeof(FreeBlock));
}

std::size_t classOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / granule;
}

std::size_t blockSize(std::size_t sizeClass)
{
    return (sizeClass + 1) * granule;
}

struct Owner;
struct Group;

// The header at the start of each chunk; the blocks of one size class
// follow it. Only the owner touches `free`, `cursor`, `used` and the links;
// other threads put what they free on `remote`, under the shared lock.
struct Chunk
{
    FreeBlock *free;
    char *cursor; // blocks never handed out begin here
    std::atomic<Owner *> owner;
    Group *group;
    Chunk *previous, *next; // in the owner's list of its class, or the store's
    FreeBlock *remote;
    Chunk *nextRemote; // in the owner's list of chunks with remote blocks
    std::uint32_t used; // handed out and not back on `free`
    std::uint32_t remoteCount;
    std::uint16_t sizeClass;
    bool full; // in the full list rather than the available one
    bool remoteListed;
};

constexpr std::size_t headerSize = (sizeof(Chunk) + granule - 1) / granule * granule;

Chunk *chunkOf(void *block)
{
    return reinterpret_cast<Chunk *>(reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(chunkSize - 1));
}

bool hasRoom(const Chunk *chunk)
{
    const char *end = reinterpret_cast<const char *>(chunk) + chunkSize;
    return chunk->free || std::size_t(end - chunk->cursor) >= blockSize(chunk->sizeClass);
}

std::atomic<std::size_t> liveChunks{0};

// Chunks come in groups of 16, each group a mapping of its own: a group
// with no chunk in use is unmapped, so its memory goes back to the system
// (memory freed to the heap mostly stays with the process). A program that
// asked for huge pages over its heap gets its groups from the heap, where
// they are, and keeps what it frees for the rest of its run. The last few
// such groups are kept for the next chunks, so that a tree freed while
// another grows (a source read into a map) lends its pages without a fresh
// mapping and its page faults.
constexpr std::size_t groupChunks = 16;
constexpr std::size_t groupSize = groupChunks * chunkSize;
constexpr std::size_t spareGroups = 2;

struct Group
{
    void *memory;
    std::size_t inUse;
    bool onHeap;
};

// A mapping of groupSize aligned to chunkSize: a larger one, trimmed.
void *mapGroup()
{
    const std::size_t length = groupSize + chunkSize;
    void *mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + chunkSize - 1) & ~std::uintptr_t(chunkSize - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + length - (aligned + groupSize); tail > 0)
        ::munmap(reinterpret_cast<void *>(aligned + groupSize), tail);
    return reinterpret_cast<void *>(aligned);
}

class ChunkStore
{
public:
    Chunk *take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_free)
            addGroup();
        Chunk *chunk = m_free;
        unlinkFree(chunk);
        if (chunk->group->inUse++ == 0)
            --m_emptyGroups;
        return chunk;
    }

    void give(Chunk *chunk)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Group *group = chunk->group;
        pushFree(chunk);
        if (--group->inUse != 0)
            return;
        if (m_emptyGroups < spareGroups) {
            ++m_emptyGroups;
            return;
        }
        for (std::size_t i = 0; i < groupChunks; ++i)
            unlinkFree(chunkAt(group, i));
        // The memory may come back as anything else: no poison may stay.
        unpoison(group->memory, groupSize);
        if (group->onHeap) {
            std::free(group->memory);
        } else {
            unregisterRoot(group->memory, groupSize);
            ::munmap(group->memory, groupSize);
        }
        delete group;
    }

private:
    static Chunk *chunkAt(Group *group, std::size_t i)
    {
        return reinterpret_cast<Chunk *>(static_cast<char *>(group->memory) + i * chunkSize);
    }

    void addGroup()
    {
        const bool onHeap = largeHeapPagesPreferred();
        void *memory = onHeap ? std::aligned_alloc(chunkSize, groupSize) : mapGroup();
        if (!memory)
            throw std::bad_alloc();
        if (!onHeap)
            registerRoot(memory, groupSize);
        auto *group = new Group{memory, 0, onHeap};
        ++m_emptyGroups;
        for (std::size_t i = groupChunks; i-- > 0;) {
            Chunk *chunk = chunkAt(group, i);
            chunk->group = group;
            pushFree(chunk);
        }
    }

    void pushFree(Chunk *chunk)
    {
        chunk->previous = nullptr;
        chunk->next = m_free;
        if (m_free)
            m_free->previous = chunk;
        m_free = chunk;
    }

    void unlinkFree(Chunk *chunk)
    {
        if (chunk->previous)
            chunk->previous->next = chunk->next;
        else
            m_free = chunk->next;
        if (chunk->next)
            chunk->next->previous = chunk->previous;
    }

    std::mutex m_mutex;
    Chunk *m_free = nullptr;
    std::size_t m_emptyGroups = 0;
};

ChunkStore &chunkStore()
{
    static ChunkStore *store = new ChunkStore; // chunks are freed until the very end
    return *store;
}

// A thread's chunks (or, for the shared owner, those of ended threads), per
// size class: those with room first in `available`, the rest in `full`.
// Plain data, so that a thread-local one needs no constructor and stays
// usable in other thread-local destructors that free nodes after its end.
struct Owner
{
    Chunk *available[classCount];
    Chunk *full[classCount];
    Chunk *remoteChunks;                    // under the shared lock
    std::atomic<bool> remotePending;        // remoteChunks is not empty
    bool armed;                             // the thread's end is registered
    bool ended;
};

std::mutex &sharedLock()
{
    static std::mutex *lock = new std::mutex; // blocks are freed until the very end
    return *lock;
}

// The chunks of ended threads, under the shared lock; a thread short of a
// chunk adopts one of these before it asks for a new one.
Owner sharedOwner;
std::atomic<std::size_t> sharedChunks{0};

#if defined(__GNUC__)
// The library is linked, never opened later: the initial-exec model reaches
// the owner without a call to __tls_get_addr per block.
#define NODEPOOL_TLS __attribute__((tls_model("initial-exec")))
#else
#define NODEPOOL_TLS
#endif

thread_local Owner threadOwner NODEPOOL_TLS;

void unlink(Owner &owner, Chunk *chunk)
{
    Chunk *&head = chunk->full ? owner.full[chunk->sizeClass] : owner.available[chunk->sizeClass];
    if (chunk->previous)
        chunk->previous->next = chunk->next;
    else
        head = chunk->next;
    if (chunk->next)
        chunk->next->previous = chunk->previous;
    chunk->previous = chunk->next = nullptr;
}

void pushFront(Owner &owner, Chunk *chunk, bool full)
{
    chunk->full = full;
    Chunk *&head = full ? owner.full[chunk->sizeClass] : owner.available[chunk->sizeClass];
    chunk->previous = nullptr;
    chunk->next = head;
    if (head)
        head->previous = chunk;
    head = chunk;
}

bool onlyChunk(const Owner &owner, const Chunk *chunk)
{
    return owner.available[chunk->sizeClass] == chunk && !chunk->next && !owner.full[chunk->sizeClass];
}

void freeChunk(Owner &owner, Chunk *chunk)
{
    unlink(owner, chunk);
    if (&owner == &sharedOwner)
        sharedChunks.fetch_sub(1, std::memory_order_relaxed);
    chunkStore().give(chunk);
    liveChunks.fetch_sub(1, std::memory_order_relaxed);
}

// After blocks came back: a full chunk has room again, and a chunk with no
// block out goes back to the system unless it is the class's last one (kept
// so that taking and freeing one block does not make and free a chunk).
void settle(Owner &owner, Chunk *chunk)
{
    if (chunk->used == 0 && !onlyChunk(owner, chunk)) {
        freeChunk(owner, chunk);
        return;
    }
    if (chunk->full) {
        unlink(owner, chunk);
        pushFront(owner, chunk, false);
    }
}

void releaseOwned(Owner &owner, Chunk *chunk, void *block)
{
    auto *freed = static_cast<FreeBlock *>(block);
    setNext(freed, chunk->free);
    chunk->free = freed;
    --chunk->used;
    settle(owner, chunk);
}

// Takes in the blocks other threads freed into the owner's chunks. Under the
// shared lock.
void collectRemote(Owner &owner)
{
    Chunk *chunk = owner.remoteChunks;
    owner.remoteChunks = nullptr;
    owner.remotePending.store(false, std::memory_order_relaxed);
    while (chunk) {
        Chunk *next = chunk->nextRemote;
        chunk->nextRemote = nullptr;
        chunk->remoteListed = false;
        while (FreeBlock *block = chunk->remote) {
            chunk->remote = nextOf(block);
            setNext(block, chunk->free);
            chunk->free = block;
        }
        chunk->used -= chunk->remoteCount;
        chunk->remoteCount = 0;
        settle(owner, chunk);
        chunk = next;
    }
}

void collectRemoteLocked(Owner &owner)
{
    if (!owner.remotePending.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(sharedLock());
    collectRemote(owner);
}

// A chunk of an ended thread with room in that class, now the owner's.
Chunk *adopt(Owner &owner, std::size_t sizeClass)
{
    if (&owner == &sharedOwner || sharedChunks.load(std::memory_order_relaxed) == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(sharedLock());
    collectRemote(sharedOwner);
    Chunk *chunk = sharedOwner.available[sizeClass];
    if (!chunk)
        return nullptr;
    unlink(sharedOwner, chunk);
    sharedChunks.fetch_sub(1, std::memory_order_relaxed);
    chunk->owner.store(&owner, std::memory_order_relaxed);
    pushFront(owner, chunk, false);
    return chunk;
}

Chunk *newChunk(Owner &owner, std::size_t sizeClass)
{
    Chunk *chunk = chunkStore().take();
    liveChunks.fetch_add(1, std::memory_order_relaxed);
    if (&owner == &sharedOwner)
        sharedChunks.fetch_add(1, std::memory_order_relaxed);
    chunk->free = nullptr;
    chunk->cursor = reinterpret_cast<char *>(chunk) + headerSize;
    new (&chunk->owner) std::atomic<Owner *>(&owner);
    chunk->previous = chunk->next = nullptr;
    chunk->remote = nullptr;
    chunk->nextRemote = nullptr;
    chunk->used = 0;
    chunk->remoteCount = 0;
    chunk->sizeClass = std::uint16_t(sizeClass);
    chunk->full = false;
    chunk->remoteListed = false;
    poison(chunk->cursor, chunkSize - headerSize);
    pushFront(owner, chunk, false);
    return chunk;
}

void *takeFrom(Chunk *chunk)
{
    ++chunk->used;
    if (FreeBlock *block = chunk->free) {
        chunk->free = nextOf(block);
        return block;
    }
    void *block = chunk->cursor;
    chunk->cursor += blockSize(chunk->sizeClass);
    return block;
}

// The first chunk with room; full ones met on the way move to the full list.
void *takeSlow(Owner &owner, std::size_t sizeClass)
{
    collectRemoteLocked(owner);
    while (Chunk *chunk = owner.available[sizeClass]) {
        if (hasRoom(chunk))
            return takeFrom(chunk);
        unlink(owner, chunk);
        pushFront(owner, chunk, true);
    }
    Chunk *chunk = adopt(owner, sizeClass);
    if (!chunk || !hasRoom(chunk))
        chunk = newChunk(owner, sizeClass);
    return takeFrom(chunk);
}

void *take(Owner &owner, std::size_t sizeClass)
{
    Chunk *chunk = owner.available[sizeClass];
    if (chunk && hasRoom(chunk))
        return takeFrom(chunk);
    return takeSlow(owner, sizeClass);
}

void moveAll(Chunk *&list, Owner &to)
{
    while (Chunk *chunk = list) {
        list = chunk->next;
        chunk->owner.store(&to, std::memory_order_relaxed);
        sharedChunks.fetch_add(1, std::memory_order_relaxed);
        pushFront(to, chunk, chunk->full);
        if (chunk->used == 0 && !onlyChunk(to, chunk))
            freeChunk(to, chunk);
    }
}

// Hands the thread's chunks to the shared owner when the thread ends.
struct ThreadEnd
{
    bool armed = false;
    ~ThreadEnd()
    {
        std::lock_guard<std::mutex> lock(sharedLock());
        collectRemote(threadOwner);
        for (std::size_t c = 0; c < classCount; ++c) {
            moveAll(threadOwner.available[c], sharedOwner);
            moveAll(threadOwner.full[c], sharedOwner);
        }
        threadOwner.ended = true;
    }
};

thread_local ThreadEnd threadEnd NODEPOOL_TLS;

// Registers the hand-over at the thread's first chunk. The flag in the
// plain owner spares every later call the guard of its initialisation.
Owner &currentOwner()
{
    Owner &owner = threadOwner;
    if (!owner.armed) {
        owner.armed = true;
        threadEnd.armed = true;
    }
    return owner;
}

// A block as the caller gets it: exactly `size` bytes addressable, the
// rest of the block poisoned (a write past the size is reported).
void *handOut(void *block, std::size_t size)
{
    poison(block, blockSize(classOf(size)));
    unpoison(block, size);
    return block;
}

void *takeBlock(std::size_t sizeClass)
{
    Owner &owner = threadOwner;
    if (Chunk *chunk = owner.available[sizeClass]; chunk && hasRoom(chunk))
        return takeFrom(chunk);
    if (owner.ended) {
        // The thread is ending: the shared owner serves.
        std::lock_guard<std::mutex> lock(sharedLock());
        return take(sharedOwner, sizeClass);
    }
    return takeSlow(currentOwner(), sizeClass);
}

// A block given back must be one in use: a second free, or one that was
// never taken, would corrupt the free lists.
void checkInUse(const void *block, std::size_t size)
{
    if (size > 0 && isPoisoned(block)) {
        std::fprintf(stderr, "NodePool: block %p freed twice or never taken\n", block);
        std::abort();
    }
}

} // namespace

void *allocate(std::size_t size)
{
    if (size > maximumSize)
        return ::operator new(size);
    return handOut(takeBlock(classOf(size)), size);
}

void release(void *block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size > maximumSize) {
        ::operator delete(block);
        return;
    }
    checkInUse(block, size);
    Chunk *chunk = chunkOf(block);
    poison(block, blockSize(chunk->sizeClass));
    Owner &owner = threadOwner;
    if (chunk->owner.load(std::memory_order_relaxed) == &owner) {
        releaseOwned(owner, chunk, block);
        if (owner.remotePending.load(std::memory_order_relaxed))
            collectRemoteLocked(owner);
        return;
    }
    std::lock_guard<std::mutex> lock(sharedLock());
    Owner *chunkOwner = chunk->owner.load(std::memory_order_relaxed);
    if (chunkOwner == &sharedOwner) {
        releaseOwned(sharedOwner, chunk, block);
        return;
    }
    // Another live thread's chunk: it takes the block back at its next
    // call that finds the pending flag.
    auto *freed = static_cast<FreeBlock *>(block);
    setNext(freed, chunk->remote);
    chunk->remote = freed;
    ++chunk->remoteCount;
    if (!chunk->remoteListed) {
        chunk->remoteListed = true;
        chunk->nextRemote = chunkOwner->remoteChunks;
        chunkOwner->remoteChunks = chunk;
    }
    chunkOwner->remotePending.store(true, std::memory_order_relaxed);
}

bool poisonsFreeBlocks()
{
#ifdef NODEPOOL_SANITIZED
    return true;
#else
    return false;
#endif
}

std::size_t chunkCount()
{
    return liveChunks.load(std::memory_order_relaxed);
}

} // namespace NodePool
