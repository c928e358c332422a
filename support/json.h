#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The in-memory JSON document: language-server messages, SARIF logs and the
// scanner output of the build all pass through it. Lookups go by member path
// ("capabilities.hoverProvider", "runs[0]results", "items[*]label") and never
// throw: a miss answers the shared empty object or array, the null text, 0 or
// false, so that callers test results instead of catching. Only reading JSON
// text throws (HException, with line and column).
namespace JSON {

class Value;
class ValueData;

// Members ordered by name (UTF-16 code-unit order), each name at most once.
using Object = std::map<QString, std::unique_ptr<Value>>;
// Elements in document order.
using Array = std::vector<std::unique_ptr<Value>>;

enum Type { NullType = 0, ObjectType = 1, ArrayType = 2, StringType = 3, NumberType = 4, BooleanType = 5 };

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

    std::unique_ptr<ValueData> d;
};

// The body of a value: one of six kinds, never shared.
class ValueData
{
public:
    virtual ~ValueData() = default;
    virtual Type type() const = 0;
    virtual const Object &toObject() const;
    virtual const Array &toArray() const;
    virtual const QString &toString() const;
    virtual double toNumber() const;
    virtual bool toBool() const;
    virtual void setMember(const QString &name, const QString &jsonText);
    virtual void sort(const std::function<bool(const Value &, const Value &)> &lessThan);
    virtual void values(const QString &path, QList<const Value *> &found) const;
    virtual const Value *member(const QString &path) const;
    virtual void write(QString &out, bool compact, int level) const = 0;

protected:
    static const ValueData *bodyOf(const Value &value) { return value.d.get(); }
};

class NullValueData final : public ValueData
{
public:
    Type type() const override { return NullType; }
    void write(QString &out, bool compact, int level) const override;
};

class ObjectValueData final : public ValueData
{
public:
    Type type() const override { return ObjectType; }
    const Object &toObject() const override { return members; }
    void setMember(const QString &name, const QString &jsonText) override;
    void values(const QString &path, QList<const Value *> &found) const override;
    const Value *member(const QString &path) const override;
    void write(QString &out, bool compact, int level) const override;

    Object members;
};

class ArrayValueData final : public ValueData
{
public:
    Type type() const override { return ArrayType; }
    const Array &toArray() const override { return elements; }
    void sort(const std::function<bool(const Value &, const Value &)> &lessThan) override;
    void values(const QString &path, QList<const Value *> &found) const override;
    const Value *member(const QString &path) const override;
    void write(QString &out, bool compact, int level) const override;

    Array elements;
};

class StringValueData final : public ValueData
{
public:
    Type type() const override { return StringType; }
    const QString &toString() const override { return text; }
    void write(QString &out, bool compact, int level) const override;

    QString text{QLatin1String("")};
};

class NumberValueData final : public ValueData
{
public:
    Type type() const override { return NumberType; }
    double toNumber() const override { return number; }
    void write(QString &out, bool compact, int level) const override;

    double number = 0.0;
};

class BooleanValueData final : public ValueData
{
public:
    Type type() const override { return BooleanType; }
    bool toBool() const override { return value; }
    void write(QString &out, bool compact, int level) const override;

    bool value = false;
};

// A JSON number as an int: truncated toward zero; numbers beyond int's
// range are held at its ends and NaN gives 0 (a plain cast of those would
// be undefined).
int truncatedToInt(double number);

// The reader's steps; each failure throws HException with the position.
void skipWhitespace(ReadCursor &cursor);
void readString(ReadCursor &cursor, QString &target);
[[noreturn]] void raiseReadError(const ReadCursor &cursor, const char *message);

// Escapes a text for use between the quotes of a JSON string: quote and
// backslash, the short escapes, and every other control character and
// unpaired surrogate as \uXXXX.
void appendEscapedString(QString &out, const QString &text);
QString escapeString(const QString &text);
// Drops spaces and line feeds outside strings.
QString removeWhitespace(const QString &text);

} // namespace JSON
