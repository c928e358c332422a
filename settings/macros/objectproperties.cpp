#include "settings/macros/objectproperties.h"

#include "settings/macros/xmlobject.h"

#include <QMetaProperty>
#include <QObject>
#include <QStringList>

#include <cstring>

namespace {

int firstPropertyIndex(const QMetaObject *meta, const char *fromClass)
{
    if (!fromClass)
        return 0;
    for (const QMetaObject *level = meta; level; level = level->superClass()) {
        if (std::strcmp(level->className(), fromClass) == 0)
            return level->propertyOffset();
    }
    return 0;
}

QVariant valueFromText(const QString &text, QMetaType type)
{
    if (type == QMetaType::fromType<QStringList>())
        return text.isEmpty() ? QStringList() : text.split(u'\n', Qt::KeepEmptyParts);
    if (type == QMetaType::fromType<bool>())
        return text == QLatin1String("true");
    QVariant value(text);
    value.convert(type);
    return value;
}

} // namespace

bool writeObjectProperties(QDomDocument &document, QDomNode parent, const QObject *object, QDomElement &element,
                           const char *fromClass)
{
    const QMetaObject *meta = object->metaObject();
    element = document.createElement(QString::fromLatin1(meta->className()));
    parent.appendChild(element);
    for (int i = firstPropertyIndex(meta, fromClass); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored())
            continue;
        element.setAttribute(QString::fromLatin1(property.name()), XmlObject::variantText(property.read(object)));
    }
    return true;
}

bool readObjectProperties(const QDomDocument *, const QDomElement &element, QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    if (element.tagName() != QLatin1String(meta->className()))
        return false;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored() || !property.isWritable())
            continue;
        const QString name = QString::fromLatin1(property.name());
        if (!element.hasAttribute(name))
            continue;
        const QVariant current = property.read(object);
        property.write(object, valueFromText(element.attribute(name), current.metaType()));
    }
    return true;
}
