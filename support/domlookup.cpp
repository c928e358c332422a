/*
 * Finds, lists, serialises and copies nodes of a Qt DOM tree. The functions hold no state and
 * mostly scan siblings in document order, so the first match wins and lists keep that order. A
 * search without a result returns a null element, which callers test with isNull(). Elements
 * returned are handles to nodes in the tree, so changing one changes the document; only
 * appendChildElementCopies makes new nodes.
 */
#include "support/domlookup.h"

#include <QTextStream>

QDomNode domNextInDocumentOrder(const QDomNode &node)
{
    if (node.hasChildNodes())
        return node.firstChild();
    QDomNode next = node;
    // Climbs until a node has a following sibling, or past the top, where next becomes null. In
    // a(b(c), d), c has none, so the climb stops at b and d is returned. The climb knows nothing
    // of where a walk began: a caller covering one subtree must stop by itself.
    while (!next.isNull() && next.nextSibling().isNull())
        next = next.parentNode();
    return next.isNull() ? next : next.nextSibling();
}

QString domInnerXml(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        child.save(stream, 0);
    stream.flush();
    return text;
}

QDomElement domAncestorElement(const QDomNode &node, const QString &tagName)
{
    for (QDomNode ancestor = node.parentNode(); !ancestor.isNull(); ancestor = ancestor.parentNode()) {
        // The nearest match wins. The document node at the top is no element and is passed over.
        if (ancestor.isElement() && ancestor.toElement().tagName() == tagName)
            return ancestor.toElement();
    }
    return QDomElement();
}

QDomElement domChildElement(const QDomNode &parent, const QString &tagName)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == tagName)
            return child;
    }
    return QDomElement();
}

QDomElement domChildElement(const QDomNode &parent, const QString &tagName, const QString &attributeName,
                            const QString &value)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Since a missing attribute reads as empty, an empty value also finds a child without the
        // attribute.
        if (child.tagName() == tagName && child.attribute(attributeName) == value)
            return child;
    }
    return QDomElement();
}

QList<QDomElement> domChildElements(const QDomNode &parent, const QString &tagName)
{
    QList<QDomElement> elements;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == tagName)
            elements.append(child);
    }
    return elements;
}

QList<QDomElement> domChildElements(const QList<QDomNode> &parents, const QString &tagName)
{
    QList<QDomElement> elements;
    // Results are grouped by parent in list order; a parent listed twice contributes its children
    // twice.
    for (const QDomNode &parent : parents)
        elements += domChildElements(parent, tagName);
    return elements;
}

QList<QDomElement> domChildElementsMatching(const QDomNode &parent, const QString &tagName,
                                            const QString &attributeName, const QRegularExpression &expression)
{
    // Anchoring wraps the pattern as a group, so "size" does not match "resize" and both sides of
    // "a|b" must match whole. Only the pattern text is rewrapped, so the options, such as ignoring
    // case, are passed along separately.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression.pattern()),
                                   expression.patternOptions());
    QList<QDomElement> elements;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == tagName && whole.match(child.attribute(attributeName)).hasMatch())
            elements.append(child);
    }
    return elements;
}

QDomElement findNamedElement(const QDomElement &parent, const QString &tagName, const QString &name)
{
    // Searches descendants at every depth, unlike the child lookups above, and does not include
    // the parent itself.
    const QDomNodeList candidates = parent.elementsByTagName(tagName);
    for (int i = 0; i < candidates.count(); ++i) {
        const QDomElement element = candidates.item(i).toElement();
        if (name.isEmpty() || element.attribute(QStringLiteral("name")) == name)
            return element;
    }
    return QDomElement();
}

// The target is taken by value, but a QDomNode is a handle, so the caller's tree receives the
// copies. The two nodes must differ, or the loop would keep reaching the children it has just
// appended.
void appendChildElementCopies(const QDomNode &from, QDomNode to)
{
    // Appending the child itself would move it out of its old parent, and the step to the next
    // sibling would then continue in the target.
    for (QDomElement child = from.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        to.appendChild(child.cloneNode(true));
}
