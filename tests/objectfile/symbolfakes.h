/*
 * Stands in for a loaded object file without reading one. FakeObjectFile owns the symbols and
 * hands out plain pointers to them, either one after another through a cursor or by name. These
 * pointers are valid until release() or the object's destruction. FakeSymbol carries a marker
 * letter that answers the code and data questions directly, independent of kind and section.
 */
#pragma once

// A hand-made object-file view for the Symbols window's tests: it hands out
// the symbols it was given, in order, and frees them when released (so that
// a row still pointing at one after the release is caught under ASan).

#include "objectfile/objectfileinterface.h"

#include <memory>
#include <vector>

// A symbol whose code, const and data markers are set by hand.
class FakeSymbol : public SymbolInformation
{
public:
    // memory is 'c' for code, 'r' for read-only and 'd' for writable data; with the default 0 all
    // three questions are answered with no. The fixed 7 goes to the base class in place of a value
    // the caller could choose.
    FakeSymbol(std::int32_t kind, const QString &name, std::uint64_t start, std::uint32_t size,
               const QString &section, const QString &file, char memory = 0, std::int32_t stack = -1,
               const QString &type = QString(), bool isLocal = false)
        : SymbolInformation(kind, name, start, size, type, section, file, 7, isLocal, stack), m_memory(memory)
    {
    }
    bool isCode() const override { return m_memory == 'c'; }
    bool isReadOnlyData() const override { return m_memory == 'r'; }
    bool isReadWriteData() const override { return m_memory == 'd'; }

private:
    char m_memory;
};

// The symbol walk, the name look-up and the file name carry data; the other queries answer with
// zero, false, null or an empty text.
class FakeObjectFile : public ObjectFileInterface
{
public:
    explicit FakeObjectFile(const QString &fileName = QStringLiteral("/build/prog.elf")) : m_fileName(fileName) {}

    // Takes ownership and returns the object itself, so calls can be chained.
    FakeObjectFile &add(std::unique_ptr<SymbolInformation> symbol)
    {
        m_symbols.push_back(std::move(symbol));
        return *this;
    }
    FakeObjectFile &add(std::int32_t kind, const QString &name, std::uint64_t start, std::uint32_t size,
                        const QString &section, const QString &file, char memory = 0, std::int32_t stack = -1)
    {
        return add(std::make_unique<FakeSymbol>(kind, name, start, size, section, file, memory, stack));
    }
    // Frees every symbol handed out.
    void release() { m_symbols.clear(); }

    int addressBits() const override { return 32; }
    std::uint64_t codeSize() const override { return 0; }
    std::uint64_t dataSize() const override { return 0; }
    std::uint64_t constDataSize() const override { return 0; }
    void rewindSymbols() override { m_cursor = 0; }
    // Returns null at the end, and again on further calls until rewindSymbols(). release() leaves
    // the cursor where it is, so rewind before walking a refilled list.
    const SymbolInformation *nextSymbol() override
    {
        return m_cursor < m_symbols.size() ? m_symbols[m_cursor++].get() : nullptr;
    }
    const SymbolInformation *findSymbol(const QString &name) override
    {
        // With duplicate names the one added first wins. The cursor of nextSymbol() is not
        // touched.
        for (const auto &symbol : m_symbols) {
            if (symbol->getName() == name)
                return symbol.get();
        }
        return nullptr;
    }
    bool getSegments(std::vector<const SegmentInformation *> &) override { return false; }
    bool getSections(std::vector<const SectionInformation *> &) override { return false; }
    QString getFileName() const override { return m_fileName; }
    bool beginFunctions(const QStringList &) override { return false; }
    const SymbolInformation *nextFunction() override { return nullptr; }
    bool getCalledFunctions(const SymbolInformation &, std::vector<const SymbolInformation *> &) override
    {
        return false;
    }
    QString callGraphMessage() const override { return QString(); }

private:
    QString m_fileName;
    std::vector<std::unique_ptr<SymbolInformation>> m_symbols;
    std::size_t m_cursor = 0;
};
