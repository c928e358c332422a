#include "target/builtinscript.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

BuiltinScript::BuiltinScript() : ESClass("BuiltinScript") {}

BuiltinScript::~BuiltinScript() = default;

void BuiltinScript::addToContext(ESContext *context)
{
    for (const char *name : {"Script", "WScript"}) {
        ESObject *object = context->newObject(context->objectPrototype(), this);
        context->put(context->globalObject(), esIntern(QString::fromLatin1(name)), ESValue::object(object));
    }
}
