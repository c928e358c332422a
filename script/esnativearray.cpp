/*
 * Implements script arrays as ordinary property objects whose length is kept in step by put.
 * install ties the constructor and prototype functions to ids; call and construct get the id back
 * from the function object and pick the helper. The helpers store through the object's class, so
 * on an Array object their stores pass through put, which raises the length after a store past the
 * end and cuts elements when the length drops. Helpers that visit each index take their bound from
 * walkLength and so refuse very long objects, while pop and push need just lengthOf. Results of
 * call travel back in arguments[0].
 */
#include "script/esnativearray.h"

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <iterator>

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// These ids link the rows in install to the cases in call, so a new method needs an entry in all
// three places. The value 1 is unassigned and would end in the default case of call.
enum ArrayMethod {
    ArrayConstructor = 0,
    ArrayToString = 2,
    ArrayToLocaleString,
    ArrayConcat,
    ArrayJoin,
    ArrayPop,
    ArrayPush,
    ArrayReverse,
    ArrayShift,
    ArraySlice,
    ArraySort,
};

// A start or end of slice: negative values count from the end.
qint64 arraySliceBound(qint64 value, qint64 length)
{
    // With length 5, -2 becomes 3, while -9 would become -4 and is raised to 0.
    if (value < 0)
        return std::max<qint64>(value + length, 0);
    // A bound past the end is cut to the length, so slice never reads beyond it.
    return std::min(value, length);
}

} // namespace

void ESNativeArray::install(ESContext *context)
{
    ESMethodDescriptor descriptor;
    defineMethod(&descriptor, "Array", "Array", 0, true, ArrayConstructor);
    context->defineNativeConstructor(descriptor, context->arrayPrototype(), this);
    context->putDontEnum(context->arrayPrototype(), esNames().length, ESValue::number(0));
    // The last column must match the case that implements the row, since call sees just the id and
    // never the name.
    static const ESMethodRow methods[] = {
        {"toString", "Array.prototype.toString", 0, ArrayToString},
        {"toLocaleString", "Array.prototype.toLocaleString", 0, ArrayToLocaleString},
        {"concat", "Array.prototype.concat", 0, ArrayConcat},
        {"join", "Array.prototype.join", 1, ArrayJoin},
        {"pop", "Array.prototype.pop", 0, ArrayPop},
        {"push", "Array.prototype.push", 0, ArrayPush},
        {"reverse", "Array.prototype.reverse", 0, ArrayReverse},
        {"shift", "Array.prototype.shift", 0, ArrayShift},
        {"slice", "Array.prototype.slice", 2, ArraySlice},
        {"sort", "Array.prototype.sort", 1, ArraySort},
    };
    defineMethods(context, context->arrayPrototype(), methods, int(std::size(methods)));
}

// Works on the name alone, without looking at an object. *index is written only when the result is
// true, so callers must test the result first.
bool ESNativeArray::indexOfName(const ESName *name, quint32 *index)
{
    // The first 1024 names of the table are "0" to "1023".
    if (name->index < 1024) {
        *index = quint32(name->index);
        return true;
    }
    // Ten digits are enough for the largest index, and a leading zero is allowed only for "0"
    // itself, so two different texts can never give the same index.
    const QString &text = name->text;
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.at(0) == QLatin1Char('0')))
        return false;
    // Ten digits can reach 9999999999, which overflows 32 bits, so the sum is built in 64 bits and
    // compared with the limit before it is narrowed.
    quint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + quint64(c.unicode() - '0');
    }
    if (value > 2147483646u)
        return false;
    *index = quint32(value);
    return true;
}

// A whole number from 0 to 4294967295 is returned as it is. Anything else goes through toInt32 and
// is then read as unsigned, so a conversion result of -1 gives 4294967295. The object need not be
// an Array, hence the care with the stored value.
quint32 ESNativeArray::lengthOf(ESContext *context, ESObject *object)
{
    const ESValue length = object->objectClass->get(context, object, esNames().length);
    if (length.isNumber()) {
        const double number = length.numberValue();
        if (number >= 0 && number <= 4294967295.0 && number == std::floor(number))
            return quint32(number);
    }
    return quint32(context->toInt32(length));
}

// A length of 1048576 still passes and 1048577 raises the error. Callers loop up to the returned
// value without a check of their own, so they depend on throwError not coming back.
quint32 ESNativeArray::walkLength(ESContext *context, ESObject *object)
{
    const quint32 length = lengthOf(context, object);
    if (length > MaximumWalkLength)
        context->throwError(ESErrorKind::RangeError,
                            QStringLiteral("array too long: %1 elements, at most %2")
                                .arg(length)
                                .arg(MaximumWalkLength));
    return length;
}

