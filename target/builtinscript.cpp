#include "target/builtinscript.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

namespace {

constexpr int EchoMethod = 1;

} // namespace

BuiltinScript::BuiltinScript() : ESClass("Object") {}

BuiltinScript::~BuiltinScript() = default;

void BuiltinScript::addToContext(ESContext *context, const QStringList &argumentTexts)
{
    ESObject *object = context->newObject(context->objectPrototype(), this);
    for (const char *name : {"Script", "WScript"})
        context->put(context->globalObject(), esIntern(QString::fromLatin1(name)), ESValue::object(object));
    ESMethodDescriptor echo;
    defineMethod(&echo, "Echo", "Script.prototype.Echo", 0, false, EchoMethod,
                 "<b>WScript.Echo(s)</b> echos string <i>s</i> to the output terminal.");
    context->defineNativeFunction(object, echo, context->functionPrototype(), this);
    context->put(object, esIntern(QStringLiteral("Arguments")), context->newStringArray(argumentTexts));
}

void BuiltinScript::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                         ESValue *arguments)
{
    Q_UNUSED(thisObject);
    if (function->methodId != EchoMethod)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in BuiltinScript::call"));
    echo(context->toString(ESContext::argument(argumentCount, arguments, 0)));
    arguments[0] = ESValue::undefined();
}

void BuiltinScript::echo(const QString &text)
{
    Q_UNUSED(text);
}
