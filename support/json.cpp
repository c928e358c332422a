/*
 * Holds a JSON document as a tree of values and answers path lookups such as "rows[2][0]" on it. A
 * Value forwards to its ValueData body, the body picks the object or array operations by its kind,
 * and these take one step off the path and hand the rest to the child's body. Lookups that find
 * nothing or meet another kind answer shared empty results or a default instead of failing.
 * Objects keep their entries sorted by name, which finding, inserting and merging rely on.
 */
#include "support/json.h"
#include "support/jsonvaluekinds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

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

// The separator that comes first wins: "a.b[1]" splits at the dot into "a" and "b[1]", and "b[1]"
// at the bracket into "b" and "[1]". Without a separator the whole path is the head and the rest
// stays empty.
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
    // True for "a." and "a[". Only memberOf asks for it.
    step.separatorAtEnd = at == path.size() - 1;
    step.head = path.left(at);
    step.rest = path[at] == QLatin1Char('.') ? path.mid(at + 1) : path.mid(at);
    return step;
}

// Null when the name is not there. The map keeps ownership of the value it answers.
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

// The step stays invalid for a path that does not start with '[', a missing ']', an index that is
// no decimal number, or one outside 0 to count - 1. With 3 elements "[2]" is valid and "[3]" is
// not. "*" is valid even for an empty array, so callers have to cope with having no element.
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

// Callers that answer an object, array or text by reference spell out Result as a reference type.
// Deduced, it would be a plain value, and the caller would hand out a reference to a temporary
// instead of the shared miss result.
template<typename Result, typename Convert>
Result lookup(const Value *found, Result miss, Convert convert)
{
    return found ? convert(*found) : miss;
}

} // namespace

// ---- member block --------------------------------------------------------

namespace {
bool entryBefore(const Object::Entry &entry, QStringView name)
{
    return QStringView(entry.first) < name;
}
} // namespace

Object::const_iterator Object::find(QStringView name) const
{
    // A binary search finds the first entry not before the name, which may be a different name or
    // the end; hence the second test. It needs the entries in order, so it does not work between
    // appendUnordered and settle.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name, entryBefore);
    return it != m_entries.end() && QStringView(it->first) == name ? it : m_entries.end();
}

// A new name gets an empty slot at its sorted place. The caller has to fill it at once, because
// the lookups below follow the pointers without testing them. An insertion can move the entries,
// so a reference to a slot does not outlast the next one; the values behind the pointers stay
// where they are.
std::unique_ptr<Value> &Object::operator[](const QString &name)
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), QStringView(name), entryBefore);
    if (it != m_entries.end() && it->first == name)
        return it->second;
    return m_entries.insert(it, Entry(name, nullptr))->second;
}

// Leaves order and uniqueness open, which makes each call cheap. A run of calls has to end in
// settle(), given the number of entries there were before the first.
void Object::appendUnordered(QString &&name, std::unique_ptr<Value> value)
{
    m_entries.emplace_back(std::move(name), std::move(value));
}

// Restores order and unique names from firstAppended on; the entries before it must be in order
// already. Appended b=1, a=2, b=3 are sorted to a=2, b=1, b=3 and then reduced to a=2, b=3.
void Object::settle(std::size_t firstAppended)
{
    const auto first = m_entries.begin() + std::ptrdiff_t(firstAppended);
    // The sort using this has to be a stable one: equal names must stay in reading order for the
    // last one to win.
    const auto byName = [](const Entry &a, const Entry &b) { return a.first < b.first; };
    // Most documents write their members in order already.
    if (!std::is_sorted(first, m_entries.end(), byName))
        std::stable_sort(first, m_entries.end(), byName);
    // Of a run of equal names the last one read stays.
    auto kept = first;
    // kept is the place after the last entry retained. An entry with the same name as the one
    // before kept overwrites it; any other moves down to kept, unless it is there already, since
    // moving an entry onto itself could empty it.
    for (auto it = first; it != m_entries.end(); ++it) {
        if (kept != first && (kept - 1)->first == it->first)
            *(kept - 1) = std::move(*it);
        else {
            if (kept != it)
                *kept = std::move(*it);
            ++kept;
        }
    }
    m_entries.erase(kept, m_entries.end());
    if (firstAppended > 0) {
        // Members read into an object that had some replace theirs.
        Entries read(std::make_move_iterator(m_entries.begin() + std::ptrdiff_t(firstAppended)),
                                std::make_move_iterator(m_entries.end()));
        // Drops the emptied entries, so that only the old, sorted part remains for operator[] to
        // search.
        m_entries.resize(firstAppended);
        for (Entry &entry : read)
            (*this)[entry.first] = std::move(entry.second);
    } else if (m_entries.capacity() - m_entries.size() > m_entries.size() / 4) {
        // Spare room is given back only above a quarter of the size: 100 entries with a capacity
        // of 128 shrink, with a capacity of 120 they stay.
        m_entries.shrink_to_fit();
    }
}

