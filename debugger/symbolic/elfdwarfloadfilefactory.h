#pragma once

#include "debugger/symbolic/elfdwarfloadfilefactoryhelpers.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"

#include <QByteArray>

#include <cstdint>

class ElfDwarfFile;
class ElfDwarfFiles;

// The load-file registry with ELF program images in front of the base
// formats ({"elf", patterns, "Elf"} first). ELF files are recognised by
// their content and opened through the shared cache with the project's load
// parameters (none without a helper: offset 0, no limit, program headers).
//
// open() answers a handle (ElfDwarfLoadFileHandle) on the cached file;
// dropping or closing the handle gives the file back to the cache. The
// helper and the cache belong to the creator and must outlive the factory
// and its handles.
class ElfDwarfLoadFileFactory : public LoadFileFactory
{
public:
    ElfDwarfLoadFileFactory(ElfDwarfLoadFileFactoryHelpers *helper, ElfDwarfFiles *files,
                            const QString &patterns);

    std::unique_ptr<LoadFileInterface> open(const QString &path, const char *format) override;
    // "elf" for a file that begins with the ELF magic, whatever its name;
    // else the base answer by name ending.
    const char *formatForFile(const QString &path) const override;

    // The cached ELF file behind a load file that open() made; null for any
    // other load file.
    static ElfDwarfFile *elfFile(LoadFileInterface *file);

private:
    ElfDwarfLoadFileFactoryHelpers *m_helper;
    ElfDwarfFiles *m_files;
    QByteArray m_patterns; // the format record points into this copy
};

// A load file that stands for one use of a cached ElfDwarfFile: its
// sections are those of the file (the bytes are shared, not copied), and its
// destructor closes the file in the cache. Operations that would change the
// image (makeContiguous, sortSections) change only this handle's list.
class ElfDwarfLoadFileHandle : public LoadFileInterface
{
public:
    ElfDwarfLoadFileHandle(ElfDwarfFiles *files, ElfDwarfFile *file);
    ~ElfDwarfLoadFileHandle() override;

    ElfDwarfFile *file() const { return m_file; }

    bool hasEntryPoint() const override;
    void setEntryPoint(std::uint64_t address) override;
    std::uint64_t entryPoint() const override;
    bool hasAddresses() const override;
    void setLoadAddress(std::uint64_t address) override;
    bool hasLoadOffset() const override;
    std::uint32_t loadOffset() const override;

protected:
    bool readSections() override;

private:
    ElfDwarfFiles *m_files;
    ElfDwarfFile *m_file;
};
