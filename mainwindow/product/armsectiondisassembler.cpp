/*
 * Turns one section of an ARM ELF file into listing lines in objdump's style and records which
 * address each line shows. Capstone is loaded at run time and wrapped in two decoders, one for ARM
 * and one for Thumb. disassemble() walks the section's code and data regions in order, decodes
 * code up to the next symbol heading, and writes data and undecodable units as directives. Each
 * instruction passes through objdumpSpelling() before Listing appends it.
 */
#include "mainwindow/product/armsectiondisassembler.h"

#include "objectfile/armcoderegions.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsection.h"
#include "objectfile/elfsymbol.h"
#include "projectsystems/arm/armattributes.h"
#include "support/addresslineindex.h"
#include "support/dynamiclibrary.h"
#include "support/hexception.h"

#include <capstone/capstone.h>

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <span>

namespace armcapstone {

// Capstone's entry points, from the library loaded on first use: it is
// large, and most sessions never disassemble a section. Named, not local to
// this file: the disassembler's decoder holds them.
struct Capstone
{
    // The types come from Capstone's own header, so calls through these pointers are checked like
    // direct ones. They may be called only while error is empty.
    decltype(&cs_open) open = nullptr;
    decltype(&cs_close) close = nullptr;
    decltype(&cs_disasm) disasm = nullptr;
    decltype(&cs_free) free = nullptr;
    QString error;
};

} // namespace armcapstone

namespace {

using armcapstone::Capstone;

template <typename Function>
void resolve(LibraryHandle library, const char *name, Function &function)
{
    // A symbol that isn't found leaves the pointer null, which loadedCapstone() checks after all
    // four lookups.
    function = reinterpret_cast<Function>(librarySymbol(library, name));
}

const Capstone &loadedCapstone()
{
    // Loading runs once per process, and a failure is remembered too: later decoders get the same
    // error without another attempt. The library isn't closed here because the pointers stay in
    // use.
    static const Capstone capstone = [] {
        Capstone loaded;
        LibraryHandle library = openLibrary(QStringLiteral(TESSARY_CAPSTONE_LIBRARY));
        resolve(library, "cs_open", loaded.open);
        resolve(library, "cs_close", loaded.close);
        resolve(library, "cs_disasm", loaded.disasm);
        resolve(library, "cs_free", loaded.free);
        if (!loaded.open || !loaded.close || !loaded.disasm || !loaded.free)
            loaded.error = libraryError();
        return loaded;
    }();
    return capstone;
}

} // namespace

// One capstone handle for one instruction set.
class ArmSectionDisassembler::Decoder
{
public:
    explicit Decoder(int mode) : m_capstone(loadedCapstone())
    {
        // This has to come before open is called, as the pointers may be null when an error is
        // set.
        if (!m_capstone.error.isEmpty())
            throw HException(QStringLiteral("ARM disassembly not supported: %1").arg(m_capstone.error));
        if (m_capstone.open(CS_ARCH_ARM, cs_mode(mode), &m_handle) != CS_ERR_OK)
            throw HException("ARM disassembly not supported.");
    }
    // Runs only for a handle that was opened, since a constructor that throws leaves no object to
    // destroy.
    ~Decoder() { m_capstone.close(&m_handle); }
    // A copy would close the same handle a second time.
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // Decodes from the start of the bytes until one does not decode; calls
    // `line` for each instruction and answers the bytes used.
    template <typename Line>
    std::size_t run(std::span<const std::uint8_t> bytes, std::uint64_t address, Line line)
    {
        cs_insn *instructions = nullptr;
        // The count of 0 asks for as many instructions as decode; Capstone stops at the first
        // bytes it can't decode. The result is then shorter than the input, and the caller deals
        // with the rest.
        const std::size_t count = m_capstone.disasm(m_handle, bytes.data(), bytes.size(), address, 0, &instructions);
        std::size_t used = 0;
        for (std::size_t i = 0; i < count; ++i) {
            line(instructions[i]);
            used += instructions[i].size;
        }
        // Capstone allocates the array, so it must be released with its own function and the same
        // count. The callback must not keep references to the instructions.
        if (instructions)
            m_capstone.free(instructions, count);
        return used;
    }

private:
    const Capstone &m_capstone;
    csh m_handle = 0;
};

