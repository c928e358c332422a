#include "mainwindow/product/script/qobjectesclass.h"

#include "mainwindow/product/script/hostmethods.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "support/diagnosticlog.h"
#include "support/hexception.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QStringList>

#include <vector>

namespace {

// Logs a type the bridge does not convert, when error logging is on.
void logUnsupported(const QByteArray &typeName)
{
    if (logMask & LogErrors)
        logMessage("error", LogNewline, "Unsupported type %s", typeName.constData());
}

// The value block of one call: each slot made by its meta-type and
// destroyed on every way out (an invoked method may throw).
class ValueBlock
{
public:
    ~ValueBlock()
    {
        for (std::size_t i = 0; i < m_types.size(); ++i) {
            if (m_values[i])
                m_types[i].destroy(m_values[i]);
        }
    }
    void add(QMetaType type)
    {
        m_types.push_back(type);
        m_values.push_back(type.isValid() && type.id() != QMetaType::Void ? type.create() : nullptr);
    }
    void *at(int index) const { return m_values[index]; }
    void **data() { return m_values.data(); }

private:
    std::vector<QMetaType> m_types;
    std::vector<void *> m_values;
};

void fillParameter(ESContext *context, QMetaType type, void *slot, const ESValue &value)
{
    switch (type.id()) {
    case QMetaType::Bool: *static_cast<bool *>(slot) = context->toBoolean(value); break;
    case QMetaType::Int: *static_cast<int *>(slot) = int(context->toUint32(value)); break;
    case QMetaType::UInt: *static_cast<uint *>(slot) = uint(context->toInt32(value)); break;
    // The fraction is dropped, as the scripts have always seen it.
    case QMetaType::Double: *static_cast<double *>(slot) = context->toInteger(value); break;
    case QMetaType::QString: *static_cast<QString *>(slot) = context->toString(value); break;
    case QMetaType::QStringList: *static_cast<QStringList *>(slot) = context->stringListArgument(value); break;
    default: logUnsupported(type.name()); break;
    }
}

// The script value of a result; false when the type gives none.
bool resultValue(ESContext *context, QMetaType type, const void *slot, ESValue *result)
{
    switch (type.id()) {
    case QMetaType::Bool: *result = ESValue::boolean(*static_cast<const bool *>(slot)); return true;
    case QMetaType::Int: *result = ESValue::number(*static_cast<const int *>(slot)); return true;
    case QMetaType::UInt: *result = ESValue::number(*static_cast<const uint *>(slot)); return true;
    case QMetaType::Double: *result = ESValue::number(*static_cast<const double *>(slot)); return true;
    case QMetaType::QString: *result = context->newString(*static_cast<const QString *>(slot)); return true;
    case QMetaType::QStringList:
        *result = context->newStringArray(*static_cast<const QStringList *>(slot));
        return true;
    default: logUnsupported(type.name()); return false;
    }
}

} // namespace

QObjectESClass::QObjectESClass(const char *className, QObject *object) : ESClass(className), m_object(object) {}

ESObject *QObjectESClass::makePrototype(ESContext *context)
{
    ESObject *target = makeGlobalObject(context, className());
    if (!m_object)
        return target;
    const QMetaObject *meta = m_object->metaObject();
    ESMethodDescriptor descriptor;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Method)
            continue;
        const QByteArray name = method.name();
        const QByteArray fullName = "studio.prototype." + name;
        defineMethod(&descriptor, name.constData(), fullName.constData(), method.parameterCount(), false, i);
        context->defineNativeFunction(target, descriptor, context->functionPrototype(), this);
    }
    return target;
}

void QObjectESClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    Q_UNUSED(thisObject);
    if (!m_object)
        return;
    const QMetaObject *meta = m_object->metaObject();
    const int index = function->methodId;
    if (index < 0 || index >= meta->methodCount())
        return;
    const QMetaMethod method = meta->method(index);
    // A parameter without a constructible type has no value to pass: the
    // method is not called with a missing one.
    for (int k = 0; k < method.parameterCount(); ++k) {
        if (!method.parameterMetaType(k).isValid())
            context->throwError(ESErrorKind::Error, QStringLiteral("unsupported parameter type"));
    }
    // A return type the meta-type system does not know counts as none.
    const QMetaType returnType = method.returnMetaType();
    ValueBlock block;
    block.add(returnType);
    for (int k = 0; k < method.parameterCount(); ++k) {
        block.add(method.parameterMetaType(k));
        fillParameter(context, method.parameterMetaType(k), block.at(k + 1),
                      ESContext::argument(argumentCount, arguments, k));
    }
    QMetaObject::metacall(m_object, QMetaObject::InvokeMetaMethod, index, block.data());
    ESValue result;
    if (block.at(0) && resultValue(context, returnType, block.at(0), &result))
        arguments[0] = result;
}

namespace {

enum ESQObjectMethod { SetProperty = 0, GetProperty = 1 };

const HostMethodRow esQObjectMethods[] = {
    {"SetProperty", "ESQObject.prototype.SetProperty", 2, SetProperty, nullptr},
    {"GetProperty", "ESQObject.prototype.GetProperty", 1, GetProperty, nullptr},
};

} // namespace

ESQObject::ESQObject() : QObject(nullptr), ESClass(QObject::staticMetaObject.className()) {}

ESObject *ESQObject::makeScriptPrototype(ESContext *context)
{
    ESObject *target = makeGlobalObject(context, className());
    defineHostMethods(context, this, target, esQObjectMethods, int(std::size(esQObjectMethods)));
    return target;
}

void ESQObject::callScript(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                           ESValue *arguments)
{
    Q_UNUSED(thisObject);
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    switch (function->methodId) {
    case SetProperty: setProperty(context, first, ESContext::argument(argumentCount, arguments, 1)); break;
    case GetProperty: arguments[0] = getProperty(context, first); break;
    default: arguments[0] = ESValue::undefined(); break;
    }
}

int ESQObject::propertyIndex(ESContext *context, const ESValue &name) const
{
    const QString text = context->toString(name);
    const int index = metaObject()->indexOfProperty(text.toLatin1().constData());
    if (index < 0)
        throw HException(QStringLiteral("unknown property: ") + text);
    return index;
}

void ESQObject::setProperty(ESContext *context, const ESValue &name, const ESValue &value)
{
    const QMetaProperty property = metaObject()->property(propertyIndex(context, name));
    const QVariant current = property.read(this);
    QVariant next;
    if (property.isEnumType()) {
        const QString text = context->toString(value);
        const QMetaEnum enumeration = property.enumerator();
        bool known = false;
        const int number = enumeration.keyToValue(text.toLatin1().constData(), &known);
        // Only a key itself: no number text and no combination of keys.
        if (!known || QLatin1String(enumeration.valueToKey(number)) != text)
            throw HException(QStringLiteral("invalid enum value: ") + text);
        next = number;
    } else {
        switch (current.typeId()) {
        case QMetaType::Bool: next = context->toString(value) == QLatin1String("true"); break;
        case QMetaType::Int: next = int(context->toUint32(value)); break;
        case QMetaType::UInt: next = uint(context->toInt32(value)); break;
        case QMetaType::QStringList:
            next = context->toString(value).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            break;
        default: next = context->toString(value); break;
        }
    }
    QObject::setProperty(property.name(), next);
}

ESValue ESQObject::getProperty(ESContext *context, const ESValue &name)
{
    const QMetaProperty property = metaObject()->property(propertyIndex(context, name));
    const QVariant value = property.read(this);
    if (property.isEnumType())
        return context->newString(QString::fromLatin1(property.enumerator().valueToKey(value.toInt())));
    switch (value.typeId()) {
    case QMetaType::Bool: return ESValue::boolean(value.toString() == QLatin1String("true"));
    case QMetaType::Int: return ESValue::number(value.toInt());
    case QMetaType::UInt: return ESValue::number(value.toUInt());
    case QMetaType::QStringList: return context->newString(value.toStringList().join(QLatin1Char('\n')));
    default: return context->newString(value.toString());
    }
}
