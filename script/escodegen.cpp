#include "script/escompiler.h"

#include "script/escode.h"
#include "script/escontext.h"
#include "script/esdisassembler.h"
#include "script/esexception.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "script/esopcodes.h"

#include <algorithm>
#include <cstdio>

namespace {

// The process-wide counter of hidden variable names ("CG" and a number).
int esHiddenNameCounter = 0;

// Restores a member when the scope ends, also when an error leaves it.
class ESRestoreInt
{
public:
    explicit ESRestoreInt(int &value) : m_value(value), m_saved(value) {}
    ~ESRestoreInt() { m_value = m_saved; }
    ESRestoreInt(const ESRestoreInt &) = delete;
    ESRestoreInt &operator=(const ESRestoreInt &) = delete;

private:
    int &m_value;
    int m_saved;
};

// The statements of a list (59 chain), in source order.
std::vector<ESNode *> statementsOf(ESNode *list)
{
    std::vector<ESNode *> statements;
    for (; list && list->kind == ';'; list = list->first)
        statements.push_back(list->second);
    std::reverse(statements.begin(), statements.end());
    return statements;
}

// The elements of a chain linked backwards through first (array cells,
// object properties, switch clauses), in source order.
std::vector<ESNode *> backwardChain(ESNode *last)
{
    std::vector<ESNode *> items;
    for (; last; last = last->first)
        items.push_back(last);
    std::reverse(items.begin(), items.end());
    return items;
}

bool isLoop(int kind)
{
    return kind == ESCompiler::While || kind == ESCompiler::For || kind == ESCompiler::Do
           || kind == ESCompiler::ForIn;
}

bool isStatement(int kind)
{
    switch (kind) {
    case ';':
    case ESCompiler::While:
    case ESCompiler::For:
    case ESCompiler::ForIn:
    case ESCompiler::Do:
    case ESCompiler::If:
    case ESCompiler::With:
    case ESCompiler::Return:
    case ESCompiler::Break:
    case ESCompiler::Continue:
    case ESCompiler::Label:
    case ESCompiler::Switch: return true;
    default: return false;
    }
}

int binaryOpcode(int kind)
{
    switch (kind) {
    case '+': return OP_ADD;
    case '-': return OP_SUB;
    case '*': return OP_MUL;
    case '/': return OP_DIV;
    case '%': return OP_MOD;
    case '&': return OP_BITAND;
    case '|': return OP_BITOR;
    case '^': return OP_BITXOR;
    case ESCompiler::Shl: return OP_SHL;
    case ESCompiler::Shr: return OP_SHR;
    case ESCompiler::Ushr: return OP_USHR;
    case ESCompiler::Equal: return OP_EQ;
    case ESCompiler::NotEqual: return OP_NE;
    case '<': return OP_LT;
    case ESCompiler::LessEqual: return OP_LE;
    default: return -1;
    }
}

// The operator of a compound assignment; its X form follows it.
int compoundOpcode(int kind)
{
    switch (kind) {
    case ESCompiler::AndAssign: return OP_BITAND;
    case ESCompiler::OrAssign: return OP_BITOR;
    case ESCompiler::XorAssign: return OP_BITXOR;
    case ESCompiler::ShlAssign: return OP_SHL;
    case ESCompiler::ShrAssign: return OP_SHR;
    case ESCompiler::UshrAssign: return OP_USHR;
    case ESCompiler::AddAssign: return OP_ADD;
    case ESCompiler::SubAssign: return OP_SUB;
    case ESCompiler::MulAssign: return OP_MUL;
    case ESCompiler::DivAssign: return OP_DIV;
    default: return OP_MOD;
    }
}

} // namespace

std::vector<ESNode *> &ESCompiler::pendingFunctions()
{
    static std::vector<ESNode *> pending;
    return pending;
}

ESCompiler::~ESCompiler()
{
    // The nodes die with the compiler: none may stay waiting for code.
    pendingFunctions().clear();
}

ESName *ESCompiler::hiddenName()
{
    return esIntern(QStringLiteral("CG%1").arg(esHiddenNameCounter++));
}

