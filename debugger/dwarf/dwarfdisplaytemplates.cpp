// Display templates: XML elements that show a type as a string, the value of
// an expression, the elements of a linked list, a red-black tree or a
// chunked deque, or a set of named expressions. Their attributes are C
// expressions in which HEAD (the displayed object's address) and CURRENT
// (the node in hand) are bound numbers.
#include "debugger/dwarf/dwarfexpressionevaluator.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/expression.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/dwarffile.h"
#include "support/xmldocument.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace DwarfNames;

// What one application of a template works with.
struct DwarfExpressionEvaluator::TemplateRun
{
    const XMLElement *element = nullptr;
    QMap<QString, QString> substitutions;
    QString name;
    QString expression;
    QString typeName; // X
    const DwarfDebuggingInformationEntry *type = nullptr;
    VarInfo *varInfo = nullptr;
    int depth = 0;
    int mark = 0;
    std::uint64_t base = 0; // B, the displayed object's target address

    QString text(const char *attribute) const
    {
        const char *value = element->attribute(attribute);
        return value ? QString::fromUtf8(value) : QString();
    }

    // A container walk: the elements it may show, its Condition, and
    // whether a Length set the limit.
    std::uint64_t limit = 0;
    bool hasLength = false;
    Expression *condition = nullptr;
};

namespace {

bool templateNameMatches(const QString &pattern, const QStringList &parts)
{
    const QStringList patternParts = splitTemplateName(pattern);
    if (patternParts.size() == 1 && !parts.isEmpty())
        return patternParts.front().trimmed() == parts.front().trimmed();
    if (patternParts.size() != parts.size())
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString wanted = patternParts[i].trimmed();
        if (wanted != QLatin1String("*") && wanted != parts[i].trimmed())
            return false;
    }
    return true;
}

} // namespace

const XMLElement *DwarfExpressionEvaluator::findTemplate(const QString &typeName, QStringList &arguments)
{
    const XMLElement *root = templateRoot();
    if (!root)
        return nullptr;
    const QByteArray name = typeName.toUtf8();
    // The templates end at the first node that is not an element.
    for (const XMLNode *node = root->firstChild(); node && node->isElement(); node = node->nextSibling()) {
        const char *pattern = static_cast<const XMLElement *>(node)->attribute("Name");
        if (pattern && name == pattern) {
            arguments = QStringList{typeName};
            return static_cast<const XMLElement *>(node);
        }
    }
    arguments = splitTemplateName(typeName);
    if (arguments.isEmpty())
        return nullptr;
    for (const XMLNode *node = root->firstChild(); node && node->isElement(); node = node->nextSibling()) {
        const char *pattern = static_cast<const XMLElement *>(node)->attribute("Name");
        if (pattern && templateNameMatches(QString::fromUtf8(pattern), arguments))
            return static_cast<const XMLElement *>(node);
    }
    return nullptr;
}

Expression *DwarfExpressionEvaluator::compileTemplateExpression(const QMap<QString, QString> &substitutions,
                                                                const QString &text, bool quiet)
{
    if (text.isEmpty())
        return nullptr;
    const QString expanded = expandTemplateText(substitutions, text);
    if (const auto cached = templateExpressions.find(expanded); cached != templateExpressions.end())
        return cached->second.get();
    std::unique_ptr<Expression> tree;
    try {
        tree = parse(expanded);
    } catch (const ParserException &error) {
        if (!quiet)
            reportMessage(QLatin1String("parsing ") + expanded + QLatin1String(" caused exception ") + error.message());
        return nullptr;
    }
    if (!tree)
        return nullptr;
    Expression *result = tree.get();
    templateExpressions.emplace(expanded, std::move(tree));
    return result;
}

DebugValue DwarfExpressionEvaluator::evaluateBound(Expression *tree, std::uint64_t head, std::uint64_t current)
{
    tree->bind(QStringLiteral("CURRENT"), current);
    tree->bind(QStringLiteral("HEAD"), head);
    return tree->evaluate();
}

std::uint64_t DwarfExpressionEvaluator::evaluateAddress(Expression *tree, std::uint64_t head, std::uint64_t current)
{
    DebugValue value = evaluateBound(tree, head, current);
    if (value.kind() == DebugValue::Marker)
        value.resolve();
    return value.rawBits();
}

