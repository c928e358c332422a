// Loading the debugging information of a large ELF file: all units with their
// entry trees, the line tables into the source address map, and the call-frame
// tables, beside llvm-dwarfdump-14 --debug-info --debug-line on the same file.
// The same load over the first half of the units (and of the frame entries)
// shows that loading is linear in the size of the input.
// Usage: bench_dwarf [elf-file] (default: this benchmark's own executable)
#include "objectfile/dwarfelf.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "support/hexception.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// The ELF file's sections, some cut short at a boundary chosen by the caller.
class CutSections : public DwarfSectionSource
{
public:
    explicit CutSections(const ElfFile &elf) : m_sections(elf) {}
    DwarfSection findSection(QByteArrayView name) const override
    {
        DwarfSection section = m_sections.findSection(name);
        const auto cut = m_cuts.find(name.toByteArray());
        if (cut != m_cuts.end())
            section.size = std::min(section.size, cut->second);
        return section;
    }
    void cut(const QByteArray &name, std::uint32_t size) { m_cuts[name] = size; }

private:
    ElfDwarfSections m_sections;
    std::map<QByteArray, std::uint32_t> m_cuts;
};

class SilentDwarfFile : public DwarfFile
{
public:
    using DwarfFile::DwarfFile;
    void message(const char *, ...) override {}
};

// The offset after the first `fraction` of the length-prefixed records of a
// section (units of .debug_info, entries of .eh_frame): a boundary near
// that fraction of the records.
std::uint32_t boundaryAfter(const DwarfSection &section, bool bigEndian, double fraction, int &records,
                            int &total)
{
    DataCursor c = section.cursor(bigEndian);
    std::vector<std::uint32_t> ends;
    while (c.remaining() >= 4) {
        const std::uint32_t length = c.u32();
        if (length == 0xffffffff || !c.skip(length))
            break;
        ends.push_back(std::uint32_t(c.offset()));
    }
    total = int(ends.size());
    records = std::max(1, int(double(ends.size()) * fraction));
    return ends.empty() ? section.size : ends[std::size_t(records - 1)];
}

struct Result
{
    double seconds = 0;
    double loadSeconds = 0; // headers, line tables and frames, before the entry trees
    std::size_t units = 0;
    std::size_t entries = 0;
    std::size_t rows = 0;
    std::size_t fdes = 0;
};

Result loadOnce(const ElfFile &elf, const CutSections &sections)
{
    QElapsedTimer timer;
    timer.start();
    SilentDwarfFile file(elf.isBigEndian(), !elf.is64Bit());
    file.load(sections, 0, false, false, elf.e_type == 2);
    Result result;
    result.loadSeconds = double(timer.nsecsElapsed()) / 1e9;
    for (const auto &unit : file.units()) {
        unit->firstEntry();
        result.entries += unit->entries.size();
    }
    result.rows = file.sourceMap().addressTable().size();
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.units = file.units().size();
    result.fdes = file.debugFrame().fdes().size() + file.ehFrame().fdes().size();
    return result;
}

Result best(const ElfFile &elf, const CutSections &sections)
{
    Result result = loadOnce(elf, sections);
    for (int i = 0; i < 4; ++i) {
        const Result again = loadOnce(elf, sections);
        if (again.seconds < result.seconds)
            result = again;
    }
    return result;
}

void report(const char *what, const Result &r)
{
    std::printf("%-28s %8.3f s (load %6.3f s)  %6zu units  %9zu entries  %8zu line rows  %6zu FDEs\n", what, r.seconds, r.loadSeconds, r.units,
                r.entries, r.rows, r.fdes);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tessary.dwarf.warning=false"));
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationFilePath();
    ElfFile elf;
    try {
        elf.load(path);
    } catch (const HException &e) {
        std::fprintf(stderr, "%s\n", e.message.c_str());
        return 1;
    }
    std::printf("%s\n", qPrintable(path));

    CutSections whole(elf);
    const Result all = best(elf, whole);
    report("DwarfFile, all units", all);

    ElfDwarfSections plain(elf);
    CutSections half(elf);
    int units = 0, totalUnits = 0, frames = 0, totalFrames = 0;
    half.cut(".debug_info",
             boundaryAfter(plain.findSection(".debug_info"), elf.isBigEndian(), 0.5, units, totalUnits));
    for (const char *name : {".eh_frame", ".debug_frame"})
        half.cut(name, boundaryAfter(plain.findSection(name), elf.isBigEndian(), 0.5, frames, totalFrames));
    const Result firstHalf = best(elf, half);
    report("DwarfFile, first half", firstHalf);
    std::printf("half / all: time %.2f, entries %.2f, line rows %.2f\n", firstHalf.seconds / all.seconds,
                double(firstHalf.entries) / double(std::max<std::size_t>(all.entries, 1)),
                double(firstHalf.rows) / double(std::max<std::size_t>(all.rows, 1)));

    // Time per entry over growing prefixes: constant when loading is linear.
    for (double fraction : {0.25, 0.5, 0.75, 1.0}) {
        CutSections part(elf);
        part.cut(".debug_info",
                 boundaryAfter(plain.findSection(".debug_info"), elf.isBigEndian(), fraction, units, totalUnits));
        for (const char *name : {".eh_frame", ".debug_frame"})
            part.cut(name, boundaryAfter(plain.findSection(name), elf.isBigEndian(), fraction, frames, totalFrames));
        const Result r = best(elf, part);
        std::printf("first %3.0f%% of units: %8.3f s  %9zu entries  %6.2f us per entry\n", fraction * 100,
                    r.seconds, r.entries, r.seconds * 1e6 / double(std::max<std::size_t>(r.entries, 1)));
    }

    QProcess dwarfdump;
    dwarfdump.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    dwarfdump.start(QStringLiteral("llvm-dwarfdump-14"), {"--debug-info", "--debug-line", path});
    if (dwarfdump.waitForFinished(-1) && dwarfdump.exitCode() == 0)
        std::printf("%-28s %8.3f s\n", "llvm-dwarfdump-14 --debug-info --debug-line",
                    double(timer.nsecsElapsed()) / 1e9);
    else
        std::printf("llvm-dwarfdump-14 not available\n");
    return 0;
}
