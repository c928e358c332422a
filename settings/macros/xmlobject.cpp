/*
 * Turns trees of QObjects into XML elements and builds them again from such elements. Saving goes
 * through one recursive writer that fills a QDomDocument; text or a file is produced only once the
 * tree is complete, so a top-level object refused by the class filter stops the save before the
 * file is touched. Loading parses into a QDomDocument and hands it to a Reader, which recursively
 * asks the caller's factory for objects and fills the result list only after the last one exists.
 * Elements unknown to the factory can pass through UnknownObject in both directions.
 */
#include "settings/macros/xmlobject.h"

#include "settings/macros/objectproperties.h"
#include "support/atomicfile.h"
#include "support/domlookup.h"
#include "support/domwriter.h"
#include "support/hexception.h"
#include "support/inputfile.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>

#include <memory>
#include <vector>

namespace XmlObject {

UnknownObject::UnknownObject(const QString &tagName, QObject *parent) : QObject(parent), m_tagName(tagName)
{
    // This name does not reach the XML: write sends an UnknownObject through writeElement, which
    // puts out the stored attributes and not the Qt properties.
    setObjectName(QStringLiteral("UnknownObject"));
}

void UnknownObject::readAttributes(const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        m_attributes.insert(attribute.nodeName(), attribute.nodeValue());
    }
}

void UnknownObject::writeElement(QDomDocument &document, QDomNode parent, QDomElement &element) const
{
    element = document.createElement(m_tagName);
    parent.appendChild(element);
    for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it)
        element.setAttribute(it.key(), it.value());
}

QString variantText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // QVariant turns a string list into text only when it holds exactly one item, so longer lists
    // would be lost without the join: "a" and "b" become "a\nb". An empty list and a list of one
    // empty string give the same text and count as equal in writeDifferingProperties.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u'\n');
    return value.toString();
}

namespace {

// qt_metacast searches the class and its bases by name and gives null when none matches. A null
// filter lets the object pass.
bool passesFilter(QObject *object, const char *classFilter)
{
    return !classFilter || object->qt_metacast(classFilter);
}

// Only the properties whose text differs from the default object's.
void writeDifferingProperties(QDomDocument &document, QDomElement parent, const QObject *object,
                              const QObject *defaults, QDomElement &element)
{
    const QMetaObject *meta = object->metaObject();
    element = document.createElement(QString::fromLatin1(meta->className()));
    parent.appendChild(element);
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored())
            continue;
        // Comparing texts decides by what would be stored. A property left out is restored by the
        // factory's own default on loading: 5 against a default of 5 adds no attribute, 6 against
        // 5 adds one.
        const QString text = variantText(property.read(object));
        if (text != variantText(property.read(defaults)))
            element.setAttribute(QString::fromLatin1(property.name()), text);
    }
}

bool write(QDomDocument &document, QDomElement parent, QObject *object, const Factory *factory,
           const char *classFilter)
{
    if (!object || !passesFilter(object, classFilter))
        return false;
    QDomElement element;
    if (const auto *unknown = qobject_cast<const UnknownObject *>(object)) {
        unknown->writeElement(document, parent, element);
    } else {
        // A default object is made for each known object written, children included, and deleted
        // at the end of this branch. With no factory, an empty one or a null result there is
        // nothing to compare with, so writeObjectProperties takes over.
        std::unique_ptr<QObject> defaults;
        if (factory && *factory)
            defaults.reset((*factory)(object->metaObject()->className(), nullptr));
        if (defaults)
            writeDifferingProperties(document, parent, object, defaults.get(), element);
        else
            writeObjectProperties(document, parent, object, element, nullptr);
    }
    // The result is ignored on purpose of the filter rule: a refused child is skipped with its
    // subtree while its siblings are still written.
    for (QObject *child : object->children())
        write(document, element, child, factory, classFilter);
    return true;
}

bool writeAll(QDomDocument &document, const QList<QObject *> &objects, const Factory *factory,
              const char *classFilter)
{
    QDomElement top = document.createElement(QStringLiteral("objects"));
    document.appendChild(top);
    for (QObject *object : objects) {
        if (!write(document, top, object, factory, classFilter))
            return false;
    }
    return true;
}

