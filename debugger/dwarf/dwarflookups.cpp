// Names, qualified names and registers in expressions: the variables they
// stand for in the program.
#include "debugger/dwarf/dwarfexpressionevaluator.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/dwarfscope.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsymbol.h"
#include "support/path.h"

#include <algorithm>
#include <climits>

using namespace DwarfNames;

// An entry found by the source position, the scope or the class is skipped
// when its location is the address 0 (the linker discarded it): the global of
// that name, or the ELF symbol, is taken instead.
MarkerType *DwarfExpressionEvaluator::lookupSymbol(const QString &name)
{
    const auto notFound = [&name]() { return ParserException(name + QStringLiteral(" symbol not found")); };
    if (!m_dwarfFile)
        throw notFound();
    VarInfo *member = nullptr;
    const DwarfDebuggingInformationEntry *candidate = sourcePositionEntry(name);
    if (!candidate)
        candidate = localEntry(name, member);
    if (member)
        return member;
    if (candidate && !isOptimizedAway(candidate))
        return variableInfo(candidate);
    if (const DwarfDebuggingInformationEntry *global = m_dwarfFile->findQualifiedEntry({name});
        global && !isOptimizedAway(global))
        return variableInfo(global);
    const ElfSymbol *symbol = m_elfFile ? m_elfFile->findSymbol(name) : nullptr;
    if (!symbol)
        throw notFound();
    return symbolVariable(*symbol);
}

// The entry of that name declared at the debugger's source position.
const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::sourcePositionEntry(const QString &name)
{
    QString path;
    int line = 0;
    sourcePosition(path, line);
    if (path.isEmpty() || line < 0)
        return nullptr;
    return m_dwarfFile->findEntryInFile(name, path, std::uint64_t(line));
}

// A variable, parameter or function of the scope at the context pc. A local
// that lives in the frame (not at a static address) belongs to the selected
// frame: when that frame runs another function, the name is searched there.
const DwarfDebuggingInformationEntry *DwarfExpressionEvaluator::localEntry(const QString &name, VarInfo *&member)
{
    if (!hasContext())
        return nullptr;
    const DwarfScope scope(m_dwarfFile, contextPc());
    if (!scope.isUsable())
        return nullptr;
    const DwarfDebuggingInformationEntry *found = DwarfScope::findVariable(scope.innermost, scope.function, name);
    const auto *variable = dynamic_cast<const DwarfDebuggingInformationVariable *>(found);
    if (found && (!variable || variable->hasStaticAddress()))
        return found;
    const DwarfDebuggingInformationEntry *function = scope.function;
    if (found) {
        const DwarfScope frame(m_dwarfFile, framePc());
        if (frame.function == scope.function)
            return found;
        if (!frame.isUsable())
            return nullptr;
        if (const auto *again = DwarfScope::findVariable(frame.innermost, frame.function, name))
            return again;
        function = frame.function;
    }
    return classOrEnclosingEntry(function, name, member);
}

// A member of the function's class (a field is a variable resolved through
// "this" when used, a static member the global of the qualified name), else
// a variable, parameter or function of the function or the scopes around it
// (namespaces, the unit).
const DwarfDebuggingInformationEntry *
DwarfExpressionEvaluator::classOrEnclosingEntry(const DwarfDebuggingInformationEntry *function, const QString &name,
                                                VarInfo *&member)
{
    if (const DwarfDebuggingInformationEntry *owner = classOfFunction(function)) {
        if (const DwarfDebuggingInformationEntry *child = findNamedChild(owner, name, true, 0)) {
            if (child->tag == TagMember) {
                member = variableInfo(child);
                return nullptr;
            }
            if (child->tag == TagVariable)
                if (const auto *global = m_dwarfFile->findQualifiedEntry({owner->name(), name}))
                    return global;
        }
    }
    return DwarfScope::findVariable(function, nullptr, name);
}

