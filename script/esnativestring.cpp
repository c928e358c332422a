/*
 * Gives scripts the String constructor, its wrapper objects and the string methods. install puts
 * function objects with a methodId on the constructor and on String.prototype; call answers the
 * constructor, fromCharCode, toString and valueOf itself and passes the other ids to method, which
 * first turns the this object into a text through thisText. A wrapper keeps its text in the
 * object's value, from which get derives "length". install also records the built-in valueOf in
 * m_valueOf, which thisText needs to recognise unmodified wrappers. Results go to arguments[0], so
 * that slot has to exist even for a call without arguments.
 */
#include "script/esnativestring.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The order matters: call hands the whole range from StringCharAt to StringTrim to method, so an
// id handled there has to lie between these two, and one that call answers itself has to stay
// outside.
enum StringMethod {
    StringConstructor = 0,
    StringFromCharCode,
    StringToString,
    StringValueOf,
    StringCharAt,
    StringCharCodeAt,
    StringConcat,
    StringIndexOf,
    StringLastIndexOf,
    StringLocaleCompare,
    StringMatch,
    StringReplace,
    StringSearch,
    StringSlice,
    StringSplit,
    StringSubstring,
    StringToLowerCase,
    StringToLocaleLowerCase,
    StringToUpperCase,
    StringToLocaleUpperCase,
    StringTrim,
};

// A String object, as opposed to the class's function objects (the
// constructor and the methods), which keep their own "length".
bool isStringWrapper(const ESObject *object)
{
    return !object->isCallable();
}

// A position after ToInteger, clamped into 0 .. length (NaN is already 0).
qsizetype clampedPosition(double position, qsizetype length)
{
    // Written as a negated comparison so that a NaN would also give 0.
    if (!(position > 0))
        return 0;
    // The comparison is made in double, before the cast, because converting a double too large for
    // qsizetype is undefined behaviour.
    return position >= double(length) ? length : qsizetype(position);
}

// A bound of slice: minus and plus infinity count as the lowest and highest
// 32-bit integers; a negative bound counts from the end.
qsizetype sliceBound(double bound, qsizetype length)
{
    // Brings infinities into a range that can be cast to an integer. With length 5, plus infinity
    // becomes 2147483647 and then 5, minus infinity ends at 0.
    bound = std::clamp(bound, double(std::numeric_limits<qint32>::min()),
                       double(std::numeric_limits<qint32>::max()));
    // With length 5, a bound of -3 gives 2, while -9 gives -4 and is raised to 0.
    if (bound < 0)
        return std::max<qsizetype>(qsizetype(bound) + length, 0);
    return std::min(qsizetype(bound), length);
}

} // namespace

void ESNativeString::install(ESContext *context)
{
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, "String", "String", 1, true, StringConstructor);
    ESObject *constructor = context->defineNativeConstructor(descriptor, context->stringPrototype(), this);
    // get and thisText read a wrapper's value as text, so the prototype needs one as well.
    context->stringPrototype()->value = ESValue::fromText("");
    defineMethod(&descriptor, "fromCharCode", "String.fromCharCode", 0, false, StringFromCharCode);
    context->defineNativeFunction(constructor, descriptor, context->functionPrototype(), this);
    static const ESMethodRow methods[] = {
        {"toString", "String.prototype.toString", 0, StringToString},
        {"valueOf", "String.prototype.valueOf", 0, StringValueOf},
        {"charAt", "String.prototype.charAt", 1, StringCharAt},
        {"charCodeAt", "String.prototype.charCodeAt", 1, StringCharCodeAt},
        {"concat", "String.prototype.concat", 0, StringConcat},
        {"indexOf", "String.prototype.indexOf", 2, StringIndexOf},
        {"lastIndexOf", "String.prototype.lastIndexOf", 2, StringLastIndexOf},
        {"localeCompare", "String.prototype.localeCompare", 1, StringLocaleCompare},
        {"match", "String.prototype.match", 1, StringMatch},
        {"replace", "String.prototype.replace", 2, StringReplace},
        {"search", "String.prototype.search", 1, StringSearch},
        {"slice", "String.prototype.slice", 2, StringSlice},
        {"split", "String.prototype.split", 2, StringSplit},
        {"substring", "String.prototype.substring", 2, StringSubstring},
        {"toLowerCase", "String.prototype.toLowerCase", 0, StringToLowerCase},
        {"toLocaleLowerCase", "String.prototype.toLocaleLowerCase", 0, StringToLocaleLowerCase},
        {"toUpperCase", "String.prototype.toUpperCase", 0, StringToUpperCase},
        {"toLocaleUpperCase", "String.prototype.toLocaleUpperCase", 0, StringToLocaleUpperCase},
        {"trim", "String.prototype.trim", 0, StringTrim},
    };
    defineMethods(context, context->stringPrototype(), methods, int(std::size(methods)));
    // Has to follow defineMethods, which puts valueOf on the prototype. The function object found
    // here is the one thisText compares against.
    const ESValue valueOf = ESClass::get(context, context->stringPrototype(), esIntern(QStringLiteral("valueOf")));
    m_valueOf = valueOf.objectValue();
}