void ESCompiler::declareVariable(ESName *name, quint32 attributes, bool replace)
{
    if (!m_function) {
        ESPropertyArray &globals = m_context->globalObject()->properties;
        if (globals.indexOf(name) < 0)
            globals.append(name, attributes, ESValue::undefined());
        return;
    }
    std::vector<ESProperty> &variables = m_code->variables;
    std::unordered_map<const ESName *, int> &index = m_variableIndex[m_code];
    const auto existing = index.find(name);
    if (existing != index.end()) {
        if (!replace)
            return;
        ESName *hidden = hiddenName();
        variables[size_t(existing->second)].name = hidden;
        index[hidden] = existing->second;
    }
    variables.push_back({name, attributes, ESValue::undefined()});
    index[name] = int(variables.size()) - 1;
    if (attributes & ESProperty::Parameter)
        ++m_code->parameterCount;
    else
        ++m_code->localCount;
}

int ESCompiler::findVariable(const ESCode *code, const ESName *name) const
{
    const auto table = m_variableIndex.find(code);
    if (table == m_variableIndex.end())
        return -1;
    const auto found = table->second.find(name);
    return found == table->second.end() ? -1 : found->second;
}

void ESCompiler::setNeedsActivation()
{
    for (ESNode *function = m_function; function; function = function->enclosing)
        function->code->needsActivation = true;
}

void ESCompiler::declareArguments()
{
    const int index = findVariable(m_code, esNames().arguments);
    if (index < 0 || (m_code->variables[size_t(index)].attributes & ESProperty::Parameter))
        declareVariable(esNames().arguments, ESProperty::DontEnum, true);
    m_code->usesArguments = true;
}

ESCompiler::Reference ESCompiler::resolveName(ESName *name)
{
    Reference reference;
    reference.name = name;
    if (m_pass == 1 && m_function && (name == esNames().arguments || name == esNames().eval)) {
        if (name == esNames().arguments)
            setNeedsActivation();
        else
            m_code->usesEval = true;
        declareArguments();
    }
    if (m_withDepth > 0) {
        setNeedsActivation();
        reference.kind = 3;
        return reference;
    }
    if (m_function) {
        const int position = findVariable(m_code, name);
        if (position >= 0) {
            const bool parameter = m_code->variables[size_t(position)].attributes & ESProperty::Parameter;
            reference.kind = parameter ? 1 : 2;
            reference.index = parameter ? position : position - m_code->parameterCount;
            return reference;
        }
        for (ESNode *outer = m_function->enclosing; outer; outer = outer->enclosing) {
            if (findVariable(outer->code, name) >= 0) {
                setNeedsActivation();
                reference.kind = 3;
                return reference;
            }
        }
    }
    ESPropertyArray &globals = m_context->globalObject()->properties;
    reference.index = globals.indexOf(name);
    if (reference.index < 0)
        reference.index = globals.append(name, 0, ESValue::undefined());
    return reference;
}

std::unique_ptr<ESCode> ESCompiler::compileProgram()
{
    auto program = std::make_unique<ESCode>();
    m_function = nullptr;
    m_code = program.get();
    ESNode *root = parseStatementList(EndOfInput);
    m_parseEndLine = m_line;
    generatePendingFunctions();
    m_code = program.get();
    generateProgram(root);
    m_nodes.clear();
    return program;
}

ESObject *ESCompiler::compileFunction(const QString &parameters, const QString &body)
{
    auto code = std::make_unique<ESCode>();
    ESNode *function = newNode(Function);
    function->code = code.get();
    m_function = function;
    m_code = code.get();
    setSource(parameters);
    while (peekToken() != EndOfInput) {
        declareVariable(expectIdentifier(), ESProperty::Parameter | ESProperty::DontDelete, true);
        if (peekToken() != EndOfInput)
            expect(',');
    }
    setSource(body);
    m_functionDepth = 1;
    function->first = parseStatementList(EndOfInput);
    expect(EndOfInput);
    m_parseEndLine = m_line;
    // Functions defined in the body get their code now, not at some later
    // compilation.
    generatePendingFunctions();
    generateFunction(function);
    m_nodes.clear();

    auto info = std::make_unique<ESFunctionInfo>();
    m_context->initFunctionInfo(info.get(), code.release());
    const int parameterCount = info->parameterCount;
    ESObject *object = m_context->newObject(m_context->functionPrototype(), info.release(), nullptr,
                                            m_context->functionClass());
    object->construct = object->call;
    object->value = ESValue::fromText("anonymous");
    m_context->putDontEnum(object, esNames().length, ESValue::number(parameterCount));
    ESObject *prototype = m_context->newPlainObject();
    m_context->putDontEnum(prototype, esNames().constructor, ESValue::object(object));
    m_context->putDontEnum(object, esNames().prototype, ESValue::object(prototype));
    return object;
}

