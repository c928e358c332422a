#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class QObject;

// A QObject's stored Qt properties as the attributes of one DOM element named
// after its class: the session file, the bookmarks and the object files keep
// objects this way.

// Appends to `parent` a new element named after the object's class (given
// back in `element`) holding every stored property as an attribute, in the
// text form of XmlObject::variantText. With `fromClass` naming a class of the
// object's chain, only the properties declared by that class and the classes
// derived from it are written; otherwise all, from QObject's objectName on.
// Returns true.
bool writeObjectProperties(QDomDocument &document, QDomNode parent, const QObject *object, QDomElement &element,
                           const char *fromClass = nullptr);

// Sets the object's stored properties from the element's attributes; a
// property without an attribute keeps its value. A string list is split at
// "\n" with empty items kept, and an empty text is the empty list; a Boolean
// is true exactly for "true"; other types are converted from the text.
// False, and nothing changed, when the element is not named after the
// object's class. `document` is not used (callers pass null).
bool readObjectProperties(const QDomDocument *document, const QDomElement &element, QObject *object);
