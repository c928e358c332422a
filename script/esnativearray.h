#pragma once

#include "script/esclass.h"

#include <QtGlobal>

class QString;

// The class of Array objects: ordinary objects whose elements are own
// properties named by their index, with an own "length" that stores keep
// one above the highest index. The constructor and the ten methods of
// Array.prototype (no splice, no unshift).
class ESNativeArray : public ESClass
{
public:
    // Methods that walk every index up to the length refuse longer arrays
    // with a RangeError: elements are properties found by a linear search,
    // so no real array comes near, and a script that set "length" to 4e9
    // must not keep the engine busy for hours.
    static constexpr quint32 MaximumWalkLength = 1u << 20;

    ESNativeArray() : ESClass("Array") {}

    void install(ESContext *context);

    void put(ESContext *context, ESObject *object, ESName *name, const ESValue &value) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    ESObject *construct(ESContext *context, ESObject *function, int argumentCount,
                        ESValue *arguments) override;

    // The index a property name stands for: its canonical decimal text from
    // 0 to 2147483646 ("01", "+1", "1.0" and "-1" are no indices).
    static bool indexOfName(const ESName *name, quint32 *index);

private:
    ESValue arrayOf(ESContext *context, int argumentCount, const ESValue *arguments);
    void shrink(ESContext *context, ESObject *object, quint32 newLength, quint32 oldLength);
    static quint32 lengthOf(ESContext *context, ESObject *object);
    static quint32 walkLength(ESContext *context, ESObject *object);
    static void setElement(ESContext *context, ESObject *object, quint32 index, const ESValue &value);
    static void setLength(ESContext *context, ESObject *object, quint32 length);
    static QString join(ESContext *context, ESObject *object, const ESValue &separator);
    static ESValue concat(ESContext *context, ESObject *object, int argumentCount, const ESValue *arguments);
    static ESValue pop(ESContext *context, ESObject *object);
    static ESValue push(ESContext *context, ESObject *object, int argumentCount, const ESValue *arguments);
    static void reverse(ESContext *context, ESObject *object);
    static ESValue shift(ESContext *context, ESObject *object);
    static ESValue slice(ESContext *context, ESObject *object, const ESValue &start, const ESValue &end);
    static void sort(ESContext *context, ESObject *object, const ESValue &compare);
    static bool sortsAfter(ESContext *context, ESObject *object, const ESValue &compare, const ESValue &a,
                           const ESValue &b);
};
