/*
 * Reformats an XML text by parsing it into a small tree and writing the tree out again with its
 * own line breaks and indentation. tidyXmlText() runs the two steps in turn and gives up with a
 * null string when the parse fails, so no half-read document is written. White space between
 * elements is lost in the tree, which leaves the writer free to lay elements out. The writer
 * passes a flag down the tree that stops all layout inside an element holding text, where added
 * blanks would change the content.
 */
#include "editor/core/xmltidy.h"

#include "support/xmlwriter.h"

#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {

// One type serves all kinds of node; `kind` decides which fields are filled, and only elements
// have attributes and children.
struct TidyNode
{
    enum Kind { Element, Text, CData, Comment, Instruction };
    Kind kind = Element;
    QString name; // element name, or an instruction's target
    QString text; // text, comment or instruction data
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<std::unique_ptr<TidyNode>> children;

    // Looks at direct children only. Deeper levels need no search, since the writer carries its
    // decision down to them.
    bool holdsText() const
    {
        for (const auto &child : children) {
            if (child->kind == Text || child->kind == CData)
                return true;
        }
        return false;
    }
};

struct TidyDocument
{
    QString version;
    QString encoding;
    QString doctype;
    std::vector<std::unique_ptr<TidyNode>> top; // comments, instructions and the root
};

// Reads the tree; false on any error. White space between elements is
// dropped: the writer makes its own.
bool readTree(const QString &text, TidyDocument &document)
{
    QXmlStreamReader reader(text);
    // Names keep their prefixes as written, a prefix without a declaration is no error, and
    // namespace declarations arrive as ordinary attributes, so they are written out again.
    reader.setNamespaceProcessing(false);
    // The path of elements not yet closed, innermost last. The raw pointers stay valid while the
    // child vectors grow, because growing moves the owning pointers and not the nodes.
    std::vector<TidyNode *> open;
    // Appends to the innermost open element, or to the document when none is open, which is the
    // case for the root and for comments around it.
    const auto add = [&](std::unique_ptr<TidyNode> node) -> TidyNode * {
        TidyNode *added = node.get();
        (open.empty() ? document.top : open.back()->children).push_back(std::move(node));
        return added;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // Both strings stay empty when the text has no XML declaration.
            document.version = reader.documentVersion().toString();
            document.encoding = reader.documentEncoding().toString();
            break;
        case QXmlStreamReader::DTD:
            document.doctype = reader.text().toString().trimmed();
            break;
        case QXmlStreamReader::StartElement: {
            auto node = std::make_unique<TidyNode>();
            node->name = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                node->attributes.emplace_back(attribute.qualifiedName().toString(), attribute.value().toString());
            open.push_back(add(std::move(node)));
            break;
        }
        case QXmlStreamReader::EndElement:
            // The reader reports an end only for an element it has started, so the stack is not
            // empty here.
            open.pop_back();
            break;
        case QXmlStreamReader::Characters: {
            // A CDATA section of blanks is kept, and counts as text in holdsText().
            if (reader.isWhitespace() && !reader.isCDATA())
                break;
            auto node = std::make_unique<TidyNode>();
            node->kind = reader.isCDATA() ? TidyNode::CData : TidyNode::Text;
            node->text = reader.text().toString();
            add(std::move(node));
            break;
        }
        case QXmlStreamReader::Comment: {
            auto node = std::make_unique<TidyNode>();
            node->kind = TidyNode::Comment;
            node->text = reader.text().toString();
            add(std::move(node));
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            auto node = std::make_unique<TidyNode>();
            node->kind = TidyNode::Instruction;
            node->name = reader.processingInstructionTarget().toString();
            node->text = reader.processingInstructionData().toString();
            add(std::move(node));
            break;
        }
        // An invalid token also ends up here; atEnd() is then true, so the loop stops and the
        // error shows in the result.
        default:
            break;
        }
    }
    // Text that ends too early, empty text included, is an error as well.
    return !reader.hasError();
}

class TidyWriter
{
public:
    TidyWriter(int indent, int wrapWidth) : m_indent(indent), m_wrapWidth(wrapWidth) {}

    QString write(const TidyDocument &document)
    {
        // Latin-1 is enough, as XML versions and encoding names are plain ASCII.
        const auto part = [](const QString &text) { return text.isEmpty() ? QByteArray() : text.toLatin1(); };
        m_out += QString::fromLatin1(xmlDeclaration(part(document.version), part(document.encoding)));
        if (!document.doctype.isEmpty())
            m_out += document.doctype + QLatin1Char('\n');
        for (const auto &node : document.top)
            writeNode(*node, 0, true);
        return m_out;
    }

private:
    void escaped(const QString &text, bool inAttribute = false) { m_out += xmlEscaped(text, inAttribute); }

