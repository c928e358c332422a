#pragma once

#include "debugger/expressions/debugvalue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class BaseType;
class ExpressionParser;

// A node of a parsed expression. A node evaluates itself to a value and
// prints itself; whatever needs symbols, registers, types or target memory
// it asks of the parser that built it (which outlives the tree). Users may
// tell nodes apart by class and read the children of binary nodes.
class Expression
{
public:
    explicit Expression(ExpressionParser *parser) : parser(parser) {}
    virtual ~Expression();
    Expression(const Expression &) = delete;
    Expression &operator=(const Expression &) = delete;

    // Evaluates the tree without changing it; failures throw ParserException.
    virtual DebugValue evaluate() const = 0;
    virtual QString toString() const = 0;
    // Binds every identifier of that name in the tree to the number (0 unbinds).
    virtual void bind(const QString &name, quint64 value);
    // A deep copy with the same parser; only constants, identifiers and the
    // member and element accesses can be copied.
    virtual std::unique_ptr<Expression> duplicate() const;

    ExpressionParser *parser;

protected:
    // The marker of a value that must be a Marker ("bad expression type").
    static MarkerType *markerOf(const DebugValue &value);
    // A Marker value replaced by its marker's value through the parser.
    DebugValue withoutMarker(DebugValue value) const;
};

class BinaryExpression : public Expression
{
public:
    BinaryExpression(ExpressionParser *parser, std::unique_ptr<Expression> left, std::unique_ptr<Expression> right);
    void bind(const QString &name, quint64 value) override;

    std::unique_ptr<Expression> left;
    std::unique_ptr<Expression> right;

protected:
    // "(" left, the operator, right ")", with no spaces.
    QString binaryText(QLatin1String operatorText) const;
    // Evaluates left, then right, and combines them.
    DebugValue apply(DebugValue (*operation)(DebugValue &, DebugValue &)) const;
};

class UnaryExpression : public Expression
{
public:
    UnaryExpression(ExpressionParser *parser, std::unique_ptr<Expression> operand);
    void bind(const QString &name, quint64 value) override;
    QString toString() const override;

    std::unique_ptr<Expression> operand;

protected:
    DebugValue apply(DebugValue (*operation)(DebugValue &)) const;
};

// A literal; its text is "0x" and the value's raw bits in hexadecimal.
class ConstantExpression : public Expression
{
public:
    ConstantExpression(ExpressionParser *parser, const DebugValue &value) : Expression(parser), value(value) {}
    DebugValue evaluate() const override { return value; }
    QString toString() const override;
    std::unique_ptr<Expression> duplicate() const override;

    DebugValue value;
};

class IntegerConstantExpression : public ConstantExpression
{
public:
    using ConstantExpression::ConstantExpression;
};

class FloatConstantExpression : public ConstantExpression
{
public:
    using ConstantExpression::ConstantExpression;
};

class StringConstantExpression : public ConstantExpression
{
public:
    using ConstantExpression::ConstantExpression;
};

// A name: a symbol of the program, or a number bound to it.
class IdentifierExpression : public Expression
{
public:
    IdentifierExpression(ExpressionParser *parser, const QString &name) : Expression(parser), name(name) {}
    DebugValue evaluate() const override;
    QString toString() const override;
    void bind(const QString &name, quint64 value) override;
    std::unique_ptr<Expression> duplicate() const override;

    QString name;
    quint64 boundValue = 0;  // 0: not bound
};

class ScopedIdentifierExpression : public Expression
{
public:
    ScopedIdentifierExpression(ExpressionParser *parser, const QStringList &names) : Expression(parser), names(names) {}
    DebugValue evaluate() const override;
    QString toString() const override { return names.join(QLatin1String("::")); }
    std::unique_ptr<Expression> duplicate() const override;

    QStringList names;
};

class RegisterExpression : public Expression
{
public:
    RegisterExpression(ExpressionParser *parser, const QString &name) : Expression(parser), name(name) {}
    DebugValue evaluate() const override;
    QString toString() const override { return QLatin1String("Identifier(") + name + QLatin1Char(')'); }

    QString name;  // without the "@"
};

