#include "mainwindow/product/script/hostmethods.h"

#include "script/esclass.h"
#include "script/escontext.h"

void defineHostMethods(ESContext *context, ESClass *scriptClass, ESObject *target, const HostMethodRow *rows,
                       int count)
{
    ESMethodDescriptor descriptor;
    for (int i = 0; i < count; ++i) {
        const HostMethodRow &row = rows[i];
        ESClass::defineMethod(&descriptor, row.name, row.fullName, row.argumentCount, false, row.methodId, row.help);
        context->defineNativeFunction(target, descriptor, context->functionPrototype(), scriptClass);
    }
}

ESObject *makeHostObject(ESContext *context, ESClass *scriptClass, const HostMethodRow *rows, int count)
{
    ESObject *target = ESClass::makeGlobalObject(context, scriptClass->className());
    defineHostMethods(context, scriptClass, target, rows, count);
    return target;
}

namespace hostvalue {

QString text(ESContext *context, const ESValue &value)
{
    return context->toString(value);
}

bool flagOrTrue(ESContext *context, const ESValue &value)
{
    return value.isUndefined() || context->toBoolean(value);
}

ESValue string(ESContext *context, const QString &text)
{
    return context->newString(text);
}

ESValue uint32(quint32 value)
{
    return ESValue::number(double(value));
}

ESValue byteArray(ESContext *context, const unsigned char *bytes, quint64 count)
{
    if (count > ESContext::MaximumArrayArgumentLength)
        context->throwError(ESErrorKind::RangeError, QStringLiteral("byte array too long"));
    return context->newByteArray(bytes, bytes ? int(count) : 0);
}

} // namespace hostvalue