// Interns the index name if it is new. On an Array object the store goes through put below, so
// writing past the end also raises the length.
void ESNativeArray::setElement(ESContext *context, ESObject *object, quint32 index, const ESValue &value)
{
    object->objectClass->put(context, object, esIndexName(index), value);
}

// On an Array object this reaches the length branch of put and may delete elements; on other
// objects it depends on their own class.
void ESNativeArray::setLength(ESContext *context, ESObject *object, quint32 length)
{
    object->objectClass->put(context, object, esNames().length, ESValue::number(double(length)));
}

// Keeps two rules: lowering the length deletes the elements cut off, and storing an element at or
// past the length raises it to index + 1. The base class does the plain stores, which keeps the
// length updates here from re-entering this method.
void ESNativeArray::put(ESContext *context, ESObject *object, ESName *name, const ESValue &value)
{
    if (name == esNames().length) {
        // The old length must be read before the store below overwrites it, or shrink would not
        // know how far the elements reached.
        const quint32 oldLength = lengthOf(context, object);
        ESClass::put(context, object, name, value);
        const quint32 newLength = context->toUint32(value);
        if (newLength < oldLength)
            shrink(context, object, newLength, oldLength);
        // Replaces the raw value with its converted number. Setting "2" on an array of five
        // deletes elements 2 to 4 and leaves the number 2 as the length.
        ESClass::put(context, object, name, ESValue::number(double(newLength)));
        return;
    }
    // The element goes in before the length is compared. With length 3, a store at index 7 leaves
    // length 8; a store at index 1 leaves 3 alone.
    ESClass::put(context, object, name, value);
    quint32 index = 0;
    if (indexOfName(name, &index) && index >= lengthOf(context, object))
        ESClass::put(context, object, esNames().length, ESValue::number(double(index) + 1));
}

// Deletes the elements from the new length on, as the delete operator would
// (DontDelete ones stay): by index when fewer indices than properties are
// cut (pop, shift), so that emptying an array element by element is linear;
// otherwise walking the properties, since a length may drop by 2^32.
void ESNativeArray::shrink(ESContext *, ESObject *object, quint32 newLength, quint32 oldLength)
{
    // Clears the entry in place instead of taking it out of the container, so the walk over the
    // properties below can go on. A null entry, from a look-up without a match, is ignored.
    const auto remove = [](ESProperty *entry) {
        if (entry && !(entry->attributes & ESProperty::DontDelete))
            *entry = ESProperty();
    };
    // The caller guarantees newLength < oldLength, so the unsigned difference cannot wrap. A pop
    // on ten elements cuts one index and takes this branch; dropping from 4000000000 to 0 with
    // three properties takes the walk instead.
    if (oldLength - newLength <= quint32(object->properties.size())) {
        // An index whose name was never interned cannot be a property, so it is passed over
        // without adding a name to the table.
        for (quint32 index = newLength; index < oldLength; ++index)
            if (ESName *name = esFindIndexName(index))
                remove(object->properties.find(name));
        return;
    }
    // Cleared entries have no name and are skipped, as are names such as "length" that are no
    // index.
    for (ESProperty &entry : object->properties) {
        quint32 index = 0;
        if (entry.name && indexOfName(entry.name, &index) && index >= newLength)
            remove(&entry);
    }
}

// Shared by calling and constructing. A single number is a length, so Array(3) has length 3 and no
// elements; other arguments become the elements, so Array("3") holds one text.
ESValue ESNativeArray::arrayOf(ESContext *context, int argumentCount, const ESValue *arguments)
{
    if (argumentCount == 1 && arguments[0].isNumber()) {
        // The conversion is compared with the original to reject what it changed: 2.5 becomes 2,
        // -1 becomes 4294967295, and NaN equals nothing, so all three raise the RangeError.
        const quint32 length = context->toUint32(arguments[0]);
        if (double(length) != arguments[0].numberValue())
            context->throwError(ESErrorKind::RangeError, QStringLiteral("bad length in array constructor"));
        ESObject *array = context->newArray(0, nullptr);
        setLength(context, array, length);
        return ESValue::object(array);
    }
    return ESValue::object(context->newArray(argumentCount, arguments));
}

// Undefined, null and missing elements add no text but keep their separators, so 1, null, 3 joins
// to "1,,3".
QString ESNativeArray::join(ESContext *context, ESObject *object, const ESValue &separator)
{
    const QString between = separator.isUndefined() ? QStringLiteral(",") : context->toString(separator);
    const quint32 length = walkLength(context, object);
    QString text;
    for (quint32 i = 0; i < length; ++i) {
        if (i > 0)
            text += between;
        const ESValue value = context->readElement(object, i);
        if (!value.isUndefined() && !value.isNull())
            text += context->toString(value);
        // Checked after each element, not once at the end, so that an oversized text is caught
        // while it is still growing.
        context->checkStringLength(text.size());
    }
    return text;
}

