#pragma once

#include "debugger/host/tools/hosttooloutput.h"
#include "objectfile/objectfileinterface.h"
#include "support/path.h"

#include <QDateTime>

#include <chrono>
#include <memory>
#include <vector>

// The object-file view of a host program, from the output of the tool
// chain's size and nm programs instead of reading the file itself. The
// figures and the symbols are each computed again only when the file's
// modification time has changed since their tool last ran; a missing file
// runs nothing and answers zero sizes and no symbols. The symbols begin
// with one section symbol per counted section that size lists with an
// address and a size. Segments, sections, functions and the call graph are
// not offered.
//
// A program loaded elsewhere than it was linked for (a position-independent
// one that runs) is described at its run-time addresses once the load
// offset is set: every symbol of a section moves by it, absolute and
// indirect ones stay.
class GCCHostObjectFileInterface : public ObjectFileInterface
{
public:
    // A tool that does not answer within this time is ended (the caller,
    // the user-interface thread, waits for it).
    static constexpr std::chrono::seconds toolTimeLimit{30};

    // `toolDirectory` holds size and nm; empty: the ones found on PATH.
    explicit GCCHostObjectFileInterface(const Path &file, const QString &toolDirectory = QString());
    ~GCCHostObjectFileInterface() override;

    // 64 for an ELF64 file, 32 otherwise.
    int addressBits() const override;
    std::uint64_t codeSize() const override;
    std::uint64_t dataSize() const override;
    std::uint64_t constDataSize() const override;
    void rewindSymbols() override;
    const SymbolInformation *nextSymbol() override;
    // The first symbol of that name that is no section, refreshed as for an
    // enumeration; null when there is none.
    const SymbolInformation *findSymbol(const QString &name) override;
    bool getSegments(std::vector<const SegmentInformation *> &segments) override;
    bool getSections(std::vector<const SectionInformation *> &sections) override;
    QString getFileName() const override;
    bool beginFunctions(const QStringList &functionNames) override;
    const SymbolInformation *nextFunction() override;
    bool getCalledFunctions(const SymbolInformation &symbol, std::vector<const SymbolInformation *> &called) override;
    QString callGraphMessage() const override;

    // Added (modulo 2^64) to the link-time addresses; 0 at first.
    void setLoadOffset(std::uint64_t offset);
    std::uint64_t loadOffset() const { return m_loadOffset; }

private:
    // Runs a tool of the directory on the file; the output lines, or none
    // when it failed.
    QStringList runTool(const QString &tool, QStringList arguments) const;
    // The file's modification time now; null when it does not exist.
    QDateTime modificationTime() const;
    void refreshSizes() const;
    void refreshSymbols();

    Path m_file;
    QString m_toolDirectory;
    mutable QDateTime m_sizesTime;
    mutable SectionSizes m_sizes;
    mutable std::vector<SizeSection> m_sections;
    QDateTime m_symbolsTime;
    std::uint64_t m_loadOffset = 0;
    std::vector<std::unique_ptr<SymbolInformation>> m_symbols;
    std::size_t m_cursor = 0;
};
