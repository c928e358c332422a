/*
 * Builds the Error constructor and prototype and those of the derived kinds, and creates error
 * objects for calls with and without new. The Error class has to be installed first, because
 * installKind fetches its prototype from the context to inherit from. Both call and construct end
 * in makeError, which works from the prototype recorded at install time.
 */
#include "script/esnativeerror.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

void ESNativeError::install(ESContext *context)
{
    m_prototype = context->newObject(context->objectPrototype(), this);
    context->putDontEnum(m_prototype, esIntern(QStringLiteral("name")), ESValue::fromText("Error"));
    context->putDontEnum(m_prototype, esIntern(QStringLiteral("message")), ESValue::fromText(""));
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, "Error", "Error", 1, true, 0);
    m_constructor = context->defineNativeConstructor(descriptor, m_prototype, this);
    afterInstall(context);
}

void ESNativeError::afterInstall(ESContext *)
{
}

// The new prototype gets its own name but no message, so message is found on Error.prototype.
// afterInstall is not run on this path.
void ESNativeError::installKind(ESContext *context, const char *kindName)
{
    ESNativeError *base = context->errorClass(ESErrorKind::Error);
    m_prototype = context->newObject(base->prototype(), this);
    context->putDontEnum(m_prototype, esIntern(QStringLiteral("name")), ESValue::fromText(kindName));
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, kindName, "Error", 1, true, 0);
    m_constructor = context->defineNativeConstructor(descriptor, m_prototype, this);
}

ESObject *ESNativeError::makeError(ESContext *context, int argumentCount, const ESValue *arguments)
{
    // Every kind's objects are of the one Error class; the prototype tells
    // the kind.
    ESObject *error = context->newObject(m_prototype, context->errorClass(ESErrorKind::Error));
    // Without a message the object gets no property of its own and reads the prototype's empty
    // text. The argument is stored as passed, not turned into text here.
    if (argumentCount > 0 && !arguments[0].isUndefined())
        context->put(error, esIntern(QStringLiteral("message")), arguments[0]);
    return error;
}

void ESNativeError::call(ESContext *context, ESObject *function, ESObject *, int argumentCount,
                         ESValue *arguments)
{
    if (function->methodId != 0)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    // makeError reads arguments[0] as the message before the result overwrites that slot.
    arguments[0] = ESValue::object(makeError(context, argumentCount, arguments));
}

ESObject *ESNativeError::construct(ESContext *context, ESObject *function, int argumentCount,
                                   ESValue *arguments)
{
    if (function->methodId != 0)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
    return makeError(context, argumentCount, arguments);
}