bool DwarfExpressionEvaluator::showByTemplate(const QString &name, const QString &expression,
                                              const DwarfDebuggingInformationEntry *type, VarInfo *varInfo, int depth)
{
    if (depth + 1 > maximumTypeDepth)
        return false;
    pendingTypeName.clear();
    TemplateRun run;
    QStringList arguments;
    run.element = builder->templateFor(expression);
    run.typeName = m_dwarfFile ? m_dwarfFile->typeName(stripType(const_cast<DwarfDebuggingInformationEntry *>(type)), 0)
                               : type->name();
    if (!run.element)
        run.element = findTemplate(run.typeName, arguments);
    if (!run.element)
        return false;
    run.substitutions.insert(QStringLiteral("T"), run.typeName);
    for (qsizetype i = 1; i < arguments.size(); ++i)
        run.substitutions.insert(QLatin1Char('T') + QString::number(i - 1), arguments[i].simplified());
    run.substitutions.insert(QStringLiteral("E"), expression);
    run.name = name;
    run.expression = expression;
    run.type = type;
    run.varInfo = varInfo;
    run.depth = depth;

    const char *kind = run.element->name();
    if (std::strcmp(kind, "Type") == 0) {
        const QString other = expandTemplateText(run.substitutions, run.text("Type"));
        int typeDepth = 0;
        const DwarfDebuggingInformationEntry *found =
            m_dwarfFile && !other.isEmpty() ? m_dwarfFile->findType(other, typeDepth) : nullptr;
        return found && showByTemplate(name, expression, found, varInfo, depth + 1);
    }
    run.mark = cursorPosition();
    const std::int32_t size = byteSize(type, depth + 1);
    run.base = varInfo->address + varInfo->offset + std::uint64_t(run.mark);
    bool shown = false;
    if (std::strcmp(kind, "Expr") == 0)
        shown = showTemplateExpression(run);
    else if (std::strcmp(kind, "String") == 0)
        shown = showString(run);
    else if (std::strcmp(kind, "List") == 0)
        shown = showList(run);
    else if (std::strcmp(kind, "RBTree") == 0)
        shown = showTree(run);
    else if (std::strcmp(kind, "Deque") == 0)
        shown = showDeque(run);
    else if (std::strcmp(kind, "Tuple") == 0)
        shown = showTuple(run);
    if (!shown)
        return false;
    if (MemoryBlockInterface *block = currentBlock()) {
        block->seek(std::uint32_t(run.mark));
        block->skip(size);
    }
    return true;
}

// A line for a template's value: a marker is shown as the variable it is,
// anything else as its value; `text` is the expression's text.
void DwarfExpressionEvaluator::showTemplateValue(const TemplateRun &run, const QString &label, const QString &text,
                                                 const DebugValue &value)
{
    if (value.kind() == DebugValue::Marker)
        showVarInfo(label, text, varInfoOf(value.marker()), run.depth + 1);
    else
        addLine(label, text, value, value.typeName(false), QString());
}

void DwarfExpressionEvaluator::showTemplateElement(TemplateRun &run, std::uint64_t index, Expression *data,
                                                   std::uint64_t current)
{
    // The text shows the bound values: it is taken after the evaluation.
    const DebugValue value = evaluateBound(data, run.base, current);
    showTemplateValue(run, QString::number(index), data->toString(), value);
}

bool DwarfExpressionEvaluator::showTemplateExpression(TemplateRun &run)
{
    Expression *tree = compileTemplateExpression(run.substitutions, run.text("Expr"), false);
    if (!tree)
        return false;
    const DebugValue value = evaluateBound(tree, run.base, 0);
    showTemplateValue(run, run.name, tree->toString(), value);
    return true;
}

bool DwarfExpressionEvaluator::showString(TemplateRun &run)
{
    Expression *data = compileTemplateExpression(run.substitutions, run.text("Data"), false);
    Expression *condition = compileTemplateExpression(run.substitutions, run.text("Condition"), false);
    if (condition) {
        Expression *otherwise = compileTemplateExpression(run.substitutions, run.text("Else"), false);
        // A condition without a usable alternative leaves the template unused.
        if (!otherwise)
            return false;
        if (evaluateAddress(condition, run.base, 0) == 0)
            data = otherwise;
    } else if (!run.text("Condition").isEmpty()) {
        return false;
    }
    if (!data)
        return false;
    const DebugValue chosen = evaluateBound(data, run.base, 0);
    if (chosen.kind() != DebugValue::Marker)
        return true;
    VarInfo *text = varInfoOf(chosen.marker());
    const QString addressText = text->toString(0);
    Expression *length = compileTemplateExpression(run.substitutions, run.text("Length"), false);
    std::uint64_t n = length ? evaluateAddress(length, run.base, 0) : 1023;
    n = std::min<std::uint64_t>(n, 1023);
    try {
        if (n == 0) {
            addLine(run.name, run.name, DebugValue("", 1, true, false), QStringLiteral("char *"), addressText);
            return true;
        }
        VarInfo *bytes = newVarInfo(DebugMarkerType::Memory, text->address, text->typeEntry, std::int32_t(n + 1));
        const MemoryStackGuard guard(*this);
        pushVariable(bytes);
        QByteArray buffer(int(n + 1), '\0');
        if (MemoryBlockInterface *block = currentBlock())
            block->readString(int(n + 1), buffer.data());
        addLine(run.name, run.name, DebugValue(buffer.constData(), int(n + 1), true, false), QStringLiteral("char *"),
                addressText);
    } catch (const ParserException &error) {
        addLine(run.name, run.name, DebugValue(error.message(), 0, 0), QStringLiteral("char *"), addressText);
    }
    return true;
}

