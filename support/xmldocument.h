#pragma once

#include "support/inputfile.h"
#include "support/nodepool.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class XMLSharedChildren;
struct XMLParserState;

// The own XML model for the files the system reads and writes in quantity.
// Names, attribute values and texts are byte strings kept exactly as they
// came from the file: the model knows no character encodings. A node owns
// its children; ownership moves in and out through std::unique_ptr.
class XMLNode
{
public:
    enum Type { Element, Data, Comment, CDATASection };

    XMLNode() = default;
    XMLNode(const XMLNode &) = delete;
    XMLNode &operator=(const XMLNode &) = delete;
    // Destroys the whole subtree, not the following siblings (children it
    // shares are freed with their last user).
    virtual ~XMLNode();

    // Nodes come from the node pool: large trees are made and freed without
    // a malloc and free per node.
    static void *operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void *node, std::size_t size) { NodePool::release(node, size); }

    virtual Type type() const = 0;
    bool isElement() const { return type() == Element; }
    // True for the solution tree's elements. A flag in the node rather than
    // a virtual call: walks up and along large trees ask it at every step.
    bool isProjectElement() const { return m_projectElement; }

    XMLNode *parent() const { return m_parent; }
    XMLNode *nextSibling() const { return m_next; }
    XMLNode *firstChild() const { return m_first; }
    XMLNode *lastChild() const { return m_last; }
    // Zero-based line of the node's source text, -1 when unknown.
    int line() const { return m_line; }
    void setLine(int line) { m_line = line; }

    // Each of these takes ownership of the node passed in and gives a node
    // taken out to the caller with its parent and sibling links cleared, so
    // a node is never linked into two places.
    virtual void appendChild(std::unique_ptr<XMLNode> node);
    virtual void prependChild(std::unique_ptr<XMLNode> node);
    // Null when `node` is not a child.
    virtual std::unique_ptr<XMLNode> removeChild(XMLNode *node);
    // `newNode` takes the place of `old` (a child), which is handed back.
    virtual std::unique_ptr<XMLNode> replaceChild(XMLNode *old, std::unique_ptr<XMLNode> newNode);
    // `node` goes after `reference`; a null reference puts it first.
    // False, and the node destroyed, when `reference` is not a child.
    virtual bool insertAfter(XMLNode *reference, std::unique_ptr<XMLNode> node);
    // All children, in order, unlinked.
    std::vector<std::unique_ptr<XMLNode>> takeChildren();

    // Shared children: large generated trees (a value list repeated under
    // thousands of fields) hold one chain of nodes that several parents
    // show as their own. A node that has no children takes the chain of
    // `shared` (nothing happens when it has children or the chain is
    // empty); reads walk it as any children. Every operation above that
    // changes the children first gives the node copies of its own, so the
    // other users keep theirs. The shared nodes' parent() is the holder,
    // not the user, and a change made to a shared node itself is seen by
    // every user: change a node reached through a user only after that
    // user has children of its own (ownChildren()).
    void shareChildren(XMLSharedChildren &shared);
    // The holder of the node's children when they are shared, else null.
    XMLSharedChildren *sharedChildren() const;
    // Makes shared children the node's own copies (nothing when they are).
    void ownChildren();
    // A copy of the node with its attributes or text, without children.
    virtual std::unique_ptr<XMLNode> cloneNode() const = 0;

protected:
    // For the solution tree's element class only, from its constructors.
    void markProjectElement() { m_projectElement = true; }

private:
    XMLNode *releaseLinked(XMLNode *node);
    void link(XMLNode *node);
    // ownChildren() keeping track of one child given by the caller: the
    // copy that takes its place, or null when it is none of the children.
    XMLNode *ownChildrenTracking(XMLNode *child);

    XMLNode *m_parent = nullptr;
    XMLNode *m_next = nullptr;  // owned by the parent
    XMLNode *m_first = nullptr; // owns the whole sibling chain
    XMLNode *m_last = nullptr;
    int m_line = -1;
    // In the padding after the line: the node grows by nothing.
    bool m_projectElement = false;
    // The children are a shared chain (their parent the holder).
    bool m_sharedChildren = false;
};

// An element's attributes, names in strcmp order; a value may be null
// (QByteArray()), which is told apart from the empty value. One sorted
// array: elements have few attributes, and a node per attribute made large
// documents spend most of their memory and teardown on the nodes.
class XMLAttributes
{
public:
    using value_type = std::pair<QByteArray, QByteArray>;
    using const_iterator = const value_type *;
    using iterator = const_iterator;

