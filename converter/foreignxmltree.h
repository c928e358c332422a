#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class QDomDocument;

// The storage behind ForeignXmlDocument, shared by its two builders: the
// quick reader of well-formed everyday files and the conversion of Qt's DOM
// for everything else.
struct ForeignXmlTree
{
    ForeignXmlTree();
    // Hands the buffers to the thread's spare (see ForeignXmlSpareBuffers).
    ~ForeignXmlTree();
    ForeignXmlTree(const ForeignXmlTree &) = delete;
    ForeignXmlTree &operator=(const ForeignXmlTree &) = delete;

    enum Kind : quint8 { Document, Element, Text, CData, Other };

    // Bytes of the source file, or of the pool where decoding changed them.
    struct Span
    {
        quint32 offset = 0;
        quint32 length = 0;
        bool pooled = false;
    };

    // 24 bytes: a file of a large project is seven of these.
    struct Node
    {
        quint32 parent = 0; // the document node is its own parent
        quint32 end = 0;    // one past the last node of the subtree
        quint32 name = 0;   // elements
        // Elements: the first attribute and their count; text and CDATA
        // nodes: their text.
        quint32 first = 0;
        quint32 count = 0;
        Kind kind = Other;
        bool pooled = false;

        Span text() const { return {first, count, pooled}; }
        void setText(const Span &span)
        {
            first = span.offset;
            count = span.length;
            pooled = span.pooled;
        }
    };

    struct Attribute
    {
        quint32 name = 0;
        Span value;
    };

    static constexpr quint32 noName = 0xffffffffu;

    // Names are short: compared here rather than through Qt's general
    // comparison and a library call.
    static bool sameBytes(QByteArrayView a, QByteArrayView b)
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a.data()[i] != b.data()[i])
                return false;
        }
        return true;
    }

    // An element kept without its content, and what the reader's summary
    // made of the content (see ForeignXmlCollapse).
    struct Collapsed
    {
        quint32 node = 0;
        QByteArray summary;
    };

    QByteArray source;
    QByteArray pool;
    std::vector<Node> nodes; // node 0 is the document; the rest in document order
    std::vector<Attribute> attributes;
    std::vector<Collapsed> collapsed; // by node, in document order

    QByteArrayView bytes(const Span &span) const
    {
        const QByteArray &from = span.pooled ? pool : source;
        return QByteArrayView(from.constData() + span.offset, span.length);
    }
    Span pooled(QByteArrayView text);

    // Names are interned: elements and attributes hold the number of theirs.
    // The small table answers inline for nearly every name of a file.
    quint32 intern(QByteArrayView name)
    {
        const quint32 recent = m_recent[recentSlot(name)];
        if (recent != noName && sameBytes(m_names[recent], name))
            return recent;
        return internAnew(name);
    }
    QByteArrayView name(quint32 id) const { return m_names[id]; }
    // The number of `name`; noName when no node of the tree uses it.
    quint32 findName(QStringView name) const;

    // The summary of element `index` when it was read without its content,
    // else null.
    const QByteArray *collapsedSummary(quint32 index) const
    {
        const auto found = std::lower_bound(collapsed.begin(), collapsed.end(), index,
                                            [](const Collapsed &entry, quint32 node) { return entry.node < node; });
        return found != collapsed.end() && found->node == index ? &found->summary : nullptr;
    }

    // The next sibling of node `index`; 0 when it is the last.
    quint32 nextSibling(quint32 index) const
    {
        const quint32 after = nodes[index].end;
        return index != 0 && after < nodes[nodes[index].parent].end ? after : 0;
    }

private:
    std::vector<QByteArrayView> m_names;
    std::deque<QByteArray> m_ownedNames; // names that do not lie in `source`
    std::unordered_map<std::string_view, quint32> m_ids;
    // A file uses a few names over and over: a small table by length and
    // end bytes finds most of them without hashing the whole name.
    static constexpr std::size_t recentNames = 61;
    std::array<quint32, recentNames> m_recent = filledWithNoName();

    quint32 internAnew(QByteArrayView name);
    static std::size_t recentSlot(QByteArrayView name)
    {
        if (name.isEmpty())
            return 0;
        // Length, ends and middle: the names one file repeats (File,
        // FileName, FileType, FilePath; link, name, type, locationURI) each
        // get a slot of their own.
        const std::size_t size = std::size_t(name.size());
        const uchar last = uchar(name.back());
        const uchar beforeLast = size > 1 ? uchar(name[qsizetype(size) - 2]) : last;
        return (size * 37 + uchar(name.front()) * 5 + uchar(name[qsizetype(size - 1) / 2]) * 11 + beforeLast * 3
                + last * 7)
               % recentNames;
    }
    static std::array<quint32, recentNames> filledWithNoName()
    {
        std::array<quint32, recentNames> table;
        table.fill(noName);
        return table;
    }
};

// A conversion reads file after file, often of one size: each file's tree
// would take new memory beside the holes the last one left, split by the
// small blocks made meanwhile, and so grow the heap by a large page or two.
// Where the process asks for large heap pages (the converter's) a freed
// tree's buffers are kept, one set per thread, the largest seen, for the
// next file to fill; elsewhere nothing is kept.
namespace ForeignXmlSpareBuffers {
// The spare bytes, emptied, capacity kept; an empty array when none.
QByteArray takeSource();
std::vector<ForeignXmlTree::Node> takeNodes();
std::vector<ForeignXmlTree::Attribute> takeAttributes();
} // namespace ForeignXmlSpareBuffers

// The elements of one name the quick reader keeps without their content:
// each outermost one with content is handed, read whole, to `summarise`
// (the tree and the element's node) as soon as its end tag is read.
struct ForeignXmlTreeCollapse
{
    QByteArrayView name;
    std::function<QByteArray(const ForeignXmlTree &tree, quint32 element)> summarise;
};

// The tree of a well-formed document that keeps to the everyday form of
// workspace files (UTF-8, or ASCII declared as Latin-1; no document type;
// references to the five predefined entities and to characters only; within
// the limits of foreignxml.h); null for anything else, which the caller then
// gives to Qt's DOM for its verdict and messages. What it builds equals what
// the DOM builds from the same text, but for the elements `collapse` names.
std::unique_ptr<ForeignXmlTree> parseEverydayXml(const QByteArray &bytes,
                                                 const ForeignXmlTreeCollapse *collapse = nullptr);

// The tree of a document Qt's DOM has parsed.
std::unique_ptr<ForeignXmlTree> foreignXmlTreeFromDom(const QDomDocument &document);