// ---- value body ----------------------------------------------------------

ValueData::ValueData(Type kind) : m_number(0.0), m_type(kind)
{
    // Object, array and text are built in place here and destroyed by hand in destroy(), so m_type
    // must at all times name the member that is alive. An unknown kind becomes null.
    switch (kind) {
    case ObjectType: new (&m_object) Object(); break;
    case ArrayType: new (&m_array) Array(); break;
    // Empty but not null, unlike the shared text that toString() answers for other kinds.
    case StringType: new (&m_text) QString(QLatin1String("")); break;
    case NumberType: m_number = 0.0; break;
    case BooleanType: m_boolean = false; break;
    default: m_type = NullType; break;
    }
}

// The new body is still without a built member, so take() can run without destroy() first.
ValueData::ValueData(ValueData &&other) noexcept : m_number(0.0)
{
    take(other);
}

ValueData &ValueData::operator=(ValueData &&other) noexcept
{
    // destroy() comes first because take() builds over the storage without ending what lived
    // there. Moving a body onto itself has to be left out, as destroy() would wipe the source. For
    // the same reason the source must not sit inside this value's own tree.
    if (this != &other) {
        destroy();
        take(other);
    }
    return *this;
}

ValueData::~ValueData()
{
    destroy();
}

// Destroying an object or array deletes the children through their owning pointers, and so the
// whole tree below, one level of recursion per level of nesting. The body is null afterwards, so a
// second call does nothing.
void ValueData::destroy() noexcept
{
    switch (m_type) {
    case ObjectType: m_object.~Object(); break;
    case ArrayType: m_array.~Array(); break;
    case StringType: m_text.~QString(); break;
    default: break;
    }
    m_type = NullType;
    m_number = 0.0;
}

// Leaves `other` null.
void ValueData::take(ValueData &other) noexcept
{
    m_type = other.m_type;
    switch (m_type) {
    case ObjectType: new (&m_object) Object(std::move(other.m_object)); break;
    case ArrayType: new (&m_array) Array(std::move(other.m_array)); break;
    case StringType: new (&m_text) QString(std::move(other.m_text)); break;
    case NumberType: m_number = other.m_number; break;
    case BooleanType: m_boolean = other.m_boolean; break;
    default: break;
    }
    // A member that was moved from is still alive and needs its destructor; this call runs it and
    // sets the kind to null.
    other.destroy();
}

const ValueData &ValueData::bodyOf(const Value &value)
{
    return value.d;
}

// Another kind answers the shared object, whose address isMissing() recognises. An object that is
// there but has no members answers its own address.
const Object &ValueData::toObject() const
{
    return m_type == ObjectType ? m_object : sharedEmptyObject();
}

const Array &ValueData::toArray() const
{
    return m_type == ArrayType ? m_array : sharedEmptyArray();
}

const QString &ValueData::toString() const
{
    return m_type == StringType ? m_text : sharedNullText();
}

// Does nothing unless the value is an object already, whereas insertMember turns the value into
// one.
void ValueData::setMember(const QString &name, const QString &jsonText)
{
    if (m_type == ObjectType)
        ObjectValueData::setMember(m_object, name, jsonText);
}

void ValueData::sort(const std::function<bool(const Value &, const Value &)> &lessThan)
{
    if (m_type == ArrayType)
        ArrayValueData::sort(m_array, lessThan);
}

const Value *ValueData::member(const QString &path) const
{
    if (m_type == ObjectType)
        return ObjectValueData::member(m_object, path);
    if (m_type == ArrayType)
        return ArrayValueData::member(m_array, path);
    // The other kinds hold no children, so a path that goes on past a number or a text finds
    // nothing.
    return nullptr;
}

void ValueData::values(const QString &path, QList<const Value *> &found) const
{
    if (m_type == ObjectType)
        ObjectValueData::values(m_object, path, found);
    else if (m_type == ArrayType)
        ArrayValueData::values(m_array, path, found);
}

