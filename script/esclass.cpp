#include "script/esclass.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <bit>

ESValue ESClass::get(ESContext *, ESObject *object, ESName *name)
{
    for (ESObject *o = object; o; o = o->prototype)
        if (const ESProperty *entry = o->properties.find(name))
            return entry->value;
    return ESValue::undefined();
}

void ESClass::put(ESContext *, ESObject *object, ESName *name, const ESValue &value)
{
    if (ESProperty *entry = object->properties.find(name)) {
        if (!(entry->attributes & ESProperty::ReadOnly))
            entry->value = value;
        return;
    }
    object->properties.append(name, 0, value);
}

bool ESClass::deleteProperty(ESContext *, ESObject *, ESName *)
{
    return false;
}

void ESClass::defaultValue(ESContext *, ESObject *, int, ESValue *result)
{
    *result = ESValue::undefined();
}

void ESClass::call(ESContext *, ESObject *, ESObject *, int, ESValue *arguments)
{
    arguments[0] = ESValue::undefined();
}

ESObject *ESClass::construct(ESContext *, ESObject *, int, ESValue *)
{
    return nullptr;
}

ESObject *ESClass::makePrototype(ESContext *context)
{
    return makeGlobalObject(context, m_className);
}

void ESClass::defineMethod(ESMethodDescriptor *descriptor, const char *name, const char *fullName,
                           int argumentCount, bool isConstructor, int methodId, const char *help)
{
    descriptor->name = esIntern(QString::fromUtf8(name));
    descriptor->fullName = esIntern(QString::fromUtf8(fullName));
    descriptor->argumentCount = argumentCount;
    descriptor->isConstructor = isConstructor;
    descriptor->methodId = methodId;
    descriptor->help = help;
}

void ESClass::defineMethods(ESContext *context, ESObject *target, const ESMethodRow *rows, int count)
{
    ESMethodDescriptor descriptor;
    for (int i = 0; i < count; ++i) {
        defineMethod(&descriptor, rows[i].name, rows[i].fullName, rows[i].argumentCount, false, rows[i].methodId);
        context->defineNativeFunction(target, descriptor, context->functionPrototype(), this);
    }
}

void ESClass::defineConstants(ESContext *context, ESObject *target, const ESConstantRow *rows, int count)
{
    for (int i = 0; i < count; ++i)
        context->putDontEnum(target, esIntern(QString::fromLatin1(rows[i].name)),
                             ESValue::number(std::bit_cast<double>(rows[i].bits)));
}

ESObject *ESClass::makeGlobalObject(ESContext *context, const char *name)
{
    ESObject *object = context->newPlainObject();
    context->put(context->globalObject(), esIntern(QString::fromUtf8(name)), ESValue::object(object));
    return object;
}