// A member access (".", "->" and "::" alike); the right side is the member's
// identifier, never evaluated.
class DotExpression : public BinaryExpression
{
public:
    using BinaryExpression::BinaryExpression;
    DebugValue evaluate() const override;
    QString toString() const override { return left->toString() + QLatin1Char('.') + right->toString(); }
    std::unique_ptr<Expression> duplicate() const override;
};

class PtrToMemberExpression : public BinaryExpression
{
public:
    using BinaryExpression::BinaryExpression;
    DebugValue evaluate() const override;
    QString toString() const override { return left->toString() + QLatin1String(".*") + right->toString(); }
    std::unique_ptr<Expression> duplicate() const override;
};

// An element access (and the dereference, as element 0).
class LeftSquareBracketExpression : public BinaryExpression
{
public:
    using BinaryExpression::BinaryExpression;
    DebugValue evaluate() const override;
    QString toString() const override;
    std::unique_ptr<Expression> duplicate() const override;
};

class AssignExpression : public BinaryExpression
{
public:
    using BinaryExpression::BinaryExpression;
    DebugValue evaluate() const override;
    QString toString() const override { return binaryText(QLatin1String("=")); }
};

class ArraySliceExpression : public Expression
{
public:
    ArraySliceExpression(ExpressionParser *parser, std::unique_ptr<Expression> base, std::unique_ptr<Expression> start,
                         std::unique_ptr<Expression> stop);
    DebugValue evaluate() const override;
    QString toString() const override;

    std::unique_ptr<Expression> base;
    std::unique_ptr<Expression> start;
    std::unique_ptr<Expression> stop;
};

class CallExpression : public Expression
{
public:
    CallExpression(ExpressionParser *parser, std::unique_ptr<Expression> function,
                   std::vector<std::unique_ptr<Expression>> arguments);
    DebugValue evaluate() const override;
    // The arguments' texts follow each other without separators.
    QString toString() const override;

    std::unique_ptr<Expression> function;
    std::vector<std::unique_ptr<Expression>> arguments;
};

class CastExpression : public Expression
{
public:
    CastExpression(ExpressionParser *parser, std::unique_ptr<BaseType> type, std::unique_ptr<Expression> operand);
    ~CastExpression() override;
    DebugValue evaluate() const override;
    QString toString() const override;
    void bind(const QString &name, quint64 value) override { operand->bind(name, value); }

    std::unique_ptr<BaseType> type;
    std::unique_ptr<Expression> operand;
};

// The size of an object or of a type; exactly one of them is set.
class SizeofExpression : public Expression
{
public:
    SizeofExpression(ExpressionParser *parser, std::unique_ptr<Expression> operand, std::unique_ptr<BaseType> type);
    ~SizeofExpression() override;
    DebugValue evaluate() const override;
    QString toString() const override;
    void bind(const QString &name, quint64 value) override;

    std::unique_ptr<Expression> operand;
    std::unique_ptr<BaseType> type;
};

class AddressofExpression : public Expression
{
public:
    AddressofExpression(ExpressionParser *parser, std::unique_ptr<Expression> operand)
        : Expression(parser), operand(std::move(operand)) {}
    DebugValue evaluate() const override;
    QString toString() const override { return QLatin1String("(&") + operand->toString() + QLatin1Char(')'); }
    void bind(const QString &name, quint64 value) override { operand->bind(name, value); }

    std::unique_ptr<Expression> operand;
};

// The address of a source line.
class AddressofLineExpression : public Expression
{
public:
    AddressofLineExpression(ExpressionParser *parser, const QString &fileName, int line)
        : Expression(parser), fileName(fileName), line(line) {}
    DebugValue evaluate() const override;
    QString toString() const override;

    QString fileName;
    int line;
};

// The symbol at the address an object holds.
class SymbolAtExpression : public Expression
{
public:
    SymbolAtExpression(ExpressionParser *parser, std::unique_ptr<Expression> operand)
        : Expression(parser), operand(std::move(operand)) {}
    DebugValue evaluate() const override;
    QString toString() const override { return QLatin1String("symbolat(") + operand->toString() + QLatin1Char(')'); }
    void bind(const QString &name, quint64 value) override { operand->bind(name, value); }

    std::unique_ptr<Expression> operand;
};
