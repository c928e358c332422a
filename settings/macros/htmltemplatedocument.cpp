#include "settings/macros/htmltemplatedocument.h"

#include "settings/macros/htmldocument.h"
#include "support/domlookup.h"
#include "support/hexception.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <vector>

namespace {

// The elements named `tagName` of the document, in document order.
std::vector<QDomElement> elementsNamed(const QDomDocument &document, const QString &tagName)
{
    std::vector<QDomElement> elements;
    for (QDomNode node = document.firstChild(); !node.isNull(); node = domNextInDocumentOrder(node)) {
        if (node.isElement() && node.nodeName() == tagName)
            elements.push_back(node.toElement());
    }
    return elements;
}

bool isInDocument(QDomNode node, const QDomDocument &document)
{
    for (; !node.isNull(); node = node.parentNode()) {
        if (node == document)
            return true;
    }
    return false;
}

bool isSameOrAncestor(QDomNode candidate, QDomNode node)
{
    for (; !node.isNull(); node = node.parentNode()) {
        if (node == candidate)
            return true;
    }
    return false;
}

} // namespace

HtmlTemplateDocument::HtmlTemplateDocument()
{
    const QDate today = QDate::currentDate();
    m_macros.insert(QStringLiteral("Day"), QString::number(today.day()));
    m_macros.insert(QStringLiteral("Month"), QLocale::system().monthName(today.month(), QLocale::LongFormat));
    m_macros.insert(QStringLiteral("Year"), QString::number(today.year()));
}

void HtmlTemplateDocument::clear()
{
    m_template.clear();
    m_document.clear();
}

void HtmlTemplateDocument::loadTemplate(const QString &path)
{
    m_template = loadXmlFile(path, HtmlOutputPlain);
    m_templateTime = QFileInfo(path).lastModified();
}

void HtmlTemplateDocument::loadFile(const QString &path, int kind)
{
    m_document = loadXmlFile(path, kind);
}

void HtmlTemplateDocument::setText(const QString &text, int kind)
{
    m_document = loadXmlText(text, kind, QString());
}

void HtmlTemplateDocument::instantiate()
{
    if (!hasTemplate())
        throw HException("no template file loaded");
    const QDomDocument previous = m_document;
    m_document = m_template.cloneNode(true).toDocument();
    resolveImports(previous);
    substituteMacros();
}

// Each `import` names an element by its type and an attribute; the page
// loaded before is searched first, the new page itself second. Imports are
// taken in document order; one that an earlier import removed or moved out
// of the page has no effect. Content brought in from the previous page is not
// searched for imports of its own.
void HtmlTemplateDocument::resolveImports(const QDomDocument &previous)
{
    for (QDomElement import : elementsNamed(m_document, QStringLiteral("import"))) {
        if (!isInDocument(import, m_document))
            continue;
        const QString type = import.attribute(QStringLiteral("element_type"));
        const QString name = import.attribute(QStringLiteral("attribute_name"));
        const QString value = import.attribute(QStringLiteral("attribute_value"));
        QDomNode found;
        if (findDomElement(previous, type, name, value, found)) {
            found = m_document.importNode(found, true);
        } else if (!findDomElement(m_document, type, name, value, found) || isSameOrAncestor(found, import)) {
            // An element cannot be moved into its own subtree: a search that
            // ends at the import or around it finds nothing.
            import.parentNode().removeChild(import);
            continue;
        }
        QDomNode parent = import.parentNode();
        if (!import.attribute(QStringLiteral("import_root")).isEmpty()) {
            parent.replaceChild(found, import);
            continue;
        }
        QDomDocumentFragment fragment = m_document.createDocumentFragment();
        while (found.hasChildNodes())
            fragment.appendChild(found.firstChild());
        if (!found.parentNode().isNull())
            found.parentNode().removeChild(found);
        parent.replaceChild(fragment, import);
    }
}

void HtmlTemplateDocument::substituteMacros()
{
    for (QDomElement macro : elementsNamed(m_document, QStringLiteral("macro"))) {
        if (!isInDocument(macro, m_document))
            continue;
        QDomNode parent = macro.parentNode();
        const auto value = m_macros.constFind(macro.attribute(QStringLiteral("name")));
        if (value == m_macros.constEnd())
            parent.removeChild(macro);
        else
            parent.replaceChild(m_document.createTextNode(*value), macro);
    }
}

void HtmlTemplateDocument::save(const QString &path, int indent) const
{
    writeHtmlFile(path, m_document, indent);
}

QString HtmlTemplateDocument::text(int indent) const
{
    return htmlText(m_document, indent);
}

QDomNode HtmlTemplateDocument::findElement(const QString &tagName, const QString &attributeName,
                                           const QString &attributeValue) const
{
    QDomNode found;
    findDomElement(m_document, tagName, attributeName, attributeValue, found);
    return found;
}

QString HtmlTemplateDocument::title() const
{
    return findElement(QStringLiteral("title"), QString(), QString()).toElement().text();
}