namespace {

bool isMProfile(const ElfFile &elf)
{
    // A file without build attributes is treated as not M-profile.
    const ElfSection *attributes = elf.findSection(QStringLiteral(".ARM.attributes"));
    if (!attributes)
        return false;
    const std::span<const std::uint8_t> bytes = attributes->bytes();
    switch (armAttributesArchitecture(bytes.data(), bytes.size(), elf.byteOrder() == DataCursor::ByteOrder::Big)) {
    case ARMv6M:
    case ARMv7M:
    case ARMv7EM:
    case ARMv8M_Baseline:
    case ARMv8M_Mainline:
    case ARMv81M_Mainline:
        return true;
    default:
        return false;
    }
}

// Headings by offset: the names of the section's symbols that are neither
// mapping symbols nor section or file symbols, in symbol-table order.
std::multimap<std::uint64_t, QString> sectionHeadings(const ElfFile &elf, std::uint32_t sectionIndex,
                                                      const ElfSection &section)
{
    std::multimap<std::uint64_t, QString> headings;
    // In a relocatable file symbol values are already offsets in the section; in other files they
    // are addresses, from which the section's address is subtracted.
    const std::uint64_t base = elf.e_type == elf::ET_REL ? 0 : section.sh_addr;
    const std::uint64_t size = section.bytes().size();
    for (std::uint32_t i = 0; i < elf.getSymbolCount(); ++i) {
        const ElfSymbol &symbol = *elf.getSymbol(i);
        const std::uint8_t type = symbol.type();
        if (symbol.st_shndx != sectionIndex || symbol.name.isEmpty() || symbol.name.startsWith(QLatin1Char('$'))
            || type == elf::STT_SECTION || type == 4 /* STT_FILE */)
            continue;
        // Bit 0 of a function symbol marks Thumb code and is not part of the address: 0x8001 heads
        // the instruction at 0x8000.
        const std::uint64_t value = symbol.st_value & ~std::uint64_t{1};
        // The first test keeps the unsigned subtraction from wrapping round. A symbol exactly at
        // the section's end gets no heading.
        if (value >= base && value - base < size)
            headings.emplace(value - base, symbol.name);
    }
    return headings;
}

std::uint32_t valueAt(std::span<const std::uint8_t> bytes, std::size_t at, int size, bool bigEndian)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        const std::uint32_t byte = bytes[at + std::size_t(i)];
        // The bytes 01 02 give 0x0201 in little-endian order and 0x0102 in big-endian order. The
        // caller makes sure that size bytes are there.
        value |= bigEndian ? byte << (8 * (size - 1 - i)) : byte << (8 * i);
    }
    return value;
}

// Appends one listing line with its index entry.
class Listing
{
public:
    Listing(QStringList &lines, AddressLineIndex &index) : m_lines(lines), m_index(index) {}

    // Headings get no index entry, as they stand for no bytes of their own.
    void heading(const QString &name) { m_lines << QLatin1Char('<') + name + QStringLiteral(">:"); }
    void line(std::uint64_t address, std::uint32_t length, const QString &bytes, const QString &mnemonic,
              const QString &operands)
    {
        QString text = QStringLiteral("    ") + bytes.toUpper().leftJustified(16) + QLatin1Char(' ') + mnemonic;
        if (!operands.isEmpty())
            text += QLatin1Char('\t') + operands;
        m_lines << text;
        // The size is taken after the append, so line numbers in the index start at 1.
        m_index.add(int(m_lines.size()), address, length);
    }

private:
    QStringList &m_lines;
    AddressLineIndex &m_index;
};

