// Loads a large ELF file and prints how long loading takes, with symbol
// demangling off and on, and how long the by-address look-ups take.
// Usage: bench_elf [file]   (default: this program itself)
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace {
double bestOf(int runs, const auto &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}
} // namespace

int main(int argc, char **argv)
{
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/proc/self/exe");
    try {
        ElfFile probe;
        probe.load(path);
        std::printf("%s: %llu bytes, %u sections, %u symbols, %zu programs\n", qPrintable(path),
                    static_cast<unsigned long long>(probe.imageLength()), probe.getSectionCount(),
                    probe.getSymbolCount(), probe.programs().size());

        const double plain = bestOf(5, [&] {
            ElfFile file(false);
            file.load(path);
        });
        const double demangled = bestOf(5, [&] {
            ElfFile file(true);
            file.load(path);
        });
        std::printf("load, names as stored: %.2f ms\n", plain);
        std::printf("load, names demangled: %.2f ms\n", demangled);

        const auto &symbols = probe.symbolsByAddress();
        std::size_t found = 0;
        const double lookups = bestOf(5, [&] {
            found = 0;
            for (const ElfSymbol *symbol : symbols) {
                found += probe.functionAt(symbol->address() + 1, true, false) != nullptr;
                found += probe.symbolAtOrBefore(symbol->address()) != nullptr;
            }
        });
        std::printf("%zu x 2 look-ups by address: %.2f ms (%zu found)\n", symbols.size(), lookups, found);
    } catch (const HException &e) {
        std::fprintf(stderr, "error: %s\n", e.message.c_str());
        return 1;
    }
    return 0;
}
