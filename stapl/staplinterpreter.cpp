// The interpreter half of STAPLParser: expressions are evaluated and
// statements executed directly on the tree; variables live in their
// declaration nodes.
#include "stapl/staplparser.h"

#include "stapl/stapllog.h"
#include "stapl/stapltokens.h"

#include <QScopeGuard>

#include <climits>

using namespace STAPLToken;

namespace {

// Relies on a default-constructed STAPLValue being a Scalar, since only the number is filled in
// here.
STAPLValue scalarValue(qint32 scalar)
{
    STAPLValue value;
    value.scalar = scalar;
    return value;
}

// Element of an array, Boolean elements as 0 or 1; 0 outside the array.
qint32 elementAt(const STAPLValue &value, qint64 index)
{
    // The index is 64 bits wide and is checked before it is narrowed, so callers may pass a
    // computed position without testing it first.
    if (value.type == STAPLValue::Scalar || index < 0 || index >= value.elements.size())
        return 0;
    const qint32 element = value.elements.at(qsizetype(index));
    return value.type == STAPLValue::BooleanArray ? (element != 0 ? 1 : 0) : element;
}

// Both array forms print the highest index first, so element 0 ends up rightmost, as the lowest
// digit does in a written number.
QString renderValue(const STAPLValue &value)
{
    if (value.type == STAPLValue::Scalar)
        return QString::number(value.scalar);
    if (value.type == STAPLValue::IntegerArray) {
        QStringList parts;
        parts.reserve(value.elements.size());
        for (qsizetype i = value.elements.size() - 1; i >= 0; --i)
            parts << QString::number(value.elements.at(i));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    QString text = QStringLiteral("$");
    // Rounds up to whole hex digits. Six Boolean elements give (6 + 3) / 4 = 2 digits; with
    // elements 0 to 5 being 1, 0, 1, 1, 0, 1 the result is "$2d". The two bits missing from the
    // upper digit are read as 0 through elementAt.
    const qsizetype digits = (value.elements.size() + 3) / 4;
    for (qsizetype digit = digits - 1; digit >= 0; --digit) {
        int nibble = 0;
        for (int bit = 0; bit < 4; ++bit)
            nibble |= elementAt(value, digit * 4 + bit) << bit;
        text += QLatin1Char("0123456789abcdef"[nibble]);
    }
    return text;
}

// Expects both values to have the same type, which evaluate checks beforehand. The shorter array
// counts as padded with zeros at its high end, so 1, 0 equals 1, 0, 0 but differs from 1, 0, 1.
bool valuesEqualAfterExtension(const STAPLValue &a, const STAPLValue &b)
{
    if (a.type == STAPLValue::Scalar)
        return a.scalar == b.scalar;
    const qsizetype size = std::max(a.elements.size(), b.elements.size());
    for (qsizetype i = 0; i < size; ++i) {
        const qint32 left = i < a.elements.size() ? a.elements.at(i) : 0;
        const qint32 right = i < b.elements.size() ? b.elements.at(i) : 0;
        if (left != right)
            return false;
    }
    return true;
}

} // namespace

// Never returns. The exception unwinds through the scope guards of the running methods, which
// restore m_runDepth on the way.
void STAPLParser::fail(const STAPLTree *node, const QString &message) const
{
    throw STAPLException(node, message);
}

// Statements, expressions and procedure calls share this one counter, which bounds the native
// stack that a deeply nested or recursive script can use. The test comes before the increment, so
// a refused entry leaves the counter unchanged; callers therefore create the guard that decrements
// it only after this has returned.
void STAPLParser::enterRun(const STAPLTree *node)
{
    if (m_runDepth >= maximumRunDepth)
        fail(node, QStringLiteral("nesting or recursion too deep"));
    ++m_runDepth;
}

// The flag makes run() keep this token instead of asking for one of its own. It stays set for
// later runs as well.
void STAPLParser::setCancellation(const Cancellation &token)
{
    m_cancellation = token;
    m_givenCancellation = true;
}

// Only stored here; run() hands a positive value to its token, so a change made during a run does
// not affect that run.
void STAPLParser::setStepBudget(qint64 steps)
{
    m_stepBudget = steps;
}

// Turns a refused poll into a run-time error located at the node. Loops call it once per pass in
// addition to the call made for each statement, because a loop with a null body would otherwise
// never poll while it repeats.
void STAPLParser::countStep(STAPLTree *node)
{
    if (!m_cancellation.poll())
        fail(node, m_cancellation.message());
}

STAPLValue STAPLParser::requireType(STAPLTree *node, const STAPLValue &value, int type)
{
    if (value.type != type)
        fail(node, QStringLiteral("bad type"));
    return value;
}

qint32 STAPLParser::evaluateScalar(STAPLTree *node, STAPLContext &context)
{
    return requireType(node, evaluate(node, context), STAPLValue::Scalar).scalar;
}

// Arrays are rejected before the number is looked at. The unsigned comparison catches negative
// values too: -1 becomes 4294967295, which is greater than 1.
void STAPLParser::checkBoolean(STAPLTree *node, const STAPLValue &value)
{
    if (value.type != STAPLValue::Scalar)
        fail(node, QStringLiteral("Boolean value '0' or '1' expected, evaluated an array"));
    if (quint32(value.scalar) > 1)
        fail(node, QStringLiteral("Boolean value '0' or '1' expected, evaluated '%1'").arg(value.scalar));
}

bool STAPLParser::evaluateCondition(STAPLTree *node, STAPLContext &context)
{
    const STAPLValue value = evaluate(node, context);
    checkBoolean(node, value);
    return value.scalar == 1;
}

STAPLValue STAPLParser::evaluateBooleanArray(STAPLTree *node, STAPLContext &context)
{
    return requireType(node, evaluate(node, context), STAPLValue::BooleanArray);
}

// Returns the declaration itself and not a copy of its value, so assignValue can write through the
// result and later reads see the change.
STAPLTree *STAPLParser::variableNode(STAPLTree *reference, STAPLContext &context)
{
    STAPLTree *declaration = context.variables.value(reference->name);
    if (!declaration) {
        fail(reference, QStringLiteral("compiler error: no definition of '") + reference->name
                            + QStringLiteral("' in execution context"));
    }
    return declaration;
}

// Walks the expression recursively and returns the result by value, so a later assignment to a
// variable does not alter a result already obtained. Operands are checked where they are used, and
// errors name the node being evaluated.
STAPLValue STAPLParser::evaluate(STAPLTree *node, STAPLContext &context)
{
    if (!node)
        fail(node, QStringLiteral("compiler error: bad tree tag"));
    enterRun(node);
    const auto leave = qScopeGuard([this] { --m_runDepth; });
    switch (node->kind) {
    case Identifier:
        return variableNode(node, context)->value;
    case Number:
        return scalarValue(node->integer);
    case BitVector:
    case EmptyIntegerArray:
        return node->value;
    case Equal:
    case NotEqual: {
        const STAPLValue left = evaluate(node->child(0), context);
        const STAPLValue right = evaluate(node->child(1), context);
        // There is no conversion between types: a number never compares with an array, nor a
        // Boolean array with an integer array.
        if (left.type != right.type)
            fail(node, QStringLiteral("incompatible type"));
        // One comparison serves both operators: for NotEqual the right side is false, so unequal
        // operands give false == false and thus 1.
        return scalarValue(valuesEqualAfterExtension(left, right) == (node->kind == Equal) ? 1 : 0);
    }
    case LessEqual:
    case GreaterEqual:
    case Less:
    case Greater: {
        const qint32 left = evaluateScalar(node->child(0), context);
        const qint32 right = evaluateScalar(node->child(1), context);
        const bool result = node->kind == LessEqual ? left <= right
                            : node->kind == GreaterEqual ? left >= right
                            : node->kind == Less ? left < right
                                                 : left > right;
        return scalarValue(result ? 1 : 0);
    }
    case LeftBracket:
        return evaluateIndex(node, context);
    case Multiply: case Divide: case Plus: case Minus: case Modulo:
    case BitAnd: case BitOr: case Xor: case ShiftLeft: case ShiftRight:
        return evaluateArithmetic(node, context);
    case LogicalAnd:
        // The right operand is evaluated only if the left one is 1, so an error in it, or a value
        // other than 0 and 1, goes unnoticed when the left is 0. LogicalOr skips its right operand
        // likewise when the left is 1.
        return scalarValue(evaluateCondition(node->child(0), context) && evaluateCondition(node->child(1), context));
    case LogicalOr:
        return scalarValue(evaluateCondition(node->child(0), context) || evaluateCondition(node->child(1), context));
    case Not:
        // Unlike the conditions, this takes any integer: 0 gives 1, and 5 gives 0. Complement
        // instead inverts all 32 bits, so 5 gives -6.
        return scalarValue(evaluateScalar(node->child(0), context) == 0 ? 1 : 0);
    case Complement:
        return scalarValue(qint32(~quint32(evaluateScalar(node->child(0), context))));
    default:
        fail(node, QStringLiteral("compiler error: bad tree tag"));
    }
}

// Integer operators in 32 bits: wrap-around is computed unsigned, since
// signed overflow has no meaning in C++.
STAPLValue STAPLParser::evaluateArithmetic(STAPLTree *node, STAPLContext &context)
{
    const qint32 left = evaluateScalar(node->child(0), context);
    const qint32 right = evaluateScalar(node->child(1), context);
    const quint32 a = quint32(left);
    const quint32 b = quint32(right);
    switch (node->kind) {
    case Multiply: return scalarValue(qint32(a * b));
    case Plus: return scalarValue(qint32(a + b));
    case Minus: return scalarValue(qint32(a - b));
    case BitAnd: return scalarValue(qint32(a & b));
    case BitOr: return scalarValue(qint32(a | b));
    case Xor: return scalarValue(qint32(a ^ b));
    // C++ leaves shifts by a negative count or by 32 and more undefined, so they are settled here:
    // a left shift gives 0, a right shift leaves only copies of the sign bit, so -8 shifted right
    // by 40 is -1.
    case ShiftLeft: return scalarValue(right < 0 || right > 31 ? 0 : qint32(a << right));
    case ShiftRight: return scalarValue(right < 0 || right > 31 ? (left < 0 ? -1 : 0) : left >> right);
    default:
        break;
    }
    // Only Divide and Modulo get this far, and both need a non-zero divisor.
    if (right == 0)
        fail(node, QStringLiteral("division by zero"));
    // The true quotient 2147483648 does not fit into 32 bits and the division could trap, so the
    // wrapped quotient and the remainder 0 are given directly.
    if (left == INT_MIN && right == -1)
        return scalarValue(node->kind == Divide ? INT_MIN : 0);
    return scalarValue(node->kind == Divide ? left / right : left % right);
}

// Reads one element as a scalar or a range as a new array of the same type. Positions outside the
// array read as 0 here, whereas assignValue refuses them.
STAPLValue STAPLParser::evaluateIndex(STAPLTree *node, STAPLContext &context)
{
    const STAPLValue array = evaluate(node->child(0), context);
    if (array.type != STAPLValue::IntegerArray && array.type != STAPLValue::BooleanArray)
        fail(node, QStringLiteral("indexed value is not an array"));
    STAPLTree *index = node->child(1);
    if (!index || index->kind != Range)
        return scalarValue(elementAt(array, evaluateScalar(index, context)));
    // A range without bounds stands for the whole array, from the highest index down to 0.
    qint64 first = array.elements.size() - 1;
    qint64 second = 0;
    if (!index->children.isEmpty()) {
        first = evaluateScalar(index->child(0), context);
        second = evaluateScalar(index->child(1), context);
    }
    // Computed in 64 bits, since the difference of two 32-bit bounds can overflow. A distance of
    // 16383 still passes and yields the largest permitted array of 16384 elements.
    const qint64 distance = first >= second ? first - second : second - first;
    if (distance >= maximumArraySize)
        fail(node, QStringLiteral("array index out of bounds"));
    STAPLValue result;
    result.type = array.type;
    result.elements.resize(distance + 1);
    // The second bound supplies element 0 of the result. From 10, 20, 30, 40 the range 3 to 1
    // gives 20, 30, 40, and the range 1 to 3 gives the reverse, 40, 30, 20.
    for (qint64 k = 0; k <= distance; ++k)
        result.elements[k] = elementAt(array, first >= second ? second + k : second - k);
    return result;
}

// Writes into the declaration node, either a whole scalar or, for an indexed target, one element
// or a range. Every index is checked before the first element is written, so a failing range
// assignment changes no element's value.
void STAPLParser::assignValue(STAPLTree *target, const STAPLValue &value, STAPLContext &context)
{
    if (target && target->kind == Identifier) {
        STAPLTree *declaration = variableNode(target, context);
        const QString &name = declaration->name;
        // The first child of a declaration is its size expression, so its presence marks an array.
        if (declaration->child(0))
            fail(target, QStringLiteral("can't assign to whole array '%1', use '%2[]'").arg(name, name));
        if (value.type != STAPLValue::Scalar)
            fail(target, QStringLiteral("can't assign array to scalar ") + name);
        declaration->value = value;
        return;
    }
    STAPLTree *reference = target && target->kind == LeftBracket ? target->child(0) : nullptr;
    if (!reference || reference->kind != Identifier)
        fail(target, QStringLiteral("Compiler error: bad assignment"));
    STAPLTree *declaration = variableNode(reference, context);
    const qint64 size = declaration->integer;
    QList<qint32> &elements = declaration->value.elements;
    // The stored list can be shorter than the declared size that the index checks below use;
    // without the extension a valid index could lie beyond its end.
    if (elements.size() < size)
        elements.resize(size);
    STAPLTree *index = target->child(1);
    if (index && index->kind == Range) {
        qint64 end = size - 1;
        qint64 start = 0;
        if (!index->children.isEmpty()) {
            end = evaluateScalar(index->child(0), context);
            start = evaluateScalar(index->child(1), context);
        }
        if (end < 0 || end >= size || start < 0 || start >= size)
            fail(target, QStringLiteral("array index out of bounds"));
        // Uses the same order as evaluateIndex: element 0 of the value goes to the second bound.
        // Assigning 7, 8, 9 to the range 1 to 3 stores 9, 8, 7 at positions 1, 2, 3. Elements that
        // the value lacks are written as 0.
        if (end >= start) {
            for (qint64 k = 0; k <= end - start; ++k)
                elements[start + k] = elementAt(value, k);
        } else {
            for (qint64 k = 0; k <= start - end; ++k)
                elements[end + k] = elementAt(value, start - end - k);
        }
        return;
    }
    const qint32 at = evaluateScalar(index, context);
    if (at < 0 || at >= size)
        fail(target, QStringLiteral("array index out of bounds"));
    elements[at] = declaration->kind == Boolean ? (value.scalar != 0 ? 1 : 0) : value.scalar;
}

// A null node does nothing, which covers an IF without an ELSE branch. The observer is called only
// after a statement completes normally, not when it is left by an exception.
void STAPLParser::executeStatement(STAPLTree *node, STAPLContext &context)
{
    if (!node)
        return;
    enterRun(node);
    const auto leave = qScopeGuard([this] { --m_runDepth; });
    countStep(node);
    switch (node->kind) {
    case Label:
    case Exit:
    case PostDr: case PostIr: case PreDr: case PreIr: // padding has no effect on the port
        break;
    case Assign:
        // The value is complete before the target is touched, so a range may be assigned to an
        // overlapping range of the same array.
        assignValue(node->child(0), evaluate(node->child(1), context), context);
        break;
    case Boolean:
    case Integer:
        executeDeclaration(node, context);
        break;
    case Call: {
        STAPLTree *procedure = context.procedures.value(node->name);
        if (!procedure)
            fail(node, QStringLiteral("Compiler error: can't find procedure '") + node->name + QLatin1Char('\''));
        runProcedure(procedure);
        break;
    }
    case DrScan:
    case IrScan:
        executeScan(node, context);
        break;
    case DrStop:
        // Only remembered here; executeScan moves to this state after each later data scan.
        // Without an operand the stop state goes back to Idle.
        m_drStop = node->child(0) ? node->child(0)->kind : Idle;
        break;
    case IrStop:
        m_irStop = node->child(0) ? node->child(0)->kind : Idle;
        break;
    case For:
        executeFor(node, context);
        break;
    case Goto:
        // Leaves all nested statements by exception until an enclosing executeSequence knows the
        // label.
        throw STAPLTransfer(node->name);
    case If:
        executeStatement(evaluateCondition(node->child(0), context) ? node->child(1) : node->child(2), context);
        break;
    case Print:
        executePrint(node, context);
        break;
    case State:
        if (node->child(0))
            goToState(node->child(0)->kind);
        break;
    case Sequence:
        executeSequence(node, context);
        // Returns past the observer, which has already been called for the statements inside.
        return;
    case While:
        while (evaluateCondition(node->child(0), context)) {
            executeStatement(node->child(1), context);
            countStep(node);
        }
        break;
    case Repeat:
        do {
            executeStatement(node->child(0), context);
            countStep(node);
        } while (!evaluateCondition(node->child(1), context));
        break;
    default:
        fail(node, QStringLiteral("Compiler error: bad token"));
    }
    if (m_observer)
        m_observer();
}

// A GOTO reaches the labels of its own sequence and of the enclosing ones.
void STAPLParser::executeSequence(STAPLTree *node, STAPLContext &context)
{
    const QList<STAPLTree *> &children = node->children;
    qsizetype next = 0;
    while (next < children.size()) {
        // The try block lies inside the outer loop, so execution can resume at a label after each
        // caught jump, forwards or backwards.
        try {
            for (; next < children.size(); ++next)
                executeStatement(children.at(next), context);
        } catch (const STAPLTransfer &transfer) {
            const auto label = std::find_if(children.cbegin(), children.cend(), [&](const STAPLTree *child) {
                return child && child->kind == Label && child->name == transfer.label;
            });
            // Passed on to the enclosing sequence; if none has the label, runProcedure turns the
            // jump into an error.
            if (label == children.cend())
                throw;
            next = label - children.cbegin();
        }
    }
}

// Scalars need no work at run time. For arrays the size is evaluated now, and node->integer then
// holds the bound that assignValue checks against. Resizing keeps the elements already present.
void STAPLParser::executeDeclaration(STAPLTree *node, STAPLContext &context)
{
    STAPLTree *sizeExpression = node->child(0);
    if (!sizeExpression)
        return;
    const qint32 size = evaluateScalar(sizeExpression, context);
    if (size < 1 || size > maximumArraySize)
        fail(node, QStringLiteral("bad array dimension '%1' for '%2[]'").arg(QString::number(size), node->name));
    node->integer = size;
    node->value.elements.resize(size);
    node->value.type = node->kind == Boolean ? STAPLValue::BooleanArray : STAPLValue::IntegerArray;
}

// The bounds and the step are evaluated once, before the first pass. The variable is read back
// after the body, so an assignment to it there affects the next pass. It is written only after the
// test: from 0 to 5 in steps of 2, the passes see 0, 2, 4 and the variable stays at 4.
void STAPLParser::executeFor(STAPLTree *node, STAPLContext &context)
{
    const qint32 start = evaluateScalar(node->child(1), context);
    const qint32 end = evaluateScalar(node->child(2), context);
    const qint32 step = evaluateScalar(node->child(3), context);
    qint32 current = start;
    while (current <= end) {
        countStep(node);
        assignValue(node->child(0), scalarValue(current), context);
        executeStatement(node->child(4), context);
        const qint32 now = evaluateScalar(node->child(0), context);
        // The loop counts upward: a next value beyond the largest integer
        // ends it instead of wrapping round to a small one.
        if (qint64(now) + step > INT_MAX)
            break;
        current = qint32(quint32(now) + quint32(step));
    }
}

// Joins all items without separators into a single log message. Strings are taken as they stand,
// everything else is evaluated first.
void STAPLParser::executePrint(STAPLTree *node, STAPLContext &context)
{
    QString text;
    for (STAPLTree *item : std::as_const(node->children)) {
        if (item && item->kind == String)
            text += item->name;
        else
            text += renderValue(evaluate(item, context));
    }
    m_log.addMessage(text);
}

// Variables belong to the procedure's context in the tree and not to the call, so recursive calls
// share them.
void STAPLParser::runProcedure(STAPLTree *node)
{
    auto *procedure = dynamic_cast<STAPLProcedure *>(node);
    if (!procedure)
        fail(node, QStringLiteral("Compiler error: can't find procedure '") + node->name + QLatin1Char('\''));
    enterRun(node);
    const auto leave = qScopeGuard([this] { --m_runDepth; });
    // A data block is initialised once per run, by the first procedure that uses it.
    for (STAPLTree *use = procedure->child(0); use; use = use->child(0)) {
        auto *block = dynamic_cast<STAPLDataBlock *>(procedure->context.dataBlocks.value(use->name));
        if (!block || m_initialisedDataBlocks.contains(block))
            continue;
        // Marked before its statements run, so a procedure called during the initialisation does
        // not start it again.
        m_initialisedDataBlocks.insert(block);
        for (STAPLTree *child : std::as_const(block->children))
            executeStatement(child, block->context);
    }
    try {
        // A jump must not leave the procedure: uncaught here, it could reach a label of the same
        // name in the caller's sequences.
        executeStatement(procedure->child(1), procedure->context);
    } catch (const STAPLTransfer &transfer) {
        fail(procedure, QStringLiteral("Compiler error: can't find label '") + transfer.label + QLatin1Char('\''));
    }
}
