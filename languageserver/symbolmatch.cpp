/*
 * Ranks the symbols of a server's answer against a search and turns them into flat rows for a
 * tree. The state between the two steps lives in the JSON itself: a marker writes "match" into the
 * symbols, and symbolRows later reads it from the same value, so marking has to come first.
 * RowCollector builds a temporary tree from the marked symbols and flattens it into a list linked
 * by parent indexes. Row paths are computed from those links. Reference answers take a separate
 * way, without marks.
 */
#include "languageserver/symbolmatch.h"

#include "languageserver/protocolnames.h"
#include "support/json.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace LanguageServer {

SymbolQuery::SymbolQuery(const QString &text)
{
    m_filterWords = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "get  size int" gives the query "get" and the filter words "size" and "int". Text of spaces
    // alone has no first word to take and leaves the query empty.
    if (!m_filterWords.isEmpty())
        m_query = m_filterWords.takeFirst();
}

namespace {

const QString nameKey = QStringLiteral("name");
const QString childrenKey = QStringLiteral("children");
const QString matchKey = QStringLiteral("match");
const QString kindKey = QStringLiteral("kind");
const QString locationKey = QStringLiteral("location");

bool hasEveryWord(const QString &name, const QStringList &words)
{
    // An empty word list passes, so a search of one word is not filtered.
    return std::all_of(words.begin(), words.end(),
                       [&name](const QString &word) { return name.contains(word, Qt::CaseInsensitive); });
}

void setMark(JSON::Value &symbol, int level)
{
    symbol.insertMember(matchKey).setNumber(level);
}

int markOf(const JSON::Value &symbol)
{
    return JSON::truncatedToInt(symbol.numberAt(matchKey));
}

// The name's own level: 2 when it starts with the query, 1 when it holds
// it later, both only when it also holds every filter word.
int ownLevel(const QString &name, const SymbolQuery &query)
{
    if (name.isEmpty())
        return 0;
    // The leftmost place is found, so 0 means that the name starts with the query. For "get",
    // "getSize" gives 2 and "widget" gives 1. An empty query is found at 0 and gives 2 for a name
    // that passes the filter.
    const qsizetype at = name.indexOf(query.query(), 0, Qt::CaseInsensitive);
    if (at < 0 || !hasEveryWord(name, query.filterWords()))
        return 0;
    return at == 0 ? 2 : 1;
}

int markDocumentSymbol(JSON::Value &symbol, const SymbolQuery &query, int &budget, int depth)
{
    if (!symbol.isObject())
        return 0;
    // Stops before the children are visited. Top-level symbols have depth 0, so depth 256 is still
    // examined and 257 is not.
    if (budget < 1 || depth > maximumSymbolDepth) {
        setMark(symbol, 0);
        return 0;
    }
    int result = ownLevel(symbol.stringAt(nameKey), query);
    // The elements are owned by the symbol; const only guards the vector.
    for (const auto &child : symbol.arrayAt(childrenKey))
        result = std::max(result, markDocumentSymbol(*child, query, budget, depth + 1));
    // The budget is tested again because the children, marked first, may have spent the rest of it
    // since the check above. For "get", a class "Box" with a child "getSize" takes two marks: the
    // child's 2, then the same 2 for "Box".
    if (result > 0 && budget > 0) {
        --budget;
        setMark(symbol, result);
    } else {
        setMark(symbol, 0);
    }
    return result;
}

// Whether the symbol or one of its children matched.
bool markWorkspaceSymbol(JSON::Value &symbol, const SymbolQuery &query, int depth)
{
    if (!symbol.isObject())
        return false;
    if (depth > maximumSymbolDepth) {
        setMark(symbol, 0);
        return false;
    }
    bool childMatched = false;
    // The call stands left of || so that it runs for each child. The other way round, the first
    // match would cut off the later calls and leave those siblings with whatever "match" they came
    // with.
    for (const auto &child : symbol.arrayAt(childrenKey))
        childMatched = markWorkspaceSymbol(*child, query, depth + 1) || childMatched;
    const QString &name = symbol.stringAt(nameKey);
    const bool matched = !childMatched && !name.isEmpty() && hasEveryWord(name, query.filterWords());
    setMark(symbol, matched ? 1 : 0);
    return childMatched || matched;
}

const JSON::Value &memberOrNull(const JSON::Value &object, const QString &name)
{
    // Static, because the function returns a reference that must outlive the call.
    static const JSON::Value null;
    const JSON::Value *member = object.member(name);
    return member ? *member : null;
}

// A tree node while the rows are collected; flattened in tree order.
struct RowNode
{
    SymbolRow row;
    std::vector<RowNode> children;
};

void readSymbol(const JSON::Value &symbol, SymbolRow &row)
{
    row.kind = readInteger(symbol, kindKey);
    const QString &name = symbol.stringAt(nameKey);
    const JSON::Value *location = symbol.member(locationKey);
    // "location" tells the two answer forms apart: a symbol without it is read as a document
    // symbol, with its own ranges and detail.
    if (!location) {
        row.documentSymbol = true;
        row.name = name;
        readRange(memberOrNull(symbol, QStringLiteral("range")), row.range);
        readRange(memberOrNull(symbol, QStringLiteral("selectionRange")), row.selectionRange);
        row.detail = symbol.stringAt(QStringLiteral("detail"));
        return;
    }
    const QString &container = symbol.stringAt(QStringLiteral("containerName"));
    // Container "Box" and name "size" give "Box::size".
    row.name = container.isEmpty() ? name : container + QStringLiteral("::") + name;
    row.uri = location->stringAt(QStringLiteral("uri"));
    readRange(memberOrNull(*location, QStringLiteral("range")), row.range);
    row.selectionRange = row.range;
}

// A symbol row with the children of the same mark under it (document
// symbols only: a workspace symbol lists no children).
RowNode symbolNode(const JSON::Value &symbol, int level, int depth)
{
    RowNode node;
    readSymbol(symbol, node.row);
    if (!node.row.documentSymbol || depth >= maximumSymbolDepth)
        return node;
    const JSON::Array &children = symbol.arrayAt(childrenKey);
    // Counts children of either mark, while the loop below adds just those whose mark equals the
    // level: a symbol marked 2 does not list its children marked 1.
    node.row.expanded = !children.empty();
    for (const auto &child : children)
        if (child->isObject() && markOf(*child) == level)
            node.children.push_back(symbolNode(*child, level, depth + 1));
    return node;
}

// Gathers symbol trees over one or more addLevel calls and then hands them out through rows().
// That call moves the rows out of the nodes, so it is made once, at the end.
class RowCollector
{
public:
    explicit RowCollector(bool grouped) : m_grouped(grouped) {}

