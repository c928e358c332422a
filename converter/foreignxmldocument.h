#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

class QDomDocument;
class QIODevice;
struct ForeignXmlTree;

class ForeignXmlElement;

// A read-only tree of one foreign workspace or project file, with the
// look-ups the importers make. It holds what Qt's DOM would hold for the
// same text (elements with their attributes, text and CDATA nodes, other
// nodes such as comments and processing instructions as placeholders;
// character data that is only white space dropped), but stored compactly:
// nodes in one array in document order, names interned, texts pointing into
// the file's bytes. Handles are small values that stay valid as long as the
// document that made them lives, also when the document is moved.
class ForeignXmlNode
{
public:
    ForeignXmlNode() = default;

    bool isNull() const { return !m_tree; }
    bool isElement() const;
    // A text or CDATA node.
    bool isText() const;
    // The text of a text or CDATA node; empty for other nodes.
    QString nodeValue() const;
    // The same as UTF-8 bytes, valid while the document lives.
    QByteArrayView textBytes() const;
    // The same node as an element; null when it is none.
    ForeignXmlElement toElement() const;
    ForeignXmlNode firstChild() const;
    ForeignXmlNode nextSibling() const;

    bool operator==(const ForeignXmlNode &other) const = default;

protected:
    friend class ForeignXmlDocument;
    friend class ForeignXmlElement;
    ForeignXmlNode(const ForeignXmlTree *tree, quint32 index) : m_tree(tree), m_index(index) {}

    const ForeignXmlTree *m_tree = nullptr;
    quint32 m_index = 0;
};

class ForeignXmlElement : public ForeignXmlNode
{
public:
    ForeignXmlElement() = default;

    QString tagName() const;
    // The value of the attribute of exactly that name, else `defaultValue`.
    QString attribute(QStringView name, const QString &defaultValue = QString()) const;
    bool hasAttribute(QStringView name) const;
    // The first child element, or the next sibling element, with exactly
    // that name (any name when `name` is null); null when none.
    ForeignXmlElement firstChildElement(QStringView name = {}) const;
    ForeignXmlElement nextSiblingElement(QStringView name = {}) const;
    // Every descendant element of that name in document order, the element
    // itself left out.
    QList<ForeignXmlElement> elementsByTagName(QStringView name) const;
    // What the summary of ForeignXmlCollapse made of the element's content
    // when it was read without it; null for every other element.
    QByteArray collapsedSummary() const;

private:
    friend class ForeignXmlNode;
    friend class ForeignXmlDocument;
    using ForeignXmlNode::ForeignXmlNode;
};

// What a reader of a large file takes from each element of one name (the
// groups of a project's files, say) while the file is read: such an element,
// read and checked whole, is handed to `summarise` and then kept without its
// content, its summary in its place (ForeignXmlElement::collapsedSummary).
// Only the outermost element of the name is summarised (those inside it are
// its content), and only one with content. A file the quick reader leaves to
// the DOM is kept whole: a reader must take either form.
struct ForeignXmlCollapse
{
    QByteArray name;
    std::function<QByteArray(const ForeignXmlElement &element)> summarise;
};

class ForeignXmlDocument
{
public:
    ForeignXmlDocument();
    ForeignXmlDocument(ForeignXmlDocument &&) noexcept;
    ForeignXmlDocument &operator=(ForeignXmlDocument &&) noexcept;
    ~ForeignXmlDocument();

    // Reads the device whole and parses it. Throws HException "<name>: file
    // too large", "<name>: " with the limit a file goes past (see
    // foreignxml.h), or "<name>: " and the XML parser's message followed by
    // " line: <n> column: <n>".
    static ForeignXmlDocument read(QIODevice &device, const QString &name,
                                   const ForeignXmlCollapse *collapse = nullptr);
    // Parses bytes already read, as read() does after reading.
    static ForeignXmlDocument parse(QByteArray bytes, const QString &name,
                                    const ForeignXmlCollapse *collapse = nullptr);

    // Null when the document holds no tree.
    ForeignXmlElement documentElement() const;
    // Every element of that name in document order, the root included.
    QList<ForeignXmlElement> elementsByTagName(QStringView name) const;

private:
    explicit ForeignXmlDocument(std::unique_ptr<ForeignXmlTree> tree);

    std::unique_ptr<ForeignXmlTree> m_tree;
};