// The length is computed from the text at each read and not stored as a property. Names are
// interned, so comparing pointers is enough to recognise it.
ESValue ESNativeString::get(ESContext *context, ESObject *object, ESName *name)
{
    if (name == esNames().length && isStringWrapper(object))
        return ESValue::number(double(object->value.text().size()));
    return ESClass::get(context, object, name);
}

// An assignment to a wrapper's length is dropped without an error; a stored value would never be
// seen, since get answers from the text.
void ESNativeString::put(ESContext *context, ESObject *object, ESName *name, const ESValue &value)
{
    if (name == esNames().length && isStringWrapper(object))
        return;  // the length follows the text
    ESClass::put(context, object, name, value);
}

// ToString of the this object. A String object whose valueOf is still the
// one installed converts to its text without a call into the engine.
QString ESNativeString::thisText(ESContext *context, ESObject *thisObject)
{
    static ESName *const valueOfName = esIntern(QStringLiteral("valueOf"));
    // The class's function objects are excluded because their value is not a wrapped text; they
    // take the general conversion below.
    if (context->isStringObject(thisObject) && isStringWrapper(thisObject)) {
        // The lookup goes through the object itself, so a valueOf that a script has set on the
        // wrapper or replaced on the prototype is found. It then differs from m_valueOf and the
        // general conversion is used.
        const ESValue valueOf = get(context, thisObject, valueOfName);
        if (valueOf.isObject() && valueOf.objectValue() == m_valueOf)
            return thisObject->value.text();
    }
    return context->toString(ESValue::object(thisObject));
}

// Serves toString and valueOf, which are strict about their receiver: where the other methods
// convert whatever this object they get, these raise a TypeError naming the method.
ESValue ESNativeString::primitiveOf(ESContext *context, ESObject *thisObject, const char *methodName)
{
    if (!context->isStringObject(thisObject))
        context->throwError(ESErrorKind::TypeError,
                            QStringLiteral("String.prototype.%1 called on non-String object")
                                .arg(QLatin1String(methodName)));
    return thisObject->value;
}

// Each argument yields exactly one 16-bit unit, so a character beyond U+FFFF takes two arguments,
// its surrogate pair: 0xD83D and 0xDE00 for U+1F600. Without arguments the text is empty.
ESValue ESNativeString::fromCharCode(ESContext *context, int argumentCount, const ESValue *arguments)
{
    QString text;
    text.reserve(argumentCount);
    for (int i = 0; i < argumentCount; ++i)
        text.append(QChar(context->toUint16(arguments[i])));
    return context->newString(text);
}

QString ESNativeString::replaceAll(ESContext *context, const QString &text, const QString &search,
                                   const QString &replacement)
{
    QString result;
    // Handled apart because the loop below would not advance on an empty search text. The final
    // size is known in advance and checked before anything is built: "ab" with "-" gives "-a-b-",
    // 2 + 3 * 1 = 5 units.
    if (search.isEmpty()) {
        // The empty text occurs before every unit and at the end.
        context->checkStringLength(text.size() + (text.size() + 1) * replacement.size());
        for (QChar unit : text) {
            result += replacement;
            result += unit;
        }
        return result + replacement;
    }
    qsizetype from = 0;
    // The search resumes behind the match in the original text, so matches do not overlap and
    // inserted replacements are not searched again: "aaa" with "aa" replaced by "a" gives "aa".
    for (qsizetype found; (found = text.indexOf(search, from)) >= 0; from = found + search.size()) {
        result += QStringView(text).mid(from, found - from);
        result += replacement;
        // Checked after each replacement, so that a long replacement for a frequent match cannot
        // build up a huge text before the limit is noticed.
        context->checkStringLength(result.size());
    }
    result += QStringView(text).mid(from);
    context->checkStringLength(result.size());
    return result;
}

QStringList ESNativeString::splitText(ESContext *context, const QString &text, const QString &separator)
{
    // "a,,b" at "," has two separators and so three parts, the middle one empty; KeepEmptyParts
    // below preserves it. An empty separator makes one part per unit.
    const qsizetype parts = separator.isEmpty() ? text.size() : text.count(separator) + 1;
    // Refused before any list is built. Exactly 65536 parts still pass.
    if (parts > MaximumSplitParts)
        context->throwError(ESErrorKind::RangeError, QStringLiteral("split would make %1 parts, at most %2")
                                                         .arg(parts)
                                                         .arg(MaximumSplitParts));
    if (!separator.isEmpty())
        return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QStringList units;
    units.reserve(text.size());
    for (QChar unit : text)
        units.append(QString(unit));
    return units;
}