ESValue ESNativeArray::concat(ESContext *context, ESObject *object, int argumentCount, const ESValue *arguments)
{
    ESObject *result = context->newArray(0, nullptr);
    // Next free index of the result. The lambda shares it across the receiver and the arguments,
    // so their elements follow one another.
    quint32 next = 0;
    auto add = [&](const ESValue &item) {
        if (!item.isObject() || !context->isArray(item.objectValue())) {
            setElement(context, result, next++, item);
            return;
        }
        // An array item is opened one level deep: its own array elements are stored as they are.
        ESObject *array = item.objectValue();
        const quint32 length = walkLength(context, array);
        for (quint32 i = 0; i < length; ++i) {
            const ESValue value = context->readElement(array, i);
            if (!value.isUndefined())
                setElement(context, result, next++, value);
        }
    };
    // The receiver comes first. If it is not an array it is added as one item.
    add(ESValue::object(object));
    for (int i = 0; i < argumentCount; ++i)
        add(arguments[i]);
    return ESValue::object(result);
}

ESValue ESNativeArray::pop(ESContext *context, ESObject *object)
{
    const quint32 length = lengthOf(context, object);
    if (length == 0) {
        // Written even though the length already reads as 0, so that a receiver without a proper
        // length gets one.
        setLength(context, object, 0);
        return ESValue::undefined();
    }
    const ESValue last = context->readElement(object, length - 1);
    // Deletes explicitly because the receiver may be of another class, whose length store need not
    // remove elements. The value was read before this for the same reason as in shift: afterwards
    // it is gone.
    context->deleteIndex(object, length - 1);
    setLength(context, object, length - 1);
    return last;
}

ESValue ESNativeArray::push(ESContext *context, ESObject *object, int argumentCount, const ESValue *arguments)
{
    // Counted as a double, and named through toPropertyName, so that pushing at 4294967295
    // continues with 4294967296 instead of wrapping to 0.
    double length = lengthOf(context, object);
    for (int i = 0; i < argumentCount; ++i, ++length)
        object->objectClass->put(context, object, context->toPropertyName(ESValue::number(length)), arguments[i]);
    return ESValue::number(length);
}

void ESNativeArray::reverse(ESContext *context, ESObject *object)
{
    const quint32 length = walkLength(context, object);
    // Swaps pairs from the ends inwards. With length 5 the pairs are 0 and 4, then 1 and 3; index
    // 2 stays. With length 0 the body never runs, so length - 1 cannot wrap.
    for (quint32 lower = 0; lower < length / 2; ++lower) {
        const quint32 upper = length - 1 - lower;
        // Both values must be read before either store, or the second would copy the first. An
        // undefined one is carried over as a deletion.
        const ESValue lowerValue = context->readElement(object, lower);
        const ESValue upperValue = context->readElement(object, upper);
        if (upperValue.isUndefined())
            context->deleteIndex(object, lower);
        else
            setElement(context, object, lower, upperValue);
        if (lowerValue.isUndefined())
            context->deleteIndex(object, upper);
        else
            setElement(context, object, upper, lowerValue);
    }
}

ESValue ESNativeArray::shift(ESContext *context, ESObject *object)
{
    const quint32 length = walkLength(context, object);
    if (length == 0) {
        setLength(context, object, 0);
        return ESValue::undefined();
    }
    const ESValue first = context->readElement(object, 0);
    // Goes upwards so that each element is read before its own place is overwritten.
    for (quint32 k = 1; k < length; ++k)
        setElement(context, object, k - 1, context->readElement(object, k));
    context->deleteIndex(object, length - 1);
    setLength(context, object, length - 1);
    return first;
}

ESValue ESNativeArray::slice(ESContext *context, ESObject *object, const ESValue &startValue,
                             const ESValue &endValue)
{
    // Signed 64-bit arithmetic holds both negative offsets and lengths up to 4294967295. For
    // length 5, slice(-3, -1) gives start 2 and end 4, so elements 2 and 3 land at 0 and 1.
    const qint64 length = lengthOf(context, object);
    const qint64 start = arraySliceBound(context->toInt32(startValue), length);
    const qint64 end = arraySliceBound(endValue.isUndefined() ? length : context->toInt32(endValue), length);
    ESObject *result = context->newArray(0, nullptr);
    // The limit applies to the span, so a short slice of a longer object is allowed. As end is at
    // most the length read above, a span over the limit means a length over it too.
    if (end - start > qint64(MaximumWalkLength))
        walkLength(context, object);  // raises the RangeError
    for (qint64 k = start; k < end; ++k) {
        // A name that was never interned belongs to no object, so gaps are skipped without filling
        // the name table.
        ESName *name = esFindIndexName(quint32(k));
        if (name && context->hasProperty(object, name))
            setElement(context, result, quint32(k - start), object->objectClass->get(context, object, name));
    }
    return ESValue::object(result);
}

