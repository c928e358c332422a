/*
 * Turns an XML tree into text and hands it to a sink in large blocks. writeNode picks the form by
 * node type; elements go through writeContent, which calls back into writeNode for the children
 * one level deeper. Everything ends in the put calls, which share one buffer, its fill count and a
 * failure flag that is never cleared. After a failed write the tree is still walked, but its
 * output is dropped. Call finish last: it sends what the buffer still holds and reports the
 * failure.
 */
#include "support/xmlwriter.h"

#include "support/xmldocument.h"

#include <cstring>

namespace {

constexpr qsizetype bufferSize = 1 << 16;

// Written as it is: printable ASCII other than the markup characters. The
// apostrophe is not escaped; values are always written in double quotes.
bool isPlain(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E && c != '"' && c != '&' && c != '<' && c != '>';
}

} // namespace

XMLWriter::XMLWriter(Sink sink, int indent, int wrapWidth)
    : m_sink(std::move(sink)), m_indent(indent), m_wrapWidth(wrapWidth)
{
    // Filled by hand up to m_used: appending to the array checks and grows
    // it for every piece, a fifth of writing a large solution.
    m_buffer.resize(bufferSize);
}

void XMLWriter::flush()
{
    // Once a write has failed the sink is not called again, so output cannot resume behind a gap.
    if (m_used != 0 && m_ok)
        m_ok = m_sink(m_buffer.constData(), m_used);
    // Reset after a failure too, so that later puts still find room; their bytes are dropped at
    // the next flush.
    m_used = 0;
}

void XMLWriter::put(const char *data, qsizetype size)
{
    // Flushing first keeps the bytes in order when an oversized piece then goes straight to the
    // sink. A piece that fills the buffer exactly, such as 36 bytes after 65500, still fits and
    // waits.
    if (m_used + size > bufferSize)
        flush();
    if (size > bufferSize) {
        if (m_ok)
            m_ok = m_sink(data, size);
        return;
    }
    // An empty view may carry a null pointer, which memcpy must not get even for zero bytes.
    if (size > 0)
        std::memcpy(m_buffer.data() + m_used, data, std::size_t(size));
    m_used += size;
}

void XMLWriter::put(char c)
{
    if (m_used >= bufferSize)
        flush();
    m_buffer.data()[m_used++] = c;
}

void XMLWriter::blanks(qsizetype count)
{
    static const char spaces[] = "                                                                ";
    // sizeof counts the terminating NUL, hence the -1. A count of zero or less writes nothing.
    constexpr qsizetype chunk = sizeof spaces - 1;
    for (; count > 0; count -= chunk)
        put(spaces, std::min(count, chunk));
}

bool XMLWriter::finish()
{
    flush();
    return m_ok;
}

void XMLWriter::writeEscaped(QByteArrayView text)
{
    static const char hex[] = "0123456789abcdef";
    const char *p = text.constData();
    const qsizetype n = text.size();
    // Start of the plain bytes not yet written, so that runs are copied whole. For a<b the run "a"
    // goes out at index 1, then the escape, plain becomes 2, and "b" goes out after the loop.
    qsizetype plain = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (isPlain(c))
            continue;
        put(p + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            put("&quot;", 6);
            break;
        case '&':
            put("&amp;", 5);
            break;
        case '<':
            put("&lt;", 4);
            break;
        case '>':
            put("&gt;", 4);
            break;
        default: {
            // Hex without a leading zero: a line feed becomes &#xa; and byte 0xC3 becomes &#xc3;,
            // at most six characters. UTF-8 text takes one reference per byte, which fits the
            // reader's rule that references up to 0xFF stand for one byte.
            char ref[7] = {'&', '#', 'x'};
            int len = 3;
            if (c >= 0x10)
                ref[len++] = hex[c >> 4];
            ref[len++] = hex[c & 0xF];
            ref[len++] = ';';
            put(ref, len);
        }
        }
    }
    put(p + plain, n - plain);
}

QByteArray xmlDeclaration(const QByteArray &version, const QByteArray &encoding)
{
    // Null and empty differ: an empty but non-null version is still written, as version="".
    if (version.isNull() && encoding.isNull())
        return {};
    QByteArray line("<?xml ");
    if (!version.isNull())
        line += " version=\"" + version + '"';
    if (!encoding.isNull())
        line += " encoding=\"" + encoding + '"';
    return line + " ?>\n";
}

