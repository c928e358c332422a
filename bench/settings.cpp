// Writes, reads and merges settings files of growing size and reports the time
// per thousand keys, so that a step that grows faster than the key count shows.
#include "support/settings.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool run(const QString &directory, int keys)
{
    const Path file(directory + QStringLiteral("/settings-%1.xml").arg(keys));
    QElapsedTimer timer;
    timer.start();
    {
        // The block ends the store's life before the write time is taken, so its destruction
        // counts as writing and the reader below starts from the file alone.
        Settings store;
        store.setFile(file);
        // With 1000 keys the first value is 0,1000 "x" <&>, whose quotes, angle brackets and
        // ampersand make the writer and reader handle XML escaping.
        for (int i = 0; i < keys; ++i)
            store.setValue(QStringLiteral("Environment/Window%1/Geometry").arg(i),
                           QStringLiteral("%1,%2 \"x\" <&>").arg(i).arg(keys - i));
        if (!store.save())
            return false;
    }
    const qint64 written = timer.restart();
    Settings reader;
    // Compares only the number of keys, not their values.
    if (!reader.setFile(file) || reader.keys().size() != keys)
        return false;
    // restart() returns the elapsed milliseconds and begins the next phase at once.
    const qint64 read = timer.restart();
    reader.removeMatching(QStringLiteral("Environment/*1/Geometry"));
    for (int i = 0; i < keys; i += 2)
        reader.setValue(QStringLiteral("Text Editor/Key%1").arg(i), QStringLiteral("v"));
    if (!reader.save())
        return false;
    const qint64 rewritten = timer.elapsed();
    // For 10000 keys the factor is 0.1, so 250 ms is printed as 25.00.
    const double perThousand = 1000.0 / keys;
    std::printf("%7d keys: write %.2f ms, read %.2f ms, change and write %.2f ms (per 1000 keys)\n", keys,
                written * perThousand, read * perThousand, rewritten * perThousand);
    return true;
}

} // namespace

int main()
{
    QTemporaryDir directory;
    if (!directory.isValid())
        return 1;
    for (int keys : {1000, 10000, 100000}) {
        if (!run(directory.path(), keys)) {
            std::printf("error: the settings file of %d keys did not round-trip\n", keys);
            return 1;
        }
    }
    return 0;
}
