/*
 * Evaluates expression trees by recursion: a node evaluates its children into DebugValue objects,
 * checks that operands which must be objects are Marker values, and hands them to the parser or to
 * a DebugValue operator. Failures are thrown as ParserException and end the whole evaluation.
 * Between evaluations, bind can walk down a tree and store a number in its matching identifiers,
 * which then return it instead of looking up their symbol.
 */
#include "debugger/expressions/expression.h"

#include "debugger/expressions/declaredtype.h"
#include "debugger/expressions/expressionparser.h"
#include "debugger/expressions/operatorexpressions.h"
#include "debugger/expressions/parserexception.h"

Expression::~Expression() = default;

void Expression::bind(const QString &, quint64)
{
}

std::unique_ptr<Expression> Expression::duplicate() const
{
    // A copyable node duplicates its children first, so one descendant without a copy makes the
    // whole copy fail; copies already made are freed by their unique_ptr.
    throw ParserException(QStringLiteral("cannot duplicate expression"));
}

// The pointer does not depend on the value's lifetime, since a value never owns its marker. It can
// be null: a value turned into a Marker by setKind refers to none.
MarkerType *Expression::markerOf(const DebugValue &value)
{
    if (value.kind() != DebugValue::Marker)
        throw ParserException(QStringLiteral("bad expression type"));
    return value.marker();
}

DebugValue Expression::withoutMarker(DebugValue value) const
{
    if (value.kind() == DebugValue::Marker)
        return parser->markerValue(value.marker());
    return value;
}

BinaryExpression::BinaryExpression(ExpressionParser *parser, std::unique_ptr<Expression> left,
                                   std::unique_ptr<Expression> right)
    : Expression(parser), left(std::move(left)), right(std::move(right))
{
}

void BinaryExpression::bind(const QString &name, quint64 value)
{
    left->bind(name, value);
    right->bind(name, value);
}

QString BinaryExpression::binaryText(QLatin1String operatorText) const
{
    return QLatin1Char('(') + left->toString() + operatorText + right->toString() + QLatin1Char(')');
}

DebugValue BinaryExpression::apply(DebugValue (*operation)(DebugValue &, DebugValue &)) const
{
    // Named locals fix the order, which function arguments would not, and give the operation
    // objects it may resolve in place without touching the tree.
    DebugValue a = left->evaluate();
    DebugValue b = right->evaluate();
    return operation(a, b);
}

UnaryExpression::UnaryExpression(ExpressionParser *parser, std::unique_ptr<Expression> operand)
    : Expression(parser), operand(std::move(operand))
{
}

void UnaryExpression::bind(const QString &name, quint64 value)
{
    operand->bind(name, value);
}

QString UnaryExpression::toString() const
{
    return QLatin1Char('(') + operand->toString() + QLatin1Char(')');
}

DebugValue UnaryExpression::apply(DebugValue (*operation)(DebugValue &)) const
{
    DebugValue value = operand->evaluate();
    return operation(value);
}

DebugValue PlusExpression::evaluate() const
{
    // add also takes the parser, for pointer arithmetic, so it does not fit apply; the order of
    // evaluation is kept the same here.
    DebugValue a = left->evaluate();
    DebugValue b = right->evaluate();
    return DebugValue::add(a, b, *parser);
}

QString ConstantExpression::toString() const
{
    // A String prints as 0x0 whatever integer it carries. A Signed -1 of size 4 prints as
    // 0xffffffff, a Floating 1.0 of size 4 as 0x3f800000, its binary32 pattern.
    const bool hasBits = value.isNumeric() || value.kind() == DebugValue::Boolean;
    return QLatin1String("0x") + QString::number(hasBits ? value.rawBits() : 0, 16);
}

std::unique_ptr<Expression> ConstantExpression::duplicate() const
{
    return std::make_unique<ConstantExpression>(parser, value);
}

DebugValue IdentifierExpression::evaluate() const
{
    // A bound name gives an Unsigned value of the parser's word size. Zero marks the unbound
    // state, so binding a name to 0 brings the symbol lookup back.
    if (boundValue != 0)
        return DebugValue(boundValue, parser->wordSize);
    return DebugValue(parser->lookupSymbol(name));
}

