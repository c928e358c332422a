#pragma once

#include "debugwindows/filedisassemblyservices.h"

class ElfDwarfLumoraWindow;

// The file disassembly views' services over the ELF/DWARF product window:
// its ELF cache, header dump and section disassemblers, its load-file
// factory and project properties, and load-file bytes disassembled by the
// project's objdump for the window's processor.
class ElfDwarfDisassemblyServices : public FileDisassemblyServices
{
public:
    explicit ElfDwarfDisassemblyServices(ElfDwarfLumoraWindow &window) : m_window(window) {}

    ElfDwarfFile *openElfFile(const Path &path) override;
    void releaseElfFile(ElfDwarfFile *file) override;
    void elfHeaderText(ElfDwarfFile *file, QStringList &lines) override;
    void disassembleSection(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                            AddressLineIndex &index) override;
    std::unique_ptr<LoadFileInterface> openLoadFile(const Path &path, const char *format) override;
    QString projectProperty(ProjectElement *element, const QString &configuration, const char *key) override;
    // objdump -D on the bytes as a raw binary at the address, its output
    // through the objdump view's rewriter; HException "<what> disassembly
    // not supported." when the window names no objdump machine.
    void disassembleBytes(ProjectElement *element, const QString &configuration, std::uint64_t address,
                          QByteArrayView bytes, QStringList &lines, AddressLineIndex &index) override;

private:
    ElfDwarfLumoraWindow &m_window;
};
