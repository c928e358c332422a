/*
 * Rows added by a test become owned information objects, and the two list queries hand out plain
 * pointers to them in the order they were added. The symbol, function and size queries give fixed
 * empty answers, so a reader that walks symbols stops at once.
 */
#pragma once

// An object file that answers the segments and sections it is given and
// nothing else: the memory usage window's tests and pictures feed it.

#include "objectfile/objectfileinterface.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace buildtest {

struct SectionRow
{
    // Copied into a QString when the row is added, so the text need not outlive that call; it is
    // read as Latin-1.
    const char *name;
    std::uint64_t address;
    std::uint32_t size;
};

class SegmentObjectFile : public ObjectFileInterface
{
public:
    void addSegment(const char *name, std::uint64_t start, std::uint32_t size, std::int32_t used)
    {
        // The size is passed on as a signed 32-bit value, so it has to stay below 0x80000000.
        m_segments.push_back(std::make_unique<SegmentInformation>(QString::fromLatin1(name), QString(), start,
                                                                  std::int32_t(size), used));
    }
    void addSection(const SectionRow &row)
    {
        m_sections.push_back(std::make_unique<SectionInformation>(QString::fromLatin1(row.name), QString(),
                                                                  row.address, std::int32_t(row.size), false));
    }

    int addressBits() const override { return 32; }
    std::uint64_t codeSize() const override { return 0; }
    std::uint64_t dataSize() const override { return 0; }
    std::uint64_t constDataSize() const override { return 0; }
    void rewindSymbols() override {}
    const SymbolInformation *nextSymbol() override { return nullptr; }
    const SymbolInformation *findSymbol(const QString &) override { return nullptr; }
    bool getSegments(std::vector<const SegmentInformation *> &segments) override
    {
        // Appends without clearing: a caller that reuses its vector keeps the earlier pointers in
        // front.
        for (const auto &segment : m_segments)
            segments.push_back(segment.get());
        // False tells the caller that no segment was added; its vector is then as it came.
        return !m_segments.empty();
    }
    bool getSections(std::vector<const SectionInformation *> &sections) override
    {
        for (const auto &section : m_sections)
            sections.push_back(section.get());
        return !m_sections.empty();
    }
    QString getFileName() const override { return QStringLiteral("app.elf"); }
    bool beginFunctions(const QStringList &) override { return false; }
    const SymbolInformation *nextFunction() override { return nullptr; }
    bool getCalledFunctions(const SymbolInformation &, std::vector<const SymbolInformation *> &) override
    {
        return false;
    }
    QString callGraphMessage() const override { return QString(); }

private:
    // Each object has its own allocation, so pointers already handed out stay good when a later
    // row makes the vector grow.
    std::vector<std::unique_ptr<SegmentInformation>> m_segments;
    std::vector<std::unique_ptr<SectionInformation>> m_sections;
};

} // namespace buildtest
