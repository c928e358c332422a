#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

class XMLDocument;
class XMLNode;

// The system's rule for start tags: the attributes go on lines of their own
// (one each, a level deeper) when there are at least two and the tag with
// all of them would pass `wrapWidth` columns (0: never). `column` is where
// the tag's attributes begin (indentation, '<' and the name); `width` gives
// an attribute's name and value length, to which a blank, '=' and two
// quotes are added. Serves the byte writer here and editors' tidy layout.
// The system's XML declaration line with its line end, each part only when
// not null; empty when both are null.
QByteArray xmlDeclaration(const QByteArray &version, const QByteArray &encoding);

template <typename Attributes, typename Width>
bool wrapsAttributeList(qsizetype column, const Attributes &attributes, int wrapWidth, Width width)
{
    if (wrapWidth == 0 || attributes.size() < 2)
        return false;
    for (const auto &attribute : attributes) {
        column += width(attribute) + 4;
        if (column > wrapWidth)
            return true;
    }
    return false;
}

// Streams a document in the system's file layout through a buffer into a
// sink; remembers the first failed write.
class XMLWriter
{
public:
    using Sink = std::function<bool(const char *data, qsizetype size)>;

    XMLWriter(Sink sink, int indent, int wrapWidth);

    void writeHead(const XMLDocument &document);
    void writeNode(const XMLNode *node, int depth);
    // The same bytes as writeNode of `element` holding the children that
    // `makeChild` makes, one at a time until it answers null: each child is
    // written and freed before the next is made, so a large tree need not
    // be copied whole to be written.
    void writeStreamed(const class XMLElement &element, int depth,
                       const std::function<std::unique_ptr<XMLNode>()> &makeChild);
    // Bytes 0x20-0x7E as they are, except the markup characters; every
    // other byte as one character reference.
    void writeEscaped(QByteArrayView text);
    // Flushes the buffer; false when any write failed.
    bool finish();

private:
    void put(const char *data, qsizetype size);
    void put(QByteArrayView bytes) { put(bytes.data(), bytes.size()); }
    void put(char c);
    void blanks(qsizetype count);
    void flush();
    bool wrapsAttributes(const class XMLElement &element, int depth) const;
    void writeElement(const class XMLElement &element, int depth);
    void writeStartTag(const class XMLElement &element, int depth, bool hasChildren);
    void writeEndTag(const class XMLElement &element);
    // The element from its start to its end tag, its children from `first`
    // on through `next`.
    void writeContent(const class XMLElement &element, const XMLNode *first, int depth,
                      const std::function<const XMLNode *(const XMLNode *)> &next);

    Sink m_sink;
    int m_indent;
    int m_wrapWidth;
    bool m_ok = true;
    QByteArray m_buffer; // bufferSize bytes, the first m_used of them written
    qsizetype m_used = 0;
};