bool ESNativeArray::sortsAfter(ESContext *context, ESObject *object, const ESValue &compare, const ESValue &a,
                               const ESValue &b)
{
    // Without a function the order is by text, so 10 sorts before 9.
    if (compare.isUndefined())
        return context->toString(b) < context->toString(a);
    const ESValue arguments[] = {a, b};
    ESValue result;
    context->callFunction(compare.objectValue(), object, 2, arguments, &result);
    // NaN counts as greater than 0.
    return !(context->numberValue(result).numberValue() <= 0);
}

// A Shell sort over the element properties: gaps (n + 3) / 5, then
// (h + 1) / 3 down to 1; undefined and missing elements gather at the end.
void ESNativeArray::sort(ESContext *context, ESObject *object, const ESValue &compare)
{
    // Tested before the length, so a bad argument raises even for an empty array, and sortsAfter
    // can use objectValue without a check.
    if (!compare.isUndefined() && !(compare.isObject() && compare.objectValue()->isCallable()))
        context->throwError(ESErrorKind::Error, QStringLiteral("Array.prototype.sort argument is not a function"));
    const qint64 length = walkLength(context, object);
    // Also keeps the gap at 1 or more: length 1 would give (1 + 3) / 5 = 0, and the inner loop
    // would not advance.
    if (length < 2)
        return;
    // Length 100 gives gaps 20, 7, 2 and 1. The last pass is a plain insertion sort that leaves
    // the whole array in order.
    for (qint64 gap = (length + 3) / 5;; gap = (gap + 1) / 3) {
        // Runs downwards, so the elements at i + gap, i + 2 * gap and so on are already in order.
        // For 3, 1, 2 with gap 1, the 3 at index 0 lets 1 and 2 move down and lands at index 2.
        for (qint64 i = length - gap - 1; i >= 0; --i) {
            const ESValue moving = context->readElement(object, quint32(i));
            qint64 lastMoved = -1;
            for (qint64 j = i + gap; j < length; j += gap) {
                const ESValue other = context->readElement(object, quint32(j));
                // Undefined values already sit at the end of this chain, so nothing beyond needs
                // to move.
                if (other.isUndefined())
                    break;
                if (!moving.isUndefined() && !sortsAfter(context, object, compare, moving, other))
                    break;
                setElement(context, object, quint32(j - gap), other);
                lastMoved = j;
            }
            // Nothing moved, so the value is already in its place and no store is needed.
            if (lastMoved < 0)
                continue;
            if (moving.isUndefined())
                context->deleteIndex(object, quint32(lastMoved));
            else
                setElement(context, object, quint32(lastMoved), moving);
        }
        if (gap <= 1)
            break;
    }
}

// arguments[0] is both the first argument and the result slot, so the caller must provide it even
// when argumentCount is 0. A null this object stands for the global object, and apart from the two
// text methods any object is accepted.
void ESNativeArray::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                         ESValue *arguments)
{
    ESObject *self = thisObject ? thisObject : context->globalObject();
    // Copied out before a result can overwrite the slot.
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    switch (function->methodId) {
    case ArrayConstructor:
        arguments[0] = arrayOf(context, argumentCount, arguments);
        return;
    case ArrayToString:
    case ArrayToLocaleString:
        if (!context->isArray(self))
            context->throwError(ESErrorKind::TypeError, QStringLiteral("Array.prototype.toString requires an array"));
        arguments[0] = context->newString(join(context, self, ESValue::undefined()));
        return;
    case ArrayConcat: arguments[0] = concat(context, self, argumentCount, arguments); return;
    case ArrayJoin: arguments[0] = context->newString(join(context, self, first)); return;
    case ArrayPop: arguments[0] = pop(context, self); return;
    case ArrayPush: arguments[0] = push(context, self, argumentCount, arguments); return;
    case ArrayReverse:
        reverse(context, self);
        arguments[0] = ESValue::object(self);
        return;
    case ArrayShift: arguments[0] = shift(context, self); return;
    case ArraySlice:
        arguments[0] = slice(context, self, first, ESContext::argument(argumentCount, arguments, 1));
        return;
    case ArraySort:
        sort(context, self, first);
        arguments[0] = ESValue::object(self);
        return;
    default:
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin call"));
    }
}

ESObject *ESNativeArray::construct(ESContext *context, ESObject *function, int argumentCount, ESValue *arguments)
{
    // Stops new on a prototype function such as pop, which carries another id.
    if (function->methodId != ArrayConstructor)
        context->throwError(ESErrorKind::Error, QStringLiteral("bad signature in builtin construct"));
    return arrayOf(context, argumentCount, arguments).objectValue();
}
