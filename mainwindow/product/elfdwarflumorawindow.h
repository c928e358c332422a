#pragma once

#include "mainwindow/product/lumorawindow.h"

#include <QString>
#include <QStringList>

#include <memory>

class AddressLineIndex;
class ElfDwarfDisassemblyServices;
class ElfDwarfFile;
class ElfDwarfFiles;
class ElfDwarfLoadFileFactory;
class ElfDwarfWindowHelpers;
class ElfFileESClass;
class ElfObjectFileViews;
class ElfSection;

// The product window for targets whose programs are ELF files with DWARF
// debugging information. Over LumoraWindow it registers the object, library
// and executable file types the environment settings name, keeps the cache
// of opened ELF files with the counted object-file views handed out over it,
// supplies the ELF load-file factory and the script class "ElfFile", makes
// the disassembly view of a program file (objdump's or the built-in one) and
// turns code sections into disassembly by the file's processor.
//
// Abstract: the concrete window supplies the project system, the debuggers
// and the importer helper; it overrides the disassemblers of the processors
// it supports.
class ElfDwarfLumoraWindow : public LumoraWindow
{
    Q_OBJECT

public:
    ElfDwarfLumoraWindow(MacroTable *macros, const QString &projectTemplatesFile);
    ~ElfDwarfLumoraWindow() override;

    // The file-dialog patterns of executables ("*.elf;*.axf").
    QString executablePatterns() const { return m_executablePatterns; }
    QString symbolFileFilter() const { return m_executablePatterns; }
    // The filter rows the three file groups added ("Executable Files|elf;axf").
    const QStringList &fileFilterEntries() const { return m_filterEntries; }
    ElfDwarfFiles *elfFiles() const { return m_elfFiles.get(); }
    ElfObjectFileViews *objectFileViews() const { return m_objectViews.get(); }
    // The load parameters of the active project and configuration.
    ElfDwarfWindowHelpers *elfHelpers() const { return m_helpers.get(); }

    // A counted view of an ELF file (see ElfObjectFileViews); null for any
    // other file. Without debug information when `withoutDebugInformation`.
    ObjectFileInterface *openObjectFile(const Path &path, bool withoutDebugInformation) override;
    void closeObjectFile(ObjectFileInterface *file) override;

    // A use of the cached ELF file read with the active project's load
    // parameters; null unless it is an ELF file that can be read.
    ElfDwarfFile *openElfFile(const Path &path);
    // Gives the use back.
    void releaseElfFile(ElfDwarfFile *file);
    // Appends the dump of the file's ELF header.
    virtual void elfHeaderText(ElfDwarfFile *file, QStringList &lines);
    // Appends the disassembly of a code section, with an index entry for each
    // instruction line: by the file's machine number to disassembleARM,
    // disassembleARM64 or disassembleRISCV; machines known but not supported
    // throw HException "<machine> disassembly not supported."; any other
    // machine, and a section of size 0, add nothing.
    virtual void disassembleSection(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                                    AddressLineIndex &index);
    // The processor disassemblers; each throws "<processor> disassembly not
    // supported." here.
    virtual void disassembleARM(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                                AddressLineIndex &index);
    virtual void disassembleRISCV(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                                  AddressLineIndex &index);
    virtual void disassembleARM64(ElfDwarfFile *file, const ElfSection &section, QStringList &lines,
                                  AddressLineIndex &index);

    // Whether disassembleSection disassembles code of some processor; none
    // here, so program files show as objdump shows them.
    virtual bool hasSectionDisassembler() const { return false; }

    // The disassembly view of a file: a load file's view for a load-file
    // type; for a program objdump's while "ElfDwarf/Environment/Use Objdump
    // For Disassembly" is on or no section disassembler exists, else the
    // built-in ELF view.
    CodeEdit *createDisassemblyEditor(FileType *type, const Path &path, ProjectElement *element) override;
    // The view of a load file in the named format.
    CodeEdit *createLoadFileView(const Path &path, const char *formatName, ProjectElement *element,
                                 const QString &configuration);
    // The objdump program of the active project: its resolved
    // "build_toolchain_directory" + "/" + "gcc_prefix" + "objdump"; without
    // a tool-chain directory defaultToolPrefix + "objdump".
    QString objdumpProgram() const;
    virtual QString defaultToolPrefix() const { return QString(); }
    // objdump's options that name the processor of raw load-file bytes
    // ("-m", "arm", ...); none here: load files are not disassembled.
    virtual QStringList loadFileMachineOptions() const { return {}; }

    // The product window's objects, then the script class "ElfFile".
    void addScriptObjects(ESContext *context) override;
    // The solution closed: the views handed out are no longer handed out
    // again, but each stays with its holder until it is given back.
    bool closeSolution() override;

private:
    void registerElfFileTypes();

    std::unique_ptr<ElfDwarfWindowHelpers> m_helpers;
    std::unique_ptr<ElfDwarfFiles> m_elfFiles;
    std::unique_ptr<ElfObjectFileViews> m_objectViews; // over m_elfFiles
    QString m_executablePatterns;
    QStringList m_filterEntries;
    std::unique_ptr<ElfDwarfLoadFileFactory> m_loadFiles;
    std::unique_ptr<ElfFileESClass> m_elfFileClass;
    std::unique_ptr<ElfDwarfDisassemblyServices> m_disassemblyServices;
};
