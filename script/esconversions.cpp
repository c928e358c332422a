// The conversions and comparisons of script values: members of ESContext
// because objects convert through their script methods and wrappers need the
// context's prototypes and classes.

#include "script/escontext.h"

#include "script/esexception.h"
#include "script/esname.h"
#include "script/esnumbertext.h"
#include "support/hextext.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace {

// The rest of a "0x" text as an unsigned 64-bit hexadecimal number: at least
// one digit, nothing else, no overflow.
bool readHexadecimal(QStringView digits, quint64 *result)
{
    if (digits.isEmpty())
        return false;
    quint64 value = 0;
    for (QChar c : digits) {
        int digit = 0;
        if (c.unicode() > 0x7F || !hexDigitValue(char(c.unicode()), &digit) || value > (~quint64(0) >> 4))
            return false;
        value = (value << 4) | quint64(digit);
    }
    *result = value;
    return true;
}

double numberOfText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::bit_cast<double>(ESValue::NaNBits);
    if (trimmed.startsWith(QLatin1String("0x")) || trimmed.startsWith(QLatin1String("0X"))) {
        quint64 value = 0;
        return readHexadecimal(QStringView(trimmed).mid(2), &value) ? double(value)
                                                                     : std::bit_cast<double>(ESValue::NaNBits);
    }
    // Only these characters can make a decimal number (or the inf and nan
    // spellings the reader takes): any other fails the conversion at once.
    // The check leaves ASCII, read as bytes, which skips the locale pass a
    // QString conversion makes over every character (seconds for a text of
    // millions of characters, with no step between to stop it).
    const auto decimalCharacter = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || u == u'.' || u == u'+' || u == u'-' || u == u'e' || u == u'E'
            || u == u'i' || u == u'I' || u == u'n' || u == u'N' || u == u'f' || u == u'F' || u == u'a' || u == u'A';
    };
    if (!std::all_of(trimmed.cbegin(), trimmed.cend(), decimalCharacter))
        return std::bit_cast<double>(ESValue::NaNBits);
    bool ok = false;
    const double value = trimmed.toLatin1().toDouble(&ok);
    return ok && !std::isnan(value) ? value : std::bit_cast<double>(ESValue::NaNBits);
}

bool sameType(const ESValue &left, const ESValue &right)
{
    return left.type() == right.type() || (left.isString() && right.isString());
}

// Equality of two values of one type (strings counted as one): numbers by
// value, so that NaN equals nothing and +0 equals -0; texts by their code
// units; objects by identity. No answer for an unknown tag.
std::optional<bool> equalOfOneType(const ESValue &left, const ESValue &right)
{
    switch (left.type()) {
    case ESValue::Undefined:
    case ESValue::Null:
        return true;
    case ESValue::Boolean:
    case ESValue::Number:
        return left.numberValue() == right.numberValue();
    case ESValue::String:
    case ESValue::InternedString:
        // Each form holds one record per text: the same record is the same text.
        return (left.type() == right.type() && left.payloadBits() == right.payloadBits()) || left.text() == right.text();
    case ESValue::Object:
        return left.objectValue() == right.objectValue();
    }
    return std::nullopt;
}

} // namespace

bool ESContext::toBoolean(const ESValue &value) const
{
    switch (value.type()) {
    case ESValue::Undefined:
    case ESValue::Null:
        return false;
    case ESValue::Boolean:
    case ESValue::Number: {
        const double number = value.numberValue();
        return number != 0 && !std::isnan(number);
    }
    case ESValue::String:
    case ESValue::InternedString:
        return !value.text().isEmpty();
    case ESValue::Object:
        return true;
    }
    throw ESFatalError(QStringLiteral("bad type in toBoolean"));
}

void ESContext::toNumber(ESValue *value)
{
    switch (value->type()) {
    case ESValue::Undefined:
        *value = ESValue::nan();
        return;
    case ESValue::Null:
        *value = ESValue::number(0);
        return;
    case ESValue::Boolean:
        *value = ESValue::number(value->numberValue());
        return;
    case ESValue::Number:
        return;
    case ESValue::String:
    case ESValue::InternedString:
        *value = ESValue::number(numberOfText(value->text()));
        return;
    case ESValue::Object:
        toPrimitive(value, PreferredType::Number);
        if (!value->isNumber())
            toNumber(value);
        return;
    }
    throw ESFatalError(QStringLiteral("bad type in toNumber"));
}

