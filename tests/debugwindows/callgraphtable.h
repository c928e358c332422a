/*
 * Answers the object-file interface from memory, with real answers for walking a call graph and
 * empty ones for most of the rest. Functions are numbered in the order they are added, and calls,
 * roots and both lookup maps work with those numbers. A walk starts with beginFunctions(), which
 * computes the roots, takes them from nextFunction() until null, and asks getCalledFunctions() for
 * the callees of each symbol.
 */
#pragma once

// An object-file view made from a table of functions (name, frame size) and
// calls ("caller callee ..."), for the call-graph tests and the fuzz
// target. Roots are the functions no other function calls, in table order;
// call sites are numbered from the caller's start address.

#include "objectfile/objectfileinterface.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CallTableView : public ObjectFileInterface
{
public:
    // "name:frame" entries ("-1" unknown) and "caller:callee" calls, in
    // call-site order.
    CallTableView(const QStringList &functions, const QStringList &calls)
    {
        for (const QString &entry : functions) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0);
            // "main:16" gives frame 16; an entry without a colon gives 0, not the unknown -1,
            // because the missing section converts to 0.
            const int frame = entry.section(QLatin1Char(':'), 1, 1).toInt();
            addFunction(name, frame);
        }
        // Calls come after all functions, since addCall() drops a call whose names are not in the
        // index yet.
        for (const QString &call : calls)
            addCall(call.section(QLatin1Char(':'), 0, 0), call.section(QLatin1Char(':'), 1, 1));
    }
    CallTableView() = default;

    // Function 2 starts at 0x1200 and spans 0x100 bytes, so neighbours touch without overlapping.
    // `m_symbols` and `m_calls` grow together, which makes one index valid in both. A repeated
    // name adds a second symbol, and lookups by name then find the later one.
    int addFunction(const QString &name, int frame)
    {
        const int index = int(m_symbols.size());
        m_symbols.push_back(std::make_unique<SymbolInformation>(SymbolKindCode, name, 0x1000 + 0x100 * index, 0x100,
                                                                QString(), QStringLiteral(".text"), QString(), 0,
                                                                false, frame));
        m_index.insert(name, index);
        m_byPointer.insert(m_symbols.back().get(), index);
        m_calls.emplace_back();
        return index;
    }
    void addCall(int caller, int callee)
    {
        // Also catches the -1 that the overload by name passes for an unknown function; such a
        // call is ignored silently.
        if (caller >= 0 && caller < int(m_calls.size()) && callee >= 0 && callee < int(m_symbols.size()))
            m_calls[std::size_t(caller)].push_back(callee);
    }
    void addCall(const QString &caller, const QString &callee)
    {
        addCall(m_index.value(caller, -1), m_index.value(callee, -1));
    }

    bool hasRelocations = true;
    // Counts each beginFunctions() call, including those that return false.
    int rootQuestions = 0;

    int addressBits() const override { return 32; }
    std::uint64_t codeSize() const override { return 0; }
    std::uint64_t dataSize() const override { return 0; }
    std::uint64_t constDataSize() const override { return 0; }
    void rewindSymbols() override {}
    const SymbolInformation *nextSymbol() override { return nullptr; }
    const SymbolInformation *findSymbol(const QString &name) override
    {
        const int index = m_index.value(name, -1);
        return index < 0 ? nullptr : m_symbols[std::size_t(index)].get();
    }
    bool getSegments(std::vector<const SegmentInformation *> &) override { return false; }
    bool getSections(std::vector<const SectionInformation *> &) override { return false; }
    QString getFileName() const override { return QStringLiteral("table.elf"); }
    // With calls main to a and a to b, only main is a root; excluding main leaves none and returns
    // false. Calls made by excluded functions still count, so their callees do not become roots. A
    // function that calls itself counts as called and is no root either.
    bool beginFunctions(const QStringList &excluded) override
    {
        ++rootQuestions;
        m_roots.clear();
        m_cursor = 0;
        QList<bool> called(int(m_symbols.size()), false);
        for (const auto &calls : m_calls) {
            for (int callee : calls)
                called[callee] = true;
        }
        // Checked after the reset, so nextFunction() gives null afterwards instead of roots from
        // an earlier walk.
        if (!hasRelocations)
            return false;
        for (int i = 0; i < int(m_symbols.size()); ++i) {
            if (!called[i] && !excluded.contains(m_symbols[std::size_t(i)]->getName()))
                m_roots.push_back(i);
        }
        return !m_roots.empty();
    }
    const SymbolInformation *nextFunction() override
    {
        return m_cursor < m_roots.size() ? m_symbols[std::size_t(m_roots[m_cursor++])].get() : nullptr;
    }
    bool getCalledFunctions(const SymbolInformation &symbol, std::vector<const SymbolInformation *> &called) override
    {
        // Found by address, so the symbol must be one this view handed out; a copy gives false. A
        // function without calls gives true and adds nothing.
        const int index = m_byPointer.value(&symbol, -1);
        if (index < 0)
            return false;
        // Repeated calls are folded in order of first appearance: callees 2, 3, 2 append 2 and 3.
        // Earlier contents of `called` are kept.
        QList<int> seen;
        for (int callee : m_calls[std::size_t(index)]) {
            if (!seen.contains(callee)) {
                seen.append(callee);
                called.push_back(m_symbols[std::size_t(callee)].get());
            }
        }
        return true;
    }
    QString callGraphMessage() const override
    {
        return hasRelocations ? QStringLiteral("No Static Call Relocations Found")
                              : QStringLiteral("No Relocation Sections Found");
    }

private:
    // Held by pointer so that growth does not move the symbols: `m_byPointer` and callers keep
    // their addresses.
    std::vector<std::unique_ptr<SymbolInformation>> m_symbols;
    QHash<QString, int> m_index;
    QHash<const SymbolInformation *, int> m_byPointer;
    std::vector<std::vector<int>> m_calls;
    std::vector<int> m_roots;
    std::size_t m_cursor = 0;
};