void ESCompiler::listCode(const ESCode &code) const
{
    std::fputs(esListing(m_context->globalObject(), code).toUtf8().constData(), stdout);
}

void ESCompiler::generatePendingFunctions()
{
    std::vector<ESNode *> &pending = pendingFunctions();
    for (size_t i = 0; i < pending.size(); ++i)
        generateFunction(pending[i]);
    pending.clear();
}

// Pass 1 finds out whether the function keeps its variables in an activation
// object (or needs its arguments); then pass 2 compiles it again with the
// final forms of every access.
void ESCompiler::generateFunction(ESNode *function)
{
    m_function = function;
    m_code = function->code;
    m_withDepth = 0;
    m_statements.clear();
    m_pass = 1;
    generateBody(function);
    m_pass = 2;
    if (m_code->needsActivation || m_code->usesArguments) {
        m_code->code.clear();
        m_code->lines.clear();
        generateBody(function);
    }
}

void ESCompiler::generateBody(ESNode *function)
{
    m_emitLine = function->line;
    if (m_pass == 2 && m_code->usesArguments) {
        emit(OP_ARGUMENTS);
        compileAccess(resolveName(esNames().arguments), Access::Write);
    }
    compileStatement(function->first, false);
    m_emitLine = m_parseEndLine;
    emit(OP_RETU);
}

// The last statement leaves the completion value of the program; a block
// in last place passes this on to its own last statement.
void ESCompiler::generateProgram(ESNode *root)
{
    m_function = nullptr;
    m_pass = 1;
    m_withDepth = 0;
    m_statements.clear();
    m_emitLine = m_parseEndLine;
    std::vector<ESNode *> statements = statementsOf(root);
    while (!statements.empty() && statements.back()->kind == ';') {
        ESNode *block = statements.back();
        statements.pop_back();
        for (ESNode *statement : statementsOf(block))
            statements.push_back(statement);
    }
    for (size_t i = 0; i < statements.size(); ++i)
        compileStatement(statements[i], i + 1 == statements.size());
    m_emitLine = m_parseEndLine;
    if (statements.empty())
        emit(OP_UNDEFINED);
    emit(OP_RET);
    m_pass = 2;
}

void ESCompiler::compileStatement(ESNode *node, bool completion)
{
    if (!node) {
        if (completion)
            emit(OP_UNDEFINED);
        return;
    }
    if (!isStatement(node->kind)) {
        compileExpression(node, completion);
        return;
    }
    DepthGuard guard(this, MaximumTreeDepth);
    ESRestoreInt line(m_emitLine);
    m_emitLine = node->line;
    node->breakChain = 0xFFFF;
    node->continueChain = 0xFFFF;
    m_statements.push_back(node);
    compileStatementKind(node);
    m_statements.pop_back();
    patch(node->breakChain, here());
    if (completion)
        emit(OP_UNDEFINED);
}

