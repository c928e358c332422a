#include "svd/derivedfrom.h"

#include "svd/svdtext.h"
#include "support/xmldocument.h"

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

void NameIndex::addFirst(const QByteArray &name, XMLElement *element)
{
    if (!m_elements.contains(name))
        m_elements.insert(name, element);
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
    if (!first)
        return index;
    // Post-order through parent links: no stack, whatever the depth.
    XMLNode *const end = first->parent();
    for (XMLNode *node = deepestFirstChild(first); node;) {
        if (isTagged(node, tag)) {
            auto *element = static_cast<XMLElement *>(node);
            index.addFirst(childBytes(element, "name"), element);
        }
        if (node->nextSibling()) {
            node = deepestFirstChild(node->nextSibling());
        } else {
            node = node->parent();
            if (node == end)
                break;
        }
    }
    return index;
}

XMLElement *DerivedFromResolver::next(XMLElement *element) const
{
    const char *name = element->attribute("derivedFrom");
    return name ? m_lookup(element, QByteArray(name)) : nullptr;
}

XMLElement *DerivedFromResolver::source(XMLElement *element)
{
    if (!element->hasAttribute("derivedFrom"))
        return nullptr; // most elements: nothing to walk or remember
    if (const auto known = m_sources.constFind(element); known != m_sources.cend())
        return known.value();

    // The walk: chain[0] is the element, each next one the source named by
    // the one before.
    std::vector<XMLElement *> chain{element};
    QHash<const XMLElement *, qsizetype> position{{element, 0}};
    for (;;) {
        XMLElement *current = chain.back();
        XMLElement *following = next(current);
        if (!following) {
            // The chain ends at `current`: it is the source of every element
            // before it and has none itself.
            for (qsizetype i = 0; i + 1 < qsizetype(chain.size()); ++i)
                m_sources.insert(chain[i], current);
            m_sources.insert(current, nullptr);
            break;
        }
        if (const auto known = m_sources.constFind(following); known != m_sources.cend()) {
            // The rest of the chain is known and cannot lead back into this
            // walk (the elements of this walk would be known then).
            XMLElement *end = known.value() ? known.value() : following;
            for (XMLElement *walked : chain)
                m_sources.insert(walked, end);
            break;
        }
        if (const auto seen = position.constFind(following); seen != position.cend()) {
            // Back at chain[j]: from chain[i] with i <= j the last new element
            // is the last of the chain; inside the cycle (i > j) it is the
            // element before chain[i].
            const qsizetype j = seen.value();
            const qsizetype last = qsizetype(chain.size()) - 1;
            for (qsizetype i = 0; i <= last; ++i) {
                XMLElement *result = i <= j ? chain[size_t(last)] : chain[size_t(i - 1)];
                m_sources.insert(chain[size_t(i)], result == chain[size_t(i)] ? nullptr : result);
            }
            break;
        }
        position.insert(following, qsizetype(chain.size()));
        chain.push_back(following);
    }
    return m_sources.value(element);
}

} // namespace svd