ESValue ESContext::numberValue(ESValue value)
{
    toNumber(&value);
    return value;
}

bool ESContext::callConversionMethod(ESObject *object, ESName *name, ESValue *result)
{
    const ESValue method = object->objectClass->get(this, object, name);
    if (!method.isObject() || !method.objectValue()->isCallable())
        return false;
    callFunction(method.objectValue(), object, 0, nullptr, result);
    return !result->isObject() && !result->isUndefined();
}

void ESContext::toPrimitive(ESValue *value, PreferredType preferred)
{
    switch (value->type()) {
    case ESValue::Undefined:
    case ESValue::Null:
    case ESValue::Boolean:
    case ESValue::Number:
    case ESValue::String:
    case ESValue::InternedString:
        return;  // already primitive
    case ESValue::Object:
        break;
    default:
        throw ESFatalError(QStringLiteral("bad type in toPrimitive"));
    }
    ESObject *object = value->objectValue();
    if (object == m_global) {
        if (!m_globalText)
            m_globalText = newString(QStringLiteral("[object global]")).stringPointer();
        *value = ESValue::string(m_globalText);
        return;
    }
    static ESName *const valueOfName = esIntern(QStringLiteral("valueOf"));
    static ESName *const toStringName = esIntern(QStringLiteral("toString"));
    const bool textFirst = isDateObject(object) && preferred != PreferredType::Number;
    ESValue result;
    for (ESName *name : {textFirst ? toStringName : valueOfName, textFirst ? valueOfName : toStringName}) {
        if (callConversionMethod(object, name, &result)) {
            *value = result;
            return;
        }
    }
    throwError(ESErrorKind::TypeError, QStringLiteral("type error: no default value"));
}

void ESContext::toObject(ESValue *value)
{
    switch (value->type()) {
    case ESValue::Undefined:
        throwError(ESErrorKind::TypeError, QStringLiteral("can't convert undefined to an object"));
    case ESValue::Null:
        throwError(ESErrorKind::TypeError, QStringLiteral("can't convert null to an object"));
    case ESValue::Boolean:
        *value = ESValue::object(newObject(m_booleanPrototype, m_booleanClass.get(),
                                           ESValue::boolean(value->numberValue() != 0)));
        return;
    case ESValue::Number:
        *value = ESValue::object(newObject(m_numberPrototype, m_numberClass.get(), *value));
        return;
    case ESValue::String:
    case ESValue::InternedString:
        *value = ESValue::object(newObject(m_stringPrototype, m_stringClass.get(), *value));
        return;
    case ESValue::Object:
        return;
    }
    throw ESFatalError(QStringLiteral("unknown type in toObject"));
}

ESValue ESContext::objectValue(ESValue value)
{
    toObject(&value);
    return value;
}

QString ESContext::toString(ESValue value, int radix)
{
    switch (value.type()) {
    case ESValue::Undefined:
        return QStringLiteral("undefined");
    case ESValue::Null:
        return QStringLiteral("null");
    case ESValue::Boolean:
        return value.numberValue() == 0 ? QStringLiteral("false") : QStringLiteral("true");
    case ESValue::Number:
        return esNumberText(value.numberValue(), radix);
    case ESValue::String:
    case ESValue::InternedString:
        return value.text();
    case ESValue::Object:
        toPrimitive(&value, PreferredType::String);
        return toString(value, 10);
    }
    throw ESFatalError(QStringLiteral("unknown type in toString"));
}

double ESContext::toInteger(const ESValue &value)
{
    const double number = numberValue(value).numberValue();
    if (std::isnan(number))
        return 0;
    if (number == 0 || std::isinf(number))
        return number;
    return std::copysign(std::floor(std::fabs(number)), number);
}

quint32 ESContext::toUint32(const ESValue &value)
{
    const double number = numberValue(value).numberValue();
    if (std::isnan(number) || number == 0 || std::isinf(number))
        return 0;
    double r = std::fmod(std::copysign(std::floor(std::fabs(number)), number), 4294967296.0);
    if (r < 0)
        r += 4294967296.0;
    return quint32(r);
}

qint32 ESContext::toInt32(const ESValue &value)
{
    return static_cast<qint32>(toUint32(value));
}

