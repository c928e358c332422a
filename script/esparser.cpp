/*
 * Turns the token stream into a tree of ESNode by recursive descent with one token of look-ahead.
 * Statements call down into expressions, which pass through assignment, conditional, the binary
 * levels, unary, postfix and member parsing to the primaries. Variables are declared as their
 * names are read, into the function that m_function and m_code denote at that moment;
 * parseFunction switches both for the length of a body. Errors leave through syntaxError, which
 * does not return, and DepthGuard bounds the recursion.
 */
#include "script/escompiler.h"

#include "script/escode.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "script/esnumbertext.h"
#include "script/esobject.h"

// All guarded methods share one count, so a construct may cost several levels: each pair of
// parentheses in `((1))` takes two, one in parseAssignment and one in parseMemberExpression.
ESCompiler::DepthGuard::DepthGuard(ESCompiler *compiler, int limit) : m_compiler(compiler)
{
    // A constructor that throws runs no destructor: the level is given back
    // before the error leaves.
    if (++compiler->m_nesting > limit) {
        --compiler->m_nesting;
        compiler->syntaxError(QStringLiteral("nesting too deep"));
    }
}

ESCompiler::DepthGuard::~DepthGuard()
{
    --m_compiler->m_nesting;
}

namespace {

// The binary operators by precedence level, lowest first (after && and ||).
int binaryLevel(int kind)
{
    switch (kind) {
    case ESCompiler::LogicalOr: return 0;
    case ESCompiler::LogicalAnd: return 1;
    case '|': return 2;
    case '^': return 3;
    case '&': return 4;
    case ESCompiler::Equal:
    case ESCompiler::NotEqual: return 5;
    case '<':
    case '>':
    case ESCompiler::LessEqual:
    case ESCompiler::GreaterEqual: return 6;
    case ESCompiler::Shl:
    case ESCompiler::Shr:
    case ESCompiler::Ushr: return 7;
    case '+':
    case '-': return 8;
    case '*':
    case '/':
    case '%': return 9;
    default: return -1;
    }
}
constexpr int unaryLevel = 10;

// Prefix `+` and `-` get kinds of their own, because the plain characters already denote the
// binary nodes. The result -1 means that the token starts no unary expression.
int unaryNodeKind(int token)
{
    switch (token) {
    case '~':
    case '!':
    case ESCompiler::Increment:
    case ESCompiler::Decrement:
    case ESCompiler::Typeof:
    case ESCompiler::Delete:
    case ESCompiler::Void: return token;
    case '+': return ESCompiler::Plus;
    case '-': return ESCompiler::Negate;
    default: return -1;
    }
}

} // namespace

ESNode *ESCompiler::newNode(int kind, ESNode *first, ESNode *second, ESNode *third)
{
    // m_nodes owns the nodes and the tree links them with plain pointers. Each node is allocated
    // on its own, so these pointers stay valid while the vector grows.
    m_nodes.push_back(std::make_unique<ESNode>());
    ESNode *node = m_nodes.back().get();
    node->kind = kind;
    node->first = first;
    node->second = second;
    node->third = third;
    node->line = m_line;
    return node;
}

ESNode *ESCompiler::nameNode(int kind, ESName *name)
{
    ESNode *node = newNode(kind);
    node->name = name;
    return node;
}

void ESCompiler::expect(int kind)
{
    const int found = nextToken();
    if (found != kind)
        syntaxError(QStringLiteral("expected %1 found %2").arg(tokenName(kind), tokenName(found)));
}

ESName *ESCompiler::expectIdentifier()
{
    expect(Identifier);
    return m_tokenName;
}

void ESCompiler::expectTerminator()
{
    // The peek must come first: m_lineBreakBefore then tells about the token after the statement.
    const int kind = peekToken();
    if (kind == ';') {
        nextToken();
        return;
    }
    // The statement ends here without a semicolon. The token stays unread, since a closing brace
    // belongs to the enclosing block and a token on a new line starts the next statement.
    if (kind == '}' || kind == EndOfInput || m_lineBreakBefore)
        return;
    // Cannot succeed at this point; it raises the error that names the token found.
    expect(';');
}

