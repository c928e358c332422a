// The variables of a scope at once, for the Locals, Autos and Globals
// windows: a variable that cannot be read becomes a line with its error and
// the list goes on.
#include "debugger/dwarf/dwarfexpressionevaluator.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/dwarfscope.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "objectfile/demangle.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"

#include <QHash>

using namespace DwarfNames;

// Mode 2 gathers the external variables of all units plus the statics of the unit at the current
// pc; mode 0 gathers the parameters of the current scope, and other values its locals. Entries are
// collected first and shown afterwards, so an error in one variable cannot disturb the collecting.
void DwarfExpressionEvaluator::listVariables(int mode, VariableListBuilder *listBuilder)
{
    if (!m_dwarfFile || !listBuilder)
        return;
    DwarfScope::EntryList entries;
    if (mode == 2) {
        for (const auto &unit : m_dwarfFile->units())
            collectGlobals(unit->firstEntry(), entries, 0);
        // Without a scope at the current pc the globals found above are still listed; the other
        // modes return with nothing in that case.
        const DwarfScope scope(m_dwarfFile, contextPc());
        if (scope.innermost && scope.innermost->unit)
            collectStatics(scope.innermost->unit->firstEntry(), entries, 0);
    } else {
        const DwarfScope scope(m_dwarfFile, contextPc());
        if (!scope.isUsable())
            return;
        if (mode == 0)
            scope.parameters(entries);
        else
            scope.locals(entries);
    }
    QHash<QString, int> seen;
    for (const DwarfDebuggingInformationEntry *entry : entries) {
        if (isOptimizedAway(entry))
            continue;
        // Globals under their C++ names; the names are made unique after
        // that, so that two file statics of one name stay apart.
        QString name = entry->name();
        DwarfAttributeValue linkage;
        if (mode == 2 && findAttribute(entry, AtLinkageName, linkage)) {
            const QByteArray mangled = linkage.textBytes().toByteArray();
            if (!mangled.isEmpty())
                name = demangle(mangled.constData(), 0);
        }
        // The first use of a name stays plain and later ones are numbered from 1: three variables
        // "x" become "x", "x#1" and "x#2".
        auto counter = seen.find(name);
        if (counter == seen.end())
            seen.insert(name, 1);
        else
            name += QLatin1Char('#') + QString::number(counter.value()++);
        // These members are shared with the rest of the evaluator, and the previous variable may
        // have ended in an exception, so each variable starts with them reset.
        builder = listBuilder;
        pendingTypeName.clear();
        valuePath.clear();
        const std::uint64_t linesBefore = linesShown;
        // Declared outside the try so that the handler can still use the type and location when
        // only the display failed. It stays null when variableInfo() itself throws.
        VarInfo *varInfo = nullptr;
        try {
            varInfo = variableInfo(entry);
            showVarInfo(name, name, varInfo, 0);
        } catch (const ParserException &error) {
            // A changed line count means that part of the item was already listed. That part is
            // dropped first, so the variable appears once, as its error line.
            if (linesShown != linesBefore)
                listBuilder->discardItem();
            addLine(name, name, DebugValue(error.message(), 0, 0),
                    takeTypeName(varInfo ? varInfo->typeEntry : typeOf(entry)),
                    varInfo ? varInfo->toString(0) : QString());
        }
    }
}

// Walks a sibling chain in a loop and recurses only into children, so depth counts nesting and not
// the number of entries. The limit stops the descent on very deep trees.
void DwarfExpressionEvaluator::collectGlobals(const DwarfDebuggingInformationEntry *first,
                                              std::vector<const DwarfDebuggingInformationEntry *> &list, int depth)
{
    if (depth > maximumTypeDepth)
        return;
    for (const DwarfDebuggingInformationEntry *entry = first; entry; entry = entry->nextSibling) {
        DwarfAttributeValue attribute;
        switch (entry->tag) {
        case TagCompileUnit: case TagClass: case TagStructure: case TagNamespace:
            collectGlobals(entry->firstChild, list, depth + 1);
            break;
        case TagMember: case TagVariable: {
            // A member counts when it is marked as a declaration, as static data members are; a
            // variable needs a location. The second lookup reuses the same attribute, so the value
            // tested there is that of AtExternal.
            const bool candidate = entry->tag == TagMember ? findAttribute(entry, AtDeclaration, attribute)
                                                           : findAttribute(entry, AtLocation, attribute);
            if (candidate && findAttribute(entry, AtExternal, attribute) && attribute.value != 0
                && !isOptimizedAway(entry))
                list.push_back(entry);
            break;
        }
        default: break;
        }
    }
}

// Takes named variables that have a location but no AtExternal attribute. Classes, structures and
// functions are not entered, so a static local to a function is not found here.
void DwarfExpressionEvaluator::collectStatics(const DwarfDebuggingInformationEntry *first,
                                              std::vector<const DwarfDebuggingInformationEntry *> &list, int depth)
{
    if (depth > maximumTypeDepth)
        return;
    for (const DwarfDebuggingInformationEntry *entry = first; entry; entry = entry->nextSibling) {
        DwarfAttributeValue attribute;
        if (entry->tag == TagCompileUnit || entry->tag == TagNamespace)
            collectStatics(entry->firstChild, list, depth + 1);
        else if (entry->tag == TagVariable && findAttribute(entry, AtLocation, attribute)
                 && !findAttribute(entry, AtExternal, attribute) && !isOptimizedAway(entry) && !entry->name().isEmpty())
            list.push_back(entry);
    }
}
