#pragma once

// Replays every file of the corpus directories named on the command line
// through a fuzz entry, so that the regular tests keep the findings of
// fuzzing fixed. The status for main: 1 when a file cannot be read or there
// is none.
//
// The summary says how many files ran and how many of them were inputs a
// fuzzing run stopped on ("found-*"). A replay over core (built with
// TESSARY_REPLAY_NODEPOOL) also says whether the readers' node pool served
// it with its blocks poisoned for the address sanitizer; in a sanitizer
// build a pool that leaves a freed block addressable fails the replay. The
// sanitizer lane prints these lines (tools/sanitize.sh).

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#ifdef TESSARY_REPLAY_NODEPOOL
#include "support/nodepool.h"
#if defined(__SANITIZE_ADDRESS__)
#define TESSARY_REPLAY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARY_REPLAY_SANITIZED 1
#endif
#endif
#ifdef TESSARY_REPLAY_SANITIZED
#include <sanitizer/asan_interface.h>
#endif
#endif

using FuzzEntry = int (*)(const std::uint8_t *data, std::size_t size);

#ifdef TESSARY_REPLAY_NODEPOOL
// Prints what the pool did for the replay; false when a sanitizer build's
// pool left a freed block addressable.
inline bool reportNodePool()
{
    constexpr std::size_t size = 24;
    void *block = NodePool::allocate(size);
    NodePool::release(block, size);
#ifdef TESSARY_REPLAY_SANITIZED
    const bool poisoned = __asan_address_is_poisoned(block) != 0;
#else
    const bool poisoned = false;
#endif
    const bool sanitized = NodePool::poisonsFreeBlocks();
    std::printf("node pool: on, %zu chunks held, %s\n", NodePool::chunkCount(),
                !sanitized ? "no sanitizer" : poisoned ? "freed and unused blocks poisoned" : "NOT POISONED");
    return !sanitized || poisoned;
}
#endif

inline int replayCorpus(int argc, char **argv, FuzzEntry entry)
{
    int files = 0;
    int found = 0;
    for (int i = 1; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot open %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            entry(reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
            ++files;
            if (QFileInfo(file.fileName()).fileName().startsWith(QLatin1String("found-")))
                ++found;
        }
    }
    std::printf("replayed %d files (%d found-*)\n", files, found);
#ifdef TESSARY_REPLAY_NODEPOOL
    if (!reportNodePool())
        return 1;
#endif
    return files > 0 ? 0 : 1;
}
