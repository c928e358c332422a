#pragma once

#include "support/nodepool.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The in-memory JSON document: language-server messages, SARIF logs and the
// scanner output of the build all pass through it. Lookups go by member path
// ("capabilities.hoverProvider", "runs[0]results", "items[*]label") and never
// throw: a miss answers the shared empty object or array, the null text, 0 or
// false, so that callers test results instead of catching. Only reading JSON
// text throws (HException, with line and column).
class TextBlocks;

namespace JSON {

class Value;
class ValueData;

enum Type { NullType = 0, ObjectType = 1, ArrayType = 2, StringType = 3, NumberType = 4, BooleanType = 5 };

// Elements in document order.
using Array = std::vector<std::unique_ptr<Value>>;

// Members ordered by name (UTF-16 code-unit order), each name at most once,
// held in one sorted block: a document has hundreds of thousands of small
// objects, and a tree node per member cost more than the member itself.
class Object
{
public:
    using Entry = std::pair<QString, std::unique_ptr<Value>>;
    using Entries = std::vector<Entry, NodePool::Allocator<Entry>>;
    using const_iterator = Entries::const_iterator;
    using iterator = Entries::iterator;

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    // The member of that name, or end().
    const_iterator find(QStringView name) const;
    // The slot of that name, made empty when the object has none.
    std::unique_ptr<Value> &operator[](const QString &name);

    // The reader's way in: members are appended in document order and put
    // in name order once the object is read, the last of a repeated name
    // replacing the earlier ones and those already held before the read.
    void appendUnordered(QString &&name, std::unique_ptr<Value> value);
    void settle(std::size_t firstAppended);

private:
    Entries m_entries;
};

// Deeper documents are refused by the reader so that the recursive reader,
// writer and destructor cannot exhaust the stack.
constexpr int MaximumNestingDepth = 512;

// The reader's position in a text that must stay alive and unchanged while
// the cursor is used. Lines and columns count from 0.
struct ReadCursor
{
    explicit ReadCursor(const QString &text);

    const QChar *position;
    const QChar *end;
    const QChar *lineStart;
    int line = 0;
    int depth = 0;
    // Member names read so far, shared by the members that repeat them
    // (none kept when null).
    QHash<QStringView, QString> *names = nullptr;
    // Where the texts of new string values are kept (each its own block
    // when null).
    TextBlocks *texts = nullptr;
};

// The operations each kind of body has of its own (support/jsonvaluekinds.h):
// a body is not a subclass per kind but one union, and its switch on the kind
// hands each call to the kind's class.
struct NullValueData;
struct ObjectValueData;
struct ArrayValueData;
struct StringValueData;
struct NumberValueData;
struct BooleanValueData;

// The body of a value: one of six kinds, held inside the value itself so
// that a value of a read document is one block, not a handle and a body.
class ValueData
{
public:
    ValueData() noexcept : m_number(0.0) {}
    explicit ValueData(Type kind);
    ValueData(ValueData &&other) noexcept;
    ValueData &operator=(ValueData &&other) noexcept;
    ValueData(const ValueData &) = delete;
    ValueData &operator=(const ValueData &) = delete;
    ~ValueData();

    Type type() const { return m_type; }
    const Object &toObject() const;
    const Array &toArray() const;
    const QString &toString() const;
    double toNumber() const { return m_type == NumberType ? m_number : 0.0; }
    bool toBool() const { return m_type == BooleanType && m_boolean; }

    // The body of its kind, which the caller has made sure of.
    Object &object() { return m_object; }
    Array &array() { return m_array; }
    QString &text() { return m_text; }
    void setNumber(double number) { m_number = number; }
    void setBool(bool value) { m_boolean = value; }

    void setMember(const QString &name, const QString &jsonText);
    void sort(const std::function<bool(const Value &, const Value &)> &lessThan);
    void values(const QString &path, QList<const Value *> &found) const;
    const Value *member(const QString &path) const;
    void write(QString &out, bool compact, int level) const;

private:
    friend struct ObjectValueData;
    friend struct ArrayValueData;
    static const ValueData &bodyOf(const Value &value);
    void destroy() noexcept;
    void take(ValueData &other) noexcept;

    union {
        double m_number;
        bool m_boolean;
        QString m_text;
        Object m_object;
        Array m_array;
    };
    Type m_type = NullType;
};

class Value
{
public:
    Value();
    // Reads one JSON value; text after it is ignored. Throws HException.
    explicit Value(const QString &text);
    Value(Value &&other) noexcept;
    Value &operator=(Value &&other) noexcept;
    Value(const Value &) = delete;
    Value &operator=(const Value &) = delete;
    virtual ~Value();

    // Values come from the node pool: a read document has hundreds of
    // thousands of them, and a heap block each cost a header and a free.
    static void *operator new(std::size_t size) { return NodePool::allocate(size); }
    static void operator delete(void *block, std::size_t size) noexcept { NodePool::release(block, size); }