// A mnemonic and its operands as Capstone writes them, turned into the
// spelling the tool chain's objdump uses where the two name the same
// encoding differently: the carry conditions "cs" and "cc" (not "hs" and
// "lo"), Thumb's "ldmia"/"stmia", its 32-bit "stmdb sp!" and "ldmia.w sp!"
// (not "push.w"/"pop.w") and "mov.w rd, rm, lsl #n" for a shifted move,
// 16-bit "negs" for a reverse subtraction from 0, and ARM's one-register
// "push {r}"/"pop {r}".
void objdumpSpelling(bool thumb, int size, QString &mnemonic, QString &operands)
{
    QString width;
    // The width suffix is taken off so that the comparisons below see the bare mnemonic. It is put
    // back at the end unless a rule clears or replaces it.
    if (mnemonic.endsWith(QLatin1String(".w")) || mnemonic.endsWith(QLatin1String(".n"))) {
        width = mnemonic.right(2);
        mnemonic.chop(2);
    }
    // "bhs" becomes "bcs" and "blo" becomes "bcc". The length test leaves a mnemonic of only two
    // letters alone.
    if (mnemonic.size() > 2 && (mnemonic.endsWith(QLatin1String("hs")) || mnemonic.endsWith(QLatin1String("lo"))))
        mnemonic = mnemonic.left(mnemonic.size() - 2) + (mnemonic.endsWith(QLatin1String("hs")) ? "cs" : "cc");
    static const QRegularExpression shiftByImmediate(QStringLiteral("^(\\w+), (\\w+), #(0x[0-9a-f]+|\\d+)$"));
    static const QRegularExpression negation(QStringLiteral("^(\\w+), (\\w+), #0$"));
    static const QRegularExpression oneRegisterPush(QStringLiteral("^(\\w+), \\[sp, #-4\\]!$"));
    static const QRegularExpression oneRegisterPop(QStringLiteral("^(\\w+), \\[sp\\], #4$"));
    if (thumb) {
        if (mnemonic == QLatin1String("ldm") || mnemonic == QLatin1String("stm")) {
            mnemonic += QStringLiteral("ia");
        } else if (size == 4 && mnemonic == QLatin1String("push")) {
            // "push.w {r4, r8}" becomes "stmdb sp!, {r4, r8}", without a width, while the matching
            // pop does get ".w".
            mnemonic = QStringLiteral("stmdb");
            operands.prepend(QStringLiteral("sp!, "));
            width.clear();
        } else if (size == 4 && mnemonic == QLatin1String("pop")) {
            mnemonic = QStringLiteral("ldmia");
            operands.prepend(QStringLiteral("sp!, "));
            width = QStringLiteral(".w");
        } else if (size == 4) {
            static const QStringList shifts{"lsl", "lsr", "asr", "ror"};
            const QString shift = mnemonic.left(3);
            const QString rest = mnemonic.mid(3);
            const QRegularExpressionMatch match = shiftByImmediate.match(operands);
            // "lsls.w r0, r1, #2" becomes "movs.w r0, r1, lsl #2". A shift by a register doesn't
            // fit the pattern and keeps its spelling.
            if (shifts.contains(shift) && (rest.isEmpty() || rest == QLatin1String("s")) && match.hasMatch()) {
                mnemonic = QStringLiteral("mov") + rest;
                // Base 0 reads both decimal and 0x notation, so a shift of 0x10 is written as 16.
                operands = match.captured(1) + QStringLiteral(", ") + match.captured(2) + QStringLiteral(", ") + shift
                    + QStringLiteral(" #") + QString::number(match.captured(3).toUInt(nullptr, 0));
                width = QStringLiteral(".w");
            }
        } else if (mnemonic == QLatin1String("rsbs")) {
            // "rsbs r0, r1, #0" becomes "negs r0, r1"; any other constant stays a reverse
            // subtraction.
            if (const QRegularExpressionMatch match = negation.match(operands); match.hasMatch()) {
                mnemonic = QStringLiteral("negs");
                operands = match.captured(1) + QStringLiteral(", ") + match.captured(2);
            }
        }
    } else if (mnemonic == QLatin1String("str") || mnemonic == QLatin1String("ldr")) {
        const bool push = mnemonic == QLatin1String("str");
        // Only a store or load that moves sp by exactly 4 qualifies: "str r4, [sp, #-4]!" becomes
        // "push {r4}".
        const QRegularExpressionMatch match = (push ? oneRegisterPush : oneRegisterPop).match(operands);
        if (match.hasMatch()) {
            mnemonic = push ? QStringLiteral("push") : QStringLiteral("pop");
            operands = QLatin1Char('{') + match.captured(1) + QLatin1Char('}');
        }
    }
    mnemonic += width;
}

QString hexText(std::uint32_t value, int digits)
{
    // Pads with zeros on the left, so 10 with four digits gives "000a".
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

} // namespace

// Throws an HException when either decoder can't be set up, even if the file holds only one
// instruction set. The M-profile mode matters to Thumb alone, since those cores don't run ARM
// code.
ArmSectionDisassembler::ArmSectionDisassembler(const ElfFile &elf)
    : m_elf(elf), m_arm(std::make_unique<Decoder>(CS_MODE_ARM)),
      m_thumb(std::make_unique<Decoder>(CS_MODE_THUMB | (isMProfile(elf) ? CS_MODE_MCLASS : 0)))
{
}