QString IdentifierExpression::toString() const
{
    return boundValue != 0 ? QLatin1String("0x") + QString::number(boundValue, 16) : name;
}

void IdentifierExpression::bind(const QString &name, quint64 value)
{
    if (name == this->name)
        boundValue = value;
}

std::unique_ptr<Expression> IdentifierExpression::duplicate() const
{
    return std::make_unique<IdentifierExpression>(parser, name);
}

DebugValue ScopedIdentifierExpression::evaluate() const
{
    return DebugValue(parser->lookupScopedSymbol(names));
}

std::unique_ptr<Expression> ScopedIdentifierExpression::duplicate() const
{
    return std::make_unique<ScopedIdentifierExpression>(parser, names);
}

DebugValue RegisterExpression::evaluate() const
{
    return DebugValue(parser->lookupRegister(name));
}

DebugValue DotExpression::evaluate() const
{
    MarkerType *object = markerOf(left->evaluate());
    // The class of the right node selects the lookup: a plain name or a list of scoped names. Any
    // other node gives a None value instead of an exception.
    if (const auto *identifier = dynamic_cast<const IdentifierExpression *>(right.get()))
        return parser->member(object, identifier->name);
    if (const auto *scoped = dynamic_cast<const ScopedIdentifierExpression *>(right.get()))
        return parser->scopedMember(object, scoped->names);
    return DebugValue();
}

std::unique_ptr<Expression> DotExpression::duplicate() const
{
    return std::make_unique<DotExpression>(parser, left->duplicate(), right->duplicate());
}

DebugValue PtrToMemberExpression::evaluate() const
{
    const DebugValue object = left->evaluate();
    // Checked before the right side runs, so a bad left operand throws before a call or assignment
    // on the right can take effect.
    MarkerType *objectMarker = markerOf(object);
    const DebugValue member = right->evaluate();
    return parser->pointerToMember(objectMarker, markerOf(member));
}

std::unique_ptr<Expression> PtrToMemberExpression::duplicate() const
{
    return std::make_unique<PtrToMemberExpression>(parser, left->duplicate(), right->duplicate());
}

DebugValue LeftSquareBracketExpression::evaluate() const
{
    const DebugValue object = left->evaluate();
    MarkerType *objectMarker = markerOf(object);
    // An index that is itself an object, as in a[i], is replaced by its value. None is refused
    // because toSigned would read it as 0; the other kinds convert, so -1 stays negative and a
    // Floating 2.7 becomes 2.
    const DebugValue index = withoutMarker(right->evaluate());
    if (index.kind() == DebugValue::None)
        throw ParserException(QStringLiteral("bad index type"));
    return parser->index(objectMarker, index.toSigned());
}

QString LeftSquareBracketExpression::toString() const
{
    return left->toString() + QLatin1Char('[') + right->toString() + QLatin1Char(']');
}

std::unique_ptr<Expression> LeftSquareBracketExpression::duplicate() const
{
    return std::make_unique<LeftSquareBracketExpression>(parser, left->duplicate(), right->duplicate());
}

DebugValue AssignExpression::evaluate() const
{
    const DebugValue target = left->evaluate();
    MarkerType *targetMarker = markerOf(target);
    // The target stays a Marker because it is the place to write to, while an object on the right
    // is read for its value first.
    return parser->assign(targetMarker, withoutMarker(right->evaluate()));
}

ArraySliceExpression::ArraySliceExpression(ExpressionParser *parser, std::unique_ptr<Expression> base,
                                           std::unique_ptr<Expression> start, std::unique_ptr<Expression> stop)
    : Expression(parser), base(std::move(base)), start(std::move(start)), stop(std::move(stop))
{
}