void ESCompiler::compileStatementKind(ESNode *node)
{
    switch (node->kind) {
    case ';':
        for (ESNode *statement : statementsOf(node))
            compileStatement(statement, false);
        break;
    case If: {
        compileExpression(node->first, true);
        int otherwise = 0xFFFF;
        emitJump(OP_JF, &otherwise);
        compileStatement(node->second, false);
        if (node->third) {
            int end = 0xFFFF;
            emitJump(OP_J, &end);
            patch(otherwise, here());
            compileStatement(node->third, false);
            patch(end, here());
        } else {
            patch(otherwise, here());
        }
        break;
    }
    case While: {
        const int top = here();
        compileExpression(node->first, true);
        emitJump(OP_JF, &node->breakChain);
        compileStatement(node->second, false);
        emitJumpTo(OP_J, top);
        patch(node->continueChain, top);
        break;
    }
    case Do: {
        const int top = here();
        compileStatement(node->first, false);
        patch(node->continueChain, here());
        compileExpression(node->second, true);
        emitJumpTo(OP_JT, top);
        break;
    }
    case For:
        compileFor(node);
        break;
    case ForIn:
        compileForIn(node);
        break;
    case With:
        compileExpression(node->first, true);
        emit(OP_WITH);
        ++m_withDepth;
        compileStatement(node->second, false);
        --m_withDepth;
        emit(OP_ENDWITH);
        break;
    case Return:
        if (node->first) {
            compileExpression(node->first, true);
            emit(OP_RET);
        } else {
            emit(OP_RETU);
        }
        break;
    case Break:
    case Continue:
        compileJumpOut(node);
        break;
    case Label:
        compileStatement(node->first, false);
        break;
    case Switch:
        compileSwitch(node);
        break;
    default:
        break;
    }
}

void ESCompiler::compileFor(ESNode *node)
{
    compileExpression(node->first, false);
    int test = 0xFFFF;
    emitJump(OP_J, &test);
    const int top = here();
    compileStatement(node->next, false);
    const int update = here();
    compileExpression(node->third, false);
    patch(test, here());
    ESNode *condition = node->second;
    if (!condition) {
        emitJumpTo(OP_J, top);
    } else if (condition->kind == '<') {
        compileExpression(condition->first, true);
        compileExpression(condition->second, true);
        emitJumpTo(OP_JLT, top);
    } else {
        compileExpression(condition, true);
        emitJumpTo(OP_JT, top);
    }
    patch(node->continueChain, update);
}

// The iterator lives in a hidden variable, so that nothing stays on the stack
// while the body runs (break and continue leave no value behind).
void ESCompiler::compileForIn(ESNode *node)
{
    if (!node->name)
        node->name = hiddenName();
    declareVariable(node->name, ESProperty::DontEnum | ESProperty::DontDelete, false);
    const Reference iterator = resolveName(node->name);
    compileExpression(node->second, true);
    emit(OP_ENUM);
    compileAccess(iterator, Access::Write);
    int next = 0xFFFF;
    emitJump(OP_J, &next);
    const int top = here();
    compileStore(node->first);
    compileStatement(node->next, false);
    const int nextPosition = here();
    patch(next, nextPosition);
    compileAccess(iterator, Access::Read);
    emitJumpTo(OP_NEXT, top);
    patch(node->continueChain, nextPosition);
}

void ESCompiler::compileSwitch(ESNode *node)
{
    compileExpression(node->first, true);
    const std::vector<ESNode *> clauses = backwardChain(node->third);
    for (ESNode *clause : clauses)
        clause->continueChain = 0xFFFF;
    for (ESNode *clause : clauses) {
        if (clause->kind != Case)
            continue;
        emit(OP_DUP);
        compileExpression(clause->second, true);
        emit(OP_IDENTITY);
        emitJump(OP_JT_DROP, &clause->continueChain);
    }
    emit(OP_DROP);
    emitJump(OP_J, node->second ? &node->second->continueChain : &node->breakChain);
    for (ESNode *clause : clauses) {
        patch(clause->continueChain, here());
        compileStatement(clause->third, false);
    }
}

