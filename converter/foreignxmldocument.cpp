/*
 * Turns the bytes of a foreign XML file into a ForeignXmlTree and answers queries on it through
 * light handles. ForeignXmlDocument::parse tries parseEverydayXml first and falls back to the
 * limit checks, QDomDocument and a conversion of the DOM. Nodes lie in one array in document
 * order, each followed directly by its descendants, and index 0 is the document itself, so 0 also
 * serves as "no such node". A handle is a tree pointer plus an index, so the document has to
 * outlive its handles. A dying tree can leave its buffers to later ones on the same thread.
 */
#include "converter/foreignxmldocument.h"
#include "support/largeheappages.h"

#include "converter/foreignxml.h"
#include "converter/foreignxmltree.h"
#include "support/hexception.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QIODevice>

#include <algorithm>

// ---- The tree

ForeignXmlTree::Span ForeignXmlTree::pooled(QByteArrayView text)
{
    // The offset is taken before the append, so it marks where the text will start. A span stores
    // positions rather than a pointer, as the append may move the pool's memory.
    const Span span{quint32(pool.size()), quint32(text.size()), true};
    pool.append(text);
    return span;
}

namespace {

struct SpareBuffers
{
    QByteArray source;
    std::vector<ForeignXmlTree::Node> nodes;
    std::vector<ForeignXmlTree::Attribute> attributes;
};

// One set per thread, so no locking is needed. A tree gives its buffers to the thread that
// destroys it, which need not be the one that built it.
SpareBuffers &spareBuffers()
{
    thread_local SpareBuffers spare;
    return spare;
}

// Keeps `from` in `spare` when it is the larger.
template<typename Buffer>
void keepLarger(Buffer &spare, Buffer &from)
{
    // After the swap the smaller buffer sits in the dying tree and is freed along with it, so at
    // most one buffer of each type is kept per thread.
    if (from.capacity() > spare.capacity())
        std::swap(spare, from);
}

// Leaves `spare` without memory, so a second take before anything is given back yields a fresh
// vector. Clearing a vector keeps its capacity, which is the point of the reuse.
template<typename Buffer>
Buffer takeEmptied(Buffer &spare)
{
    Buffer taken;
    std::swap(taken, spare);
    taken.clear();
    return taken;
}

} // namespace

ForeignXmlTree::ForeignXmlTree() = default;

// With large pages not preferred nothing is kept, and the members free their memory as usual.
ForeignXmlTree::~ForeignXmlTree()
{
    if (!largeHeapPagesPreferred())
        return;
    SpareBuffers &spare = spareBuffers();
    // Bytes another array still shares are not this tree's to give.
    if (source.isDetached())
        keepLarger(spare.source, source);
    keepLarger(spare.nodes, nodes);
    keepLarger(spare.attributes, attributes);
}

QByteArray ForeignXmlSpareBuffers::takeSource()
{
    QByteArray taken;
    std::swap(taken, spareBuffers().source);
    // (clear() would free the bytes.)
    taken.resize(0);
    return taken;
}

std::vector<ForeignXmlTree::Node> ForeignXmlSpareBuffers::takeNodes()
{
    return takeEmptied(spareBuffers().nodes);
}

std::vector<ForeignXmlTree::Attribute> ForeignXmlSpareBuffers::takeAttributes()
{
    return takeEmptied(spareBuffers().attributes);
}

// A name the table of recent names did not hold.
quint32 ForeignXmlTree::internAnew(QByteArrayView name)
{
    // Different names can share a slot, so a miss there does not mean the name is new. The full
    // map decides, and the slot is then pointed at this name.
    const std::size_t slot = recentSlot(name);
    const std::string_view key(name.data(), size_t(name.size()));
    const auto found = m_ids.find(key);
    if (found != m_ids.end()) {
        m_recent[slot] = found->second;
        return found->second;
    }
    // The map's keys and m_names are only views, so the bytes behind them must last as long as the
    // tree. A name passed in from a temporary would otherwise dangle.
    QByteArrayView stored = name;
    // Names from the source stay where they are; others get their own copy.
    const char *data = source.constData();
    if (name.data() < data || name.data() + name.size() > data + source.size()) {
        m_ownedNames.emplace_back(name.toByteArray());
        stored = m_ownedNames.back();
    }
    // The id is the name's index in m_names, hence the size before the push: the first name gets
    // 0, the second 1.
    const auto id = quint32(m_names.size());
    m_names.push_back(stored);
    m_ids.emplace(std::string_view(stored.data(), size_t(stored.size())), id);
    m_recent[slot] = id;
    return id;
}

