#include "mainwindow/studiowindow/offeredslot.h"

#include <QByteArray>
#include <QMetaObject>
#include <QList>
#include <QObject>

QObject *objectOffering(QObject *object, const char *signature)
{
    if (!object)
        return nullptr;
    if (object->metaObject()->indexOfMethod(signature) >= 0)
        return object;
    const QList<QObject *> children = object->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly);
    for (QObject *child : children) {
        if (child->metaObject()->indexOfMethod(signature) >= 0)
            return child;
    }
    return nullptr;
}

bool callOfferedSlot(QObject *object, const char *name)
{
    const QByteArray signature = QByteArray(name) + "()";
    QObject *offering = objectOffering(object, signature.constData());
    return offering && QMetaObject::invokeMethod(offering, name, Qt::DirectConnection);
}
