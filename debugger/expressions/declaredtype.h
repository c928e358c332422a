#pragma once

#include <QString>

#include <memory>
#include <vector>

class Expression;

// A type written in an expression: in a cast, a sizeof or an inline struct or
// register layout. The parser makes them; the evaluator interprets them
// against the program's debugging information.
class BaseType
{
public:
    virtual ~BaseType();
    // The C-like text of the type.
    virtual QString text() const = 0;

protected:
    BaseType() = default;
    BaseType(const BaseType &) = delete;
    BaseType &operator=(const BaseType &) = delete;
};

class SimpleType : public BaseType
{
public:
    enum Code : int { Char = 0, Short = 1, Int = 2, Long = 3, LongLong = 4, Float = 5, Double = 6 };

    SimpleType(int code, bool isUnsigned) : code(code), isUnsigned(isUnsigned) {}
    // "unsigned " when flagged (also before float and double), then the name.
    QString text() const override;

    int code;
    bool isUnsigned;
};

// A type named as the program's debugging information spells it, possibly
// with scopes and template arguments, or "struct " and a name.
class UserType : public BaseType
{
public:
    explicit UserType(const QString &name) : name(name) {}
    QString text() const override { return name; }

    QString name;
};

class StructType : public BaseType
{
public:
    struct Field
    {
        QString name;  // may be empty
        std::unique_ptr<BaseType> type;
        int bitCount = 0;  // 0: not a bit field
    };

    // Each field as "type name;" or "type name:bits;", with nothing between.
    QString text() const override;

    std::vector<Field> fields;
};

// A register of a byte size split into named bit fields.
class RegisterType : public BaseType
{
public:
    struct Field
    {
        QString name;
        int bitOffset = 0;
        int bitSize = 0;
    };

    explicit RegisterType(int byteSize) : byteSize(byteSize) {}
    // The size, then " name offset size" per field.
    QString text() const override;

    int byteSize;
    std::vector<Field> fields;
};

class ArrayType : public BaseType
{
public:
    ArrayType(std::unique_ptr<BaseType> elementType, std::unique_ptr<Expression> size);
    ~ArrayType() override;
    // The element type's text and the size expression's text in brackets.
    QString text() const override;

    std::unique_ptr<BaseType> elementType;
    std::unique_ptr<Expression> size;
};

class PointerType : public BaseType
{
public:
    explicit PointerType(std::unique_ptr<BaseType> targetType) : targetType(std::move(targetType)) {}
    QString text() const override { return targetType->text() + QLatin1Char('*'); }

    std::unique_ptr<BaseType> targetType;
};
