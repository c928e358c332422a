#include "debugger/expressions/simpleexpressionparser.h"

#include "debugger/expressions/lexer.h"
#include "debugger/expressions/parserexception.h"

SimpleExpressionParser::SimpleExpressionParser() : ExpressionParser(nullptr, 4), m_lexer(std::make_unique<CStyleLexer>())
{
    lexer = m_lexer.get();
}

SimpleExpressionParser::~SimpleExpressionParser() = default;

SimpleExpressionParser &SimpleExpressionParser::instance()
{
    static SimpleExpressionParser *const shared = new SimpleExpressionParser;
    return *shared;
}

DebugValue SimpleExpressionParser::valueOf(const QString &text)
{
    try {
        return evaluate(text);
    } catch (const ParserException &) {
        return DebugValue();
    }
}

quint64 SimpleExpressionParser::evaluateInteger(const QString &text, bool *ok)
{
    const DebugValue value = valueOf(text);
    const bool found = value.isNumeric();
    if (ok)
        *ok = found;
    return found ? value.rawBits() : 0;
}

qint64 SimpleExpressionParser::evaluateSignedInteger(const QString &text, bool *ok)
{
    const DebugValue value = valueOf(text);
    const bool found = value.isNumeric();
    if (ok)
        *ok = found;
    return found ? value.toSigned() : 0;
}

bool SimpleExpressionParser::evaluateBoolean(const QString &text, bool *ok)
{
    const DebugValue value = valueOf(text);
    const bool found = value.kind() == DebugValue::Boolean;
    if (ok)
        *ok = found;
    return found && value.boolValue() != 0;
}

MarkerType *SimpleExpressionParser::lookupScopedSymbol(const QStringList &names)
{
    throw ParserException(names.join(QLatin1String("::")) + QLatin1String(" symbol not found"));
}

MarkerType *SimpleExpressionParser::lookupSymbol(const QString &name)
{
    throw ParserException(name + QLatin1String(" symbol not found"));
}

MarkerType *SimpleExpressionParser::lookupRegister(const QString &name)
{
    throw ParserException(name + QLatin1String(" unknown register"));
}

bool SimpleExpressionParser::isTypeName(const QString &)
{
    return false;
}

bool SimpleExpressionParser::isTemplateName(const QString &)
{
    return false;
}

DebugValue SimpleExpressionParser::cast(const BaseType &, const DebugValue &)
{
    throw ParserException(QStringLiteral("cannot cast"));
}

DebugValue SimpleExpressionParser::index(MarkerType *, qint64)
{
    throw ParserException(QStringLiteral("cannot dereference"));
}

DebugValue SimpleExpressionParser::member(MarkerType *, const QString &)
{
    throw ParserException(QStringLiteral("cannot dereference"));
}

DebugValue SimpleExpressionParser::scopedMember(MarkerType *, const QStringList &)
{
    throw ParserException(QStringLiteral("cannot dereference"));
}

DebugValue SimpleExpressionParser::pointerToMember(MarkerType *, MarkerType *)
{
    throw ParserException(QStringLiteral("cannot dereference"));
}

DebugValue SimpleExpressionParser::assign(MarkerType *, const DebugValue &)
{
    throw ParserException(QStringLiteral("this symbol not found"));
}

DebugValue SimpleExpressionParser::markerValue(MarkerType *)
{
    throw ParserException(QStringLiteral("this symbol not found"));
}

DebugValue SimpleExpressionParser::slice(MarkerType *, quint64, quint64)
{
    throw ParserException(QStringLiteral("cannot array slice"));
}
