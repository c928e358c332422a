#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <set>

// Objects of libraries that come after the main window's (script system and
// script classes, the find-in-files dialog, the Output window, the update
// icons): the library that makes one registers a factory under the class
// name, and the window asks for it by that name while it is built. A class
// nobody registered answers null, and the asker copes. Every request is
// recorded in order, answered or not.
class LaterObjects
{
public:
    using Factory = std::function<QObject *(QObject *parent)>;

    static LaterObjects &instance();

    void registerFactory(const QString &className, Factory factory);
    void unregisterFactory(const QString &className);
    // An object made elsewhere (a window of a later library), answered by
    // object() while it lives.
    void registerObject(const QString &className, QObject *object);

    // The object the registered factory makes with `parent`; null when no
    // factory is registered. The object is remembered under its class name.
    QObject *create(const QString &className, QObject *parent);
    // The object made last under the class name, while it lives.
    QObject *object(const QString &className) const;

    // The live objects, made or registered, that derive from T, each once
    // (in no fixed order): the windows that implement an interface found
    // by its type instead of by name.
    template<class T>
    QList<T *> objectsOf() const
    {
        QList<T *> found;
        std::set<T *> seen;
        for (const QPointer<QObject> &object : m_objects) {
            T *typed = dynamic_cast<T *>(object.data());
            if (typed && seen.insert(typed).second)
                found.append(typed);
        }
        return found;
    }

    const QStringList &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QObject>> m_objects;
    QStringList m_requests;
};