// A data object of the symbol table is typed by its size: a number of 1, 2,
// 4 or 8 bytes, else an array of bytes; a size of 0 (an object the assembler
// gave no size) is one word. Other symbols are their address.
VarInfo *DwarfExpressionEvaluator::symbolVariable(const ElfSymbol &symbol)
{
    constexpr std::uint8_t dataObject = 1; // STT_OBJECT
    if (symbol.type() != dataObject)
        return newVarInfo(DebugMarkerType::Constant, symbol.st_value, baseTypes.unsignedIntType, wordSize);
    const std::uint64_t size = symbol.st_size == 0 ? std::uint64_t(wordSize) : symbol.st_size;
    const DwarfDebuggingInformationEntry *type = nullptr;
    switch (size) {
    case 1: type = baseTypes.unsignedCharType; break;
    case 2: type = baseTypes.unsignedShortType; break;
    case 4: type = baseTypes.longType; break;
    case 8: type = baseTypes.unsignedLongLongType; break;
    default: type = madeUpArray(baseTypes.unsignedCharType, {(size - 1) & 0xffffffffu}, std::nullopt); break;
    }
    return newVarInfo(DebugMarkerType::Memory, symbol.st_value, type,
                      std::int32_t(std::min<std::uint64_t>(size, INT32_MAX)));
}

MarkerType *DwarfExpressionEvaluator::lookupScopedSymbol(const QStringList &names)
{
    if (names.isEmpty())
        throw ParserException(QStringLiteral(" symbol not found"));
    const DwarfDebuggingInformationEntry *entry = m_dwarfFile ? m_dwarfFile->findQualifiedEntry(names) : nullptr;
    if (!entry && m_dwarfFile) {
        // The longest type the leading parts name, then members below it.
        const DwarfDebuggingInformationEntry *current = nullptr;
        qsizetype next = 0;
        for (qsizetype joined = 1; joined <= names.size() && !current; ++joined) {
            int depth = 0;
            current = m_dwarfFile->findType(names.mid(0, joined).join(QStringLiteral("::")), depth);
            next = joined;
        }
        for (qsizetype i = next; current && i < names.size(); ++i)
            current = findNamedChild(current, names[i], false, 0);
        entry = current;
    }
    if (entry) {
        if (isOptimizedAway(entry))
            throw ParserException(QStringLiteral("optimized away"));
        return variableInfo(entry);
    }
    MarkerType *first = lookupSymbol(names.first());
    return scopedMember(first, names.mid(1)).marker();
}

MarkerType *DwarfExpressionEvaluator::lookupRegister(const QString &name)
{
    const std::int64_t number = std::int32_t(registerNumber(name));
    if (number < 0)
        throw ParserException(QStringLiteral("unknown register"));
    return newVarInfo(DebugMarkerType::Register, std::uint64_t(number), baseTypes.unsignedIntType,
                      byteSize(baseTypes.unsignedIntType, 0));
}

// The first source file whose name ends in the text at a '/' (or is the
// text): main.c names /src/app/main.c but not /src/other/xmain.c.
DebugValue DwarfExpressionEvaluator::addressOfLine(const QString &fileText, int line)
{
    if (!m_dwarfFile)
        throw ParserException(QStringLiteral("filename not found"));
    const QStringList files = m_dwarfFile->sourceFiles();
    const auto named = std::find_if(files.begin(), files.end(), [&fileText](const QString &file) {
        return file == fileText
            || (file.endsWith(fileText)
                && (fileText.startsWith(QLatin1Char('/')) || file.at(file.size() - fileText.size() - 1) == QLatin1Char('/')));
    });
    if (named == files.end() || fileText.isEmpty())
        throw ParserException(QStringLiteral("filename not found"));
    QList<std::uint64_t> addresses;
    if (!m_dwarfFile->sourceMap().findAddresses(Path(*named), line, addresses) || addresses.isEmpty())
        throw ParserException(QStringLiteral("linenumber not found"));
    const std::uint64_t lowest = *std::min_element(addresses.begin(), addresses.end());
    return DebugValue(quint64(wrapTargetAddress(lowest)), targetAddressSize() >= 8 ? 8 : 4);
}

// The function holding the address the variable holds.
DebugValue DwarfExpressionEvaluator::symbolAt(MarkerType *marker)
{
    VarInfo *v = varInfoOf(marker);
    const std::uint64_t address = readPointer(v);
    v->location = DebugMarkerType::Constant;
    v->address = address;
    v->offset = 0;
    DwarfDebuggingInformationSubprogram *function = m_dwarfFile ? m_dwarfFile->findFunctionAt(address) : nullptr;
    if (!function)
        return DebugValue();
    return DebugValue(newVarInfo(DebugMarkerType::Constant, address, function, wordSize));
}
