#pragma once

#include "project/uptodatecheck.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Looks at files on worker threads ahead of the one that needs them: the
// state of some, the whole contents of others, in the order they were
// asked for. A check of a large solution spends most of its time in the
// system calls behind each source, object and dependency file; done here
// in parallel, they are ready by the time the check reaches them.
// The answers are those of the moment each file was looked at: whoever
// changes files drops the prefetch (the destructor stops the workers).
class FilePrefetch
{
public:
    FilePrefetch(std::vector<FileRequest> requests, int workers);
    ~FilePrefetch();
    FilePrefetch(const FilePrefetch &) = delete;
    FilePrefetch &operator=(const FilePrefetch &) = delete;

    std::size_t size() const { return m_items.size(); }
    const QString &path(std::size_t index) const { return m_items[index].path; }
    bool isContents(std::size_t index) const { return m_items[index].contents; }

    // Each waits for its file to be looked at, or looks at it itself when no
    // worker has come to it yet. A file's contents are taken once: false
    // when they were taken already, `readable` false when the file could
    // not be read.
    FileState state(std::size_t index);
    bool takeContents(std::size_t index, QByteArray &bytes, bool &readable);

private:
    struct Item
    {
        QString path;
        bool contents = false;
        bool readable = false;
        bool taken = false;
        FileState state;
        QByteArray bytes;
        // Unclaimed, claimed by a thread looking at the file, or done.
        std::atomic<int> phase{0};
    };

    void work();
    static void lookAt(Item &item);
    Item &ready(std::size_t index);

    // Made at their final size: items never move while workers fill them.
    std::vector<Item> m_items;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stopping{false};
    std::vector<std::jthread> m_workers;
};
