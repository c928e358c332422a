#include "project/fileprefetch.h"

#include "support/filesystem.h"

#include <system_error>

namespace {

enum Phase { Unclaimed, Claimed, Done };

bool claim(std::atomic<int> &phase)
{
    int expected = Unclaimed;
    return phase.compare_exchange_strong(expected, Claimed, std::memory_order_acquire);
}

} // namespace

FilePrefetch::FilePrefetch(std::vector<FileRequest> requests, int workers) : m_items(requests.size())
{
    for (std::size_t i = 0; i < requests.size(); ++i) {
        m_items[i].path = std::move(requests[i].path);
        m_items[i].contents = requests[i].contents;
    }
    // A worker that cannot be started leaves its share to the others, and
    // in the end to the thread that asks.
    try {
        for (int i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
    } catch (const std::system_error &) {
    }
}

FilePrefetch::~FilePrefetch()
{
    m_stopping.store(true, std::memory_order_relaxed);
    m_workers.clear();
}

void FilePrefetch::lookAt(Item &item)
{
    if (item.contents)
        item.readable = readFileContents(item.path, item.bytes);
    else
        item.state = uncachedFileState(item.path);
}

void FilePrefetch::work()
{
    while (!m_stopping.load(std::memory_order_relaxed)) {
        const std::size_t index = m_next.fetch_add(1, std::memory_order_relaxed);
        if (index >= m_items.size())
            return;
        Item &item = m_items[index];
        if (!claim(item.phase))
            continue;
        lookAt(item);
        item.phase.store(Done, std::memory_order_release);
        item.phase.notify_all();
    }
}

FilePrefetch::Item &FilePrefetch::ready(std::size_t index)
{
    Item &item = m_items[index];
    if (claim(item.phase)) {
        lookAt(item);
        item.phase.store(Done, std::memory_order_release);
        return item;
    }
    for (int phase = item.phase.load(std::memory_order_acquire); phase != Done;
         phase = item.phase.load(std::memory_order_acquire))
        item.phase.wait(phase, std::memory_order_acquire);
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
