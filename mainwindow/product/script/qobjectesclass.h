#pragma once

#include "script/esclass.h"

#include <QObject>

// The invokable methods of one existing QObject as the methods of one global
// script object ("studio" in the IDE): one native function per method of
// type Method in the meta-object (inherited ones included; signals, slots
// and constructors are left out), named by the signature up to "(", full
// name "studio.prototype." + name, length the parameter count, id the method
// index. Of several methods with one name the last one stays, so of the
// variants the meta-object compiler adds for default arguments the shortest.
class QObjectESClass : public ESClass
{
public:
    // Neither the name (a literal) nor the object is owned.
    QObjectESClass(const char *className, QObject *object);

    ESObject *makePrototype(ESContext *context) override;
    // Converts the arguments to the method's parameter types, invokes it
    // synchronously and converts its result (see qobjectesclass.cpp). A
    // parameter type the meta-type system cannot construct is refused with
    // the script error "unsupported parameter type" and the method is not
    // called.
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    QObject *object() const { return m_object; }

private:
    QObject *m_object;
};

// A QObject that is its own host class: scripts read and write its Qt
// properties by name through "SetProperty" and "GetProperty" of the global
// object "QObject". A base for script-visible objects.
class ESQObject : public QObject, public ESClass
{
public:
    ESQObject();

    ESObject *makePrototype(ESContext *context) override { return makeScriptPrototype(context); }
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override
    {
        callScript(context, function, thisObject, argumentCount, arguments);
    }

    // Throw HException "unknown property: " + name for an unknown name and
    // "invalid enum value: " + text for a text that is no key of an
    // enumeration property.
    // (QObject's own setProperty stays reachable beside the script's.)
    using QObject::setProperty;
    void setProperty(ESContext *context, const ESValue &name, const ESValue &value);
    ESValue getProperty(ESContext *context, const ESValue &name);

protected:
    virtual ESObject *makeScriptPrototype(ESContext *context);
    virtual void callScript(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                            ESValue *arguments);

private:
    int propertyIndex(ESContext *context, const ESValue &name) const;
};
