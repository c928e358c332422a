/*
 * Wraps object, name and text pointers as tagged values and reads text back through them; values
 * own nothing, so the pointee must outlive them.
 */
#include "script/esvalue.h"

#include "script/esname.h"

#include <QString>

#include <cmath>

ESValue ESValue::object(ESObject *object)
{
    return fromPointer(Object, object);
}

ESValue ESValue::internedString(ESName *name)
{
    return fromPointer(InternedString, name);
}

ESValue ESValue::string(const QString *text)
{
    return fromPointer(String, text);
}

ESValue ESValue::fromText(const char *text)
{
    return internedString(esIntern(QString::fromUtf8(text)));
}

ESValue ESValue::fromText(const QString &text)
{
    return internedString(esIntern(text));
}

const QString &ESValue::text() const
{
    // The result is a reference, so the fallback needs static storage to outlive the call.
    static const QString empty;
    if (m_type == InternedString)
        return nameValue()->text;
    if (m_type == String)
        return *stringPointer();
    return empty;
}

bool esIsFinite(double value)
{
    // Masking drops sign and mantissa: NaNBits 0xFFF8000000000000 leaves 0x7FF0000000000000, the
    // mask itself, so NaN fails like either infinity.
    return (std::bit_cast<quint64>(value) & ESValue::InfinityBits) != ESValue::InfinityBits;
}

double esCopySign(double magnitude, double sign)
{
    return std::copysign(magnitude, sign);
}
