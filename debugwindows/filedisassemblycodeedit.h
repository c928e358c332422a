#pragma once

// Read-only code editors that show a program file on disk as disassembly:
// the text is built once from the file, an index maps its lines to code
// addresses (shown in the line-number margin), and the view is built again
// only when the file changes (its stamp: time, size and identity).

#include "editor/core/codeedit.h"
#include "support/filestamp.h"

#include <chrono>
#include <memory>

class AddressLineIndex;
class DisassemblyCodeEditParser;
class ElfDwarfFile;
class FileDisassemblyServices;
class ProjectElement;

class FileDisassemblyCodeEdit : public CodeEdit
{
    Q_OBJECT

public:
    FileDisassemblyCodeEdit(QWidget *parent, const Path &path, Qt::WindowFlags flags = {});
    ~FileDisassemblyCodeEdit() override;

    // Builds the text and the index from the file; false when it failed
    // (the view shows why, a box when `reportErrors`).
    virtual bool disassemble(bool reportErrors) = 0;

    // Builds the view when the file exists and changed since the last
    // successful build; a failure is told in a box when `reportErrors`.
    void refreshMarks(bool reportErrors = false);
    // Takes the path as the view's file, then refreshMarks(); true.
    bool load(const Path &path) override;
    // Replaces the text in one transaction and marks the folds; the top
    // line stays where it is.
    void setLines(const QStringList &texts) override;
    // The code address of a line (from 0), -1 for a line without one.
    qint64 lineAddress(int lineIndex) override;
    // Marks the line whose code holds the address and puts the caret on it;
    // false when no line does.
    bool locateAddress(quint64 address);

    const AddressLineIndex *index() const { return m_index.get(); }

protected:
    // The index of the text being built; the old one goes.
    AddressLineIndex &newIndex();

private:
    std::unique_ptr<DisassemblyCodeEditParser> m_parser;
    std::unique_ptr<AddressLineIndex> m_index;
    FileStamp m_fileStamp;
};

// The output of objdump ("-d", "-S" with source lines) on the file,
// reformatted: instruction lines start with four blanks and their bytes,
// the margin shows their addresses.
class ObjdumpDisassemblyCodeEdit : public FileDisassemblyCodeEdit
{
    Q_OBJECT

public:
    ObjdumpDisassemblyCodeEdit(QWidget *parent, const Path &path, const QString &program, bool showSource,
                               Qt::WindowFlags flags = {});

    // Runs objdump within the time budget (a hung one is stopped and the view
    // says so) and keeps at most runProcessOutputLimit bytes of its output
    // (a flood ends with "... output truncated").
    bool disassemble(bool reportErrors) override;
    QString program() const { return m_program; }
    // How long one run may take; runProcessTimeLimit unless set.
    void setTimeBudget(std::chrono::milliseconds budget) { m_timeBudget = budget; }
    void setOutputLimit(qint64 bytes) { m_outputLimit = bytes; }

private:
    QString m_program;
    bool m_showSource;
    std::chrono::milliseconds m_timeBudget;
    qint64 m_outputLimit;
};

// The file read as ELF through the window's services: when "ElfDwarf/
// Environment/Show ELF Header" is on the ELF, program, section and stack
// dumps first; then each program-data section with a size: code sections
// ("section NAME") disassembled by the services, other allocated ones
// (".interp" aside) as hexadecimal rows. A failure ("Error disassembling"
// when asked) empties the view; the file is given back in every case.
class ElfDisassemblyCodeEdit : public FileDisassemblyCodeEdit
{
    Q_OBJECT

public:
    // The services must outlive the view.
    ElfDisassemblyCodeEdit(QWidget *parent, const Path &path, FileDisassemblyServices &services,
                           Qt::WindowFlags flags = {});

    bool disassemble(bool reportErrors) override;

private:
    void build(ElfDwarfFile *file, QStringList &text, AddressLineIndex &index);

    FileDisassemblyServices &m_services;
};

// The file read as a program image of a load-file format ("bin", "ihex",
// "hex", "tihex", "srec"), each section disassembled by the services; a
// binary image is placed at the project's "external_load_address". A
// failure ("Disassembly failure" when asked) empties the view.
class LoadFileDisassemblyCodeEdit : public FileDisassemblyCodeEdit
{
    Q_OBJECT

public:
    LoadFileDisassemblyCodeEdit(QWidget *parent, const Path &path, FileDisassemblyServices &services,
                                const QByteArray &formatName, ProjectElement *element, const QString &configuration,
                                Qt::WindowFlags flags = {});

    bool disassemble(bool reportErrors) override;
    QByteArray formatName() const { return m_formatName; }

private:
    FileDisassemblyServices &m_services;
    QByteArray m_formatName;
    ProjectElement *m_element;
    QString m_configuration;
};