void writeDocumentFile(const QString &path, const QDomDocument &document)
{
    if (!writeFileAtomically(path, domText(document, 1, DomCharacters::References).toUtf8()))
        throw HException(QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing"));
}

[[noreturn]] void throwParseError(const QString &message, int line, int column)
{
    // arg applies to the literal alone, before the join, so a percent sign and digit in the
    // parser's message are not taken for a placeholder.
    throw HException(message + QStringLiteral(" line: %1 column: %2").arg(line).arg(column));
}

// Creating objects, with the name of what is read for the message about
// nesting too deep.
class Reader
{
public:
    Reader(QDomDocument &document, const Factory &factory, bool skipUnknown, const QString &source)
        : m_document(document), m_factory(factory), m_skipUnknown(skipUnknown), m_source(source)
    {
    }

    QObject *create(const QDomElement &element, QObject *parent, int depth) const;
    // The objects under the document's `objects` element; none on a throw.
    void createAll(QObject *parent, QList<QObject *> &objects) const;

private:
    QDomDocument &m_document;
    const Factory &m_factory;
    bool m_skipUnknown;
    QString m_source;
};

QObject *Reader::create(const QDomElement &element, QObject *parent, int depth) const
{
    if (!m_factory || element.isNull())
        return nullptr;
    // The outermost object has depth 0, so depths 0 to 255 load and a 257th level throws. Testing
    // before the factory call means no object exists yet for the refused element.
    if (depth >= maximumNesting)
        throw HException(QStringLiteral("Cannot load %1: objects are nested more than %2 levels deep (line: %3)")
                             .arg(m_source.isEmpty() ? QStringLiteral("the text") : m_source)
                             .arg(maximumNesting)
                             .arg(element.lineNumber()));
    QObject *object = m_factory(element.tagName().toUtf8().constData(), parent);
    if (object) {
        readObjectProperties(nullptr, element, object);
    } else if (m_skipUnknown) {
        return nullptr;
    } else {
        auto *unknown = new UnknownObject(element.tagName(), parent);
        unknown->readAttributes(element);
        object = unknown;
    }
    // Owned until every child is made: a child that fails takes the object with it.
    std::unique_ptr<QObject> owned(object);
    // Each child is handed object as its parent, so the returned pointer can be dropped here.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        create(child, object, depth + 1);
    return owned.release();
}

void Reader::createAll(QObject *parent, QList<QObject *> &objects) const
{
    // Holds finished objects until the last one is made. If a later element throws, the vector
    // deletes the earlier ones, which also detaches them from parent, and the caller's list is
    // unchanged.
    std::vector<std::unique_ptr<QObject>> created;
    const QDomElement top = domChildElement(m_document, QStringLiteral("objects"));
    for (QDomElement child = top.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (QObject *object = create(child, parent, 0))
            created.emplace_back(object);
    }
    for (auto &object : created)
        objects.append(object.release());
}

} // namespace

bool writeObject(QDomDocument &document, QDomElement parent, QObject *object, const char *classFilter)
{
    return write(document, parent, object, nullptr, classFilter);
}

bool writeObject(QDomDocument &document, QDomElement parent, QObject *object, const Factory &factory,
                 const char *classFilter)
{
    return write(document, parent, object, &factory, classFilter);
}

bool saveFile(const QString &path, QDomDocument &document, const QList<QObject *> &objects, const char *classFilter)
{
    if (!writeAll(document, objects, nullptr, classFilter))
        return false;
    writeDocumentFile(path, document);
    return true;
}

bool saveFile(const QString &path, QDomDocument &document, const QList<QObject *> &objects, const Factory &factory,
              const char *classFilter)
{
    if (!writeAll(document, objects, &factory, classFilter))
        return false;
    writeDocumentFile(path, document);
    return true;
}

bool saveText(QString &text, QDomDocument &document, const QList<QObject *> &objects, const char *classFilter)
{
    if (!writeAll(document, objects, nullptr, classFilter))
        return false;
    text = domText(document, 1);
    return true;
}

bool loadFile(const QString &path, const QString &documentType, const Factory &factory, QObject *parent,
              QList<QObject *> &objects, bool skipUnknown)
{
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    // An empty string means the bytes were read; otherwise it is the reason, added to the message
    // only if the path exists.
    const QString refused = readRegularFile(path, bytes);
    if (!refused.isEmpty())
        throw HException(QStringLiteral("Cannot open ") + path + QStringLiteral(" for reading")
                         + (QFileInfo::exists(path) ? QStringLiteral(": ") + refused : QString()));
    QDomDocument document;
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(bytes, &message, &line, &column))
        throwParseError(message, line, column);
    if (document.doctype().name() != documentType)
        throw HException(QStringLiteral("Cannot load ") + path + QStringLiteral(".<p>The document is not of type ")
                         + documentType + u'.');
    Reader(document, factory, skipUnknown, path).createAll(parent, objects);
    return true;
}

bool loadText(const QString &text, QDomDocument &document, const Factory &factory, QObject *parent,
              QList<QObject *> &objects, bool skipUnknown)
{
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(text, &message, &line, &column))
        throwParseError(message, line, column);
    // The document type is not compared here, and the caller's document keeps the parsed tree.
    Reader(document, factory, skipUnknown, QString()).createAll(parent, objects);
    return true;
}

QObject *createObject(QDomDocument &document, const QDomElement &element, QObject *parent, const Factory &factory,
                      bool skipUnknown)
{
    // Nesting is counted from this element and not from the document's root, since depth starts at
    // 0.
    return Reader(document, factory, skipUnknown, QString()).create(element, parent, 0);
}

bool createAndAppend(QDomDocument &document, const QDomElement &element, const Factory &factory, QObject *parent,
                     QList<QObject *> &objects, bool skipUnknown)
{
    if (QObject *object = createObject(document, element, parent, factory, skipUnknown))
        objects.append(object);
    return true;
}

} // namespace XmlObject