// Function declarations of the list come first, so that they are assigned
// before any other statement of the list runs.
ESNode *ESCompiler::parseStatementList(int terminator)
{
    std::vector<ESNode *> functions;
    std::vector<ESNode *> others;
    for (int kind = peekToken(); kind != terminator && kind != EndOfInput; kind = peekToken()) {
        if (kind == Function) {
            nextToken();
            ESNode *function = parseFunction(true);
            functions.push_back(newNode('=', nameNode(Identifier, function->name), function));
        } else if (ESNode *statement = parseStatement()) {
            // An empty statement or an empty block yields null and leaves no trace in the list.
            others.push_back(statement);
        }
    }
    ESNode *list = nullptr;
    for (const auto *group : {&functions, &others}) {
        // The list leans to the left: for `a; b` the root holds b as second and, as first, the
        // node that holds a. An empty list is null.
        for (ESNode *statement : *group)
            list = newNode(';', list, statement);
    }
    return list;
}

// Looks at the raw characters behind the current token, because reading another token would
// overwrite m_tokenName and could not be undone together with the identifier. Tab, vertical tab,
// form feed and space are skipped; a line break is not, so the colon must be on the same line.
bool ESCompiler::labelFollows() const
{
    int position = m_position;
    while (position < m_length) {
        const ushort c = at(position);
        if (c != 9 && c != 11 && c != 12 && c != 32)
            break;
        ++position;
    }
    return at(position) == ':';
}

ESNode *ESCompiler::parseStatement()
{
    DepthGuard guard(this, MaximumNesting);
    const int kind = nextToken();
    switch (kind) {
    case ';':
        return nullptr;
    case '{': {
        ESNode *list = parseStatementList('}');
        expect('}');
        return list;
    }
    case Identifier:
        // With a token pushed back, m_position need not be right behind the identifier, so the
        // characters there would say nothing about it.
        if (m_pushedBack < 0 && labelFollows()) {
            ESName *label = m_tokenName;
            nextToken();
            ESNode *node = nameNode(Label, label);
            node->first = parseStatement();
            return node;
        }
        break;
    case While: {
        expect('(');
        ESNode *condition = parseExpression();
        expect(')');
        ESNode *node = newNode(While, condition);
        node->second = parseStatement();
        return node;
    }
    case For:
        return parseFor();
    case Break:
    case Continue: {
        ESNode *node = newNode(kind);
        // As in the language, a label on the next line is not this
        // statement's: it starts the next statement.
        if (peekToken() == Identifier && !m_lineBreakBefore) {
            nextToken();
            node->name = m_tokenName;
        }
        expectTerminator();
        return node;
    }
    case With: {
        expect('(');
        ESNode *node = newNode(With, parseExpression());
        expect(')');
        node->second = parseStatement();
        return node;
    }
    case Return: {
        ESNode *node = newNode(Return);
        const int next = peekToken();
        // `return` followed by a line break returns no value: in `return` and then `x` on the next
        // line, x is a statement of its own.
        if (next != ';' && next != '}' && next != EndOfInput && !m_lineBreakBefore)
            node->first = parseExpression();
        expectTerminator();
        if (m_functionDepth <= 0)
            syntaxError(tokenName(Return) + QStringLiteral(" not in a function"));
        return node;
    }
    case Var: {
        ESNode *node = parseVarList();
        expectTerminator();
        return node;
    }
    case If: {
        expect('(');
        ESNode *node = newNode(If, parseExpression());
        expect(')');
        node->second = parseStatement();
        // The inner statement looks for its `else` before it returns, so an `else` goes to the
        // nearest `if`.
        if (peekToken() == Else) {
            nextToken();
            node->third = parseStatement();
        }
        return node;
    }
    case Switch:
        return parseSwitch();
    case Do: {
        ESNode *node = newNode(Do);
        expect('{');
        node->first = parseStatementList('}');
        expect('}');
        expect(While);
        expect('(');
        node->second = parseExpression();
        expect(')');
        return node;
    }
    default:
        break;
    }
    // Gives the token back so that the expression starts with it; m_tokenName and m_tokenValue
    // still belong to it, as nothing was read since. A `function` that is not directly in a
    // statement list, such as the body of an `if`, also comes here and is parsed as an expression.
    m_pushedBack = kind;
    ESNode *expression = parseExpression();
    expectTerminator();
    return expression;
}