// Gives noName for a name the tree does not hold, and never adds one.
quint32 ForeignXmlTree::findName(QStringView name) const
{
    // Look-ups name ASCII tags: those need no conversion on the heap.
    char buffer[64] = {};
    if (name.size() <= qsizetype(sizeof buffer)) {
        bool ascii = true;
        for (qsizetype i = 0; i < name.size() && ascii; ++i) {
            // Below 0x80 one UTF-16 unit is one UTF-8 byte, so the buffer ends up holding the
            // UTF-8 form. The first other character ends the loop, and the name goes through
            // toUtf8() below, as does one longer than 64 units.
            ascii = name[i].unicode() < 0x80;
            buffer[i] = char(name[i].unicode());
        }
        if (ascii) {
            const QByteArrayView bytes(buffer, name.size());
            // The slot may be unused or hold another name, so both the id and the bytes are
            // checked before it is believed.
            if (const quint32 recent = m_recent[recentSlot(bytes)]; recent != noName && m_names[recent] == bytes)
                return recent;
            const auto found = m_ids.find(std::string_view(buffer, size_t(name.size())));
            return found == m_ids.end() ? noName : found->second;
        }
    }
    const QByteArray utf8 = name.toUtf8();
    const auto found = m_ids.find(std::string_view(utf8.constData(), size_t(utf8.size())));
    return found == m_ids.end() ? noName : found->second;
}

// ---- From Qt's DOM

namespace {

// Copies a DOM depth first. For <a><b/>t</a> the document is node 0, a is 1, b is 2 and the text
// is 3; `end` becomes 3 for b and 4 for the text, a and the document.
class DomConversion
{
public:
    explicit DomConversion(ForeignXmlTree &tree) : m_tree(tree) {}

    void addChildren(const QDomNode &from, quint32 parent)
    {
        for (QDomNode child = from.firstChild(); !child.isNull(); child = child.nextSibling())
            addNode(child, parent);
        // Set once all descendants are in, so `end` is one past the last of them, or the parent's
        // own index plus one when it has none. The parent is looked up by index because the array
        // may have moved while growing.
        m_tree.nodes[parent].end = quint32(m_tree.nodes.size());
    }

private:
    void addNode(const QDomNode &node, quint32 parent)
    {
        ForeignXmlTree::Node entry;
        entry.parent = parent;
        if (node.isElement()) {
            entry.kind = ForeignXmlTree::Element;
            entry.name = m_tree.intern(node.nodeName().toUtf8());
            // An element's attributes lie side by side from `first` on. They are all added before
            // its children are visited, so no other element's attributes can come between them.
            entry.first = quint32(m_tree.attributes.size());
            const QDomNamedNodeMap attributes = node.attributes();
            entry.count = quint32(attributes.count());
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomNode attribute = attributes.item(i);
                m_tree.attributes.push_back(
                    {m_tree.intern(attribute.nodeName().toUtf8()), m_tree.pooled(attribute.nodeValue().toUtf8())});
            }
        } else if (node.isText()) {
            // Qt's isText() is true for CDATA sections as well, so the two are told apart here.
            entry.kind = node.isCDATASection() ? ForeignXmlTree::CData : ForeignXmlTree::Text;
            entry.setText(m_tree.pooled(node.nodeValue().toUtf8()));
        }
        // Nodes that are neither elements nor text, such as comments, are added too and keep the
        // kind of a fresh Node. The entry must be in place before its children, which take the
        // indices after it.
        m_tree.nodes.push_back(entry);
        const auto index = quint32(m_tree.nodes.size() - 1);
        // The depth is bounded before the DOM sees a file.
        addChildren(node, index);
    }

    ForeignXmlTree &m_tree;
};

} // namespace

// The tree's `source` stays empty here: values are copied to the pool, so the DOM can be dropped
// afterwards.
std::unique_ptr<ForeignXmlTree> foreignXmlTreeFromDom(const QDomDocument &document)
{
    auto tree = std::make_unique<ForeignXmlTree>();
    ForeignXmlTree::Node root;
    root.kind = ForeignXmlTree::Document;
    tree->nodes.push_back(root);
    DomConversion(*tree).addChildren(document, 0);
    return tree;
}

// ---- Handles

