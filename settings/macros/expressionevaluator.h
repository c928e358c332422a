#pragma once

#include <QString>

#include <memory>

// The constant-expression evaluation that the XML preprocessor's conditions,
// computed definitions and loop bounds need. The debugger's expression parser
// provides the full language (floating values, casts, ...) and installs its
// factory at start-up; until then the minimal evaluator below serves.
//
// Results have a kind: an integer of some size and signedness, or a Boolean
// (from comparisons, logical operators and the literals true and false).
class ExpressionEvaluator
{
public:
    virtual ~ExpressionEvaluator();

    // An integer result zero-extended from its size; ok is false, and the
    // result 0, for a syntax error or a result that is not an integer.
    virtual quint64 evaluateInteger(const QString &expression, bool *ok) = 0;
    // As evaluateInteger, sign-extended from the result's size.
    virtual qint64 evaluateSigned(const QString &expression, bool *ok) = 0;
    // Only a Boolean result sets ok and answers its truth value; anything
    // else answers false with ok false.
    virtual bool evaluateBoolean(const QString &expression, bool *ok) = 0;
};

using ExpressionEvaluatorFactory = std::unique_ptr<ExpressionEvaluator> (*)();

// A new evaluator from the installed factory (the minimal one when none is).
std::unique_ptr<ExpressionEvaluator> createExpressionEvaluator();
// Null restores the minimal evaluator.
void setExpressionEvaluatorFactory(ExpressionEvaluatorFactory factory);

// C integer constants (decimal, 0x hexadecimal, 0 octal, with u/l suffixes,
// and character constants such as 'A'), true and false, parentheses, unary
// + - ~ !, * / %, + -, << >>, < <= > >=, == !=, & ^ |, && || and ?:.
// Arithmetic is C's on 32-bit int and 64-bit long long: a constant is int
// when it fits, else unsigned int (hexadecimal and octal only), else 64 bits.
// Division by zero and nesting deeper than 256 levels are errors.
class MinimalExpressionEvaluator : public ExpressionEvaluator
{
public:
    quint64 evaluateInteger(const QString &expression, bool *ok) override;
    qint64 evaluateSigned(const QString &expression, bool *ok) override;
    bool evaluateBoolean(const QString &expression, bool *ok) override;
};
