#include "mainwindow/studiowindow/offeredslot.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

bool callOfferedSlot(QObject *object, const char *name)
{
    if (!object)
        return false;
    const QByteArray signature = QByteArray(name) + "()";
    if (object->metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(object, name, Qt::DirectConnection);
}