DebugValue ArraySliceExpression::evaluate() const
{
    const DebugValue object = base->evaluate();
    MarkerType *objectMarker = markerOf(object);
    const DebugValue first = start->evaluate();
    // Unlike an index, a bound that is a Marker is not replaced by its value, so it is refused, as
    // are Unsigned and Floating values.
    if (first.kind() != DebugValue::Signed)
        throw ParserException(QStringLiteral("start should be an integer"));
    const DebugValue last = stop->evaluate();
    if (last.kind() != DebugValue::Signed)
        throw ParserException(QStringLiteral("stop should be an integer"));
    return parser->slice(objectMarker, first.rawBits(), last.rawBits());
}

QString ArraySliceExpression::toString() const
{
    return base->toString() + QLatin1Char('[') + start->toString() + QLatin1Char(':') + stop->toString()
           + QLatin1Char(']');
}

CallExpression::CallExpression(ExpressionParser *parser, std::unique_ptr<Expression> function,
                               std::vector<std::unique_ptr<Expression>> arguments)
    : Expression(parser), function(std::move(function)), arguments(std::move(arguments))
{
}

DebugValue CallExpression::evaluate() const
{
    const DebugValue callee = function->evaluate();
    // The callee is checked before any argument is evaluated. Arguments then run in order, and a
    // Marker among them is passed on unresolved.
    MarkerType *calleeMarker = markerOf(callee);
    QList<DebugValue> values;
    values.reserve(qsizetype(arguments.size()));
    for (const std::unique_ptr<Expression> &argument : arguments)
        values.append(argument->evaluate());
    return parser->call(calleeMarker, values);
}

QString CallExpression::toString() const
{
    QString result = function->toString() + QLatin1Char('(');
    for (const std::unique_ptr<Expression> &argument : arguments)
        result += argument->toString();
    return result + QLatin1Char(')');
}

CastExpression::CastExpression(ExpressionParser *parser, std::unique_ptr<BaseType> type,
                               std::unique_ptr<Expression> operand)
    : Expression(parser), type(std::move(type)), operand(std::move(operand))
{
}

// Defined here because the header only forward-declares BaseType, and unique_ptr needs the
// complete type to delete it.
CastExpression::~CastExpression() = default;

DebugValue CastExpression::evaluate() const
{
    return parser->cast(*type, operand->evaluate());
}

QString CastExpression::toString() const
{
    return QLatin1String("((") + type->text() + QLatin1Char(')') + operand->toString() + QLatin1Char(')');
}

SizeofExpression::SizeofExpression(ExpressionParser *parser, std::unique_ptr<Expression> operand,
                                   std::unique_ptr<BaseType> type)
    : Expression(parser), operand(std::move(operand)), type(std::move(type))
{
}

SizeofExpression::~SizeofExpression() = default;

DebugValue SizeofExpression::evaluate() const
{
    // The operand wins if both are set; without one, type must not be null.
    if (!operand)
        return parser->sizeOfType(*type);
    // Unlike C's usual sizeof, the operand is really evaluated, so an assignment inside it takes
    // place.
    const DebugValue object = operand->evaluate();
    if (object.kind() != DebugValue::Marker)
        throw ParserException(QStringLiteral("cannot determine sizeof of a constant"));
    return parser->sizeOfValue(object.marker());
}

QString SizeofExpression::toString() const
{
    if (!operand)
        return QLatin1String("sizeof(") + type->text() + QLatin1Char(')');
    return QLatin1String("sizeof ") + operand->toString();
}

void SizeofExpression::bind(const QString &name, quint64 value)
{
    if (operand)
        operand->bind(name, value);
}

DebugValue AddressofExpression::evaluate() const
{
    const DebugValue object = operand->evaluate();
    // Only an object in the target has an address, so the Marker itself is needed, not its value.
    if (object.kind() != DebugValue::Marker)
        throw ParserException(QStringLiteral("cannot take address of a constant"));
    return parser->addressOf(object.marker());
}

DebugValue AddressofLineExpression::evaluate() const
{
    return parser->addressOfLine(fileName, line);
}

QString AddressofLineExpression::toString() const
{
    return QStringLiteral("addressof(\"%1\", %2)").arg(fileName).arg(line);
}

DebugValue SymbolAtExpression::evaluate() const
{
    const DebugValue object = operand->evaluate();
    return parser->symbolAt(markerOf(object));
}