// ---- the kinds' own operations -------------------------------------------

void ObjectValueData::setMember(Object &members, const QString &name, const QString &jsonText)
{
    // Built before the slot is asked for: should this throw, the object has gained no empty slot.
    auto value = std::make_unique<Value>(jsonText);
    members[name] = std::move(value);
}

const Value *ObjectValueData::member(const Object &members, const QString &path)
{
    if (members.empty())
        return nullptr;
    const PathStep step = splitPath(path);
    if (!step.hasSeparator) {
        // Answers the first member in name order, not in the order of the document.
        if (step.head == QLatin1String("*"))
            return members.begin()->second.get();
        return memberNamed(members, step.head);
    }
    if (step.head == QLatin1String("*")) {
        // Tries the members in name order until one has the rest of the path. In
        // {"a":1,"b":{"x":2}} the path "*.x" passes over a and answers the 2.
        for (const auto &entry : members) {
            if (const Value *found = ValueData::bodyOf(*entry.second).member(step.rest))
                return found;
        }
        return nullptr;
    }
    const Value *next = memberNamed(members, step.head);
    return next ? ValueData::bodyOf(*next).member(step.rest) : nullptr;
}

// Goes down like member() but gathers each match instead of stopping at the first: "*.x" on
// {"a":{"x":1},"b":{"x":2}} appends both numbers, in name order. The list is only appended to, so
// one list can collect across the whole recursion.
void ObjectValueData::values(const Object &members, const QString &path, QList<const Value *> &found)
{
    if (members.empty())
        return;
    const PathStep step = splitPath(path);
    if (step.head == QLatin1String("*")) {
        for (const auto &entry : members) {
            if (step.hasSeparator)
                ValueData::bodyOf(*entry.second).values(step.rest, found);
            else
                found.append(entry.second.get());
        }
        return;
    }
    const Value *next = memberNamed(members, step.head);
    if (!next)
        return;
    if (step.hasSeparator)
        ValueData::bodyOf(*next).values(step.rest, found);
    else
        found.append(next);
}

// Moves the owning pointers, not the values, so a pointer to an element stays good while its index
// may change. lessThan must be a strict weak ordering, as std::sort requires; elements it holds
// equal may end in either order.
void ArrayValueData::sort(Array &elements, const std::function<bool(const Value &, const Value &)> &lessThan)
{
    std::sort(elements.begin(), elements.end(),
              [&](const std::unique_ptr<Value> &a, const std::unique_ptr<Value> &b) { return lessThan(*a, *b); });
}

const Value *ArrayValueData::member(const Array &elements, const QString &path)
{
    const IndexStep step = splitIndex(path, qsizetype(elements.size()));
    if (!step.valid)
        return nullptr;
    if (!step.all) {
        const Value *element = elements[size_t(step.index)].get();
        return step.rest.isEmpty() ? element : ValueData::bodyOf(*element).member(step.rest);
    }
    // "[*]" alone means the first element here, and null for an empty array.
    if (step.rest.isEmpty())
        return elements.empty() ? nullptr : elements.front().get();
    // With more path after "[*]" the first element that has it wins: "[*][0]" on [[],[7]] passes
    // over the empty array and answers the 7.
    for (const auto &element : elements) {
        if (const Value *found = ValueData::bodyOf(*element).member(step.rest))
            return found;
    }
    return nullptr;
}

void ArrayValueData::values(const Array &elements, const QString &path, QList<const Value *> &found)
{
    const IndexStep step = splitIndex(path, qsizetype(elements.size()));
    if (!step.valid)
        return;
    // Shared by the single index and "[*]": with no path left the element itself is a match, else
    // the search goes on inside it.
    auto collect = [&](const Value *element) {
        if (step.rest.isEmpty())
            found.append(element);
        else
            ValueData::bodyOf(*element).values(step.rest, found);
    };
    if (!step.all) {
        collect(elements[size_t(step.index)].get());
        return;
    }
    for (const auto &element : elements)
        collect(element.get());
}

// ---- value handle --------------------------------------------------------

Value::Value() = default;

Value::Value(const QString &text) : Value()
{
    read(text);
}

Value::Value(Value &&other) noexcept : d(std::move(other.d)) {}