// Runs the methods that work on the text of any this object. The receiver is converted before the
// arguments, and positions stay doubles until they are known to fit, since toInteger can give
// values no integer type holds.
ESValue ESNativeString::method(ESContext *context, int methodId, ESObject *self, int argumentCount,
                               const ESValue *arguments)
{
    const QString text = thisText(context, self);
    const qsizetype length = text.size();
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    const ESValue second = ESContext::argument(argumentCount, arguments, 1);
    switch (methodId) {
    case StringCharAt: {
        // A position outside the text gives the empty text here, and NaN in charCodeAt; negative
        // positions do not count from the end.
        const double position = context->toInteger(first);
        return context->newString(position >= 0 && position < double(length) ? text.mid(qsizetype(position), 1)
                                                                           : QString());
    }
    case StringCharCodeAt: {
        const double position = context->toInteger(first);
        return position >= 0 && position < double(length)
                   ? ESValue::number(text.at(qsizetype(position)).unicode())
                   : ESValue::nan();
    }
    case StringConcat: {
        QString result = text;
        for (int i = 0; i < argumentCount; ++i) {
            result += context->toString(arguments[i]);
            // Checked per argument, so an overlong result stops before the remaining arguments are
            // converted.
            context->checkStringLength(result.size());
        }
        return context->newString(result);
    }
    case StringIndexOf: {
        const QString search = context->toString(first);
        // A start beyond the end finds nothing, not even the empty text.
        const double start = second.isUndefined() ? 0 : context->toInteger(second);
        // Tested on the unclamped start, since clamping would turn 4 into 3 for "abc" and let the
        // empty text match at the end. A start of exactly 3 is still allowed and finds the empty
        // text at 3.
        if (start > double(length))
            return ESValue::number(-1);
        return ESValue::number(double(text.indexOf(search, clampedPosition(start, length))));
    }
    case StringLastIndexOf: {
        const QString search = context->toString(first);
        const qsizetype start = second.isUndefined() ? length : clampedPosition(context->toInteger(second), length);
        // The empty text matches at every position, so the last match is the start itself: 3 for
        // "abc" without a second argument.
        if (search.isEmpty())
            return ESValue::number(double(start));
        // The last place where the search text still fits: for "bc" in "abcabc" it is min(6, 6 -
        // 2) = 4, which is also the match. A search text longer than the text makes it negative,
        // and that has to be caught because QString::lastIndexOf counts a negative start from the
        // end.
        const qsizetype from = std::min(start, length - search.size());
        return ESValue::number(from < 0 ? -1.0 : double(text.lastIndexOf(search, from)));
    }
    case StringLocaleCompare:
        return ESValue::number(QString::localeAwareCompare(text, context->toString(first)));
    case StringMatch:
        return ESValue::undefined();
    case StringReplace: {
        // Converted in a statement of its own so that it comes before the replacement; the
        // evaluation order of a call's arguments is not fixed in C++.
        const QString search = context->toString(first);
        return context->newString(replaceAll(context, text, search, context->toString(second)));
    }
    case StringSearch:
        return ESValue::number(double(text.indexOf(context->toString(first))));
    case StringSlice: {
        // Bounds in the wrong order give the empty text and are not swapped. "hello" with -3 and
        // -1 gives start 2 and end 4, hence "ll".
        const qsizetype start = sliceBound(context->toInteger(first), length);
        const qsizetype end = second.isUndefined() ? length : sliceBound(context->toInteger(second), length);
        return context->newString(end > start ? text.mid(start, end - start) : QString());
    }
    case StringSplit: {
        const QString separator = context->toString(first);
        return context->newStringArray(splitText(context, text, separator));
    }
    case StringSubstring: {
        // Unlike in slice, negative bounds become 0 and reversed bounds are swapped: 4 and 1 on
        // "hello" take 3 units from position 1, "ell".
        const qsizetype start = clampedPosition(context->toInteger(first), length);
        const qsizetype end = second.isUndefined() ? length : clampedPosition(context->toInteger(second), length);
        return context->newString(text.mid(std::min(start, end), std::abs(end - start)));
    }
    case StringToLowerCase:
    case StringToLocaleLowerCase:
        return context->newString(text.toLower());
    case StringToUpperCase:
    case StringToLocaleUpperCase:
        return context->newString(text.toUpper());
    case StringTrim:
        return context->newString(text.simplified());
    default:
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    }
}

void ESNativeString::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                          ESValue *arguments)
{
    ESObject *self = thisObject ? thisObject : context->globalObject();
    switch (function->methodId) {
    case StringConstructor:
        arguments[0] = context->newString(context->toString(ESContext::argument(argumentCount, arguments, 0)));
        return;
    case StringFromCharCode:
        arguments[0] = fromCharCode(context, argumentCount, arguments);
        return;
    case StringToString:
        arguments[0] = primitiveOf(context, self, "toString");
        return;
    case StringValueOf:
        arguments[0] = primitiveOf(context, self, "valueOf");
        return;
    default:
        // Keeps ids outside the text methods away from method, so that no receiver is converted
        // for an unknown id.
        if (function->methodId < StringCharAt || function->methodId > StringTrim)
            context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
        arguments[0] = method(context, function->methodId, self, argumentCount, arguments);
    }
}

ESObject *ESNativeString::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    if (function->methodId != StringConstructor)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
    const ESValue text = context->newString(context->toString(ESContext::argument(argumentCount, arguments, 0)));
    // Passing this as the class makes the new object a wrapper, for which get and put treat
    // "length" specially; the converted text becomes its value.
    return context->newObject(context->stringPrototype(), this, text);
}