namespace {

using Tree = ForeignXmlTree;

// noName stands for any element here, which is why a name that was looked up in vain must not get
// this far.
bool hasName(const Tree &tree, quint32 index, quint32 name)
{
    const Tree::Node &node = tree.nodes[index];
    return node.kind == Tree::Element && (name == Tree::noName || node.name == name);
}

// The number of `name` for a look-up, or `missing` when the name is used
// nowhere in the tree (then nothing can match); any element for a null name.
bool lookUpName(const Tree &tree, QStringView name, quint32 &id)
{
    if (name.isNull()) {
        id = Tree::noName;
        return true;
    }
    id = tree.findName(name);
    // findName() returns noName for an unknown name, which hasName() would take as a match for
    // every element. The false return keeps the two meanings apart.
    return id != Tree::noName;
}

// The first element of that name from `index` on among its siblings.
quint32 elementFrom(const Tree &tree, quint32 index, QStringView name)
{
    quint32 id = 0;
    if (!lookUpName(tree, name, id))
        return 0;
    for (; index != 0; index = tree.nextSibling(index)) {
        if (hasName(tree, index, id))
            return index;
    }
    return 0;
}

// Descendants fill one unbroken index range, so a plain loop visits them in document order without
// recursion. Unlike in elementFrom(), a null name finds nothing.
QList<quint32> elementsBelow(const Tree &tree, quint32 from, quint32 end, QStringView name)
{
    QList<quint32> found;
    quint32 id = 0;
    if (!lookUpName(tree, name, id) || name.isNull())
        return found;
    for (quint32 i = from; i < end; ++i) {
        if (hasName(tree, i, id))
            found.append(i);
    }
    return found;
}

} // namespace

bool ForeignXmlNode::isElement() const
{
    return m_tree && m_tree->nodes[m_index].kind == Tree::Element;
}

bool ForeignXmlNode::isText() const
{
    if (!m_tree)
        return false;
    const Tree::Kind kind = m_tree->nodes[m_index].kind;
    return kind == Tree::Text || kind == Tree::CData;
}

QString ForeignXmlNode::nodeValue() const
{
    return isText() ? QString::fromUtf8(textBytes()) : QString();
}

// The view points into the tree's storage and is good only while the tree lives; nodeValue() makes
// a copy of its own.
QByteArrayView ForeignXmlNode::textBytes() const
{
    return isText() ? m_tree->bytes(m_tree->nodes[m_index].text()) : QByteArrayView();
}

ForeignXmlElement ForeignXmlNode::toElement() const
{
    return isElement() ? ForeignXmlElement(m_tree, m_index) : ForeignXmlElement();
}

ForeignXmlNode ForeignXmlNode::firstChild() const
{
    // A node whose range ends right after itself has no children; otherwise the first child is
    // simply the next entry.
    if (!m_tree || m_tree->nodes[m_index].end == m_index + 1)
        return ForeignXmlNode();
    return ForeignXmlNode(m_tree, m_index + 1);
}

ForeignXmlNode ForeignXmlNode::nextSibling() const
{
    const quint32 next = m_tree ? m_tree->nextSibling(m_index) : 0;
    return next ? ForeignXmlNode(m_tree, next) : ForeignXmlNode();
}

QString ForeignXmlElement::tagName() const
{
    return m_tree ? QString::fromUtf8(m_tree->name(m_tree->nodes[m_index].name)) : QString();
}

namespace {

// The attribute of exactly that name on element `index`; null when none.
const Tree::Attribute *findAttribute(const Tree &tree, quint32 index, QStringView name)
{
    const quint32 id = tree.findName(name);
    const Tree::Node &node = tree.nodes[index];
    // The name is resolved once and then compared as a number. An unknown name leaves noName, and
    // the loop does not start.
    for (quint32 i = 0; id != Tree::noName && i < node.count; ++i) {
        const Tree::Attribute &attribute = tree.attributes[node.first + i];
        if (attribute.name == id)
            return &attribute;
    }
    return nullptr;
}

} // namespace

QString ForeignXmlElement::attribute(QStringView name, const QString &defaultValue) const
{
    const Tree::Attribute *found = m_tree ? findAttribute(*m_tree, m_index, name) : nullptr;
    // The default stands in only for a missing attribute; one that is present but empty gives an
    // empty string.
    return found ? QString::fromUtf8(m_tree->bytes(found->value)) : defaultValue;
}

bool ForeignXmlElement::hasAttribute(QStringView name) const
{
    return m_tree && findAttribute(*m_tree, m_index, name);
}

ForeignXmlElement ForeignXmlElement::firstChildElement(QStringView name) const
{
    const ForeignXmlNode first = firstChild();
    // The first child may be text, so the search starts at it and walks on over siblings that are
    // not elements of that name. A non-null `first` also implies that m_tree is set.
    const quint32 found = first.isNull() ? 0 : elementFrom(*m_tree, first.m_index, name);
    return found ? ForeignXmlElement(m_tree, found) : ForeignXmlElement();
}

