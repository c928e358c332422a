// Opens ELF program images as load files and walks their object-file view:
// loading, the relocated segments (one REL entry per word), the section
// lists, the symbol walk, root functions and stack sizes. Generated ARM
// images of 10,000 and 100,000 functions show how the time grows (linear
// work keeps "growth" near 10); a file named on the command line is timed
// once as it is.
// Usage: bench_elfloadfile [file]
#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <cstdio>

namespace {

void put(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i)));
}

// A 32-bit ARM executable: .text of n functions of 8 bytes (a word that
// names the next function), .rel.text with one ABS32 entry per function,
// .symtab, .strtab and .shstrtab; one PT_LOAD over .text.
QByteArray armImage(quint32 functions)
{
    const quint32 base = 0x8000;
    QByteArray text;
    QByteArray rel;
    QByteArray symtab(16, '\0');
    QByteArray strtab(1, '\0');
    for (quint32 i = 0; i < functions; ++i) {
        put(text, base + 8 * ((i + 1) % functions), 4);
        put(text, 0, 4);
        put(rel, base + 8 * i, 4);
        put(rel, 2, 4); // R_ARM_ABS32
        const QByteArray name = "function_" + QByteArray::number(i);
        put(symtab, quint64(strtab.size()), 4);
        put(symtab, base + 8 * i, 4);
        put(symtab, 8, 4);
        symtab.append(char(0x12)).append(char(0));
        put(symtab, 1, 2);
        strtab += name + '\0';
    }
    const QByteArray shstrtab("\0.text\0.rel.text\0.symtab\0.strtab\0.shstrtab\0", 43);
    const quint32 nameOffsets[] = {0, 1, 7, 17, 25, 33};
    QByteArray image(52 + 32, '\0');
    const QByteArray *contents[] = {&text, &rel, &symtab, &strtab, &shstrtab};
    quint32 offsets[5];
    for (int i = 0; i < 5; ++i) {
        while (image.size() % 4)
            image.append('\0');
        offsets[i] = quint32(image.size());
        image += *contents[i];
    }
    while (image.size() % 4)
        image.append('\0');
    const quint32 shoff = quint32(image.size());
    image += QByteArray(40, '\0');
    const quint32 types[] = {1, 9, 2, 3, 3};
    const quint32 flags[] = {6, 0, 0, 0, 0};
    const quint32 links[] = {0, 3, 4, 0, 0};
    const quint32 infos[] = {0, 1, 1, 0, 0};
    for (int i = 0; i < 5; ++i) {
        put(image, nameOffsets[i + 1], 4);
        put(image, types[i], 4);
        put(image, flags[i], 4);
        put(image, i == 0 ? base : 0, 4);
        put(image, offsets[i], 4);
        put(image, quint64(contents[i]->size()), 4);
        put(image, links[i], 4);
        put(image, infos[i], 4);
        put(image, 4, 4);
        put(image, i == 2 ? 16 : (i == 1 ? 8 : 0), 4);
    }
    QByteArray header("\x7f" "ELF\x01\x01\x01", 7);
    header += QByteArray(9, '\0');
    put(header, 2, 2);   // ET_EXEC
    put(header, 40, 2);  // EM_ARM
    put(header, 1, 4);
    put(header, base, 4);
    put(header, 52, 4);  // e_phoff
    put(header, shoff, 4);
    put(header, 0x5000000, 4);
    put(header, 52, 2);
    put(header, 32, 2);
    put(header, 1, 2);
    put(header, 40, 2);
    put(header, 6, 2);
    put(header, 5, 2);
    QByteArray program;
    put(program, 1, 4);
    put(program, offsets[0], 4);
    put(program, base, 4);
    put(program, base, 4);
    put(program, quint64(text.size()), 4);
    put(program, quint64(text.size()), 4);
    put(program, 5, 4);
    put(program, 4, 4);
    image.replace(0, header.size(), header);
    image.replace(52, program.size(), program);
    return image;
}

// One pass of everything the debugger and the windows read; milliseconds.
double run(const Path &path, const std::function<void(ElfDwarfFile &)> &load, std::size_t &symbols)
{
    QElapsedTimer timer;
    timer.start();
    for (const bool useSections : {false, true}) {
        ElfDwarfFile file{path};
        load(file);
        file.sections();
        if (useSections)
            continue;
        ElfDwarfObjectFileInterface view(&file);
        symbols = 0;
        while (view.nextSymbol())
            ++symbols;
        std::vector<const SegmentInformation *> segments;
        view.getSegments(segments);
        std::vector<const SectionInformation *> sections;
        view.getSections(sections);
        view.beginFunctions({});
        while (const SymbolInformation *root = view.nextFunction())
            root->stackUsageText();
    }
    return timer.nsecsElapsed() / 1e6;
}

double bestOf(int runs, const Path &path, const std::function<void(ElfDwarfFile &)> &load, std::size_t &symbols)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, run(path, load, symbols));
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        double times[2] = {};
        const quint32 sizes[2] = {10000, 100000};
        for (int i = 0; i < 2; ++i) {
            const QByteArray image = armImage(sizes[i]);
            std::size_t symbols = 0;
            times[i] = bestOf(3, Path(QStringLiteral("generated.elf")), [&](ElfDwarfFile &file) { file.loadImage(image, false, 0x1000, false, false, false, 0); },
                              symbols);
            std::printf("ARM image, %u functions, relocated: %.1f ms, %.2f us/function (%zu symbols listed)\n",
                        sizes[i], times[i], times[i] * 1000 / sizes[i], symbols);
        }
        std::printf("growth %.1f\n", times[1] / times[0]);
        if (argc > 1) {
            const QString path = QString::fromLocal8Bit(argv[1]);
            std::size_t symbols = 0;
            const double ms = bestOf(3, Path(path),
                                     [&](ElfDwarfFile &file) { file.load(true, 0, false, false, false, 0); }, symbols);
            std::printf("%s with DWARF: %.1f ms (%zu symbols listed)\n", argv[1], ms, symbols);
        }
    } catch (const HException &e) {
        std::fprintf(stderr, "error: %s\n", e.message.c_str());
        return 1;
    }
    return 0;
}
