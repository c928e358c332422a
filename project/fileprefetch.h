#pragma once

#include "project/uptodatecheck.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

// Looks at files on worker threads ahead of the one that needs them: the
// state of some, the whole contents of others, in the order they were
// added. A check of a large solution spends most of its time in the
// system calls behind each source, object and dependency file; done here
// in parallel, they are ready by the time the check reaches them.
// The answers are those of the moment each file was looked at: whoever
// changes files drops the prefetch (the destructor stops the workers).
class FilePrefetch
{
public:
    // Room for that many files, made at once: the items never move while
    // workers fill them.
    explicit FilePrefetch(std::size_t capacity);
    ~FilePrefetch();
    FilePrefetch(const FilePrefetch &) = delete;
    FilePrefetch &operator=(const FilePrefetch &) = delete;

    // Before start(), within the capacity: the file's state, or its
    // contents. Answers its place.
    std::size_t add(const QString &path, bool contents);
    void start(int workers);

    std::size_t size() const { return m_size; }
    const QString &path(std::size_t index) const { return m_items[index].path; }
    bool isContents(std::size_t index) const { return m_items[index].contents; }

    // Each waits for its file to be looked at (giving way to the worker
    // that has it), or looks at it itself when no worker has come to it
    // yet. A file's contents are taken once: false
    // when they were taken already, `readable` false when the file could
    // not be read.
    FileState state(std::size_t index);
    bool takeContents(std::size_t index, QByteArray &bytes, bool &readable);

private:
    struct Item
    {
        QString path;
        QByteArray bytes;
        FileState state;
        // Unclaimed, claimed by a thread looking at the file, or done.
        std::atomic<int> phase{0};
        bool contents = false;
        bool readable = false;
        bool taken = false;
    };

    void work();
    static void lookAt(Item &item);
    Item &ready(std::size_t index);

    Item *m_items = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_bytes = 0;
    bool m_mapped = false;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stopping{false};
    std::vector<std::jthread> m_workers;
};
