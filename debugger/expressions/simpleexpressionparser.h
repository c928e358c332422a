#pragma once

#include "debugger/expressions/expressionparser.h"

#include <memory>

class CStyleLexer;

// Evaluates expressions of literals and operators only: every look-up of a
// symbol, register, type or target object is refused. Integer literals are
// signed 64-bit values, floating literals doubles; comparisons give booleans.
class SimpleExpressionParser : public ExpressionParser
{
public:
    SimpleExpressionParser();
    ~SimpleExpressionParser() override;

    // One shared parser for the user-interface thread, never deleted.
    static SimpleExpressionParser &instance();

    // An integer zero-extended from its size, or a floating value's bit
    // pattern; ok is false, and the answer 0, when the text has no integer
    // or floating value (an error, a boolean, a string, an empty text).
    quint64 evaluateInteger(const QString &text, bool *ok);
    // An integer sign-extended from its bit width or size, or a floating
    // value truncated toward zero; otherwise 0 with ok false.
    qint64 evaluateSignedInteger(const QString &text, bool *ok);
    // Only a boolean result (a comparison, "!") sets ok.
    bool evaluateBoolean(const QString &text, bool *ok);

    MarkerType *lookupScopedSymbol(const QStringList &names) override;
    MarkerType *lookupSymbol(const QString &name) override;
    MarkerType *lookupRegister(const QString &name) override;
    bool isTypeName(const QString &text) override;
    bool isTemplateName(const QString &name) override;
    DebugValue cast(const BaseType &type, const DebugValue &value) override;
    DebugValue index(MarkerType *marker, qint64 index) override;
    DebugValue member(MarkerType *marker, const QString &name) override;
    DebugValue scopedMember(MarkerType *marker, const QStringList &names) override;
    DebugValue pointerToMember(MarkerType *object, MarkerType *member) override;
    DebugValue assign(MarkerType *marker, const DebugValue &value) override;
    DebugValue markerValue(MarkerType *marker) override;
    DebugValue slice(MarkerType *marker, quint64 first, quint64 last) override;

private:
    // The text's value, or a None value when it has none.
    DebugValue valueOf(const QString &text);

    std::unique_ptr<CStyleLexer> m_lexer;
};
