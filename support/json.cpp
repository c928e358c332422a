#include "support/json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace JSON {

namespace {

// The shared miss results. Callers compare addresses with them, so they must
// be single objects that nothing ever changes.
const Object &sharedEmptyObject()
{
    static const Object empty;
    return empty;
}

const Array &sharedEmptyArray()
{
    static const Array empty;
    return empty;
}

const QString &sharedNullText()
{
    static const QString null;
    return null;
}

// A path split at its first '.' or '['. The dot is dropped; a bracket stays
// with the rest because the array below reads it.
struct PathStep
{
    QString head;
    QString rest;
    bool hasSeparator = false;
    bool separatorAtEnd = false;
};

PathStep splitPath(const QString &path)
{
    PathStep step;
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    const qsizetype bracket = path.indexOf(QLatin1Char('['));
    qsizetype at = dot;
    if (at < 0 || (bracket >= 0 && bracket < at))
        at = bracket;
    if (at < 0) {
        step.head = path;
        return step;
    }
    step.hasSeparator = true;
    step.separatorAtEnd = at == path.size() - 1;
    step.head = path.left(at);
    step.rest = path[at] == QLatin1Char('.') ? path.mid(at + 1) : path.mid(at);
    return step;
}

const Value *memberNamed(const Object &map, const QString &name)
{
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}

// An array step "[index]rest": the index ("*" for all) and what follows the ']'.
struct IndexStep
{
    bool valid = false;
    bool all = false;
    int index = -1;
    QString rest;
};

IndexStep splitIndex(const QString &path, qsizetype count)
{
    IndexStep step;
    if (!path.startsWith(QLatin1Char('[')))
        return step;
    const qsizetype close = path.indexOf(QLatin1Char(']'), 1);
    if (close < 0)
        return step;
    const QString index = path.mid(1, close - 1);
    step.rest = path.mid(close + 1);
    if (index == QLatin1String("*")) {
        step.all = true;
        step.valid = true;
        return step;
    }
    bool ok = false;
    const int n = index.toInt(&ok, 10);
    if (!ok || n < 0 || n >= count)
        return step;
    step.index = n;
    step.valid = true;
    return step;
}

template<typename Result, typename Convert>
Result lookup(const Value *found, Result miss, Convert convert)
{
    return found ? convert(*found) : miss;
}

} // namespace

// ---- base body: a kind answers only for itself ---------------------------

const Object &ValueData::toObject() const { return sharedEmptyObject(); }
const Array &ValueData::toArray() const { return sharedEmptyArray(); }
const QString &ValueData::toString() const { return sharedNullText(); }
double ValueData::toNumber() const { return 0.0; }
bool ValueData::toBool() const { return false; }
void ValueData::setMember(const QString &, const QString &) {}
void ValueData::sort(const std::function<bool(const Value &, const Value &)> &) {}
void ValueData::values(const QString &, QList<const Value *> &) const {}
const Value *ValueData::member(const QString &) const { return nullptr; }

// ---- object body ---------------------------------------------------------

void ObjectValueData::setMember(const QString &name, const QString &jsonText)
{
    auto value = std::make_unique<Value>(jsonText);
    members[name] = std::move(value);
}

const Value *ObjectValueData::member(const QString &path) const
{
    if (members.empty())
        return nullptr;
    const PathStep step = splitPath(path);
    if (!step.hasSeparator) {
        if (step.head == QLatin1String("*"))
            return members.begin()->second.get();
        return memberNamed(members, step.head);
    }
    if (step.head == QLatin1String("*")) {
        for (const auto &entry : members) {
            if (const Value *found = bodyOf(*entry.second)->member(step.rest))
                return found;
        }
        return nullptr;
    }
    const Value *next = memberNamed(members, step.head);
    return next ? bodyOf(*next)->member(step.rest) : nullptr;
}

void ObjectValueData::values(const QString &path, QList<const Value *> &found) const
{
    if (members.empty())
        return;
    const PathStep step = splitPath(path);
    if (step.head == QLatin1String("*")) {
        for (const auto &entry : members) {
            if (step.hasSeparator)
                bodyOf(*entry.second)->values(step.rest, found);
            else
                found.append(entry.second.get());
        }
        return;
    }
    const Value *next = memberNamed(members, step.head);
    if (!next)
        return;
    if (step.hasSeparator)
        bodyOf(*next)->values(step.rest, found);
    else
        found.append(next);
}

// ---- array body ----------------------------------------------------------

