#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QList>
#include <QRegularExpression>
#include <QString>

// Lookups over Qt DOM trees. All but domAncestorElement look at the direct
// children of a node only; tag names compare exactly (case-sensitive, with
// any prefix). Children that are not elements are skipped.

// The node after `node` in document order (its first child, else the next
// sibling of it or of its nearest ancestor that has one); null after the
// last. Walks a whole tree without recursion, so depth costs no stack.
QDomNode domNextInDocumentOrder(const QDomNode &node);

// Every child node serialised at indentation 0, the node's own tag left out.
QString domInnerXml(const QDomNode &node);
// From the node's parent upwards; never the node itself.
QDomElement domAncestorElement(const QDomNode &node, const QString &tagName);
QDomElement domChildElement(const QDomNode &parent, const QString &tagName);
// The first child with the tag whose attribute (absent reads as empty) equals
// the value exactly.
QDomElement domChildElement(const QDomNode &parent, const QString &tagName, const QString &attributeName,
                            const QString &value);
QList<QDomElement> domChildElements(const QDomNode &parent, const QString &tagName);
QList<QDomElement> domChildElements(const QList<QDomNode> &parents, const QString &tagName);
// Children with the tag whose attribute (absent reads as empty) the
// expression matches as a whole.
QList<QDomElement> domChildElementsMatching(const QDomNode &parent, const QString &tagName,
                                            const QString &attributeName, const QRegularExpression &expression);

// Merging helpers of configuration and GUI definitions.
// The first descendant element with the tag (document order) when `name` is
// empty, else the first whose "name" attribute equals it; null when none.
QDomElement findNamedElement(const QDomElement &parent, const QString &tagName, const QString &name);
// Deep copies of the child elements of `from`, appended in order to `to`;
// other children are not copied.
void appendChildElementCopies(const QDomNode &from, QDomNode to);