// break and continue, with or without a label. Every with statement that the
// jump leaves gets its ENDWITH first, so its object leaves the scope chain.
void ESCompiler::compileJumpOut(ESNode *node)
{
    const bool isBreak = node->kind == Break;
    const int innermost = int(m_statements.size()) - 2;  // the last entry is node itself
    int target = -1;
    if (!node->name) {
        for (int i = innermost; i >= 0 && target < 0; --i) {
            const int kind = m_statements[size_t(i)]->kind;
            if (isLoop(kind) || (isBreak && kind == Switch))
                target = i;
        }
        if (target < 0 && isBreak)
            syntaxError(QStringLiteral("'break' not in a 'for' or 'while' loop"));
        if (target < 0)
            return;
    } else {
        for (int i = innermost; i >= 0 && target < 0; --i) {
            const ESNode *statement = m_statements[size_t(i)];
            if (statement->kind != Label || statement->name != node->name)
                continue;
            target = i + 1;
            while (m_statements[size_t(target)]->kind == Label)
                ++target;
        }
        if (target < 0)
            syntaxError(QStringLiteral("can't find label ") + node->name->text);
        if (!isBreak && !isLoop(m_statements[size_t(target)]->kind))
            syntaxError(QStringLiteral("labeled 'continue' doesn't mark a loop"));
    }
    for (size_t i = size_t(target); i < m_statements.size(); ++i) {
        if (m_statements[i]->kind == With)
            emit(OP_ENDWITH);
    }
    ESNode *statement = m_statements[size_t(target)];
    emitJump(OP_J, isBreak ? &statement->breakChain : &statement->continueChain);
}

bool ESCompiler::hasSideEffect(ESNode *node)
{
    std::vector<ESNode *> work{node};
    while (!work.empty()) {
        ESNode *current = work.back();
        work.pop_back();
        if (!current)
            continue;
        switch (current->kind) {
        case '=':
        case Increment:
        case Decrement:
        case PostIncrement:
        case PostDecrement:
        case Delete:
        case Call:
            return true;
        case Function:
            continue;  // its body runs only when it is called
        default:
            if (current->kind >= AndAssign && current->kind <= ModAssign)
                return true;
        }
        work.push_back(current->first);
        work.push_back(current->second);
        work.push_back(current->third);
    }
    return false;
}

void ESCompiler::compileExpression(ESNode *node, bool needed)
{
    if (!node) {
        if (needed)
            emit(OP_UNDEFINED);
        return;
    }
    if (!needed && !hasSideEffect(node))
        return;
    DepthGuard guard(this, MaximumTreeDepth);
    ESRestoreInt line(m_emitLine);
    m_emitLine = node->line;
    if (!compileOperator(node, needed))
        unknownOperator();
}

void ESCompiler::unknownOperator()
{
    syntaxError(QStringLiteral("??"));
}

// Emits an expression node whose value is needed or which has a side
// effect; false for a kind the generator does not know. Every level of an
// expression tree passes here: cases with locals of their own live in
// helpers, so that the frame stays small.
bool ESCompiler::compileOperator(ESNode *node, bool needed)
{
    const int kind = node->kind;
    if (binaryOpcode(kind) >= 0 || kind == '>' || kind == GreaterEqual || kind == '.' || kind == '['
        || kind == ',') {
        compileBinary(node, needed);
        return true;
    }
    if (kind >= AndAssign && kind <= ModAssign) {
        compileCompound(node, needed);
        return true;
    }
    switch (kind) {
    case Number:
    case String:
    case This:
    case True:
    case False:
    case Null:
    case Elision:
    case Function:
        compileLiteral(node);
        return true;
    case Identifier:
        compileAccess(resolveName(node->name), Access::Read);
        return true;
    case LogicalAnd:
    case LogicalOr:
    case '?':
        compileBranches(node, needed);
        return true;
    case '!':
    case '~':
    case Negate:
    case Plus:
    case Typeof:
    case Void:
        compileUnary(node, needed);
        return true;
    case '=':
        compileAssignment(node, needed);
        return true;
    case Increment:
    case Decrement:
    case PostIncrement:
    case PostDecrement:
        compileIncrement(node, needed);
        return true;
    case Delete:
        compileDelete(node, needed);
        return true;
    case Call:
        compileCall(node, needed);
        return true;
    case New:
        compileNew(node, needed);
        return true;
    case ObjectLiteral:
    case ArrayLiteral:
        compileInitialiser(node, needed);
        return true;
    default:
        return false;
    }
}