void ArrayValueData::sort(const std::function<bool(const Value &, const Value &)> &lessThan)
{
    std::sort(elements.begin(), elements.end(),
              [&](const std::unique_ptr<Value> &a, const std::unique_ptr<Value> &b) { return lessThan(*a, *b); });
}

const Value *ArrayValueData::member(const QString &path) const
{
    const IndexStep step = splitIndex(path, qsizetype(elements.size()));
    if (!step.valid)
        return nullptr;
    if (!step.all) {
        const Value *element = elements[size_t(step.index)].get();
        return step.rest.isEmpty() ? element : bodyOf(*element)->member(step.rest);
    }
    if (step.rest.isEmpty())
        return elements.empty() ? nullptr : elements.front().get();
    for (const auto &element : elements) {
        if (const Value *found = bodyOf(*element)->member(step.rest))
            return found;
    }
    return nullptr;
}

void ArrayValueData::values(const QString &path, QList<const Value *> &found) const
{
    const IndexStep step = splitIndex(path, qsizetype(elements.size()));
    if (!step.valid)
        return;
    auto collect = [&](const Value *element) {
        if (step.rest.isEmpty())
            found.append(element);
        else
            bodyOf(*element)->values(step.rest, found);
    };
    if (!step.all) {
        collect(elements[size_t(step.index)].get());
        return;
    }
    for (const auto &element : elements)
        collect(element.get());
}

// ---- value handle --------------------------------------------------------

Value::Value() : d(std::make_unique<NullValueData>()) {}

Value::Value(const QString &text) : Value()
{
    read(text);
}

Value::Value(Value &&other) noexcept : d(std::move(other.d))
{
    other.d = std::make_unique<NullValueData>();
}

Value &Value::operator=(Value &&other) noexcept
{
    if (this != &other) {
        d = std::move(other.d);
        other.d = std::make_unique<NullValueData>();
    }
    return *this;
}

Value::~Value() = default;

Type Value::type() const { return d->type(); }

namespace {

std::unique_ptr<ValueData> newBody(int kind)
{
    switch (kind) {
    case ObjectType: return std::make_unique<ObjectValueData>();
    case ArrayType: return std::make_unique<ArrayValueData>();
    case StringType: return std::make_unique<StringValueData>();
    case NumberType: return std::make_unique<NumberValueData>();
    case BooleanType: return std::make_unique<BooleanValueData>();
    default: return std::make_unique<NullValueData>();
    }
}

} // namespace

Value::Value(Type kind) : d(newBody(kind)) {}

void Value::setType(int kind)
{
    if (kind < NullType || kind > BooleanType || kind == d->type())
        return;
    d = newBody(kind);
}

void Value::setNull() { setType(NullType); }

void Value::setString(const QString &text)
{
    setType(StringType);
    static_cast<StringValueData &>(*d).text = text.isNull() ? QString(QLatin1String("")) : text;
}

void Value::setNumber(double number)
{
    setType(NumberType);
    static_cast<NumberValueData &>(*d).number = number;
}

void Value::setBool(bool value)
{
    setType(BooleanType);
    static_cast<BooleanValueData &>(*d).value = value;
}

Value &Value::insertMember(const QString &name)
{
    setType(ObjectType);
    auto &slot = static_cast<ObjectValueData &>(*d).members[name];
    slot = std::make_unique<Value>();
    return *slot;
}

Value &Value::appendElement()
{
    setType(ArrayType);
    auto &elements = static_cast<ArrayValueData &>(*d).elements;
    elements.push_back(std::make_unique<Value>());
    return *elements.back();
}

const Object &Value::toObject() const { return d->toObject(); }
const Array &Value::toArray() const { return d->toArray(); }
const QString &Value::toString() const { return d->toString(); }
double Value::toNumber() const { return d->toNumber(); }
bool Value::toBool() const { return d->toBool(); }

void Value::setMember(const QString &name, const QString &jsonText) { d->setMember(name, jsonText); }

void Value::sort(const std::function<bool(const Value &, const Value &)> &lessThan) { d->sort(lessThan); }

const Value *Value::member(const QString &path) const { return d->member(path); }

QList<const Value *> Value::values(const QString &path) const
{
    QList<const Value *> found;
    d->values(path, found);
    return found;
}

const QString &Value::stringAt(const QString &path) const
{
    return lookup<const QString &>(member(path), sharedNullText(), [](const Value &v) -> const QString & { return v.toString(); });
}

