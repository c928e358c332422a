/*
 * Maps each key to a list of weak pointers, oldest first. Registering purges dead pointers under
 * that key and appends; looking up walks back from the end and skips dead ones without removing
 * them.
 */
#include "framework/guibuilder/objectnames.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

namespace objectnames {

using Entries = QList<QPointer<QObject>>;

QHash<QString, Entries> &dictionary()
{
    static QHash<QString, Entries> entries;
    return entries;
}

void dropDeadEntries(Entries &entries)
{
    entries.removeIf([](const QPointer<QObject> &entry) { return entry.isNull(); });
}

} // namespace objectnames

QString objectNameKey(const QString &name)
{
    // "open:flat" gives "open"; a name that starts with the colon gives an empty key.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.left(colon);
}

void registerObjectName(QObject *object)
{
    if (object)
        registerObjectName(object, object->objectName());
}

void registerObjectName(QObject *object, const QString &name)
{
    if (!object)
        return;
    // The index operator creates an empty list for a new key.
    objectnames::Entries &entries = objectnames::dictionary()[objectNameKey(name)];
    // Registration is where entries grow, so that is where the dead go.
    objectnames::dropDeadEntries(entries);
    entries.append(object);
}

QObject *objectForName(const QString &key)
{
    // The key is used as given: a name with a suffix must go through objectNameKey() first.
    auto found = objectnames::dictionary().find(key);
    if (found == objectnames::dictionary().end())
        return nullptr;
    for (qsizetype i = found->size() - 1; i >= 0; --i) {
        if (QObject *object = found->at(i).data())
            return object;
    }
    return nullptr;
}
