#pragma once

#include <QString>

#include <memory>

// The constant-expression evaluation that the XML preprocessor's conditions,
// computed definitions and loop bounds and the memory maps' addresses need.
// The debugger's constant-expression parser provides it: every program that
// reaches this seam installs its factory at start-up.
//
// Results have a kind: an integer of some size and signedness, a floating
// value, or a Boolean (from comparisons and "!").
class ExpressionEvaluator
{
public:
    virtual ~ExpressionEvaluator();

    // An integer result zero-extended from its size (a floating result gives
    // its bit pattern); ok is false, and the result 0, for an error or a
    // result that is neither.
    virtual quint64 evaluateInteger(const QString &expression, bool *ok) = 0;
    // As evaluateInteger, sign-extended from the result's size (a floating
    // result truncated toward zero).
    virtual qint64 evaluateSignedInteger(const QString &expression, bool *ok) = 0;
    // Only a Boolean result sets ok and answers its truth value; anything
    // else answers false with ok false.
    virtual bool evaluateBoolean(const QString &expression, bool *ok) = 0;
};

using ExpressionEvaluatorFactory = std::unique_ptr<ExpressionEvaluator> (*)();

// A new evaluator from the installed factory; throws HException when no
// factory is installed.
std::unique_ptr<ExpressionEvaluator> createExpressionEvaluator();
// Null uninstalls the factory.
void setExpressionEvaluatorFactory(ExpressionEvaluatorFactory factory);
ExpressionEvaluatorFactory expressionEvaluatorFactory();