// The array line of a container: "<" and the template's name before its
// arguments ">".
void *DwarfExpressionEvaluator::openContainer(TemplateRun &run, qint64 count)
{
    const QString prefix = run.typeName.section(QLatin1Char('<'), 0, 0);
    return beginLine(true, run.name, run.expression, DebugValue(QLatin1Char('<') + prefix + QLatin1Char('>'), 0, 0),
              run.typeName, run.varInfo->toString(run.mark), count);
}

// The limit (Length capped, or the default) and Condition of a container,
// and its first node: Head, or the object itself.
std::uint64_t DwarfExpressionEvaluator::startContainer(TemplateRun &run)
{
    Expression *length = compileTemplateExpression(run.substitutions, run.text("Length"), false);
    Expression *head = compileTemplateExpression(run.substitutions, run.text("Head"), false);
    run.condition = compileTemplateExpression(run.substitutions, run.text("Condition"), false);
    run.hasLength = length != nullptr;
    run.limit = length ? std::min(evaluateAddress(length, run.base, run.base), maximumContainerElements)
                       : defaultContainerElements;
    return head ? evaluateAddress(head, run.base, run.base) : run.base;
}

// A walk stops at a null or unreadable node, at the limit, and where the
// Condition fails.
bool DwarfExpressionEvaluator::containerGoesOn(TemplateRun &run, std::uint64_t index, std::uint64_t current)
{
    if (current == 0 || !isReadable(current) || index >= run.limit)
        return false;
    return !run.condition || evaluateAddress(run.condition, run.base, current) != 0;
}

bool DwarfExpressionEvaluator::showList(TemplateRun &run)
{
    Expression *data = compileTemplateExpression(run.substitutions, run.text("Data"), false);
    Expression *next = compileTemplateExpression(run.substitutions, run.text("Next"), false);
    if (!data || !next)
        return false;
    std::uint64_t current = startContainer(run);
    const ScopedListGroup group(builder, openContainer(run, run.hasLength ? qint64(run.limit) : 0), true);
    for (std::uint64_t i = 0; containerGoesOn(run, i, current); ++i) {
        showTemplateElement(run, i, data, current);
        current = evaluateAddress(next, run.base, current);
    }
    return true;
}

// Nodes in key order: each node's in-order successor is found through the
// Left, Right and Parent links. Node addresses wrap at the target's address
// size.
bool DwarfExpressionEvaluator::showTree(TemplateRun &run)
{
    Expression *data = compileTemplateExpression(run.substitutions, run.text("Data"), true);
    if (!data)
        data = compileTemplateExpression(run.substitutions, run.text("Data1"), false);
    Expression *left = compileTemplateExpression(run.substitutions, run.text("Left"), false);
    Expression *right = compileTemplateExpression(run.substitutions, run.text("Right"), false);
    Expression *parent = compileTemplateExpression(run.substitutions, run.text("Parent"), false);
    if (!data || !left || !right || !parent)
        return false;
    const auto link = [&](Expression *tree, std::uint64_t node) {
        return wrapTargetAddress(evaluateAddress(tree, run.base, node));
    };
    const auto usable = [&](std::uint64_t node) { return node != 0 && isReadable(node); };
    std::uint64_t current = wrapTargetAddress(startContainer(run));
    const std::uint64_t limit = run.limit;
    const ScopedListGroup group(builder, openContainer(run, 0), true);
    for (std::uint64_t i = 0; containerGoesOn(run, i, current); ++i) {
        showTemplateElement(run, i, data, current);
        std::uint64_t successor = link(right, current);
        if (usable(successor)) {
            // The leftmost node of the right subtree; a node that is its own
            // left child ends the descent.
            for (std::uint64_t l = link(left, successor), steps = 0; usable(l) && l != successor && steps < limit;
                 l = link(left, successor), ++steps)
                successor = l;
            current = successor;
            continue;
        }
        // Up while coming from a right child; the parent reached is next
        // unless it is the right child of where the climb stopped (a header
        // node above the root).
        std::uint64_t node = current;
        std::uint64_t up = link(parent, node);
        if (!usable(up)) {
            current = 0;
            continue;
        }
        for (std::uint64_t steps = 0; usable(up) && node == link(right, up) && steps < limit; ++steps) {
            node = up;
            up = link(parent, up);
        }
        current = up != link(right, node) ? up : node;
    }
    return true;
}

