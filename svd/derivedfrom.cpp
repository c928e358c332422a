#include "svd/derivedfrom.h"

#include "svd/svdtext.h"
#include "support/xmldocument.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <vector>

namespace svd {

namespace {

XMLNode *deepestFirstChild(XMLNode *node)
{
    while (node->firstChild())
        node = node->firstChild();
    return node;
}

} // namespace

QByteArrayView NameIndex::Keys::keep(QByteArrayView name)
{
    if (name.isEmpty())
        return QByteArrayView("", 0);
    if (m_capacity - m_used < name.size()) {
        // Chunks grow with the index, so small indexes stay small.
        constexpr qsizetype largest = 64 * 1024;
        m_capacity = std::max(name.size(), std::min(largest, std::max<qsizetype>(256, 2 * m_capacity)));
        m_chunks.push_back(std::make_unique<char[]>(size_t(m_capacity)));
        m_used = 0;
    }
    char *copy = m_chunks.back().get() + m_used;
    std::memcpy(copy, name.data(), size_t(name.size()));
    m_used += name.size();
    return QByteArrayView(copy, name.size());
}

void NameIndex::addFirst(const QByteArray &name, XMLElement *element)
{
    if (!m_elements.contains(QByteArrayView(name)))
        m_elements.insert(kept(name), element);
}

NameIndex NameIndex::ofSiblings(XMLNode *first, const char *tag)
{
    NameIndex index;
    for (XMLNode *node = first; node; node = node->nextSibling()) {
        if (isTagged(node, tag)) {
            auto *element = static_cast<XMLElement *>(node);
            index.addFirst(childBytes(element, "name"), element);
        }
    }
    return index;
}

NameIndex NameIndex::ofSubtrees(XMLNode *first, const char *tag)
{
    NameIndex index;
    forEachElement(first, [&](XMLElement *element) {
        if (isTagged(element, tag))
            index.addFirst(childBytes(element, "name"), element);
    });
    return index;
}

void forEachElement(XMLNode *first, const std::function<void(XMLElement *)> &visit)
{
    if (!first)
        return;
    // Post-order through parent links: no stack, whatever the depth.
    XMLNode *const end = first->parent();
    for (XMLNode *node = deepestFirstChild(first); node;) {
        if (node->isElement())
            visit(static_cast<XMLElement *>(node));
        if (node->nextSibling()) {
            node = deepestFirstChild(node->nextSibling());
        } else {
            node = node->parent();
            if (node == end)
                break;
        }
    }
}

XMLElement *DerivedFromResolver::next(XMLElement *element) const
{
    const char *name = element->attribute("derivedFrom");
    // The look-up only reads the name: a view of the attribute, no copy.
    return name ? m_lookup(element, QByteArray::fromRawData(name, qsizetype(std::strlen(name)))) : nullptr;
}

namespace {

// The elements of one walk and where each stands in it. Chains are short
// (mostly one step): a linear search, with an index once a chain grows long,
// as a file can chain every element of a kind.
class Chain
{
public:
    explicit Chain(XMLElement *first) { m_elements.push_back(first); }

    XMLElement *last() const { return m_elements.back(); }
    qsizetype size() const { return qsizetype(m_elements.size()); }
    XMLElement *at(qsizetype i) const { return m_elements[i]; }
    const QVarLengthArray<XMLElement *, 16> &elements() const { return m_elements; }

    void append(XMLElement *element)
    {
        if (!m_index.isEmpty() || size_t(m_elements.size()) == linearLength)
            index(element, size());
        m_elements.push_back(element);
    }

    // -1 when the element is not in the chain.
    qsizetype position(const XMLElement *element) const
    {
        if (m_index.isEmpty()) {
            const auto it = std::find(m_elements.begin(), m_elements.end(), element);
            return it == m_elements.end() ? -1 : qsizetype(it - m_elements.begin());
        }
        return m_index.value(element, -1);
    }

private:
    static constexpr size_t linearLength = 16;

    void index(XMLElement *element, qsizetype at)
    {
        if (m_index.isEmpty()) {
            for (qsizetype i = 0; i < size(); ++i)
                m_index.insert(m_elements[i], i);
        }
        m_index.insert(element, at);
    }

    QVarLengthArray<XMLElement *, 16> m_elements; // no heap for short chains
    QHash<const XMLElement *, qsizetype> m_index;
};

} // namespace

XMLElement *DerivedFromResolver::source(XMLElement *element)
{
    if (!element->hasAttribute("derivedFrom"))
        return nullptr; // most elements: nothing to walk or remember
    if (const auto known = m_sources.constFind(element); known != m_sources.cend())
        return known.value();
    // Most chains are one step to a source that derives from nothing: that
    // walk costs no more than a look-up of a remembered one, and a file can
    // derive a hundred thousand fields so.
    XMLElement *first = next(element);
    if (!first || !first->hasAttribute("derivedFrom"))
        return first;

    // The walk: chain.at(0) is the element, each next one the source named
    // by the one before.
    Chain chain(element);
    for (;;) {
        XMLElement *current = chain.last();
        XMLElement *following = next(current);
        if (!following) {
            // The chain ends at `current`: it is the source of every element
            // before it and has none itself.
            for (qsizetype i = 0; i + 1 < chain.size(); ++i)
                m_sources.insert(chain.at(i), current);
            m_sources.insert(current, nullptr);
            return current == element ? nullptr : current;
        }
        if (const auto known = m_sources.constFind(following); known != m_sources.cend()) {
            // The rest of the chain is known and cannot lead back into this
            // walk (the elements of this walk would be known then).
            XMLElement *end = known.value() ? known.value() : following;
            for (XMLElement *walked : chain.elements())
                m_sources.insert(walked, end);
            return end;
        }
        if (const qsizetype j = chain.position(following); j >= 0) {
            // Back at chain[j]: from chain[i] with i <= j the last new element
            // is the last of the chain; inside the cycle (i > j) it is the
            // element before chain[i].
            const qsizetype last = chain.size() - 1;
            for (qsizetype i = 0; i <= last; ++i) {
                XMLElement *result = i <= j ? chain.at(last) : chain.at(i - 1);
                m_sources.insert(chain.at(i), result == chain.at(i) ? nullptr : result);
            }
            break;
        }
        chain.append(following);
    }
    return m_sources.value(element);
}

} // namespace svd
