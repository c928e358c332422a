#pragma once

// The nodes of the arithmetic, shift, bitwise, comparison and logical
// operators and of the prefix operators -, ! and ~. Each hands its evaluated
// operands (both of them, also for && and ||) to one DebugValue operation,
// which decides the result's kind and size.

#include "debugger/expressions/expression.h"

#define TESSARY_BINARY_OPERATOR_NODE(Name, text, operation)                                                          \
    class Name : public BinaryExpression                                                                            \
    {                                                                                                                \
    public:                                                                                                          \
        using BinaryExpression::BinaryExpression;                                                                    \
        DebugValue evaluate() const override { return apply(&DebugValue::operation); }                              \
        QString toString() const override { return binaryText(QLatin1String(text)); }                          \
    };

#define TESSARY_PREFIX_OPERATOR_NODE(Name, operation)                                                                \
    class Name : public UnaryExpression                                                                             \
    {                                                                                                                \
    public:                                                                                                          \
        using UnaryExpression::UnaryExpression;                                                                      \
        DebugValue evaluate() const override { return apply(&DebugValue::operation); }                              \
        QString toString() const override { return QLatin1String(#Name) + UnaryExpression::toString(); }            \
    };

// Addition alone lets the parser do pointer arithmetic.
class PlusExpression : public BinaryExpression
{
public:
    using BinaryExpression::BinaryExpression;
    DebugValue evaluate() const override;
    QString toString() const override { return binaryText(QLatin1String("+")); }
};

TESSARY_BINARY_OPERATOR_NODE(MinusExpression, "-", subtract)
TESSARY_BINARY_OPERATOR_NODE(MultiplyExpression, "*", multiply)
TESSARY_BINARY_OPERATOR_NODE(DivideExpression, "/", divide)
TESSARY_BINARY_OPERATOR_NODE(ModExpression, "%", remainder)
TESSARY_BINARY_OPERATOR_NODE(LshiftExpression, "<<", shiftLeft)
TESSARY_BINARY_OPERATOR_NODE(RshiftExpression, ">>", shiftRight)
TESSARY_BINARY_OPERATOR_NODE(LtExpression, "<", less)
TESSARY_BINARY_OPERATOR_NODE(LeExpression, "<=", lessOrEqual)
TESSARY_BINARY_OPERATOR_NODE(GtExpression, ">", greater)
TESSARY_BINARY_OPERATOR_NODE(GeExpression, ">=", greaterOrEqual)
TESSARY_BINARY_OPERATOR_NODE(EqExpression, "==", equal)
TESSARY_BINARY_OPERATOR_NODE(NeExpression, "!=", notEqual)
TESSARY_BINARY_OPERATOR_NODE(BitAndExpression, "&", bitAnd)
TESSARY_BINARY_OPERATOR_NODE(BitXorExpression, "^", bitXor)
TESSARY_BINARY_OPERATOR_NODE(BitOrExpression, "|", bitOr)
TESSARY_BINARY_OPERATOR_NODE(LogicalAndExpression, "&&", logicalAnd)
TESSARY_BINARY_OPERATOR_NODE(LogicalOrExpression, "||", logicalOr)

TESSARY_PREFIX_OPERATOR_NODE(NegateExpression, negate)
TESSARY_PREFIX_OPERATOR_NODE(LogicalNotExpression, logicalNot)
TESSARY_PREFIX_OPERATOR_NODE(BitNotExpression, bitNot)

#undef TESSARY_BINARY_OPERATOR_NODE
#undef TESSARY_PREFIX_OPERATOR_NODE
