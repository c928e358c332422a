#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// Trees of QObjects stored as XML: under one element `objects`, each object
// is an element named after its class, its stored Qt properties are the
// element's attributes and its children are child elements. Objects are made
// again through a caller's factory; an element whose class the factory does
// not know can be kept by an UnknownObject, which writes it back unchanged.
//
// Files are ASCII: characters outside it are written as character
// references, so every text reads back as it was written. A file is replaced
// whole or not at all. Failures of files and parsing throw HException.
namespace XmlObject {

// Makes a new object of the class with that parent; null for a class it does
// not know.
using Factory = std::function<QObject *(const char *className, QObject *parent)>;

// How deep objects may nest in a file; deeper is an error, not a stack
// overflow.
constexpr int maximumNesting = 256;

// An element of a class nobody here knows: its name and attributes, written
// back as they were read.
class UnknownObject : public QObject
{
    Q_OBJECT
public:
    UnknownObject(const QString &tagName, QObject *parent);

    QString tagName() const { return m_tagName; }
    const QMap<QString, QString> &attributes() const { return m_attributes; }

    // Stores every attribute of the element (a name seen again replaces the
    // value).
    void readAttributes(const QDomElement &element);
    // Appends an element of the stored name and attributes to `parent`.
    void writeElement(QDomDocument &document, QDomNode parent, QDomElement &element) const;

private:
    QString m_tagName;
    QMap<QString, QString> m_attributes;
};

// The stored text of a property value: a Boolean as "true" or "false", a
// string list as its items joined with "\n", anything else as
// QVariant::toString gives it.
QString variantText(const QVariant &value);

// Writes the object and its children under `parent` with all stored
// properties. With a class filter only objects of that class (or derived
// from it) are written: false for a top-level object that is not one (nothing
// written); a child that is not one is left out with its children.
bool writeObject(QDomDocument &document, QDomElement parent, QObject *object, const char *classFilter = nullptr);
// The same, writing only the properties whose text differs from that of a
// default object the factory makes (all of them when it makes none).
bool writeObject(QDomDocument &document, QDomElement parent, QObject *object, const Factory &factory,
                 const char *classFilter = nullptr);

// Appends an `objects` element to the document, writes the objects under it
// in order and saves the document text (indent 1). False, with nothing
// written, when an object fails the filter. A file that cannot be written
// throws "Cannot open <path> for writing"; the old file stays as it was.
bool saveFile(const QString &path, QDomDocument &document, const QList<QObject *> &objects,
              const char *classFilter = nullptr);
bool saveFile(const QString &path, QDomDocument &document, const QList<QObject *> &objects, const Factory &factory,
              const char *classFilter = nullptr);
bool saveText(QString &text, QDomDocument &document, const QList<QObject *> &objects,
              const char *classFilter = nullptr);

// Reads the objects under the document's `objects` element, appends them to
// `objects` (with `parent` as their parent) and returns true. With
// skipUnknown an element the factory does not know is dropped with its
// children; otherwise an UnknownObject keeps it. Throws "Cannot open <path>
// for reading", the parser's message with " line: L column: C", "Cannot load
// <path>.<p>The document is not of type <type>." (loadFile only) or, for
// objects nested deeper than maximumNesting, a message with the file and
// line. On a throw no object is left behind.
bool loadFile(const QString &path, const QString &documentType, const Factory &factory, QObject *parent,
              QList<QObject *> &objects, bool skipUnknown);
bool loadText(const QString &text, QDomDocument &document, const Factory &factory, QObject *parent,
              QList<QObject *> &objects, bool skipUnknown);

// One object and its children from the element; null without a factory, or
// for an unknown class with skipUnknown. Nodes that are not elements make no
// object.
QObject *createObject(QDomDocument &document, const QDomElement &element, QObject *parent, const Factory &factory,
                      bool skipUnknown);
// createObject, appending the object made (if any) to the list; true.
bool createAndAppend(QDomDocument &document, const QDomElement &element, const Factory &factory, QObject *parent,
                     QList<QObject *> &objects, bool skipUnknown);

} // namespace XmlObject