double Value::numberAt(const QString &path) const
{
    return lookup(member(path), 0.0, [](const Value &v) { return v.toNumber(); });
}

bool Value::boolAt(const QString &path) const
{
    return lookup(member(path), false, [](const Value &v) { return v.toBool(); });
}

const Object &Value::objectAt(const QString &path) const
{
    return lookup<const Object &>(member(path), sharedEmptyObject(), [](const Value &v) -> const Object & { return v.toObject(); });
}

const Array &Value::arrayAt(const QString &path) const
{
    return lookup<const Array &>(member(path), sharedEmptyArray(), [](const Value &v) -> const Array & { return v.toArray(); });
}

// ---- lookups on a member map ---------------------------------------------

const Value *Value::memberOf(const Object &map, const QString &path)
{
    const PathStep step = splitPath(path);
    if (step.head.isEmpty() || map.empty())
        return nullptr;
    const Value *head = step.head == QLatin1String("*") ? map.begin()->second.get() : memberNamed(map, step.head);
    if (!head || !step.hasSeparator || step.separatorAtEnd)
        return head;
    return head->member(step.rest);
}

const QString &Value::stringAt(const Object &map, const QString &path)
{
    return lookup<const QString &>(memberOf(map, path), sharedNullText(), [](const Value &v) -> const QString & { return v.toString(); });
}

QString Value::stringAt(const Object &map, const QString &path, const QString &defaultValue)
{
    const Value *found = memberOf(map, path);
    return found ? found->toString() : defaultValue;
}

double Value::numberAt(const Object &map, const QString &path)
{
    return numberAt(map, path, 0.0);
}

double Value::numberAt(const Object &map, const QString &path, double defaultValue)
{
    return lookup(memberOf(map, path), defaultValue, [](const Value &v) { return v.toNumber(); });
}

bool Value::boolAt(const Object &map, const QString &path)
{
    return boolAt(map, path, false);
}

bool Value::boolAt(const Object &map, const QString &path, bool defaultValue)
{
    return lookup(memberOf(map, path), defaultValue, [](const Value &v) { return v.toBool(); });
}

const Object &Value::objectAt(const Object &map, const QString &path)
{
    return lookup<const Object &>(memberOf(map, path), sharedEmptyObject(), [](const Value &v) -> const Object & { return v.toObject(); });
}

const Array &Value::arrayAt(const Object &map, const QString &path)
{
    return lookup<const Array &>(memberOf(map, path), sharedEmptyArray(), [](const Value &v) -> const Array & { return v.toArray(); });
}

// ---- lookups on an element vector ----------------------------------------

namespace {
const Value *elementAt(const Array &array, int index)
{
    // Compared unsigned, so negative indices miss as well.
    return size_t(unsigned(index)) < array.size() ? array[size_t(index)].get() : nullptr;
}
} // namespace

const Object &Value::objectAt(const Array &array, int index)
{
    return lookup<const Object &>(elementAt(array, index), sharedEmptyObject(), [](const Value &v) -> const Object & { return v.toObject(); });
}

const Array &Value::arrayAt(const Array &array, int index)
{
    return lookup<const Array &>(elementAt(array, index), sharedEmptyArray(), [](const Value &v) -> const Array & { return v.toArray(); });
}

const QString &Value::stringAt(const Array &array, int index)
{
    return lookup<const QString &>(elementAt(array, index), sharedNullText(), [](const Value &v) -> const QString & { return v.toString(); });
}

QString Value::stringAt(const Array &array, int index, const QString &defaultValue)
{
    const Value *found = elementAt(array, index);
    return found ? found->toString() : defaultValue;
}

double Value::numberAt(const Array &array, int index) { return numberAt(array, index, 0.0); }

double Value::numberAt(const Array &array, int index, double defaultValue)
{
    return lookup(elementAt(array, index), defaultValue, [](const Value &v) { return v.toNumber(); });
}

bool Value::boolAt(const Array &array, int index) { return boolAt(array, index, false); }

bool Value::boolAt(const Array &array, int index, bool defaultValue)
{
    return lookup(elementAt(array, index), defaultValue, [](const Value &v) { return v.toBool(); });
}

bool Value::isMissing(const Object &map) { return &map == &sharedEmptyObject(); }

const Object &Value::emptyObject() { return sharedEmptyObject(); }
const Array &Value::emptyArray() { return sharedEmptyArray(); }
const QString &Value::nullText() { return sharedNullText(); }

int truncatedToInt(double number)
{
    if (std::isnan(number))
        return 0;
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

} // namespace JSON
