// The analysis of data-breakpoint conditions into the terms a target's watch
// units take: "x == 5", "(x & 0xF0) != 0", "!x", "x", joined by && and ||.

#include "debugger/expressions/markertype.h"
#include "debugger/expressions/operatorexpressions.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"

#include <vector>

namespace {

// The comparison code of a node (DataBreakpointCondition::Equal ... Less), 0
// for a node that is no comparison.
int comparisonCode(const Expression *expression)
{
    if (dynamic_cast<const EqExpression *>(expression))
        return DataBreakpointCondition::Equal;
    if (dynamic_cast<const NeExpression *>(expression))
        return DataBreakpointCondition::NotEqual;
    if (dynamic_cast<const GeExpression *>(expression))
        return DataBreakpointCondition::GreaterOrEqual;
    if (dynamic_cast<const LeExpression *>(expression))
        return DataBreakpointCondition::LessOrEqual;
    if (dynamic_cast<const GtExpression *>(expression))
        return DataBreakpointCondition::Greater;
    if (dynamic_cast<const LtExpression *>(expression))
        return DataBreakpointCondition::Less;
    return DataBreakpointCondition::Always;
}

[[noreturn]] void refuseCondition(const char *message)
{
    throw DebuggerBreakpointFailure(QLatin1String(message));
}

// Evaluation errors are breakpoint failures too, so that callers catch one kind.
DebugValue evaluateOperand(const Expression *expression)
{
    try {
        return expression->evaluate();
    } catch (const ParserException &error) {
        throw DebuggerBreakpointFailure(error.message());
    }
}

// A constant operand's bit pattern.
int constantBits(const Expression *expression, const char *message)
{
    const DebugValue value = evaluateOperand(expression);
    if (!value.isNumeric())
        refuseCondition(message);
    return int(value.rawBits());
}

// What a term watches: an integer is itself the address (one byte), an
// object in memory its address, an object in a register that register.
void setWatchedObject(DataBreakpointCondition &term, const DebugValue &value)
{
    if (value.kind() == DebugValue::Signed || value.kind() == DebugValue::Unsigned) {
        term.address = value.rawBits();
        term.size = 1;
        return;
    }
    const auto *object = value.kind() == DebugValue::Marker ? dynamic_cast<const DebugMarkerType *>(value.marker())
                                                             : nullptr;
    if (object && object->location == DebugMarkerType::Memory) {
        term.address = object->address + object->offset;
        term.size = object->size;
        return;
    }
    if (object && object->location == DebugMarkerType::Register) {
        term.isRegister = true;
        term.address = object->address;
        term.size = object->size;
        return;
    }
    refuseCondition("Expression has no address");
}

bool isLogicalJoin(const Expression *expression)
{
    return dynamic_cast<const LogicalAndExpression *>(expression)
        || dynamic_cast<const LogicalOrExpression *>(expression);
}

} // namespace

DataBreakpointCondition SymbolicDebuggerInterface::analyseBreakpointCondition(const Expression *expression)
{
    if (!expression)
        refuseCondition("Empty data breakpoint condition");
    DataBreakpointCondition term;
    const Expression *object = expression;
    term.code = comparisonCode(expression);
    if (term.code != DataBreakpointCondition::Always) {
        const auto *comparison = static_cast<const BinaryExpression *>(expression);
        object = comparison->left.get();
        if (const auto *mask = dynamic_cast<const BitAndExpression *>(object)) {
            term.mask = constantBits(mask->right.get(), "Constant required for rhs of mask");
            object = mask->left.get();
        }
        term.value = constantBits(comparison->right.get(), "Constant required for rhs");
        const DebugValue watched = evaluateOperand(object);
        if (watched.kind() != DebugValue::Marker)
            refuseCondition("Symbol required for lhs");
        setWatchedObject(term, watched);
        return term;
    }
    setWatchedObject(term, evaluateOperand(object));
    return term;
}

void SymbolicDebuggerInterface::analyseBreakpointConditions(const Expression *expression,
                                                            QList<DataBreakpointCondition> &terms)
{
    if (!expression)
        refuseCondition("Empty data breakpoint condition");
    // The parser nests a chain of && and || as deep as the text is long: walk
    // it with a stack of its own, left operands first.
    std::vector<const Expression *> pending{expression};
    while (!pending.empty()) {
        const Expression *next = pending.back();
        pending.pop_back();
        if (isLogicalJoin(next)) {
            const auto *join = static_cast<const BinaryExpression *>(next);
            pending.push_back(join->right.get());
            pending.push_back(join->left.get());
            continue;
        }
        if (const auto *negation = dynamic_cast<const LogicalNotExpression *>(next)) {
            DataBreakpointCondition term = analyseBreakpointCondition(negation->operand.get());
            if (term.code != DataBreakpointCondition::Always)
                refuseCondition("! only applicable to range expressions");
            term.code = DataBreakpointCondition::Negated;
            terms.append(term);
            continue;
        }
        terms.append(analyseBreakpointCondition(next));
    }
}