Value &Value::operator=(Value &&other) noexcept
{
    if (this != &other)
        d = std::move(other.d);
    return *this;
}

Value::~Value() = default;

Type Value::type() const { return d.type(); }

Value::Value(Type kind) : d(kind) {}

// Keeps the contents when the kind stays the same; otherwise drops them, children included, and
// starts with the new kind's empty value. A number outside the range from NullType to BooleanType
// is ignored.
void Value::setType(int kind)
{
    if (kind < NullType || kind > BooleanType || kind == d.type())
        return;
    d = ValueData(Type(kind));
}

void Value::setNull() { setType(NullType); }

void Value::setString(const QString &text)
{
    setType(StringType);
    // The kind has to be a string before text() is used. A null text is stored as an empty one, so
    // that isNull() on the result does not suggest a missing value.
    d.text() = text.isNull() ? QString(QLatin1String("")) : text;
}

void Value::setNumber(double number)
{
    setType(NumberType);
    d.setNumber(number);
}

void Value::setBool(bool value)
{
    setType(BooleanType);
    d.setBool(value);
}

// A value of another kind loses its contents and becomes an object. A member that has the name
// already is deleted and replaced by a null value, so pointers to the old one end here. The
// reference answered outlasts later insertions of other names, because each value is allocated on
// its own.
Value &Value::insertMember(const QString &name)
{
    setType(ObjectType);
    auto &slot = d.object()[name];
    slot = std::make_unique<Value>();
    return *slot;
}

// A value of another kind becomes an empty array first. The reference stays good when the vector
// grows, since only the owning pointers move.
Value &Value::appendElement()
{
    setType(ArrayType);
    auto &elements = d.array();
    elements.push_back(std::make_unique<Value>());
    return *elements.back();
}

const Object &Value::toObject() const { return d.toObject(); }
const Array &Value::toArray() const { return d.toArray(); }
const QString &Value::toString() const { return d.toString(); }
double Value::toNumber() const { return d.toNumber(); }
bool Value::toBool() const { return d.toBool(); }

void Value::setMember(const QString &name, const QString &jsonText) { d.setMember(name, jsonText); }

void Value::sort(const std::function<bool(const Value &, const Value &)> &lessThan) { d.sort(lessThan); }

const Value *Value::member(const QString &path) const { return d.member(path); }

// The pointers refer into this tree, which keeps ownership: they last until the value they name is
// replaced or destroyed.
QList<const Value *> Value::values(const QString &path) const
{
    QList<const Value *> found;
    d.values(path, found);
    return found;
}

// A path that finds nothing and a value of another kind both answer the same null text, so a
// caller that must tell them apart has to use member().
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

// The default stands for a path that finds nothing. A value that is there but is no string answers
// the null text, not the default.
QString Value::stringAt(const Object &map, const QString &path, const QString &defaultValue)
{
    const Value *found = memberOf(map, path);
    return found ? found->toString() : defaultValue;
}

double Value::numberAt(const Object &map, const QString &path)
{
    return numberAt(map, path, 0.0);
}

// As with texts, the default is used only when the path finds nothing; a value of another kind
// answers through its own toNumber().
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

// The default covers an index outside the array; an element that is no string gives the null text.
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

// Compares the address, not the contents, so it works only on the very reference that objectAt or
// toObject answered. An empty object in the document is not missing.
bool Value::isMissing(const Object &map) { return &map == &sharedEmptyObject(); }

const Object &Value::emptyObject() { return sharedEmptyObject(); }
const Array &Value::emptyArray() { return sharedEmptyArray(); }
const QString &Value::nullText() { return sharedNullText(); }

// Rounds toward zero and clamps: 3.9 gives 3, -3.9 gives -3, 1e10 gives 2147483647. Converting a
// double outside the range of int is undefined in C++, so the limits are tested before the cast;
// NaN is tested first because it would pass both comparisons by and reach it.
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

// Answers a number only when it is a whole one within the range of int: 3.0 gives 3, while 3.5 and
// 3e9 give nothing. The range test has to come before the cast.
std::optional<int> exactInt(double number)
{
    // Written so that NaN fails both comparisons.
    if (!(number >= double(std::numeric_limits<int>::min()) && number <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    const int whole = int(number);
    // Cutting 3.5 gives 3, which differs from it; -0.0 gives 0, which compares equal and is
    // accepted.
    if (double(whole) != number)
        return std::nullopt;
    return whole;
}

} // namespace JSON
