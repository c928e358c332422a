#include "support/elementsearch.h"

#include "support/xmldocument.h"

#include <cstring>

namespace {

bool isNamed(const XMLNode *node, const char *name)
{
    return node->isElement() && std::strcmp(static_cast<const XMLElement *>(node)->name(), name) == 0;
}

} // namespace

XMLElement *findXmlElement(XMLNode *first, const char *name)
{
    for (XMLNode *node = first; node; node = node->nextSibling()) {
        if (isNamed(node, name))
            return static_cast<XMLElement *>(node);
    }
    return nullptr;
}

XMLElement *findXmlElementInEither(XMLNode *first, XMLNode *second, const char *name)
{
    if (XMLElement *found = findXmlElement(first, name))
        return found;
    return findXmlElement(second, name);
}

XMLElement *findNamedElement(XMLNode *first, const char *name, bool depthFirst)
{
    if (!depthFirst)
        return findXmlElement(first, name);
    for (XMLNode *node = first; node; node = node->nextSibling()) {
        if (isNamed(node, name))
            return static_cast<XMLElement *>(node);
        if (XMLElement *found = findNamedElement(node->firstChild(), name, true))
            return found;
    }
    return nullptr;
}

void collectNamedElements(XMLNode *first, const char *name, bool depthFirst, QList<XMLElement *> &elements)
{
    for (XMLNode *node = first; node; node = node->nextSibling()) {
        if (isNamed(node, name))
            elements.append(static_cast<XMLElement *>(node));
        if (depthFirst)
            collectNamedElements(node->firstChild(), name, true, elements);
    }
}

QList<XMLElement *> namedElements(XMLNode *first, const char *name, bool depthFirst)
{
    QList<XMLElement *> elements;
    collectNamedElements(first, name, depthFirst, elements);
    return elements;
}

QString xmlElementText(const XMLElement *element)
{
    return QString::fromLatin1(xmlElementBytes(element));
}

QByteArray xmlElementBytes(const XMLElement *element)
{
    QByteArray bytes;
    if (!element)
        return bytes;
    for (const XMLNode *node = element->firstChild(); node; node = node->nextSibling()) {
        if (node->type() == XMLNode::Data) {
            bytes += static_cast<const XMLData *>(node)->textBytes();
        }
    }
    return bytes;
}
