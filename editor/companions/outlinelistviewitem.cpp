#include "editor/companions/outlinelistviewitem.h"

#include "icons/images.h"
#include "support/xmldocument.h"

#include <QPixmap>

namespace {

constexpr int outlineTextLimit = 100;

// The lines of a text (empty ones dropped) joined by blanks and simplified.
QString joinedLines(const char *text)
{
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts).join(u' ').simplified();
}

} // namespace

void OutlineListViewItem::matchLine(const CodeEditBufferPosition &position, OutlineListViewItem *&before,
                                    OutlineListViewItem *&exact)
{
    const int own = line();
    if (own >= 0 && own < position.line)
        before = this;
    else if (own == position.line && !exact)
        exact = this;
}

XMLOutlineListViewItem::XMLOutlineListViewItem(const XMLNode *node)
{
    fill(node);
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidgetItem *parent, const XMLNode *node)
    : OutlineListViewItem(parent)
{
    fill(node);
}

XMLOutlineListViewItem::XMLOutlineListViewItem(QTreeWidgetItem *parent, const QString &name, const QString &text)
    : OutlineListViewItem(parent), m_kind(Attribute), m_name(name), m_text(text)
{
}

void XMLOutlineListViewItem::fill(const XMLNode *node)
{
    m_line = node->line();
    switch (node->type()) {
    case XMLNode::Element: {
        const auto *element = static_cast<const XMLElement *>(node);
        m_kind = Element;
        m_name = QString::fromUtf8(element->nameBytes());
        for (const auto &[name, value] : element->attributes())
            m_text += QStringLiteral(" %1=\"%2\"").arg(QString::fromUtf8(name), QString::fromUtf8(value));
        appendElementText(m_text, outlineTextLimit, node->firstChild());
        break;
    }
    case XMLNode::Comment:
        m_kind = Comment;
        m_text = joinedLines(static_cast<const XMLTextNode *>(node)->text()).left(outlineTextLimit);
        break;
    case XMLNode::Data:
        m_kind = CharacterData;
        m_text = QString::fromUtf8(static_cast<const XMLTextNode *>(node)->text()).replace(u'\n', u' ').simplified();
        break;
    case XMLNode::CDATASection:
        // A CDATA section is character data too: it gets that kind and its
        // text, so that it shows and finds like one.
        m_kind = CharacterData;
        m_text = QString::fromUtf8(static_cast<const XMLTextNode *>(node)->text()).replace(u'\n', u' ').simplified();
        break;
    }
}

void XMLOutlineListViewItem::appendElementText(QString &text, int limit, const XMLNode *firstChild)
{
    for (const XMLNode *node = firstChild; node; node = node->nextSibling()) {
        if (text.size() >= limit)
            return;
        if (node->type() == XMLNode::Data)
            text += u' ' + joinedLines(static_cast<const XMLTextNode *>(node)->text());
        else if (node->isElement())
            appendElementText(text, limit, node->firstChild());
    }
}

QPixmap *xmlOutlineItemPixmap(const XMLOutlineListViewItem *item, const QString &tag)
{
    switch (item->kind()) {
    case XMLOutlineListViewItem::Attribute: return nullptr;
    case XMLOutlineListViewItem::CharacterData: return alignLeftPixmap();
    case XMLOutlineListViewItem::Comment: return greenDotPixmap();
    default: break;
    }
    static const QStringList headings = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
                                         QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"),
                                         QStringLiteral("h7")};
    static const std::pair<const char *, QPixmap *(*)()> tagIcons[] = {
        {"table", tablePixmap},           {"tr", tableRowPixmap},         {"th", tableRowPixmap},
        {"td", tableCellPixmap},          {"img", imagePixmap},           {"p", paragraphPixmap},
        {"a", linkPixmap},                {"li", htmlListItemPixmap},     {"ul", htmlBulletListPixmap},
        {"ol", htmlNumberedListPixmap},   {"b", htmlBoldPixmap},          {"strong", htmlBoldPixmap},
        {"u", htmlUnderlinePixmap},       {"i", htmlItalicPixmap},        {"pre", fontPixmap},
    };
    if (headings.contains(tag))
        return blueSquarePixmap();
    for (const auto &[name, icon] : tagIcons) {
        if (tag == QLatin1String(name))
            return icon();
    }
    return openCMakeListsPixmap();
}

DocGenOutlineListViewItem2::DocGenOutlineListViewItem2(QTreeWidget *view, int kind, int line, const QString &)
    : OutlineListViewItem(view), m_line(line), m_kind(kind)
{
    setKindIcon();
}

DocGenOutlineListViewItem2::DocGenOutlineListViewItem2(QTreeWidgetItem *parent, int kind, int line,
                                                       const QString &)
    : OutlineListViewItem(parent), m_line(line), m_kind(kind)
{
    setKindIcon();
}

void DocGenOutlineListViewItem2::setKindIcon()
{
    QPixmap *icon = nullptr;
    switch (m_kind) {
    case 0: icon = htmlListItemPixmap(); break;
    case 1:
    case 3:
    case 4: icon = blueBlockPixmap(); break;
    case 2: icon = blueArrowPixmap(); break;
    case 5: icon = redExclamationPixmap(); break;
    default: return;
    }
    setData(0, Qt::DecorationRole, *icon);
}

LanguageServerOutlineListViewItem::LanguageServerOutlineListViewItem(QTreeWidget *view, const OutlineSymbolRow &row)
    : OutlineListViewItem(view), m_row(row)
{
    setText(0, row.name);
}

LanguageServerOutlineListViewItem::LanguageServerOutlineListViewItem(QTreeWidgetItem *parent, const OutlineSymbolRow &row)
    : OutlineListViewItem(parent), m_row(row)
{
    setText(0, row.name);
}

void LanguageServerOutlineListViewItem::matchLine(const CodeEditBufferPosition &position, OutlineListViewItem *&,
                                                  OutlineListViewItem *&exact)
{
    if (rangeContains(m_row.range, position.line, position.column))
        exact = this;
}
