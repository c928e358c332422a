#include "support/domwriter.h"

#include <QDomDocumentType>
#include <QDomNamedNodeMap>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class DomWriter
{
public:
    DomWriter(int indent, DomCharacters characters) : m_indent(indent), m_characters(characters) {}

    QString write(const QDomNode &root);

private:
    void writeTree(const QDomNode &start, bool siblings);
    void open(const QDomNode &node, int depth);
    void close(const QDomNode &node, int depth);
    void writeDocumentType(const QDomDocumentType &type);
    void writeElementStart(const QDomElement &element, int depth);
    void writeElementEnd(const QDomElement &element, int depth);
    void writeEscaped(const QString &text, bool attribute);
    void writeCharacter(char32_t code);
    void lineEnd() { if (m_indent != -1) m_out += u'\n'; }
    void indentation(int depth) { if (m_indent > 0) m_out += QString(depth * m_indent, u' '); }

    QString m_out;
    int m_indent;
    DomCharacters m_characters;
};

QString DomWriter::write(const QDomNode &root)
{
    if (root.isNull())
        return m_out;
    if (!root.isDocument()) {
        writeTree(root, false);
        return m_out;
    }
    // The document type follows the XML declaration, if there is one.
    QDomNode first = root.firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml")) {
        open(first, 0);
        first = first.nextSibling();
    }
    writeDocumentType(root.toDocument().doctype());
    if (!first.isNull())
        writeTree(first, true);
    return m_out;
}

// Depth-first without recursion: each node is opened on the way down and
// closed on the way back up. With `siblings` the nodes after `start` follow.
void DomWriter::writeTree(const QDomNode &start, bool siblings)
{
    int depth = 0;
    QDomNode node = start;
    while (true) {
        open(node, depth);
        if (node.isElement() && node.hasChildNodes()) {
            node = node.firstChild();
            ++depth;
            continue;
        }
        close(node, depth);
        while (true) {
            if (depth == 0 && (!siblings || node.nextSibling().isNull()))
                return;
            const QDomNode next = node.nextSibling();
            if (!next.isNull()) {
                node = next;
                break;
            }
            node = node.parentNode();
            --depth;
            close(node, depth);
        }
    }
}

void DomWriter::open(const QDomNode &node, int depth)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode:
        writeElementStart(node.toElement(), depth);
        break;
    case QDomNode::TextNode:
        writeEscaped(node.nodeValue(), false);
        break;
    case QDomNode::CDATASectionNode:
        // "]]>" cannot stand inside a section: it is split over two.
        m_out += QStringLiteral("<![CDATA[")
                 + QString(node.nodeValue()).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"))
                 + QStringLiteral("]]>");
        break;
    case QDomNode::CommentNode:
        indentation(depth);
        m_out += QStringLiteral("<!--") + node.nodeValue() + QStringLiteral("-->");
        lineEnd();
        break;
    case QDomNode::ProcessingInstructionNode:
        indentation(depth);
        m_out += QStringLiteral("<?") + node.nodeName() + u' ' + node.nodeValue() + QStringLiteral("?>");
        lineEnd();
        break;
    case QDomNode::EntityReferenceNode:
        m_out += u'&' + node.nodeName() + u';';
        break;
    default:
        break;
    }
}

void DomWriter::close(const QDomNode &node, int depth)
{
    if (node.isElement())
        writeElementEnd(node.toElement(), depth);
}

void DomWriter::writeDocumentType(const QDomDocumentType &type)
{
    if (type.isNull() || type.name().isEmpty())
        return;
    m_out += QStringLiteral("<!DOCTYPE ") + type.name();
    if (!type.publicId().isEmpty())
        m_out += QStringLiteral(" PUBLIC \"%1\" \"%2\"").arg(type.publicId(), type.systemId());
    else if (!type.systemId().isEmpty())
        m_out += QStringLiteral(" SYSTEM \"%1\"").arg(type.systemId());
    if (!type.internalSubset().isEmpty())
        m_out += QStringLiteral(" [") + type.internalSubset() + u']';
    m_out += u'>';
    lineEnd();
}

void DomWriter::writeElementStart(const QDomElement &element, int depth)
{
    const QDomNode previous = element.previousSibling();
    if (!previous.isText())
        indentation(depth);
    m_out += u'<' + element.tagName();
    const QDomNamedNodeMap attributes = element.attributes();
    std::vector<std::pair<QString, QString>> sorted;
    sorted.reserve(attributes.count());
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        sorted.emplace_back(attribute.nodeName(), attribute.nodeValue());
    }
    std::sort(sorted.begin(), sorted.end());
    for (const auto &[name, value] : sorted) {
        m_out += u' ' + name + QStringLiteral("=\"");
        writeEscaped(value, true);
        m_out += u'"';
    }
    if (!element.hasChildNodes()) {
        m_out += QStringLiteral("/>");
        if (!element.nextSibling().isText())
            lineEnd();
        return;
    }
    m_out += u'>';
    if (!element.firstChild().isText())
        lineEnd();
}

void DomWriter::writeElementEnd(const QDomElement &element, int depth)
{
    if (!element.hasChildNodes())
        return;
    if (!element.lastChild().isText())
        indentation(depth);
    m_out += QStringLiteral("</") + element.tagName() + u'>';
    if (!element.nextSibling().isText())
        lineEnd();
}

void DomWriter::writeEscaped(const QString &text, bool attribute)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'<': m_out += QStringLiteral("&lt;"); continue;
        case u'>': m_out += QStringLiteral("&gt;"); continue;
        case u'&': m_out += QStringLiteral("&amp;"); continue;
        case u'\r': m_out += QStringLiteral("&#xd;"); continue;
        default: break;
        }
        if (attribute) {
            // Line ends and tabs would be read back as blanks in an attribute.
            switch (c.unicode()) {
            case u'"': m_out += QStringLiteral("&quot;"); continue;
            case u'\n': m_out += QStringLiteral("&#xa;"); continue;
            case u'\t': m_out += QStringLiteral("&#x9;"); continue;
            default: break;
            }
        }
        if (c.unicode() < 0x80 || m_characters == DomCharacters::AsIs) {
            m_out += c;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        else if (c.isSurrogate())
            code = QChar::ReplacementCharacter; // a lone half names no character
        writeCharacter(code);
    }
}

void DomWriter::writeCharacter(char32_t code)
{
    if (code == 0xA0 && m_characters == DomCharacters::HtmlReferences)
        m_out += QStringLiteral("&nbsp;");
    else
        m_out += QStringLiteral("&#%1;").arg(quint32(code));
}

} // namespace

QString domText(const QDomNode &node, int indent, DomCharacters characters)
{
    return DomWriter(indent, characters).write(node);
}