// Two operands: arithmetic, comparisons (> and >= evaluate the right operand
// first), member and index reads, and the comma.
void ESCompiler::compileBinary(ESNode *node, bool needed)
{
    const int kind = node->kind;
    if (kind == ',') {
        compileExpression(node->first, false);
        compileExpression(node->second, needed);
        return;
    }
    const bool swapped = kind == '>' || kind == GreaterEqual;
    compileExpression(swapped ? node->second : node->first, true);
    if (kind == '.') {
        emit(OP_GETF);
        emitOperand(m_code->nameOperand(node->second->name), "name index");
    } else {
        compileExpression(swapped ? node->first : node->second, true);
        emit(kind == '[' ? int(OP_GETX) : kind == '>' ? int(OP_LT) : kind == GreaterEqual ? int(OP_LE) : binaryOpcode(kind));
    }
    emitDrop(needed);
}

// Constants and function expressions; only ever emitted for their value.
void ESCompiler::compileLiteral(ESNode *node)
{
    switch (node->kind) {
    case Number: {
        const double value = m_code->numbers[size_t(node->constant)];
        static const double small[] = {0, 1, 2, 3, 4};
        const auto found = std::find(std::begin(small), std::end(small), value);
        if (found != std::end(small)) {
            emit(OP_NUM_0 + int(found - std::begin(small)));
        } else if (value == -1) {
            emit(OP_NUM_M1);
        } else {
            emit(OP_NUM);
            emitOperand(node->constant, "constant index");
        }
        break;
    }
    case String:
        emit(OP_STR);
        emitOperand(m_code->nameOperand(node->name), "name index");
        break;
    case Function:
        emit(OP_CLOSURE);
        emitOperand(node->codeIndex, "code index");
        break;
    case This: emit(OP_THIS); break;
    case True: emit(OP_TRUE); break;
    case False: emit(OP_FALSE); break;
    case Null: emit(OP_NULL); break;
    default: emit(OP_UNDEFINED); break;
    }
}

// &&, || and the conditional operator.
void ESCompiler::compileBranches(ESNode *node, bool needed)
{
    compileExpression(node->first, true);
    int end = 0xFFFF;
    if (node->kind == '?') {
        int otherwise = 0xFFFF;
        emitJump(OP_JF, &otherwise);
        compileExpression(node->second, true);
        emitJump(OP_J, &end);
        patch(otherwise, here());
        compileExpression(node->third, true);
    } else {
        emitJump(node->kind == LogicalAnd ? OP_LOGAND : OP_LOGOR, &end);
        compileExpression(node->second, true);
    }
    patch(end, here());
    emitDrop(needed);
}

void ESCompiler::compileUnary(ESNode *node, bool needed)
{
    const int kind = node->kind;
    if (kind == Void) {
        if (hasSideEffect(node->first)) {
            compileExpression(node->first, needed);
            if (needed)
                emit(OP_VOID);
        } else if (needed) {
            emit(OP_UNDEFINED);
        }
        return;
    }
    compileExpression(node->first, true);
    if (kind == '!' || kind == '~') {
        emit(!needed ? OP_DROP : kind == '!' ? OP_LOGNOT : OP_BITNOT);
        return;
    }
    emit(kind == Negate ? OP_NEG : kind == Plus ? OP_POS : OP_TYPEOF);
    emitDrop(needed);
}

void ESCompiler::compileNew(ESNode *node, bool needed)
{
    if (node->first->kind == Call) {
        const int count = compileArguments(node->first->second);
        compileExpression(node->first->first, true);
        emit(OP_NEWA);
        emitOperand(count, "argument count");
    } else {
        compileExpression(node->first, true);
        emit(OP_NEW);
    }
    emitDrop(needed);
}

// Object and array literals.
void ESCompiler::compileInitialiser(ESNode *node, bool needed)
{
    if (node->kind == ObjectLiteral) {
        emit(OP_NEWOBJ);
        for (ESNode *property : backwardChain(node->first)) {
            compileExpression(property->second, true);
            emit(OP_INITF);
            emitOperand(m_code->nameOperand(property->name), "name index");
        }
    } else {
        const std::vector<ESNode *> cells = backwardChain(node->first);
        for (ESNode *cell : cells)
            compileExpression(cell->second, true);
        emit(OP_MKARRAY);
        emitOperand(int(cells.size()), "element count");
    }
    emitDrop(needed);
}

