// Typed buffers to and from script arrays, for native and host classes.

#include "script/escontext.h"

#include "script/esname.h"

#include <algorithm>
#include <vector>

namespace {

// Each element as a Number.
template<typename T>
std::vector<ESValue> numberValues(const T *numbers, int count)
{
    std::vector<ESValue> values;
    for (int i = 0; i < count; ++i)
        values.push_back(ESValue::number(double(numbers[i])));
    return values;
}

} // namespace

ESObject *ESContext::arrayArgument(const ESValue &value, quint32 *length)
{
    if (!value.isObject() || !isArray(value.objectValue()))
        throwError(ESErrorKind::Error, QStringLiteral("array argument expected"));
    ESObject *array = value.objectValue();
    // A negative length reads as a huge unsigned one and is refused with it:
    // an array whose "length" a script set to 4e9 must not ask for gigabytes.
    *length = quint32(toInt32(array->objectClass->get(this, array, esNames().length)));
    if (*length > MaximumArrayArgumentLength)
        throwError(ESErrorKind::RangeError,
                   QStringLiteral("array argument too long: %1 elements, at most %2")
                       .arg(*length)
                       .arg(MaximumArrayArgumentLength));
    return array;
}

ESValue ESContext::readElement(ESObject *array, quint32 index)
{
    // An index name that was never interned is no property of any object:
    // reading a long sparse array must not fill the name table.
    ESName *name = esFindIndexName(index);
    return name ? array->objectClass->get(this, array, name) : ESValue::undefined();
}

template<typename T, typename Convert>
std::unique_ptr<T[]> ESContext::typedArrayArgument(const ESValue &value, int *count, Convert convert)
{
    quint32 length = 0;
    ESObject *array = arrayArgument(value, &length);
    *count = int(length);
    if (length == 0)
        return nullptr;
    auto buffer = std::make_unique<T[]>(length);
    for (quint32 i = 0; i < length; ++i)
        buffer[i] = convert(readElement(array, i));
    return buffer;
}

std::unique_ptr<char[]> ESContext::byteArrayArgument(const ESValue &value, int *count)
{
    return typedArrayArgument<char>(value, count,
                                    [this](const ESValue &v) { return char(toUint32(v) & 0xFF); });
}

std::unique_ptr<quint16[]> ESContext::shortArrayArgument(const ESValue &value, int *count)
{
    return typedArrayArgument<quint16>(value, count, [this](const ESValue &v) { return toUint16(v); });
}

std::unique_ptr<qint32[]> ESContext::intArrayArgument(const ESValue &value, int *count)
{
    return typedArrayArgument<qint32>(value, count, [this](const ESValue &v) { return toInt32(v); });
}

std::unique_ptr<quint32[]> ESContext::uintArrayArgument(const ESValue &value, int *count)
{
    return typedArrayArgument<quint32>(value, count, [this](const ESValue &v) { return toUint32(v); });
}

QStringList ESContext::stringListArgument(const ESValue &value)
{
    quint32 length = 0;
    ESObject *array = arrayArgument(value, &length);
    QStringList texts;
    texts.reserve(qsizetype(length));
    for (quint32 i = 0; i < length; ++i)
        texts.append(toString(readElement(array, i), 10));
    return texts;
}

ESObject *ESContext::newArray(int count, const ESValue *values)
{
    count = std::max(count, 0);
    ESObject *array = newObject(m_arrayPrototype, m_arrayClass.get());
    putDontEnum(array, esNames().length, ESValue::number(count));
    // The new array has no elements yet: appending is what a store of each
    // index would do, without searching the entries made so far.
    array->properties.reserve(count + 1);
    for (int i = 0; i < count; ++i)
        array->properties.append(esIndexName(quint32(i)), 0, values[i]);
    return array;
}

ESValue ESContext::newByteArray(const unsigned char *bytes, int count)
{
    const std::vector<ESValue> values = numberValues(bytes, count);
    return ESValue::object(newArray(int(values.size()), values.data()));
}

ESValue ESContext::newShortArray(const quint16 *numbers, int count)
{
    const std::vector<ESValue> values = numberValues(numbers, count);
    return ESValue::object(newArray(int(values.size()), values.data()));
}

ESValue ESContext::newUintArray(const quint32 *numbers, int count)
{
    const std::vector<ESValue> values = numberValues(numbers, count);
    return ESValue::object(newArray(int(values.size()), values.data()));
}

ESValue ESContext::newStringArray(const QStringList &texts)
{
    std::vector<ESValue> values;
    for (const QString &text : texts)
        values.push_back(newString(text));
    return ESValue::object(newArray(int(values.size()), values.data()));
}
