/*
 * Cuts the input into entries, runs each through one planner and checks the target it returns.
 * Each turn of the loop consumes at least one byte, so it ends on any input.
 */
#include "fuzz/packageplanfuzz.h"

#include "projectexplorer/core/solutionpackages.h"

#include <QString>

#include <cstdlib>
#include <cstring>

int fuzzPackagePlan(const std::uint8_t *data, std::size_t size)
{
    const QString directory = QStringLiteral("/unpack/here");
    // File times from the name's length: equal, earlier and later ones all occur.
    const UnpackPlanner planner(directory, [](const QString &path) { return qint64(path.size() % 3); });
    std::size_t offset = 0;
    while (offset < size) {
        PackageEntry entry;
        // With fewer than eight bytes left, the entry keeps its default time and the bytes are
        // read as a name.
        if (size - offset >= 8) {
            std::uint64_t time = 0;
            for (int i = 0; i < 8; ++i)
                time |= std::uint64_t(data[offset + std::size_t(i)]) << (8 * i);
            // Leaves 0 to 3, close to the 0 to 2 of the made-up file times, so that ties are
            // common.
            entry.time = qint64(time % 4);
            offset += 8;
        }
        const void *end = std::memchr(data + offset, '\n', size - offset);
        const std::size_t length = end ? std::size_t(static_cast<const std::uint8_t *>(end) - (data + offset))
                                       : size - offset;
        entry.name = QString::fromUtf8(reinterpret_cast<const char *>(data + offset), qsizetype(length));
        offset += length + (end ? 1 : 0);
        const UnpackStep step = planner.plan(entry);
        if (step.action == UnpackStep::Refuse) {
            if (!step.target.isEmpty())
                std::abort();
            continue;
        }
        // The prefix alone would accept "/unpack/here/../x", hence the tests for ".." parts. The
        // slash after the directory keeps out "/unpack/hereafter".
        if (!step.target.startsWith(directory + QLatin1Char('/')) || step.target.contains(QLatin1String("/../"))
            || step.target.endsWith(QLatin1String("/..")))
            std::abort();
    }
    return 0;
}
