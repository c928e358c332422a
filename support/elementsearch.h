#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class XMLElement;
class XMLNode;

// Finding elements by name on the own XML tree. A chain is a node and the
// siblings that follow it. Names compare as bytes, exactly; only elements
// are considered. A null first node gives null or nothing.

XMLElement *findXmlElement(XMLNode *first, const char *name);
// In the first chain, else in the second.
XMLElement *findXmlElementInEither(XMLNode *first, XMLNode *second, const char *name);
// With `depthFirst`, each element of the chain is tested and then its
// children are searched, before the next sibling.
XMLElement *findNamedElement(XMLNode *first, const char *name, bool depthFirst);
// Appends the matches in document order; with `depthFirst` also below every
// node of the chain.
void collectNamedElements(XMLNode *first, const char *name, bool depthFirst, QList<XMLElement *> &elements);
QList<XMLElement *> namedElements(XMLNode *first, const char *name, bool depthFirst);
// The element's direct character data joined, bytes taken as Latin-1;
// child elements, comments and CDATA sections add nothing.
QString xmlElementText(const XMLElement *element);
// The same character data as the bytes of the file (for readers that know
// the file's encoding); empty for a null element.
QByteArray xmlElementBytes(const XMLElement *element);