    void blanks(int depth) { m_out += QString(depth * m_indent, QLatin1Char(' ')); }

    bool wrapsAttributes(const TidyNode &element, int depth) const
    {
        // The first argument is the width up to the end of the element name: depth 2, indent 4 and
        // a name of 4 letters give 8 + 4 + 1 = 13. An attribute's size is counted as name plus
        // value.
        return wrapsAttributeList(qsizetype(depth) * m_indent + element.name.size() + 1, element.attributes,
                                  m_wrapWidth, [](const auto &attribute) {
                                      return attribute.first.size() + attribute.second.size();
                                  });
    }

    // `laidOut`: on a line of its own, indented, ending the line; inside an
    // element that holds text everything is written as it stands.
    void writeNode(const TidyNode &node, int depth, bool laidOut)
    {
        if (laidOut)
            blanks(depth);
        switch (node.kind) {
        case TidyNode::Element:
            writeElement(node, depth, laidOut);
            return;
        case TidyNode::Text:
            escaped(node.text);
            break;
        case TidyNode::CData:
            // Written without escaping, like comments and instructions: a parser does not resolve
            // entities there, so an escape would become part of the content.
            m_out += QStringLiteral("<![CDATA[") + node.text + QStringLiteral("]]>");
            break;
        case TidyNode::Comment:
            m_out += QStringLiteral("<!--") + node.text + QStringLiteral("-->");
            break;
        case TidyNode::Instruction:
            m_out += QStringLiteral("<?") + node.name;
            if (!node.text.isEmpty())
                m_out += QLatin1Char(' ') + node.text;
            m_out += QStringLiteral("?>");
            break;
        }
        if (laidOut)
            m_out += QLatin1Char('\n');
    }

    void writeElement(const TidyNode &element, int depth, bool laidOut)
    {
        m_out += QLatin1Char('<') + element.name;
        // Wrapped attributes go one to a line, a step deeper than the element. An element inside
        // text keeps them all on its own line.
        const bool wrap = laidOut && wrapsAttributes(element, depth);
        for (const auto &[name, value] : element.attributes) {
            if (wrap) {
                m_out += QLatin1Char('\n');
                blanks(depth + 1);
            } else {
                m_out += QLatin1Char(' ');
            }
            m_out += name + QStringLiteral("=\"");
            escaped(value, true);
            m_out += QLatin1Char('"');
        }
        // Elements written as an empty pair come here too, since both forms give no children. The
        // blank before the slash appears only after attributes.
        if (element.children.empty()) {
            m_out += element.attributes.empty() ? QStringLiteral("/>") : QStringLiteral(" />");
        } else {
            m_out += QLatin1Char('>');
            // Once false it stays false for the whole subtree. A paragraph with text and a bold
            // word comes out on one line, while an element that holds only elements puts each
            // child on a line of its own, one step deeper.
            const bool layOutChildren = laidOut && !element.holdsText();
            if (layOutChildren)
                m_out += QLatin1Char('\n');
            for (const auto &child : element.children)
                writeNode(*child, depth + 1, layOutChildren);
            // The closing tag needs its own indentation only when the children ended with a line
            // break.
            if (layOutChildren)
                blanks(depth);
            m_out += QStringLiteral("</") + element.name + QLatin1Char('>');
        }
        if (laidOut)
            m_out += QLatin1Char('\n');
    }

    int m_indent;
    int m_wrapWidth;
    // Grows over the whole run and is not cleared, so one writer serves one document.
    QString m_out;
};

} // namespace

QString tidyXmlText(const QString &text, int indent, int wrapWidth)
{
    TidyDocument document;
    // A parsed document has at least its root element, so an empty result always means failure and
    // the caller can keep the old text.
    if (!readTree(text, document))
        return QString();
    return TidyWriter(indent, wrapWidth).write(document);
}

QString xmlEscaped(const QString &text, bool inAttribute)
{
    QString out;
    // Escapes make the result longer than this; the reserve only saves reallocations in the common
    // case.
    out.reserve(text.size());
    // Goes through UTF-16 units. Both halves of a surrogate pair fall into the default branch and
    // are copied unchanged.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            // In text, tab and line feed stay as they are. In an attribute a parser would turn
            // them into blanks, so a tab becomes &#x9; there. A carriage return becomes &#xd; in
            // both places, as a parser would read a bare one as a line feed.
            if (c.unicode() < 0x20 && (inAttribute || (c != QLatin1Char('\t') && c != QLatin1Char('\n'))))
                out += QStringLiteral("&#x%1;").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    return out;
}