    XMLAttributes() = default;
    XMLAttributes(const XMLAttributes &other);
    XMLAttributes &operator=(const XMLAttributes &other);
    XMLAttributes(XMLAttributes &&other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    XMLAttributes &operator=(XMLAttributes &&other) noexcept;
    ~XMLAttributes();

    const_iterator begin() const { return entries(); }
    const_iterator end() const { return entries() + size(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    size_t size() const;
    bool empty() const { return size() == 0; }

    // end() when absent.
    const_iterator find(QByteArrayView name) const;
    size_t count(QByteArrayView name) const { return find(name) == end() ? 0 : 1; }
    bool contains(QByteArrayView name) const { return find(name) != end(); }
    // Throws std::out_of_range when absent.
    const QByteArray &at(QByteArrayView name) const;
    bool operator==(const XMLAttributes &other) const;

    // Room for that many in all, for builders that know the count.
    void reserve(size_t count);
    // A later value replaces an earlier one of the same name.
    void set(QByteArray name, QByteArray value);
    void remove(QByteArrayView name);

private:
    // One pool block: the counts, then the entries. A single pointer in the
    // element, null while there are none: most elements of large trees
    // have no attributes, and an empty vector cost them 24 bytes each.
    struct Block;
    value_type *entries() const;
    value_type *lowerBound(QByteArrayView name) const;
    void clear() noexcept;

    Block *m_block = nullptr;
};

class XMLElement : public XMLNode
{
public:
    explicit XMLElement(QByteArray name);

    Type type() const override { return Element; }
    // A plain element: subclasses whose elements are shared override it.
    std::unique_ptr<XMLNode> cloneNode() const override;

    virtual void setName(QByteArray name);
    virtual const char *name() const { return m_name.constData(); }
    const QByteArray &nameBytes() const { return m_name; }

    // A later value replaces an earlier one of the same name.
    virtual void setAttribute(QByteArray name, QByteArray value);
    virtual void removeAttribute(const char *name);
    virtual bool hasAttribute(const char *name) const;
    // The stored value, or null when absent (or stored as null).
    virtual const char *attribute(const char *name) const;
    // True and the value when present; `value` is untouched otherwise.
    virtual bool findAttribute(const char *name, const char *&value) const;
    virtual const XMLAttributes &attributes() const { return m_attributes; }
    // Room for `count` attributes in all: builders that know how many an
    // element gets spare it the regrowths.
    void reserveAttributes(size_t count) { m_attributes.reserve(count); }

private:
    QByteArray m_name;
    XMLAttributes m_attributes;
};

// Character data, comments and CDATA sections: one text each.
class XMLTextNode : public XMLNode
{
public:
    explicit XMLTextNode(QByteArrayView text) : m_bytes(store(text)) {}
    ~XMLTextNode() override;

    virtual void setText(QByteArrayView text);
    // Zero-terminated; "" for an empty text.
    virtual const char *text() const;
    // Valid while the node lives and its text is not set again.
    QByteArrayView textBytes() const;

protected:
    template<class Node>
    std::unique_ptr<XMLNode> cloneAs() const
    {
        auto copy = std::make_unique<Node>(textBytes());
        copy->setLine(line());
        return copy;
    }

private:
    // The text's own pool block: its length, the bytes and a NUL. Large
    // documents hold hundreds of thousands of short texts, each of which
    // cost a heap string with its header besides the node.
    static char *store(QByteArrayView text);
    static void discard(char *bytes) noexcept;

    char *m_bytes;
};

class XMLData : public XMLTextNode
{
public:
    using XMLTextNode::XMLTextNode;
    Type type() const override { return Data; }
    std::unique_ptr<XMLNode> cloneNode() const override { return cloneAs<XMLData>(); }
};

class XMLComment : public XMLTextNode
{
public:
    using XMLTextNode::XMLTextNode;
    Type type() const override { return Comment; }
    std::unique_ptr<XMLNode> cloneNode() const override { return cloneAs<XMLComment>(); }
};

class XMLCDATASection : public XMLTextNode
{
public:
    using XMLTextNode::XMLTextNode;
    Type type() const override { return CDATASection; }
    std::unique_ptr<XMLNode> cloneNode() const override { return cloneAs<XMLCDATASection>(); }
};

// The holder of a shared chain of children (see XMLNode::shareChildren):
// the chain is appended to it like to any node, all of it before the first
// user takes it (a user keeps the ends it took), and it lives as long as
// its handle and its users. It is an element without a name, so that a
// shared node's parent is still an element, one outside every tree.
class XMLSharedChildren final : public XMLElement
{
    struct Release
    {
        void operator()(XMLSharedChildren *shared) const { shared->release(); }
    };

public:
    using Handle = std::unique_ptr<XMLSharedChildren, Release>;
    static Handle make();

private:
    friend class XMLNode;
    XMLSharedChildren() : XMLElement(QByteArray()) {}
    void acquire() { ++m_users; }
    void release();

    qsizetype m_users = 0;
};

// A document: header strings and one tree. With the keep-text flag the
// parser keeps character data and comments; CDATA sections are kept always.
class XMLDocument
{
public:
    explicit XMLDocument(bool keepText = false);
    XMLDocument(const XMLDocument &) = delete;
    XMLDocument &operator=(const XMLDocument &) = delete;
    virtual ~XMLDocument();

    // The one factory for elements of parsed and imported trees; document
    // types override it to build their own element type.
    virtual std::unique_ptr<XMLElement> createElement(QByteArray name);

    XMLNode *root() const { return m_root.get(); }
    XMLElement *rootElement() const;
    void setRoot(std::unique_ptr<XMLNode> root) { m_root = std::move(root); }
    std::unique_ptr<XMLNode> takeRoot() { return std::move(m_root); }

    bool keepText() const { return m_keepText; }
    // False: white space between elements is not kept with the text (see
    // XMLParserState::keepLayoutText), for readers that take only the
    // texts of elements without children. True unless set.
    void setKeepLayoutText(bool keep) { m_keepLayoutText = keep; }
    const QByteArray &doctype() const { return m_doctype; }
    void setDoctype(QByteArray name) { m_doctype = std::move(name); }
    const QByteArray &version() const { return m_version; }
    void setVersion(QByteArray version) { m_version = std::move(version); }
    const QByteArray &encoding() const { return m_encoding; }
    void setEncoding(QByteArray encoding) { m_encoding = std::move(encoding); }
    int indent() const { return m_indent; }
    int wrapWidth() const { return m_wrapWidth; }

    // Reading. Each replaces (and destroys) the current root with the parse
    // result, except when the file cannot be read: take the root first to
    // keep it. The parse result is the root even when an error ends the
    // parse early. False on a read failure or a parse error, with the error
    // text and the zero-based error line set.
    bool parse(const QByteArray &text);
    bool load(FILE *stream);
    bool load(const char *path);
    // A file past `limit` bytes is refused ("file too large").
    bool loadFile(const QString &path, qint64 limit = maximumInputFileSize);
    const QString &errorText() const { return m_errorText; }
    int errorLine() const { return m_errorLine; }
    // The error text, line and read failure of the other document, for a
    // reader that parses its source in a document of its own.
    void takeErrorOf(const XMLDocument &other);
    // Why the last load could not read its file (the system's reason, "not
    // a regular file", "file too large"); empty when it read it, or parsed
    // a text.
    const QString &readFailure() const { return m_readFailure; }
    // The reader takes a document that holds no element, does not begin
    // with markup, ends with elements open, or holds a second top-level
    // element (which replaces the first), as far as it goes, without an
    // error. A reader that needs the whole document sets this: each of
    // those fails the parse ("empty document", "not an XML document", "no
    // root element", "the document ends inside <a>, opened on line 2", "a
    // second top-level element <b>"), on the line where it shows; a
    // preprocessed document (XMLPP2) also fails on an include that fails,
    // and a file that cannot be read says why ("couldn't read <path>: " and
    // the reason). Off unless set.
    // Files are outside input (support/inputfile.h): loadFile opens only a
    // regular file and reads at most maximumInputFileSize bytes; one that
    // is there but refused ("not a regular file", "file too large") fails
    // with "couldn't read <path>: " and the reason, one that is not there
    // with "couldn't read <path>".
    void setRequireWholeDocument(bool require) { m_requireWholeDocument = require; }
    bool requiresWholeDocument() const { return m_requireWholeDocument; }

    // Writing: the optional XML declaration, the optional DOCTYPE line and
    // the tree, with `indent` blanks per level and attribute lists wrapped
    // past `wrapWidth` columns (0: never). False when any write fails.
    bool write(FILE *stream, int indent, int wrapWidth);
    bool write(QIODevice &device, int indent, int wrapWidth);
    // Written completely to a temporary file beside the target and renamed
    // over it; a failure leaves the target as it was, with the error text
    // "couldn't write <path>".
    bool save(const char *path, int indent, int wrapWidth);
    bool saveFile(const QString &path, int indent, int wrapWidth);

    // A deep copy of `node` made through this document's element factory,
    // owned by the caller (lines are -1).
    std::unique_ptr<XMLNode> importNode(const XMLNode *node);

private:
    bool write(const std::function<bool(const char *, qsizetype)> &sink, int indent, int wrapWidth);
    bool parseBuffer(const char *begin, const char *end, bool releaseConsumed = false);
    struct Shape;
    bool failUnlessWhole(const Shape &shape, const XMLParserState &state);
    bool failRead(const QString &what, const QString &reason = QString());

    int m_indent = 0;
    int m_wrapWidth = 0;
    bool m_keepText;
    bool m_keepLayoutText = true;
    bool m_requireWholeDocument = false;
    QByteArray m_doctype;
    QByteArray m_version;
    QByteArray m_encoding;
    std::unique_ptr<XMLNode> m_root;
    QString m_errorText;
    int m_errorLine = 0;
    QString m_readFailure;
};

// The head of an XML file without parsing it: the DOCTYPE name within the
// first 1024 bytes, or the first element's name within the first 32768
// bytes. A null result when the file cannot be read or has none.
QByteArray xmlFileDoctype(const QString &path);
QByteArray xmlFileRootName(const QString &path);