    void addLevel(const JSON::Array &symbols, int level)
    {
        for (const auto &symbol : symbols)
            if (symbol->isObject() && markOf(*symbol) == level)
                add(symbolNode(*symbol, level, 0));
    }

    QList<SymbolRow> rows()
    {
        QList<SymbolRow> out;
        for (RowNode &node : m_topLevel)
            flatten(node, -1, out);
        return out;
    }

private:
    void add(RowNode node)
    {
        if (!m_grouped) {
            node.row.expanded = true;
            m_topLevel.push_back(std::move(node));
            return;
        }
        QString group = symbolKindGroupName(node.row.kind);
        if (group.isEmpty())
            group = QStringLiteral("Other");
        // The map holds positions in m_topLevel, not pointers, because adding a group can
        // reallocate the vector.
        auto found = m_groups.constFind(group);
        size_t index = 0;
        if (found == m_groups.constEnd()) {
            RowNode groupNode;
            groupNode.row.group = true;
            groupNode.row.name = group;
            groupNode.row.kind = node.row.kind;
            groupNode.row.expanded = true;
            // Taken before the push, so it is the position the new group is about to get.
            index = m_topLevel.size();
            m_groups.insert(group, index);
            m_topLevel.push_back(std::move(groupNode));
        } else {
            index = found.value();
        }
        m_topLevel[index].children.push_back(std::move(node));
    }

    static void flatten(RowNode &node, int parent, QList<SymbolRow> &out)
    {
        node.row.parent = parent;
        // The size before the append is this row's own index, which its children then store as
        // their parent. A group with two symbols gives the parents -1, 0, 0.
        const int index = int(out.size());
        out.append(std::move(node.row));
        for (RowNode &child : node.children)
            flatten(child, index, out);
    }

    bool m_grouped;
    std::vector<RowNode> m_topLevel;
    QHash<QString, size_t> m_groups;
};

} // namespace

void markDocumentSymbols(JSON::Value &result, const SymbolQuery &query)
{
    int budget = documentSymbolBudget;
    for (const auto &symbol : result.toArray())
        markDocumentSymbol(*symbol, query, budget, 0);
}

void markWorkspaceSymbols(JSON::Value &result, const SymbolQuery &query)
{
    for (const auto &symbol : result.toArray())
        markWorkspaceSymbol(*symbol, query, 0);
}

QList<SymbolRow> symbolRows(const JSON::Value &result, bool documentScope, bool grouped)
{
    RowCollector collector(grouped);
    const JSON::Array &symbols = result.toArray();
    if (documentScope)
        collector.addLevel(symbols, 2);
    collector.addLevel(symbols, 1);
    return collector.rows();
}

QString symbolRowPath(const QList<SymbolRow> &rows, int index)
{
    QStringList names;
    // Parents come before their children, so the walk ends.
    while (index >= 0 && index < rows.size() && names.size() <= maximumSymbolDepth + 1) {
        names.prepend(rows.at(index).name);
        const int parent = rows.at(index).parent;
        // The index has to fall with each step; a parent that is not smaller is treated as none,
        // so even a list with circular links ends. With "Box" at 0 and its child "size" at 1,
        // index 1 gives "Box.size".
        index = parent < index ? parent : -1;
    }
    return names.join(QLatin1Char('.'));
}

int findSymbolRowPath(const QList<SymbolRow> &rows, const QString &path)
{
    if (path.isEmpty())
        return -1;
    // Group rows are part of the path, so a path taken from a grouped list generally has no match
    // in a flat one.
    for (int index = 0; index < rows.size(); ++index)
        if (symbolRowPath(rows, index) == path)
            return index;
    return -1;
}

QList<ReferenceRow> referenceRows(const JSON::Value &result)
{
    QList<ReferenceRow> rows;
    for (const auto &location : result.toArray()) {
        Range range;
        readRange(memberOrNull(*location, QStringLiteral("range")), range);
        if (range.start.line != range.end.line)
            continue;
        ReferenceRow row;
        row.path = uriToPath(location->stringAt(QStringLiteral("uri")));
        row.line = range.start.line;
        row.column = range.start.character;
        // In 64 bits: the ends may be any ints; a backward range has no length.
        const qint64 length = qint64(range.end.character) - range.start.character;
        // Characters 5 to 12 give 7, and 5 to 3 give 0. The upper bound matters when the start is
        // negative: 2147483647 less -1 is one more than an int can hold.
        row.length = int(std::clamp<qint64>(length, 0, std::numeric_limits<int>::max()));
        rows.append(row);
    }
    return rows;
}

} // namespace LanguageServer
