#pragma once

// What the ELF and load-file disassembly views ask of the product window
// that makes them: the ELF program opened through its cache, the header
// dump, the section disassembler by processor, the load-file reader and the
// disassembler of a load file's bytes. The window implements it; the views
// hold it for their life.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class AddressLineIndex;
class ElfDwarfFile;
class ElfSection;
class LoadFileInterface;
class Path;
class ProjectElement;

class FileDisassemblyServices
{
public:
    virtual ~FileDisassemblyServices() = default;

    // A use of the ELF program; null when it is no ELF file or cannot be read.
    virtual ElfDwarfFile *openElfFile(const Path &path) = 0;
    virtual void releaseElfFile(ElfDwarfFile *file) = 0;
    virtual void elfHeaderText(ElfDwarfFile *file, QStringList &lines) = 0;
    // Appends the disassembly of a code section: instruction lines start
    // with four blanks and have one index entry each (line from 1 in the
    // whole text). Throws HException with the reason when it cannot.
    virtual void disassembleSection(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                                    AddressLineIndex &index) = 0;

    // The file read in the named load-file format; throws HException when it
    // cannot be read, null for a format nobody reads.
    virtual std::unique_ptr<LoadFileInterface> openLoadFile(const Path &path, const char *format) = 0;
    // A project property as set for the configuration; empty without one.
    virtual QString projectProperty(ProjectElement *element, const QString &configuration, const char *key) = 0;
    // Appends the disassembly of bytes at the address, as disassembleSection.
    virtual void disassembleBytes(ProjectElement *element, const QString &configuration, std::uint64_t address,
                                  QByteArrayView bytes, QStringList &lines, AddressLineIndex &index) = 0;
};
