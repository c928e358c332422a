#pragma once

#include <QByteArray>
#include <QHash>

#include <functional>
#include <memory>
#include <vector>

class XMLElement;
class XMLNode;

namespace svd {

// Names to elements, the first element of a name winning (elements are
// added in search order).
class NameIndex
{
public:
    void add(const QByteArray &name, XMLElement *element) { m_elements.insert(kept(name), element); }
    void addFirst(const QByteArray &name, XMLElement *element);
    XMLElement *find(const QByteArray &name) const { return m_elements.value(QByteArrayView(name)); }

    // The elements of that tag among `first` and its following siblings, by
    // their "name" child text.
    static NameIndex ofSiblings(XMLNode *first, const char *tag);
    // The elements of that tag in the whole chain from `first` and all
    // descendants, a node's descendants before the node itself.
    static NameIndex ofSubtrees(XMLNode *first, const char *tag);

private:
    // The keys' bytes, copied into chunks that never move: an index over
    // every field of a large file held a heap string per name.
    class Keys
    {
    public:
        QByteArrayView keep(QByteArrayView name);

    private:
        std::vector<std::unique_ptr<char[]>> m_chunks;
        qsizetype m_used = 0;
        qsizetype m_capacity = 0;
    };

    QByteArrayView kept(QByteArrayView name) { return m_keys->keep(name); }

    // Shared by copies of the index, which only ever add to it.
    std::shared_ptr<Keys> m_keys = std::make_shared<Keys>();
    QHash<QByteArrayView, XMLElement *> m_elements;
};

// Calls `visit` with every element of the chain from `first` and all their
// descendants, a node's descendants before the node itself.
void forEachElement(XMLNode *first, const std::function<void(XMLElement *)> &visit);

// The derivedFrom source of elements of one kind. A chain is followed
// through the lookup (the element that a name stands for, seen from the
// element that names it) to its end; when it comes back to an element it
// has visited, it ends there and the source is the last new element found,
// none when there is none. Results are remembered for every element of a
// chain, so each element is walked over about once per load.
class DerivedFromResolver
{
public:
    using Lookup = std::function<XMLElement *(XMLElement *from, const QByteArray &name)>;

    explicit DerivedFromResolver(Lookup lookup) : m_lookup(std::move(lookup)) {}

    XMLElement *source(XMLElement *element);

private:
    XMLElement *next(XMLElement *element) const;

    Lookup m_lookup;
    QHash<const XMLElement *, XMLElement *> m_sources;
};

} // namespace svd
