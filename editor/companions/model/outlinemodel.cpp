#include "editor/companions/model/outlinemodel.h"

#include "support/json.h"
#include "support/xmldocument.h"
#include "support/xmlheadnames.h"
#include "support/xmlreader.h"

#include <QIODevice>

#include <cctype>
#include <map>

namespace {

// --- Markup.

bool isBlankData(const XMLNode *node)
{
    if (node->type() != XMLNode::Data)
        return false;
    return QString::fromUtf8(static_cast<const XMLTextNode *>(node)->textBytes()).simplified().isEmpty();
}

void addMarkupChain(MarkupOutline &outline, int parent, int depth, const XMLNode *first)
{
    for (const XMLNode *node = first; node; node = node->nextSibling()) {
        if (depth >= outlineDepthLimit) {
            outline.cut = true;
            return;
        }
        if (parent >= 0 && isBlankData(node))
            continue;
        const int own = int(outline.rows.size());
        outline.rows.push_back({parent, node, QString(), QString()});
        if (node->isElement()) {
            for (const auto &[name, value] : static_cast<const XMLElement *>(node)->attributes())
                outline.rows.push_back({own, nullptr, QString::fromUtf8(name), u'=' + QString::fromUtf8(value)});
        }
        addMarkupChain(outline, own, depth + 1, node->firstChild());
    }
}

// --- Device trees.

constexpr qint64 deviceTreeReadSize = 32768;

QByteArray firstWord(const QByteArray &line)
{
    qsizetype start = 0;
    while (start < line.size() && std::isspace(static_cast<unsigned char>(line.at(start))))
        ++start;
    qsizetype stop = start;
    while (stop < line.size() && !std::isspace(static_cast<unsigned char>(line.at(stop))))
        ++stop;
    return line.mid(start, stop - start);
}

QByteArray propertyValue(const QByteArray &line)
{
    qsizetype at = line.indexOf('=') + 1;
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line.at(at))))
        ++at;
    const qsizetype semicolon = line.indexOf(';', at);
    return semicolon < 0 ? line.mid(at) : line.mid(at, semicolon - at);
}

// --- DocGen.

QString textFrom(const QString &line, int offset)
{
    return line.mid(offset);
}

// --- Symbols.

OutlinePosition readPosition(const JSON::Object &object, const QString &name)
{
    const JSON::Object &position = JSON::Value::objectAt(object, name);
    // A server's number beyond int's range is held at its end, never cast.
    return {JSON::truncatedToInt(JSON::Value::numberAt(position, QStringLiteral("line"))),
            JSON::truncatedToInt(JSON::Value::numberAt(position, QStringLiteral("character")))};
}

OutlineRange readRange(const JSON::Object &symbol, const QString &name)
{
    const JSON::Object &range = JSON::Value::objectAt(symbol, name);
    return {readPosition(range, QStringLiteral("start")), readPosition(range, QStringLiteral("end"))};
}

int symbolKind(const JSON::Value &symbol)
{
    const JSON::Value *kind = JSON::Value::memberOf(symbol.toObject(), QStringLiteral("kind"));
    return kind && kind->isNumber() ? JSON::truncatedToInt(kind->toNumber()) : 0;
}

class SymbolReader
{
public:
    SymbolReader(SymbolOutline &outline, bool showDetail) : m_outline(outline), m_showDetail(showDetail) {}

    void add(const JSON::Value &symbol, int kind, int parent, int depth)
    {
        if (depth >= outlineDepthLimit) {
            m_outline.cut = true;
            return;
        }
        const JSON::Object &object = symbol.toObject();
        OutlineSymbolRow row;
        row.parent = parent;
        row.kind = kind;
        row.name = JSON::Value::stringAt(object, QStringLiteral("name"));
        if (m_showDetail)
            row.detail = JSON::Value::stringAt(object, QStringLiteral("detail"));
        row.range = readRange(object, QStringLiteral("range"));
        row.selectionRange = readRange(object, QStringLiteral("selectionRange"));
        const int own = int(m_outline.rows.size());
        m_outline.rows.push_back(row);
        for (const auto &child : JSON::Value::arrayAt(object, QStringLiteral("children")))
            add(*child, symbolKind(*child), own, depth + 1);
    }

private:
    SymbolOutline &m_outline;
    bool m_showDetail;
};

// Where the grouped symbols of one answer go.
class SymbolGroups
{
public:
    explicit SymbolGroups(SymbolOutline &outline) : m_outline(outline) {}

    // The group row for a symbol of the title, made when needed.
    int groupFor(const QString &title, int kind)
    {
        int group = -1;
        if (m_afterUngrouped) {
            const auto found = m_lastOfTitle.find(title);
            if (found != m_lastOfTitle.end())
                group = found->second;
        } else if (m_last >= 0 && m_outline.rows[size_t(m_last)].name == title) {
            group = m_last;
        }
        if (group < 0) {
            OutlineSymbolRow row;
            row.kind = kind;
            row.name = title;
            row.group = true;
            group = int(m_outline.rows.size());
            m_outline.rows.push_back(row);
            m_last = group;
            m_lastOfTitle[title] = group;
        }
        m_afterUngrouped = false;
        return group;
    }
    void ungrouped() { m_afterUngrouped = true; }

private:
    SymbolOutline &m_outline;
    int m_last = -1;
    std::map<QString, int> m_lastOfTitle;
    bool m_afterUngrouped = false;
};

} // namespace