void XMLWriter::writeHead(const XMLDocument &document)
{
    put(xmlDeclaration(document.version(), document.encoding()));
    if (!document.doctype().isNull()) {
        put("<!DOCTYPE ", 10);
        put(document.doctype());
        put(">\n", 2);
    }
}

// Attributes go on lines of their own once the tag with all of them would
// pass the wrap width; at least two are needed.
bool XMLWriter::wrapsAttributes(const XMLElement &element, int depth) const
{
    // An element named File at depth 1 with indent 2 starts its attributes at 2 + 4 + 1 = 7;
    // name="a.c" then adds 4 + 3 + 4 = 11. Lengths are those before escaping.
    return wrapsAttributeList(qsizetype(depth) * m_indent + element.nameBytes().size() + 1, element.attributes(),
                              m_wrapWidth, [](const auto &attribute) {
                                  const auto &[name, value] = attribute;
                                  return name.size() + (value.isNull() ? 0 : value.size());
                              });
}

// "<name attributes" and the end of the tag: ">" when children follow,
// "/>" and the line end when none do.
void XMLWriter::writeStartTag(const XMLElement &element, int depth, bool hasChildren)
{
    put('<');
    put(element.nameBytes());
    const bool wrap = wrapsAttributes(element, depth);
    for (const auto &[name, value] : element.attributes()) {
        // A null value is written as an empty one and stays on the current line even when the tag
        // wraps.
        if (value.isNull()) {
            put(' ');
            put(name);
            put("=\"\"", 3);
            continue;
        }
        if (wrap) {
            put('\n');
            blanks(qsizetype(depth + 1) * m_indent);
        } else {
            put(' ');
        }
        put(name);
        put("=\"", 2);
        writeEscaped(value);
        put('"');
    }
    // No line end here: leading text must follow the '>' directly, so writeContent adds the line
    // end for children that are laid out.
    if (hasChildren) {
        put('>');
        return;
    }
    if (!element.attributes().empty())
        put(' ');
    put("/>", 2);
    if (m_indent != 0)
        put('\n');
}

void XMLWriter::writeEndTag(const XMLElement &element)
{
    put("</", 2);
    put(element.nameBytes());
    put('>');
    if (m_indent != 0)
        put('\n');
}

void XMLWriter::writeContent(const XMLElement &element, const XMLNode *first, int depth,
                             const std::function<const XMLNode *(const XMLNode *)> &next)
{
    writeStartTag(element, depth, first != nullptr);
    if (!first)
        return;
    // Line breaks or blanks added here would become part of the text when read back. This branch
    // does not call next.
    if (first->type() == XMLNode::Data) {
        // Mixed content is not laid out: the leading text stands alone.
        writeEscaped(static_cast<const XMLTextNode *>(first)->textBytes());
    } else {
        if (m_indent != 0)
            put('\n');
        // A child must not be touched after next(child): when streaming, that call frees it.
        for (const XMLNode *child = first; child; child = next(child))
            writeNode(child, depth + 1);
        blanks(qsizetype(depth) * m_indent);
    }
    writeEndTag(element);
}

void XMLWriter::writeElement(const XMLElement &element, int depth)
{
    writeContent(element, element.firstChild(), depth, [](const XMLNode *child) { return child->nextSibling(); });
}

void XMLWriter::writeStreamed(const XMLElement &element, int depth,
                              const std::function<std::unique_ptr<XMLNode>()> &makeChild)
{
    // Made before the start tag is written, because the tag's ending depends on whether a child
    // exists.
    std::unique_ptr<XMLNode> child = makeChild();
    writeContent(element, child.get(), depth, [&child, &makeChild](const XMLNode *) {
        // The written child goes first: two large children need not be held at once.
        child.reset();
        child = makeChild();
        return child.get();
    });
}

void XMLWriter::writeNode(const XMLNode *node, int depth)
{
    blanks(qsizetype(depth) * m_indent);
    if (!node)
        return;
    switch (node->type()) {
    case XMLNode::Element:
        writeElement(*static_cast<const XMLElement *>(node), depth);
        break;
    case XMLNode::Data:
        writeEscaped(static_cast<const XMLTextNode *>(node)->textBytes());
        break;
    // Comments and CDATA go out raw: XML does not decode references inside them, so escaping would
    // change their text.
    case XMLNode::Comment:
        put("<!--", 4);
        put(static_cast<const XMLTextNode *>(node)->textBytes());
        put("-->", 3);
        break;
    case XMLNode::CDATASection:
        put("<![CDATA[", 9);
        put(static_cast<const XMLTextNode *>(node)->textBytes());
        put("]]>", 3);
        break;
    }
}
