/*
 * Looks up methods by signature through Qt's meta-object system at run time, so callers can run or
 * connect operations without knowing the class that provides them.
 */
#include "mainwindow/studiowindow/offeredslot.h"

#include <QByteArray>
#include <QMetaMethod>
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
    // The lookup wants the full signature, "save()" for the name "save", while invokeMethod below
    // takes the bare name.
    const QByteArray signature = QByteArray(name) + "()";
    QObject *offering = objectOffering(object, signature.constData());
    // A direct call has finished when this returns; with no object offering the slot, nothing is
    // invoked and the result is false.
    return offering && QMetaObject::invokeMethod(offering, name, Qt::DirectConnection);
}

bool connectWhereBothHave(QObject *from, const char *signal, QObject *to, const char *slot)
{
    if (!from || !to)
        return false;
    const int signalIndex = from->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal));
    const int slotIndex = to->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot));
    if (signalIndex < 0 || slotIndex < 0)
        return false;
    const QMetaMethod signalMethod = from->metaObject()->method(signalIndex);
    const QMetaMethod slotMethod = to->metaObject()->method(slotIndex);
    if (!QMetaObject::checkConnectArgs(signalMethod, slotMethod))
        return false;
    // A repeated call adds no second connection, yet still reports true because the first one
    // stands.
    QObject::connect(from, signalMethod, to, slotMethod, Qt::UniqueConnection);
    return true;
}