MarkupOutline markupRows(const XMLNode *first)
{
    MarkupOutline outline;
    addMarkupChain(outline, -1, 0, first);
    return outline;
}

bool isMemoryMapText(const QByteArray &text)
{
    return xmlDocTypeName(text.constData(), text.size()) == "Board_Memory_Definition_File"
           || xmlRootElementName(text.constData(), text.size()) == "Processor";
}

DeviceTree readDeviceTree(QIODevice &device)
{
    DeviceTree tree;
    tree.top = std::make_unique<XMLElement>(QByteArray());
    XMLElement *current = nullptr;
    int depth = 0;
    int skipped = 0; // nodes opened below the deepest level the model keeps
    QByteArray buffer(int(deviceTreeReadSize), '\0');
    for (int i = 0;; ++i) {
        const qint64 read = device.readLine(buffer.data(), deviceTreeReadSize);
        if (read <= 0)
            break;
        const QByteArray line(buffer.constData(), qsizetype(read));
        if (line.contains("/dts-v1/;")) {
            tree.type = "dts-v1";
        } else if (line.contains('{')) {
            if (depth >= maxXMLDepth) {
                ++skipped;
                tree.cut = true;
                continue;
            }
            auto element = std::make_unique<XMLElement>(firstWord(line));
            element->setLine(i);
            XMLElement *made = element.get();
            (current ? static_cast<XMLNode *>(current) : tree.top.get())->appendChild(std::move(element));
            current = made;
            ++depth;
        } else if (line.contains('}')) {
            if (skipped > 0) {
                --skipped;
            } else if (current) {
                XMLNode *parent = current->parent();
                current = parent == tree.top.get() ? nullptr : static_cast<XMLElement *>(parent);
                --depth;
            }
        } else if (line.contains('=')) {
            if (current && skipped == 0)
                current->setAttribute(firstWord(line), propertyValue(line));
        }
    }
    return tree;
}

DocGenOutline docGenRows(const std::function<bool(QString &)> &readLine)
{
    DocGenOutline outline;
    std::vector<int> depths; // of each row
    int current = -1;
    std::vector<int> stack;
    int nesting = 0;
    auto add = [&](int parent, int kind, int line, const QString &text) {
        const int depth = parent < 0 ? 0 : depths[size_t(parent)] + 1;
        if (depth >= outlineDepthLimit) {
            outline.cut = true;
            return -1;
        }
        outline.rows.push_back({parent, kind, line, text});
        depths.push_back(depth);
        return int(outline.rows.size()) - 1;
    };
    QString line;
    for (int i = 0; readLine(line); ++i) {
        if (line.startsWith(QLatin1String("\\split"))) {
            if (nesting > 0) {
                const int top = stack.empty() ? -1 : stack.back();
                current = top >= 0 ? add(top, DocGenRow::Split, i + 1, QString()) : -1;
            } else {
                current = add(-1, DocGenRow::Split, i + 1, QString());
                nesting = 0;
            }
        } else if (line.startsWith(QLatin1String("\\title"))) {
            if (current >= 0)
                outline.rows[size_t(current)].text = textFrom(line, 7);
        } else if (line.startsWith(QLatin1String("\\contents down"))) {
            stack.push_back(current);
            ++nesting;
        } else if (line.startsWith(QLatin1String("\\contents up")) && nesting > 0) {
            --nesting;
            current = stack.back();
            stack.pop_back();
        } else if (line.startsWith(QLatin1String("\\section"))) {
            if (current >= 0)
                add(current, DocGenRow::Section, i, textFrom(line, 9));
        } else if (line.startsWith(QLatin1String("\\subsection"))) {
            if (current >= 0)
                add(current, DocGenRow::Subsection, i, textFrom(line, 12));
        } else if (line.startsWith(QLatin1String("\\task"))) {
            if (current >= 0)
                add(current, DocGenRow::Task, i, textFrom(line, 6));
        }
    }
    return outline;
}

bool rangeContains(const OutlineRange &range, int line, int column)
{
    const auto before = [](quint32 lineA, quint32 charA, quint32 lineB, quint32 charB) {
        return lineA < lineB || (lineA == lineB && charA < charB);
    };
    const quint32 l = quint32(line);
    const quint32 c = quint32(column);
    const bool beforeStart = before(l, c, quint32(range.start.line), quint32(range.start.character));
    const bool beforeEnd = before(l, c, quint32(range.end.line), quint32(range.end.character));
    return !beforeStart && beforeEnd;
}

SymbolOutline symbolRows(const JSON::Value &result, bool showDetail, const std::function<QString(int)> &groupTitle)
{
    SymbolOutline outline;
    SymbolReader reader(outline, showDetail);
    SymbolGroups groups(outline);
    for (const auto &symbol : result.toArray()) {
        const int kind = symbolKind(*symbol);
        const QString title = groupTitle ? groupTitle(kind) : QString();
        if (title.isEmpty()) {
            reader.add(*symbol, kind, -1, 0);
            groups.ungrouped();
        } else {
            reader.add(*symbol, kind, groups.groupFor(title, kind), 1);
        }
    }
    return outline;
}