// For a counting loop first, second and third hold initialisation, condition and step, and a part
// left out stays null. For for-in, first is the target and second the object. The body is in next
// for both, since the counting loop has no other link free.
ESNode *ESCompiler::parseFor()
{
    expect('(');
    ESNode *initialisation = nullptr;
    bool declaration = false;
    if (peekToken() == Var) {
        nextToken();
        declaration = true;
        initialisation = parseVarList();
    } else if (peekToken() != ';') {
        initialisation = parseExpression();
    }
    if (peekToken() == In) {
        nextToken();
        // parseVarList answers a comma node just when it read more than one variable.
        if (declaration && initialisation->kind == ',')
            syntaxError(QStringLiteral("too many variables in for-in expression"));
        ESNode *node = newNode(ForIn, initialisation, parseExpression());
        expect(')');
        node->next = parseStatement();
        return node;
    }
    ESNode *node = newNode(For, initialisation);
    expect(';');
    if (peekToken() != ';' && peekToken() != ')')
        node->second = parseExpression();
    expect(';');
    if (peekToken() != ';' && peekToken() != ')')
        node->third = parseExpression();
    expect(')');
    node->next = parseStatement();
    return node;
}

// The clauses form a chain from last to first: third of the switch is the last clause and first of
// each clause the one before it. In `case 1: case 2: default:` it runs default, 2, 1. A case holds
// its expression in second, and each clause its statements in third. The switch's second points at
// the default clause, wherever it stands in the chain.
ESNode *ESCompiler::parseSwitch()
{
    expect('(');
    ESNode *node = newNode(Switch, parseExpression());
    expect(')');
    expect('{');
    for (int kind = nextToken(); kind != '}'; kind = nextToken()) {
        ESNode *clause = nullptr;
        if (kind == Case) {
            clause = newNode(Case, node->third, parseExpression());
        } else if (kind == Default) {
            if (node->second)
                syntaxError(QStringLiteral("default case already defined"));
            clause = newNode(Default, node->third);
            node->second = clause;
        } else {
            syntaxError(QStringLiteral("expected 'case' or 'default' but found '%1'").arg(tokenName(kind)));
        }
        expect(':');
        // Stopping at the end of input avoids an endless loop; the outer loop then reads that
        // token and reports it.
        for (int next = peekToken(); next != Case && next != Default && next != '}' && next != EndOfInput;
             next = peekToken()) {
            if (ESNode *statement = parseStatement())
                clause->third = newNode(';', clause->third, statement);
        }
        node->third = clause;
    }
    return node;
}

// Leaves the terminator to the caller, as parseFor uses the list too. One variable yields its own
// node, several a left-leaning comma chain: `a, b = 1` becomes a comma node over a and the
// assignment to b.
ESNode *ESCompiler::parseVarList()
{
    ESNode *list = nullptr;
    do {
        ESName *name = expectIdentifier();
        declareVariable(name, ESProperty::DontEnum | ESProperty::DontDelete, false);
        ESNode *declaration = nameNode(Identifier, name);
        if (peekToken() == '=') {
            nextToken();
            declaration = newNode('=', declaration, parseAssignment());
        }
        list = list ? newNode(',', list, declaration) : declaration;
    } while (peekToken() == ',' && nextToken());
    return list;
}

ESNode *ESCompiler::parseExpression()
{
    ESNode *left = parseAssignment();
    while (peekToken() == ',') {
        nextToken();
        left = newNode(',', left, parseAssignment());
    }
    return left;
}

ESNode *ESCompiler::parseAssignment()
{
    DepthGuard guard(this, MaximumNesting);
    ESNode *target = parseConditional();
    const int kind = peekToken();
    // The range test needs the compound assignment tokens to stay contiguous in the enumeration,
    // from AndAssign to ModAssign.
    if (kind != '=' && !(kind >= AndAssign && kind <= ModAssign))
        return target;
    nextToken();
    ESNode *node = newNode(kind, target);
    // Recursion on the right side makes assignment group to the right: `a = b = c` is `a = (b =
    // c)`.
    node->second = parseAssignment();
    return node;
}

ESNode *ESCompiler::parseConditional()
{
    ESNode *condition = parseBinary(0);
    if (peekToken() != '?')
        return condition;
    nextToken();
    ESNode *node = newNode('?', condition, parseAssignment());
    expect(':');
    node->third = parseAssignment();
    return node;
}

