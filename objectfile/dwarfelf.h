#pragma once

#include "objectfile/dwarfsection.h"

class ElfFile;

// The debugging sections of a loaded ELF file, by exact section name.
class ElfDwarfSections : public DwarfSectionSource
{
public:
    explicit ElfDwarfSections(const ElfFile &elf) : m_elf(elf) {}
    DwarfSection findSection(QByteArrayView name) const override;
    bool hasSectionAtZero() const override;

private:
    const ElfFile &m_elf;
};