ArmSectionDisassembler::~ArmSectionDisassembler() = default;

void ArmSectionDisassembler::disassemble(std::uint32_t sectionIndex, QStringList &lines, AddressLineIndex &index)
{
    const ElfSection *section = m_elf.getSection(sectionIndex);
    if (!section)
        return;
    const std::span<const std::uint8_t> bytes = section->bytes();
    const bool bigEndian = m_elf.byteOrder() == DataCursor::ByteOrder::Big;
    const std::uint64_t base = section->sh_addr;
    const std::multimap<std::uint64_t, QString> headings = sectionHeadings(m_elf, sectionIndex, *section);
    auto nextHeading = headings.begin();
    Listing listing(lines, index);
    // Headings of every symbol up to the offset come before its line.
    const auto headUpTo = [&](std::uint64_t offset) {
        // The iterator only moves forward, so each heading is written once however often this is
        // called, and offsets have to be passed in rising order.
        for (; nextHeading != headings.end() && nextHeading->first <= offset; ++nextHeading)
            listing.heading(nextHeading->second);
    };
    const auto data = [&](std::uint64_t at, int size) {
        headUpTo(at);
        const std::uint32_t value = valueAt(bytes, std::size_t(at), size, bigEndian);
        // Indexed by size in bytes; only 1, 2 and 4 may be passed.
        static const char *const names[] = {nullptr, ".byte", ".short", nullptr, ".word"};
        listing.line(base + at, std::uint32_t(size), hexText(value, 2 * size), QLatin1String(names[size]),
                     QStringLiteral("0x") + hexText(value, 2 * size));
    };
    const auto dataRun = [&](std::uint64_t at, std::uint64_t end) {
        // Takes the largest units first: 7 bytes become a .word, a .short and a .byte. The offset
        // must not lie beyond the end, as the difference is unsigned.
        for (; end - at >= 4; at += 4)
            data(at, 4);
        for (; end - at >= 2; at += 2)
            data(at, 2);
        if (at < end)
            data(at, 1);
    };
    for (const ArmCodeRegion &region : armCodeRegions(m_elf, sectionIndex)) {
        if (region.kind == ArmCodeRegion::Data) {
            dataRun(region.start, region.end);
            continue;
        }
        const bool thumb = region.kind == ArmCodeRegion::Thumb;
        Decoder &decoder = thumb ? *m_thumb : *m_arm;
        // The smallest instruction size, which is also the step for showing code bytes and for
        // passing over what doesn't decode.
        const int unit = thumb ? 2 : 4;
        std::uint64_t at = region.start;
        while (region.end - at >= std::uint64_t(unit)) {
            // Stop at each heading so that it stands before its instruction.
            const auto heading = headings.upper_bound(at);
            const std::uint64_t stop =
                heading != headings.end() && heading->first < region.end ? heading->first : region.end;
            headUpTo(at);
            const std::size_t used = decoder.run(bytes.subspan(std::size_t(at), std::size_t(stop - at)), base + at,
                                                 [&](const cs_insn &instruction) {
                const std::uint64_t offset = instruction.address - base;
                headUpTo(offset);
                QString shown;
                // Code is shown unit by unit, not byte by byte: the little-endian Thumb bytes 00
                // F0 00 F8 appear as F000F800.
                for (int i = 0; i < instruction.size; i += unit)
                    shown += hexText(valueAt(bytes, std::size_t(offset) + std::size_t(i), unit, bigEndian), 2 * unit);
                QString mnemonic = QLatin1String(instruction.mnemonic);
                QString operands = QLatin1String(instruction.op_str);
                objdumpSpelling(thumb, instruction.size, mnemonic, operands);
                listing.line(instruction.address, instruction.size, shown, mnemonic, operands);
            });
            at += used;
            if (at < stop && region.end - at >= std::uint64_t(unit)) {
                // An undecodable unit is written as data and decoding resumes behind it. When
                // nothing decoded, the unit is written even if it reaches past the next heading,
                // because the loop would otherwise never advance.
                if (used == 0 || at + std::uint64_t(unit) <= stop) {
                    data(at, unit);
                    at += std::uint64_t(unit);
                }
            }
        }
        // A tail shorter than one unit can't be an instruction: 3 bytes left in ARM code become a
        // .short and a .byte.
        if (at < region.end)
            dataRun(at, region.end);
    }
    // Writes the headings still waiting after the last region's lines.
    headUpTo(bytes.size());
}
