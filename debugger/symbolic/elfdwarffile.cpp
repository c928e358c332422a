#include "debugger/symbolic/elfdwarffile.h"

#include "debugger/symbolic/elfrelocation.h"
#include "debugger/symbolic/offsetrule.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"

#include <QByteArray>

ElfDwarfFile::ElfDwarfFile(const Path &path) : m_path(path) {}

ElfDwarfFile::~ElfDwarfFile()
{
    // The sections point into the readers' images and the copies: drop them first.
    discardSections();
}

void ElfDwarfFile::load(bool loadDwarf, std::uint32_t offset, bool ignoreAranges, bool ignoreFrame,
                        bool useSections, std::uint32_t limit)
{
    discardSections();
    m_elf = newElfFile(offset, limit);
    m_elf->load(m_path.toString());
    finishLoad(loadDwarf, offset, ignoreAranges, ignoreFrame, useSections, limit);
}

void ElfDwarfFile::loadImage(const QByteArray &image, bool loadDwarf, std::uint32_t offset, bool ignoreAranges,
                             bool ignoreFrame, bool useSections, std::uint32_t limit)
{
    discardSections();
    m_elf = newElfFile(offset, limit);
    m_elf->loadImage(image);
    finishLoad(loadDwarf, offset, ignoreAranges, ignoreFrame, useSections, limit);
}

void ElfDwarfFile::finishLoad(bool loadDwarf, std::uint32_t offset, bool ignoreAranges, bool ignoreFrame,
                              bool useSections, std::uint32_t limit)
{
    m_offset = offset;
    m_limit = limit;
    m_dwarf = newDwarfFile(m_elf->isBigEndian(), !m_elf->is64Bit());
    if (loadDwarf)
        this->loadDwarf(ignoreAranges, ignoreFrame, m_elf->e_type == elf::ET_EXEC);
    m_useSections = useSections;
}

void ElfDwarfFile::loadDwarf(bool ignoreAranges, bool ignoreFrame, bool executable)
{
    if (m_elf && m_dwarf)
        m_dwarf->load(*m_elf, m_offset, ignoreAranges, ignoreFrame, executable);
}

std::unique_ptr<ElfFile> ElfDwarfFile::newElfFile(std::uint32_t offset, std::uint32_t limit)
{
    return std::make_unique<ElfFile>(true, offset, limit);
}

std::unique_ptr<DwarfFile> ElfDwarfFile::newDwarfFile(bool bigEndian, bool is32Bit)
{
    return std::make_unique<DwarfFile>(bigEndian, is32Bit);
}

std::uint64_t ElfDwarfFile::moved(std::uint64_t address) const
{
    return movedAddress(address, m_offset, m_limit);
}

std::uint64_t ElfDwarfFile::entryPoint() const
{
    return m_elf ? moved(m_elf->e_entry) : 0;
}

std::uint32_t ElfDwarfFile::loadOffsetAt(std::uint64_t address) const
{
    return address <= std::uint64_t{m_limit} - 1 ? m_offset : 0;
}

void ElfDwarfFile::dump(QStringList &lines) const
{
    if (!m_elf)
        return;
    m_elf->dumpElfHeader(lines);
    m_elf->dumpProgramHeaders(lines);
    m_elf->dumpSectionHeaders(lines);
}

std::uint64_t ElfDwarfFile::peekUint(std::uint64_t address, unsigned byteCount) const
{
    constexpr std::uint64_t none = ~std::uint64_t{0};
    if (!m_elf || byteCount == 0 || byteCount > 8 || address > none - byteCount)
        return none;
    for (const auto &program : m_elf->programs()) {
        if (program->p_type != elf::PT_LOAD || program->p_filesz == 0)
            continue;
        // Compared by differences, so that no sum can wrap.
        if (address < program->p_vaddr)
            continue;
        const std::uint64_t at = address - program->p_vaddr;
        if (at > program->p_filesz || program->p_filesz - at < byteCount)
            continue;
        if (!program->data || at > program->fileBytes() || program->fileBytes() - at < byteCount)
            return none;
        DataCursor cursor(program->data + at, byteCount, m_elf->byteOrder());
        return cursor.unsignedValue(static_cast<int>(byteCount));
    }
    return none;
}

std::uint32_t ElfDwarfFile::peekUint8(std::uint64_t address) const
{
    const std::uint64_t value = peekUint(address, 1);
    return value == ~std::uint64_t{0} ? ~std::uint32_t{0} : static_cast<std::uint32_t>(value);
}

std::uint32_t ElfDwarfFile::peekUint16(std::uint64_t address) const
{
    const std::uint64_t value = peekUint(address, 2);
    return value == ~std::uint64_t{0} ? ~std::uint32_t{0} : static_cast<std::uint32_t>(value);
}

std::uint32_t ElfDwarfFile::peekUint32(std::uint64_t address) const
{
    return static_cast<std::uint32_t>(peekUint(address, 4));
}

bool ElfDwarfFile::readSections()
{
    if (!m_elf)
        return false;
    if (m_useSections)
        addAllocatedSections();
    else if (m_offset != 0)
        addRelocatedPrograms();
    else
        addProgramSections();
    return true;
}

void ElfDwarfFile::addProgramSections()
{
    for (const auto &program : m_elf->programs()) {
        if (program->p_type != elf::PT_LOAD || program->p_filesz == 0)
            continue;
        QByteArray name;
        for (std::uint32_t i = 0; i < m_elf->getSectionCount(); ++i) {
            const ElfSection &section = *m_elf->getSection(i);
            if ((section.sh_flags & elf::SHF_ALLOC) && section.sh_addr == program->p_paddr
                && section.sh_size == program->p_filesz) {
                name = section.name.toUtf8();
                break;
            }
        }
        // Only the bytes the file holds: a truncated file gives a shorter section.
        const auto size = static_cast<std::uint32_t>(std::min(program->p_filesz, program->fileBytes()));
        sectionList().add(std::make_unique<StandardLoadFileSection>(name, program->p_paddr,
                                                                    program->data ? size : 0, program->data));
    }
}

void ElfDwarfFile::addAllocatedSections()
{
    for (std::uint32_t i = 0; i < m_elf->getSectionCount(); ++i) {
        const ElfSection &section = *m_elf->getSection(i);
        if (!(section.sh_flags & elf::SHF_ALLOC) || section.sh_size == 0 || section.sh_type == elf::SHT_NOBITS)
            continue;
        std::uint64_t address = section.sh_addr;
        for (const auto &program : m_elf->programs()) {
            if (program->p_type != elf::PT_LOAD || program->p_filesz == 0 || section.sh_offset < program->p_offset
                || section.sh_offset - program->p_offset >= program->p_filesz)
                continue;
            // Stored elsewhere than it runs: the section's load address.
            if (program->p_paddr != program->p_vaddr)
                address = section.sh_addr + program->p_paddr - program->p_vaddr;
            break;
        }
        const std::span<const std::uint8_t> bytes = section.bytes();
        sectionList().add(std::make_unique<StandardLoadFileSection>(
            section.name.toUtf8(), moved(address), static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    }
}

void ElfDwarfFile::addRelocatedPrograms()
{
    m_relocatedCopies = copyLoadablePrograms(*m_elf);
    applyArmRelocations(*m_elf, m_relocatedCopies, m_offset, m_limit);
    for (const RelocatedProgram &copy : m_relocatedCopies) {
        sectionList().add(std::make_unique<StandardLoadFileSection>(
            QByteArray(), moved(copy.physicalAddress), static_cast<std::uint32_t>(copy.bytes.size()),
            copy.bytes.data()));
    }
}