// Operands of one level come from the next higher one, so `a + b * c` at level 8 takes a, then the
// whole of `b * c` from level 9. The loop groups equal levels to the left: `1 - 2 - 3` is `(1 - 2)
// - 3`.
ESNode *ESCompiler::parseBinary(int level)
{
    if (level == unaryLevel)
        return parseUnary();
    ESNode *left = parseBinary(level + 1);
    while (binaryLevel(peekToken()) == level) {
        const int kind = nextToken();
        left = newNode(kind, left, parseBinary(level + 1));
    }
    return left;
}

ESNode *ESCompiler::parseUnary()
{
    const int kind = unaryNodeKind(peekToken());
    if (kind < 0)
        return parsePostfix();
    // The guard is taken just for a prefix operator, where the method calls itself, as in `!!a`.
    DepthGuard guard(this, MaximumNesting);
    nextToken();
    ESNode *node = newNode(kind);
    node->first = parseUnary();
    return node;
}

ESNode *ESCompiler::parsePostfix()
{
    ESNode *operand = parseLeftHandSide();
    const int kind = peekToken();
    // After a line break the operator belongs to the next statement: `a` and then `++b` on a new
    // line increments b, not a.
    if ((kind == Increment || kind == Decrement) && !m_lineBreakBefore) {
        nextToken();
        return newNode(kind == Increment ? PostIncrement : PostDecrement, operand);
    }
    return operand;
}

// A member expression: a primary or `new` expression followed by member
// accesses. `new F(...)` takes its argument list here, so that what follows
// it applies to the new object: `new F().a` is `(new F()).a`, while
// `new F.a()` constructs `F.a`.
ESNode *ESCompiler::parseMemberExpression()
{
    DepthGuard guard(this, MaximumNesting);
    if (peekToken() != New)
        return parseMemberAccesses(parsePrimary());
    nextToken();
    ESNode *node = newNode(New);
    ESNode *constructor = parseMemberExpression();
    if (peekToken() != '(') {
        node->first = constructor;  // `new F` without arguments ends here
        return node;
    }
    nextToken();
    // The arguments come wrapped in a Call node under the New node, so a bare constructor in first
    // means `new` without an argument list.
    node->first = parseArguments(constructor);
    return parseMemberAccesses(node);
}

// The `.name` and `[key]` accesses that follow an expression.
ESNode *ESCompiler::parseMemberAccesses(ESNode *node)
{
    for (;;) {
        const int kind = peekToken();
        if (kind == '[') {
            nextToken();
            ESNode *key = parseExpression();
            // A constant key becomes a plain member name, so that `a["b"]` gives the same tree as
            // `a.b`. Numbers take their script text: `a[1.0]` is the member "1".
            expect(']');
            if (key->kind == Number || key->kind == String)
                node = newNode('.', node, nameNode(Identifier, key->kind == String ? key->name : numberName(key->constant)));
            else
                node = newNode('[', node, key);
        } else if (kind == '.') {
            nextToken();
            node = newNode('.', node, nameNode(Identifier, expectIdentifier()));
        } else {
            return node;
        }
    }
}

ESNode *ESCompiler::parseLeftHandSide()
{
    ESNode *node = parseMemberExpression();
    while (peekToken() == '(') {
        nextToken();
        // Accesses are taken after each call, so `f(1).x(2)` calls f, reads x from the result and
        // calls that.
        node = parseMemberAccesses(parseArguments(node));
    }
    return node;
}

ESNode *ESCompiler::parseArguments(ESNode *callee)
{
    ESNode *call = newNode(Call, callee);
    // The cell is the link that the next argument fills, so this chain runs in source order,
    // unlike the left-leaning lists elsewhere: each node holds an argument in first and the rest
    // in second. Without arguments second stays null.
    ESNode **cell = &call->second;
    if (peekToken() != ')') {
        do {
            *cell = newNode(',', parseAssignment());
            cell = &(*cell)->second;
        } while (peekToken() == ',' && nextToken());
    }
    expect(')');
    return call;
}

// The constant is an index into the numbers of the function being parsed, so it must be resolved
// while m_code is still the one it was read under.
ESName *ESCompiler::numberName(int constant) const
{
    return esIntern(esNumberText(m_code->numbers[size_t(constant)]));
}