ForeignXmlElement ForeignXmlElement::nextSiblingElement(QStringView name) const
{
    const quint32 next = m_tree ? m_tree->nextSibling(m_index) : 0;
    const quint32 found = next ? elementFrom(*m_tree, next, name) : 0;
    return found ? ForeignXmlElement(m_tree, found) : ForeignXmlElement();
}

QByteArray ForeignXmlElement::collapsedSummary() const
{
    const QByteArray *summary = m_tree ? m_tree->collapsedSummary(m_index) : nullptr;
    return summary ? *summary : QByteArray();
}

QList<ForeignXmlElement> ForeignXmlElement::elementsByTagName(QStringView name) const
{
    QList<ForeignXmlElement> elements;
    if (!m_tree)
        return elements;
    for (quint32 index : elementsBelow(*m_tree, m_index + 1, m_tree->nodes[m_index].end, name))
        elements.append(ForeignXmlElement(m_tree, index));
    return elements;
}

// ---- The document

ForeignXmlDocument::ForeignXmlDocument() = default;
// Moving hands over the tree without relocating it, so existing handles stay valid. The document
// moved from has no tree and answers queries with null elements or empty lists.
ForeignXmlDocument::ForeignXmlDocument(ForeignXmlDocument &&) noexcept = default;
ForeignXmlDocument &ForeignXmlDocument::operator=(ForeignXmlDocument &&) noexcept = default;
ForeignXmlDocument::~ForeignXmlDocument() = default;

ForeignXmlDocument::ForeignXmlDocument(std::unique_ptr<ForeignXmlTree> tree)
    : m_tree(std::move(tree))
{
}

ForeignXmlDocument ForeignXmlDocument::read(QIODevice &device, const QString &name,
                                            const ForeignXmlCollapse *collapse)
{
    return parse(readForeignXmlBytes(device, name, ForeignXmlSpareBuffers::takeSource()), name, collapse);
}

ForeignXmlDocument ForeignXmlDocument::parse(QByteArray bytes, const QString &name, const ForeignXmlCollapse *collapse)
{
    // Each file's tree and the elements made from it extend the heap.
    adviseLargeHeapPages();
    ForeignXmlTreeCollapse treeCollapse;
    if (collapse) {
        treeCollapse.name = collapse->name;
        // Wraps the node index in a handle, so that the caller's callback sees a
        // ForeignXmlElement. The captured pointer is used only during this call, as treeCollapse
        // is a local.
        treeCollapse.summarise = [collapse](const ForeignXmlTree &tree, quint32 element) {
            return collapse->summarise(ForeignXmlElement(&tree, element));
        };
    }
    // A null result means "not handled here", not an error. The bytes are read again below, so
    // they must still be intact then.
    if (std::unique_ptr<ForeignXmlTree> tree = parseEverydayXml(bytes, collapse ? &treeCollapse : nullptr))
        return ForeignXmlDocument(std::move(tree));
    // Everything else goes the careful way: the limits, then the DOM with its
    // verdict and messages.
    checkForeignXmlLimits(bytes, name);
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    // Namespace processing is off, so names keep their prefix as written, as in "a:b". On this
    // path `collapse` plays no part: the tree gets every node of the DOM.
    if (!document.setContent(bytes, false, &message, &line, &column))
        throw HException(QStringLiteral("%1: %2 line: %3 column: %4").arg(name, message).arg(line).arg(column));
    return ForeignXmlDocument(foreignXmlTreeFromDom(document));
}

ForeignXmlElement ForeignXmlDocument::documentElement() const
{
    if (!m_tree)
        return ForeignXmlElement();
    // Entry 1, if there is one, is the document's first child. Comments or other nodes ahead of
    // the root element are passed over, and the null name accepts whatever element comes first.
    const quint32 found = m_tree->nodes.size() > 1 ? elementFrom(*m_tree, 1, QStringView()) : 0;
    return found ? ForeignXmlElement(m_tree.get(), found) : ForeignXmlElement();
}

QList<ForeignXmlElement> ForeignXmlDocument::elementsByTagName(QStringView name) const
{
    QList<ForeignXmlElement> elements;
    if (!m_tree)
        return elements;
    // Starting at 1 leaves out only the document node, so the root element itself can match; the
    // element's own version starts after the element and never returns it.
    for (quint32 index : elementsBelow(*m_tree, 1, m_tree->nodes[0].end, name))
        elements.append(ForeignXmlElement(m_tree.get(), index));
    return elements;
}
