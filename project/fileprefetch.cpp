#include "project/fileprefetch.h"

#include "support/filesystem.h"

#include <new>
#include <system_error>

#include <sys/mman.h>

namespace {

enum Phase { Unclaimed, Claimed, Done };

bool claim(std::atomic<int> &phase)
{
    int expected = Unclaimed;
    return phase.compare_exchange_strong(expected, Claimed, std::memory_order_acquire);
}

// Below this the items come from the heap like anything else.
constexpr std::size_t smallestMapping = std::size_t(1) << 20;
constexpr std::size_t hugePage = std::size_t(2) << 20;

} // namespace

FilePrefetch::FilePrefetch(std::size_t capacity) : m_capacity(capacity)
{
    // A large prefetch gets its own mapping in huge pages where the system
    // allows them: touched in small pages, each first write costs a page
    // fault, which on a virtual machine can take longer than looking at
    // the file.
    m_bytes = capacity * sizeof(Item);
    void *memory = nullptr;
    if (m_bytes >= smallestMapping) {
        m_bytes = (m_bytes + hugePage - 1) / hugePage * hugePage;
        memory = ::mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_mapped = memory != MAP_FAILED;
        if (m_mapped)
            ::madvise(memory, m_bytes, MADV_HUGEPAGE);
        else
            memory = nullptr;
    }
    if (!memory)
        memory = ::operator new(m_bytes, std::align_val_t(alignof(Item)));
    m_items = static_cast<Item *>(memory);
}

FilePrefetch::~FilePrefetch()
{
    m_stopping.store(true, std::memory_order_relaxed);
    m_workers.clear();
    for (std::size_t i = 0; i < m_size; ++i)
        m_items[i].~Item();
    if (m_mapped)
        ::munmap(m_items, m_bytes);
    else
        ::operator delete(m_items, std::align_val_t(alignof(Item)));
}

std::size_t FilePrefetch::add(const QString &path, bool contents)
{
    Q_ASSERT(m_size < m_capacity && m_workers.empty());
    Item *item = new (m_items + m_size) Item;
    item->path = path;
    item->contents = contents;
    return m_size++;
}

void FilePrefetch::start(int workers)
{
    // A worker that cannot be started leaves its share to the others, and
    // in the end to the thread that asks.
    try {
        for (int i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
    } catch (const std::system_error &) {
    }
}

// Done by the thread that claimed the item.
void FilePrefetch::lookAt(Item &item)
{
    if (item.contents)
        item.readable = readCheckedFile(item.path, item.bytes);
    else
        item.state = uncachedFileState(item.path);
    item.phase.store(Done, std::memory_order_release);
}

void FilePrefetch::work()
{
    while (!m_stopping.load(std::memory_order_relaxed)) {
        const std::size_t index = m_next.fetch_add(1, std::memory_order_relaxed);
        if (index >= m_size)
            return;
        Item &item = m_items[index];
        if (claim(item.phase))
            lookAt(item);
    }
}

FilePrefetch::Item &FilePrefetch::ready(std::size_t index)
{
    Item &item = m_items[index];
    if (claim(item.phase)) {
        lookAt(item);
        return item;
    }
    // A worker has the file for a system call or two: the asking thread
    // gives way until it is done. (Asleep on the phase through atomic wait
    // and notify, it now and then missed its wake-up with this standard
    // library, and the check waited for good.)
    while (item.phase.load(std::memory_order_acquire) != Done)
        std::this_thread::yield();
    return item;
}

FileState FilePrefetch::state(std::size_t index)
{
    return ready(index).state;
}

bool FilePrefetch::takeContents(std::size_t index, QByteArray &bytes, bool &readable)
{
    Item &item = ready(index);
    if (item.taken)
        return false;
    item.taken = true;
    bytes = std::move(item.bytes);
    item.bytes = QByteArray();
    readable = item.readable;
    return true;
}
