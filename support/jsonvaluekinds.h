#pragma once

// The six kinds of JSON body and what each does of its own. A body
// (JSON::ValueData) keeps its kind's data in one union inside the value, so
// that a read document is one block per value; the kinds are therefore not
// subclasses but classes of operations over the data the body hands them,
// and the body's switch on its kind calls the one it is. What every kind
// answers alike (the type, the converters with their miss results) stays in
// the body. Private to the JSON model (json.cpp, jsonwriter.cpp).

#include "support/json.h"

namespace JSON {

struct NullValueData
{
    static void write(QString &out);
};

struct ObjectValueData
{
    // Member paths: "name", "name.rest", "name[index]rest", "*" for every
    // member in name order.
    static const Value *member(const Object &members, const QString &path);
    static void values(const Object &members, const QString &path, QList<const Value *> &found);
    // Reads the text as one value and stores it under the name, replacing a
    // member of that name; throws HException when the text does not read.
    static void setMember(Object &members, const QString &name, const QString &jsonText);
    static void write(QString &out, const Object &members, bool compact, int level);
};

struct ArrayValueData
{
    // Element paths: "[index]rest", "[*]rest" for every element in order.
    static const Value *member(const Array &elements, const QString &path);
    static void values(const Array &elements, const QString &path, QList<const Value *> &found);
    // Not stable.
    static void sort(Array &elements, const std::function<bool(const Value &, const Value &)> &lessThan);
    static void write(QString &out, const Array &elements, bool compact, int level);
};

struct StringValueData
{
    static void write(QString &out, const QString &text);
};

struct NumberValueData
{
    // Integers in full, other finite numbers in the shortest form that reads
    // back the same, NaN as null, infinities as a number out of range.
    static void write(QString &out, double number);
};

struct BooleanValueData
{
    static void write(QString &out, bool value);
};

} // namespace JSON