quint16 ESContext::toUint16(const ESValue &value)
{
    return quint16(toUint32(value));
}

quint8 ESContext::toUint8(const ESValue &value)
{
    return quint8(toUint32(value));
}

ESName *ESContext::toPropertyName(const ESValue &value)
{
    if (value.type() == ESValue::InternedString)
        return value.nameValue();
    if (value.type() == ESValue::String)
        return esIntern(value.text());
    if (value.isNumber()) {
        const double number = value.numberValue();
        if (number >= 0 && number <= 99 && number == std::floor(number))
            return esIndexName(quint32(number));
    }
    return esIntern(toString(value, 10));
}

bool ESContext::strictEquals(const ESValue &left, const ESValue &right)
{
    if (!sameType(left, right))
        return false;
    if (const std::optional<bool> equal = equalOfOneType(left, right))
        return *equal;
    throwError(ESErrorKind::TypeError, QStringLiteral("??"));
}

bool ESContext::looseEquals(ESValue left, ESValue right)
{
    // One side is converted per pass until the types agree.
    for (;;) {
        if (sameType(left, right))
            return equalOfOneType(left, right).value_or(false);
        if ((right.isUndefined() && left.isNull()) || (right.isNull() && left.isUndefined()))
            return true;
        if (right.isNumber() && left.isString())
            toNumber(&left);
        else if (left.isNumber() && right.isString())
            toNumber(&right);
        else if (right.isBoolean())
            toNumber(&right);
        else if (left.isObject() && (right.isString() || right.isNumber()))
            toPrimitive(&left, PreferredType::None);
        else if (left.isBoolean())
            toNumber(&left);
        else if (right.isObject() && (left.isNumber() || left.isString()))
            toPrimitive(&right, PreferredType::None);
        else
            return false;
    }
}

bool ESContext::lessThan(ESValue left, ESValue right)
{
    if (right.isObject())
        toPrimitive(&right, PreferredType::Number);
    if (left.isObject())
        toPrimitive(&left, PreferredType::Number);
    if (left.isString() && right.isString())
        return left.text() < right.text();
    toNumber(&right);
    toNumber(&left);
    return left.numberValue() < right.numberValue();  // false when either is NaN
}

bool ESContext::lessOrEqual(ESValue left, ESValue right)
{
    if (right.isObject())
        toPrimitive(&right, PreferredType::Number);
    if (left.isObject())
        toPrimitive(&left, PreferredType::Number);
    if (left.isString() && right.isString())
        return !(right.text() < left.text());
    toNumber(&right);
    toNumber(&left);
    return left.numberValue() <= right.numberValue();  // false when either is NaN
}

ESObject *ESContext::wrapPrimitive(const ESValue &value)
{
    switch (value.type()) {
    case ESValue::Boolean:
        return newObject(m_booleanPrototype, m_booleanClass.get(), value);
    case ESValue::Number:
        return newObject(m_numberPrototype, m_numberClass.get(), value);
    case ESValue::String:
    case ESValue::InternedString:
        return newObject(m_stringPrototype, m_stringClass.get(), value);
    case ESValue::Object:
        return value.objectValue();
    default:
        // Undefined and null (no caller passes them) become a plain object,
        // as the Object constructor makes of them.
        return newPlainObject();
    }
}

void ESContext::wrapPrimitive(ESValue *value)
{
    *value = ESValue::object(wrapPrimitive(*value));
}

ESValue ESContext::unwrap(const ESValue &value) const
{
    if (!value.isObject())
        return value;
    const ESObject *object = value.objectValue();
    if (isStringObject(object) || isNumberObject(object) || isBooleanObject(object))
        return object->value;
    return value;
}

void ESContext::unwrap(ESValue *value) const
{
    *value = unwrap(*value);
}

ESObject *ESContext::constructObject(int argumentCount, const ESValue *arguments)
{
    const ESValue value = argument(argumentCount, arguments, 0);
    switch (value.type()) {
    case ESValue::Boolean:
    case ESValue::Number:
    case ESValue::String:
    case ESValue::InternedString:
    case ESValue::Object:
        return wrapPrimitive(value);
    case ESValue::Undefined:
    case ESValue::Null:
        return newPlainObject();
    }
    throw ESFatalError(QStringLiteral("unknown type in Object constructor"));
}