// Elements in chunks: after each element the next address; at the end of a
// chunk (a target address, wrapped at its size) the next chunk of the map.
bool DwarfExpressionEvaluator::showDeque(TemplateRun &run)
{
    Expression *data = compileTemplateExpression(run.substitutions, run.text("Data"), false);
    Expression *next = compileTemplateExpression(run.substitutions, run.text("Next"), false);
    Expression *chunkSize = compileTemplateExpression(run.substitutions, run.text("ChunkSize"), false);
    Expression *chunkMap = compileTemplateExpression(run.substitutions, run.text("ChunkMap"), false);
    Expression *chunkData = compileTemplateExpression(run.substitutions, run.text("ChunkData"), false);
    Expression *chunkNext = compileTemplateExpression(run.substitutions, run.text("ChunkNext"), false);
    if (!data || !next || !chunkSize || !chunkMap || !chunkData || !chunkNext)
        return false;
    std::uint64_t current = startContainer(run);
    const ScopedListGroup group(builder, openContainer(run, 0), true);
    if (current == 0 || !isReadable(current))
        return true;
    const std::uint64_t chunk = evaluateAddress(chunkSize, run.base, current);
    std::uint64_t map = evaluateAddress(chunkMap, run.base, current);
    std::uint64_t start = map ? evaluateAddress(chunkData, run.base, map) : 0;
    for (std::uint64_t i = 0; containerGoesOn(run, i, current); ++i) {
        showTemplateElement(run, i, data, current);
        current = evaluateAddress(next, run.base, current);
        if (current == wrapTargetAddress(start + chunk)) {
            map = map ? evaluateAddress(chunkNext, run.base, map) : 0;
            start = map ? evaluateAddress(chunkData, run.base, map) : 0;
            current = start;
        }
    }
    return true;
}

// Named expressions, one child each, in the order of their attribute names;
// $(N) numbers them from 0 (the template's Name comes first in that order).
bool DwarfExpressionEvaluator::showTuple(TemplateRun &run)
{
    DebugValue value;
    QString addressText;
    {
        MemoryBlockInterface *block = currentBlock();
        block->seek(std::uint32_t(run.mark));
        value = readRawValue(run.type);
        addressText = run.varInfo->toString(cursorPosition());
    }
    const std::uint64_t head = run.varInfo->address + run.varInfo->offset + std::uint64_t(cursorPosition());
    const ScopedListGroup group(builder,
                                beginLine(false, run.name, run.expression, value, run.typeName, addressText,
                                          byteSize(run.type, 0)),
                                false);
    int k = 0;
    for (const auto &[attributeName, attributeValue] : run.element->attributes()) {
        const int place = k++;
        if (attributeName == "Name")
            continue;
        const QString label = QString::fromUtf8(attributeName);
        const QString text = QString::fromUtf8(attributeValue);
        run.substitutions.insert(QStringLiteral("N"), QString::number(place - 1));
        Expression *tree = compileTemplateExpression(run.substitutions, text, true);
        DebugValue result;
        bool evaluated = false;
        if (tree) {
            try {
                result = evaluateBound(tree, head, 0);
                evaluated = true;
            } catch (const ParserException &) {
            }
        }
        if (!evaluated) {
            // The number as an unsigned literal, for expressions that need one.
            run.substitutions.insert(QStringLiteral("N"), QString::number(place - 1) + QLatin1Char('U'));
            tree = compileTemplateExpression(run.substitutions, text, false);
            // The group stays well formed: the lines so far are the tuple.
            if (!tree)
                return true;
            result = evaluateBound(tree, head, 0);
        }
        const QString treeText = tree->toString();
        if (result.kind() == DebugValue::Marker && treeText == run.expression)
            throw ParserException(QLatin1String("tuple expression for ") + label + QLatin1String(" same as ")
                                  + run.expression);
        showTemplateValue(run, label, treeText, result);
    }
    return true;
}