void ESCompiler::compileStore(ESNode *target)
{
    switch (target ? target->kind : 0) {
    case Identifier:
        compileAccess(resolveName(target->name), Access::Write);
        break;
    case '.':
        compileExpression(target->first, true);
        emit(OP_PUTF);
        emitOperand(m_code->nameOperand(target->second->name), "name index");
        break;
    case '[':
        compileExpression(target->first, true);
        compileExpression(target->second, true);
        emit(OP_PUTX);
        break;
    default:
        syntaxError(QStringLiteral("not lsh?"));
    }
}

// The value comes first, then the target's object and key.
void ESCompiler::compileAssignment(ESNode *node, bool needed)
{
    compileExpression(node->second, true);
    if (needed)
        emit(OP_DUP);
    compileStore(node->first);
}

void ESCompiler::compileCompound(ESNode *node, bool needed)
{
    const int opcode = compoundOpcode(node->kind);
    ESNode *target = node->first;
    switch (target->kind) {
    case Identifier: {
        const Reference reference = resolveName(target->name);
        compileAccess(reference, Access::Read);
        compileExpression(node->second, true);
        emit(opcode);
        if (needed)
            emit(OP_DUP);
        compileAccess(reference, Access::Write);
        return;
    }
    case '.':
        compileExpression(node->second, true);
        compileExpression(target->first, true);
        emit(OP_STR);
        emitOperand(m_code->nameOperand(target->second->name), "name index");
        break;
    case '[':
        compileExpression(node->second, true);
        compileExpression(target->first, true);
        compileExpression(target->second, true);
        break;
    default:
        syntaxError(QStringLiteral("not lsh?"));
    }
    emit(opcode + 1);
    emitDrop(needed);
}

void ESCompiler::compileIncrement(ESNode *node, bool needed)
{
    const bool increment = node->kind == Increment || node->kind == PostIncrement;
    const bool prefix = node->kind == Increment || node->kind == Decrement;
    // PRE/POST INC/DEC in the order of both families of opcodes.
    const int offset = (prefix ? 0 : 1) + (increment ? 0 : 2);
    ESNode *operand = node->first;
    switch (operand->kind) {
    case Identifier: {
        const Reference reference = resolveName(operand->name);
        if (reference.kind == 3) {
            emit(OP_STR);
            emitOperand(m_code->nameOperand(operand->name), "name index");
            emit(OP_PREINCX + offset);
            emitDrop(needed);
            return;
        }
        const Access change = increment ? Access::Increment : Access::Decrement;
        if (!prefix && needed)
            compileAccess(reference, Access::Read);
        compileAccess(reference, change);
        if (prefix && needed)
            compileAccess(reference, Access::Read);
        return;
    }
    case '.':
        compileExpression(operand->first, true);
        emit(OP_STR);
        emitOperand(m_code->nameOperand(operand->second->name), "name index");
        break;
    case '[':
        compileExpression(operand->first, true);
        compileExpression(operand->second, true);
        break;
    default:
        syntaxError(QStringLiteral("not lsh?"));
    }
    emit(OP_PREINCP + offset);
    emitDrop(needed);
}

void ESCompiler::compileDelete(ESNode *node, bool needed)
{
    ESNode *operand = node->first;
    switch (operand->kind) {
    case Identifier: {
        const Reference reference = resolveName(operand->name);
        if (reference.kind != 3) {
            // A declared variable cannot be deleted.
            if (needed)
                emit(OP_FALSE);
            return;
        }
        emit(OP_DELETEW);
        emitOperand(m_code->nameOperand(operand->name), "name index");
        break;
    }
    case '.':
        compileExpression(operand->first, true);
        emit(OP_STR);
        emitOperand(m_code->nameOperand(operand->second->name), "name index");
        emit(OP_DELETEX);
        break;
    case '[':
        compileExpression(operand->first, true);
        compileExpression(operand->second, true);
        emit(OP_DELETEX);
        break;
    default:
        syntaxError(QStringLiteral("not lsh?"));
    }
    emitDrop(needed);
}