    // Reads into this value: at the top level an object gains members, an
    // array elements and a string text when the kinds agree; otherwise the
    // value takes the kind read. Throws HException; what was read stays.
    void read(const QString &text);
    void read(ReadCursor &cursor);

    Type type() const;
    bool isNull() const { return type() == NullType; }
    bool isObject() const { return type() == ObjectType; }
    bool isArray() const { return type() == ArrayType; }
    bool isString() const { return type() == StringType; }
    bool isNumber() const { return type() == NumberType; }
    bool isBool() const { return type() == BooleanType; }

    // Keeps a body of that kind; otherwise starts a fresh, empty one. Codes
    // outside 0 to 5 are ignored.
    void setType(int kind);
    void setNull();
    void setString(const QString &text);
    void setNumber(double number);
    void setBool(bool value);
    // Building documents in code: the new null member (replacing one of the
    // same name) or the new null element at the end. The value becomes an
    // object or array first when it is not one.
    Value &insertMember(const QString &name);
    Value &appendElement();

    const Object &toObject() const;
    const Array &toArray() const;
    const QString &toString() const;
    double toNumber() const;
    bool toBool() const;

    // Reads the JSON text and stores it under the name; when the text does not
    // read, the exception propagates and an earlier member stays.
    void setMember(const QString &name, const QString &jsonText);
    // Not stable.
    void sort(const std::function<bool(const Value &, const Value &)> &lessThan);

    // The first value the path finds, still owned by its parent, or null.
    const Value *member(const QString &path) const;
    // Every value the path finds ("*" selects all members or elements).
    QList<const Value *> values(const QString &path) const;

    const QString &stringAt(const QString &path) const;
    double numberAt(const QString &path) const;
    bool boolAt(const QString &path) const;
    const Object &objectAt(const QString &path) const;
    const Array &arrayAt(const QString &path) const;

    // The same lookups on a member map. Unlike member(), a path that ends in
    // '.' finds the member before the dot.
    static const Value *memberOf(const Object &map, const QString &path);
    static const QString &stringAt(const Object &map, const QString &path);
    static QString stringAt(const Object &map, const QString &path, const QString &defaultValue);
    static double numberAt(const Object &map, const QString &path);
    static double numberAt(const Object &map, const QString &path, double defaultValue);
    static bool boolAt(const Object &map, const QString &path);
    static bool boolAt(const Object &map, const QString &path, bool defaultValue);
    static const Object &objectAt(const Object &map, const QString &path);
    static const Array &arrayAt(const Object &map, const QString &path);

    // Element lookups; an index outside the vector is a miss.
    static const Object &objectAt(const Array &array, int index);
    static const Array &arrayAt(const Array &array, int index);
    static const QString &stringAt(const Array &array, int index);
    static QString stringAt(const Array &array, int index, const QString &defaultValue);
    static double numberAt(const Array &array, int index);
    static double numberAt(const Array &array, int index, double defaultValue);
    static bool boolAt(const Array &array, int index);
    static bool boolAt(const Array &array, int index, bool defaultValue);

    // True exactly for the shared empty map of a lookup that found no object;
    // "{}" in the text has a map of its own.
    static bool isMissing(const Object &map);

    static const Object &emptyObject();
    static const Array &emptyArray();
    static const QString &nullText();

    // Compact: one line without layout space. Otherwise two spaces per level.
    QString toText(bool compact) const;

private:
    friend class ValueData;
    // A value with a fresh body of that kind.
    explicit Value(Type kind);
    // A new value read from the cursor, made with the body of the kind its
    // text starts with.
    static std::unique_ptr<Value> readNew(ReadCursor &cursor);

    ValueData d;
};

// A JSON number as an int: truncated toward zero; numbers beyond int's
// range are held at its ends and NaN gives 0 (a plain cast of those would
// be undefined).
int truncatedToInt(double number);
// A JSON number as an int where it is one exactly: a whole number within
// int's range; nothing for a fraction, a number beyond that range or NaN.
// For numbers a peer must match (a document version), where holding the
// number at a limit or dropping its fraction would make it match wrongly.
std::optional<int> exactInt(double number);

// The reader's steps; each failure throws HException with the position.
void skipWhitespace(ReadCursor &cursor);
void readString(ReadCursor &cursor, QString &target);
[[noreturn]] void raiseReadError(const ReadCursor &cursor, const char *message);
// An object's or array's body, for readers that keep only part of a
// document: the cursor stands on the opening brace or bracket and ends
// after the closing one. `readValue` gets each member's name and must read
// the member's value at the cursor (Value::read, or a reader of its own);
// `readElement` reads each element.
void readMembers(ReadCursor &cursor, const std::function<void(QString &&name)> &readValue);
void readElements(ReadCursor &cursor, const std::function<void()> &readElement);

// Escapes a text for use between the quotes of a JSON string: quote and
// backslash, the short escapes, and every other control character and
// unpaired surrogate as \uXXXX.
void appendEscapedString(QString &out, const QString &text);
QString escapeString(const QString &text);
// Drops spaces and line feeds outside strings.
QString removeWhitespace(const QString &text);

} // namespace JSON