ESNode *ESCompiler::parsePrimary()
{
    const int kind = nextToken();
    switch (kind) {
    case '(': {
        // Parentheses leave no node of their own; grouping shows just in the shape of the tree.
        ESNode *expression = parseExpression();
        expect(')');
        return expression;
    }
    case '[':
        return parseArrayLiteral();
    // A brace at the start of a statement never gets here, because parseStatement takes it as a
    // block.
    case '{':
        return parseObjectLiteral();
    case Number: {
        ESNode *node = newNode(Number);
        node->constant = m_tokenValue;
        return node;
    }
    case Identifier:
    case String:
        return nameNode(kind, m_tokenName);
    case This:
    case True:
    case False:
    case Null:
        return newNode(kind);
    case Function:
        return parseFunction(false);
    default:
        syntaxError(QStringLiteral("expected an expression, found ") + tokenName(kind));
    }
}

// A missing element, also after a trailing comma, is an elision.
ESNode *ESCompiler::parseArrayLiteral()
{
    ESNode *node = newNode(ArrayLiteral);
    if (peekToken() == ']') {
        nextToken();
        return node;
    }
    for (;;) {
        // The comma is only peeked at, and the read below consumes it as the separator: `[1,,2]`
        // gives 1, an elision and 2.
        ESNode *element = peekToken() == ',' ? newNode(Elision) : parseAssignment();
        node->first = newNode(',', node->first, element);
        const int kind = nextToken();
        if (kind == ']')
            return node;
        if (kind != ',')
            syntaxError(QStringLiteral("']' or ',' expected, found ") + tokenName(kind));
        if (peekToken() == ']') {
            nextToken();
            node->first = newNode(',', node->first, newNode(Elision));
            return node;
        }
    }
}

ESNode *ESCompiler::parseObjectLiteral()
{
    ESNode *node = newNode(ObjectLiteral);
    if (peekToken() == '}') {
        nextToken();
        return node;
    }
    for (;;) {
        const int kind = nextToken();
        ESName *key = nullptr;
        if (kind == Identifier || kind == String)
            key = m_tokenName;
        else if (kind == Number)
            key = numberName(m_tokenValue);
        else
            syntaxError(QStringLiteral("number, string, or identifier expected in object initialiser"));
        expect(':');
        // Properties are chained from last to first: in `{a: 1, b: 2}` the literal's first is b,
        // whose own first is a. The value is in second.
        ESNode *property = newNode(':', node->first, parseAssignment());
        property->name = key;
        node->first = property;
        if (peekToken() == ',') {
            nextToken();
            // A comma right before the closing brace is accepted and adds no property.
            if (peekToken() != '}')
                continue;
        }
        expect('}');
        return node;
    }
}

ESNode *ESCompiler::parseFunction(bool declaration)
{
    DepthGuard guard(this, MaximumNesting);
    ESName *name = nullptr;
    if (declaration || peekToken() == Identifier)
        name = expectIdentifier();
    // The function's own name is declared before the switch below, thus in the enclosing function;
    // the parameters are declared after it, in the new one.
    if (name)
        declareVariable(name, 0, true);
    expect('(');
    ESNode *const outerFunction = m_function;
    ESCode *const outerCode = m_code;
    auto code = std::make_unique<ESCode>();
    ESNode *function = newNode(Function);
    function->name = name;
    function->enclosing = outerFunction;
    function->code = code.get();
    function->codeIndex = m_context->registerCode(std::move(code));
    m_function = function;
    m_code = function->code;
    if (peekToken() != ')') {
        do {
            declareVariable(expectIdentifier(), ESProperty::Parameter | ESProperty::DontDelete, true);
        } while (peekToken() == ',' && nextToken());
    }
    expect(')');
    expect('{');
    ++m_functionDepth;
    function->first = parseStatementList('}');
    expect('}');
    --m_functionDepth;
    // Both are restored before any token behind the closing brace is read, so that what follows
    // belongs to the enclosing function again.
    m_function = outerFunction;
    m_code = outerCode;
    // Queued once its body is parsed, so the functions nested in it have been queued before it.
    pendingFunctions().push_back(function);
    if (declaration || !name)
        return function;
    // A named function expression assigns the function to its name and has it as value. A
    // declaration returns the bare function, because parseStatementList builds that assignment
    // itself.
    return newNode('=', nameNode(Identifier, name), function);
}