// Arguments first, in order, then the callee. A callee that is no name,
// member or index is a computed value: CALLV calls it with the global object
// as this.
void ESCompiler::compileCall(ESNode *node, bool needed)
{
    ESNode *callee = node->first;
    const int count = compileArguments(node->second);
    switch (callee->kind) {
    case Identifier:
        compileAccess(resolveName(callee->name), Access::Call, count);
        break;
    case '.':
        compileExpression(callee->first, true);
        emit(OP_CALLF);
        emitOperand(m_code->nameOperand(callee->second->name), "name index");
        emitOperand(count, "argument count");
        break;
    case '[':
        compileExpression(callee->first, true);
        compileExpression(callee->second, true);
        emit(OP_CALLX);
        emitOperand(count, "argument count");
        break;
    default:
        compileExpression(callee, true);
        emit(OP_CALLV);
        emitOperand(count, "argument count");
    }
    emitDrop(needed);
}

int ESCompiler::compileArguments(ESNode *firstCell)
{
    int count = 0;
    for (ESNode *cell = firstCell; cell; cell = cell->second, ++count)
        compileExpression(cell->first, true);
    return count;
}

void ESCompiler::compileAccess(const Reference &reference, Access access, int count)
{
    // Global, parameter, parameter in the activation, local, local in the
    // activation: the forms of each access.
    struct Forms
    {
        int global, argument, argumentM, local, localM, byName;
    };
    static const Forms forms[] = {
        {OP_GETG, OP_GETA, OP_GETAM, OP_GETL, OP_GETLM, OP_GETW},
        {OP_PUTG, OP_PUTA, OP_PUTAM, OP_PUTL, OP_PUTLM, OP_PUTW},
        {OP_CALLG, OP_CALLA, OP_CALLAM, OP_CALLL, OP_CALLLM, OP_CALLW},
        {OP_INCG, OP_INCA, OP_INCAM, OP_INCL, OP_INCLM, -1},
        {OP_DECG, OP_DECA, OP_DECAM, OP_DECL, OP_DECLM, -1},
    };
    const Forms &form = forms[int(access)];
    const bool activation = m_code->needsActivation;
    switch (reference.kind) {
    case 0:
        emit(form.global);
        emitOperand(reference.index, "global slot");
        break;
    case 1:
        emit(activation ? form.argumentM : form.argument);
        emitOperand(reference.index, "variable index");
        break;
    case 2:
        emit(activation ? form.localM : form.local);
        emitOperand(reference.index, "variable index");
        break;
    default:
        emit(form.byName);
        emitOperand(m_code->nameOperand(reference.name), "name index");
    }
    if (access == Access::Call)
        emitOperand(count, "argument count");
}

void ESCompiler::emit(int opcode)
{
    m_code->emit(quint8(opcode), m_emitLine);
}

// Operands are 16 bits: a larger index would silently name another
// variable, constant or name.
void ESCompiler::emitOperand(int value, const char *what)
{
    if (value < 0 || value > 0xFFFF)
        compilerError(QLatin1String(what) + QStringLiteral(" too large"));
    emit(value >> 8);
    emit(value & 0xFF);
}

void ESCompiler::emitDrop(bool needed)
{
    if (!needed)
        emit(OP_DROP);
}

int ESCompiler::here() const
{
    return m_code->length();
}

// A jump to a target not yet known joins the chain: its operand holds the
// previous head, and its own position becomes the head.
void ESCompiler::emitJump(int opcode, int *chain)
{
    emit(opcode);
    const int position = here();
    if (position >= 0xFFFF)
        compilerError(QStringLiteral("patch constant too large"));
    emit(*chain >> 8);
    emit(*chain & 0xFF);
    *chain = position;
}

void ESCompiler::emitJumpTo(int opcode, int target)
{
    if (target >= 0xFFFF)
        compilerError(QStringLiteral("patch constant too large"));
    emit(opcode);
    emit(target >> 8);
    emit(target & 0xFF);
}

void ESCompiler::patch(int chain, int target)
{
    if (chain != 0xFFFF && target >= 0xFFFF)
        compilerError(QStringLiteral("patch constant too large"));
    std::vector<quint8> &code = m_code->code;
    while (chain != 0xFFFF) {
        const int previous = code[size_t(chain)] << 8 | code[size_t(chain) + 1];
        code[size_t(chain)] = quint8(target >> 8);
        code[size_t(chain) + 1] = quint8(target & 0xFF);
        chain = previous;
    }
}
