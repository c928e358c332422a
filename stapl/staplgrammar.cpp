// The recursive-descent half of STAPLParser: one operation per rule, one
// token of look-ahead, errors reported and parsing continued.
#include "stapl/staplparser.h"

#include "stapl/stapllog.h"
#include "stapl/stapltokens.h"

#include <QScopeGuard>

using namespace STAPLToken;

namespace {

// Compared with '>' after each top-level item, so parsing stops at 100 errors or more; one item
// may add many before the check.
constexpr int maximumErrors = 99;

// The states that parseStop and parseWaitState accept. Both also ask isState, to tell a state not
// allowed here from a token that is no state.
bool isStopState(int token)
{
    return token == Reset || token == Idle || token == DrPause || token == IrPause;
}

// The binary operators of each expression level from 2 (tightest) to 11.
bool isOperatorOfLevel(int level, int token)
{
    switch (level) {
    case 2: return token == Multiply || token == Divide || token == Modulo;
    case 3: return token == Plus || token == Minus;
    case 4: return token == ShiftLeft || token == ShiftRight;
    case 5: return token == LessEqual || token == GreaterEqual || token == Less || token == Greater;
    case 6: return token == Equal || token == NotEqual;
    case 7: return token == BitAnd;
    case 8: return token == Xor;
    case 9: return token == BitOr;
    case 10: return token == LogicalAnd;
    case 11: return token == LogicalOr;
    default: return false;
    }
}

} // namespace

// Fills the one-token look-ahead before anything tests m_token, then reads the notes and the
// top-level items. m_program is made with the first item, so a text without any leaves it as it
// was.
void STAPLParser::parseProgram()
{
    readChar();
    nextToken();
    // Notes are checked for form but not kept. They are taken only here, ahead of the items; a
    // later one is an unexpected token.
    while (m_token == Note) {
        nextToken();
        expect(String);
        expect(String);
        expect(Semicolon);
    }
    while (m_token != EndOfFile && m_token != Crc) {
        STAPLTree *item = nullptr;
        const int token = m_token;
        if (token == Action || token == Data || token == Procedure) {
            nextToken();
            item = token == Action ? parseAction() : token == Data ? parseDataBlock() : parseProcedure();
        } else {
            reportError(QStringLiteral("unexpected token"));
            // Consuming the token guarantees progress; each stray token gets an error of its own.
            nextToken();
        }
        if (item) {
            if (!m_program)
                m_program = new STAPLTree(Sequence);
            m_program->children.append(item);
        }
        if (m_log.errorCount() > maximumErrors) {
            reportError(QStringLiteral("too many errors"));
            break;
        }
    }
}

// Reads the action's name, an optional description, which is dropped, and the list of its
// procedures. Without a name there is no node, and parseProgram resumes at the current token.
STAPLTree *STAPLParser::parseAction()
{
    QString name;
    if (!expectIdentifier(name))
        return nullptr;
    if (m_token == String)
        nextToken();
    expect(Assign);
    QList<STAPLTree *> items;
    for (;;) {
        QString procedure;
        expectIdentifier(procedure);
        int kind = PlainActionItem;
        if (m_token == Optional || m_token == Recommended) {
            kind = Optional;
            nextToken();
        }
        items.append(new STAPLTree(kind, procedure));
        if (m_token == Semicolon) {
            nextToken();
            break;
        }
        // Neither ';' nor ',' ends the list, but the action is still returned with the items read
        // so far.
        if (!expect(Comma)) {
            reportError(QStringLiteral("identifier or ';' expected"));
            break;
        }
    }
    return new STAPLTree(Action, name, items);
}

// A block is made even when its name is missing, so that its declarations are consumed here and
// not reported as stray tokens.
STAPLTree *STAPLParser::parseDataBlock()
{
    QString name;
    if (expectIdentifier(name))
        m_log.addMessage(QStringLiteral("Parsing data block '") + name + QLatin1Char('\''));
    auto *block = new STAPLDataBlock(name);
    expect(Semicolon);
    while (m_token == Boolean || m_token == Integer) {
        const int kind = m_token;
        nextToken();
        // Takes the two children out of the returned Sequence: "INTEGER I = 5;" adds an Integer
        // node and an Assign node directly to the block. resolveUses looks only at direct
        // children, so the wrapper must not stay.
        block->children.append(parseDeclaration(kind)->children);
    }
    expect(EndData);
    expect(Semicolon);
    return block;
}

STAPLTree *STAPLParser::parseProcedure()
{
    QString name;
    if (expectIdentifier(name))
        m_log.addMessage(QStringLiteral("Parsing procedure '") + name + QLatin1Char('\''));
    STAPLTree *uses = nullptr;
    if (m_token == Uses) {
        nextToken();
        for (;;) {
            QString used;
            expectIdentifier(used);
            // Each new node takes the earlier chain as child 0: "USES A, B" gives B with child A.
            // The procedure holds the head, thus the last name, or null without USES.
            uses = new STAPLTree(Uses, used, QList<STAPLTree *>{uses});
            if (m_token != Comma)
                break;
            nextToken();
        }
    }
    expect(Semicolon);
    STAPLTree *body = parseStatements();
    expect(EndProc);
    expect(Semicolon);
    return new STAPLProcedure(name, uses, body);
}

// Must agree with the cases of parseStatement. A word missing here ends the statement list early,
// while closing words such as ENDPROC, NEXT or WEND must stay out so that the enclosing rule sees
// them.
bool STAPLParser::statementStarts(int token) const
{
    switch (token) {
    case Identifier: case Boolean: case Call: case DrScan: case DrStop: case Exit: case For:
    case Goto: case If: case Integer: case IrScan: case IrStop: case PostDr: case PostIr:
    case PreDr: case PreIr: case Print: case State: case Wait: case Begin: case While: case Repeat:
        return true;
    default:
        return false;
    }
}

// Returns null when no statement stands here, so bodies may be null.
STAPLTree *STAPLParser::parseStatements()
{
    STAPLTree *sequence = nullptr;
    while (statementStarts(m_token)) {
        STAPLTree *statement = parseStatement();
        if (!sequence)
            sequence = new STAPLTree(Sequence);
        // The statement may be null, for a WAIT or after an error; whoever walks a sequence must
        // allow null children.
        sequence->children.append(statement);
    }
    return sequence;
}

// Counts one level of nesting; beyond the limit the parse is abandoned at
// the end of the text, so that nothing is read past it and no frame more is
// taken. The caller undoes the count when it returns.
bool STAPLParser::enterNesting()
{
    ++m_parseDepth;
    // A depth equal to the limit still passes; the first level beyond it fails.
    if (m_parseDepth <= maximumParseDepth)
        return true;
    reportError(QStringLiteral("nesting too deep"));
    m_abandoned = true;
    skipToEnd();
    return false;
}

// Resynchronizes after a bad statement. The end-of-file test keeps it from looping when no
// semicolon follows.
void STAPLParser::skipPastSemicolon()
{
    while (m_token != Semicolon && m_token != EndOfFile)
        nextToken();
    if (m_token == Semicolon)
        nextToken();
}

STAPLTree *STAPLParser::parseStatement()
{
    // Set up before the call because enterNesting counts the level even when it refuses it; every
    // return path then restores the depth.
    const auto leave = qScopeGuard([this] { --m_parseDepth; });
    if (!enterNesting())
        return nullptr;
    // Kept because nextToken replaces m_token, and the rules shared by the DR and IR forms need to
    // know which word started them.
    const int token = m_token;
    switch (token) {
    case Identifier:
        return parseAssignmentOrLabel();
    case Boolean:
    case Integer:
        nextToken();
        return parseDeclaration(token);
    case Call:
        nextToken();
        return parseCall();
    case DrScan:
    case IrScan:
        nextToken();
        return parseScan(token);
    case DrStop:
    case IrStop:
        nextToken();
        return parseStop(token);
    case Exit: {
        nextToken();
        STAPLTree *value = parseExpression(11);
        expect(Semicolon);
        return new STAPLTree(Exit, QList<STAPLTree *>{value});
    }
    case For:
        nextToken();
        return parseFor();
    case Goto:
        nextToken();
        return parseGoto();
    case If:
        nextToken();
        return parseIf();
    case PostDr:
    case PostIr:
    case PreDr:
    case PreIr:
        nextToken();
        return parsePadding(token);
    case Print:
        nextToken();
        return parsePrint();
    case State:
        nextToken();
        return parseState();
    case Begin: {
        nextToken();
        // BEGIN leaves no node of its own: the block is its Sequence, or null when empty, and
        // opens no new scope.
        STAPLTree *statements = parseStatements();
        expect(End);
        expect(Semicolon);
        return statements;
    }
    case While:
        nextToken();
        return parseWhile();
    case Repeat:
        nextToken();
        return parseRepeat();
    case Wait:
        nextToken();
        parseWait();
        return nullptr;
    case Push:
    case Pop:
        nextToken();
        return nullptr;
    default:
        reportError(QStringLiteral("bad statement"));
        skipPastSemicolon();
        return nullptr;
    }
}

STAPLTree *STAPLParser::parseAssignmentOrLabel()
{
    // Saved before advancing, since only the token after the name tells a label from an
    // assignment.
    const QString name = m_tokenText;
    nextToken();
    if (m_token == Colon) {
        nextToken();
        // A label takes no semicolon; what follows it is a separate statement.
        return new STAPLTree(Label, name);
    }
    STAPLTree *target = new STAPLTree(Identifier, name);
    if (m_token == LeftBracket) {
        nextToken();
        target = parseIndex(target);
    }
    expect(Assign);
    STAPLTree *value = parseExpression(11);
    expect(Semicolon);
    return new STAPLTree(Assign, {target, value});
}

// Returns a Sequence of the declaration and an assignment of its initial value, so every variable
// gets one. "INTEGER A[4];" gives the Integer node A with child 4, then an Assign of
// EmptyIntegerArray to all of A. The caller has already consumed the type word and passes it as
// the kind.
STAPLTree *STAPLParser::parseDeclaration(int kind)
{
    QString name;
    expectIdentifier(name);
    STAPLTree *size = nullptr;
    const bool isArray = m_token == LeftBracket;
    if (isArray) {
        nextToken();
        size = parseExpression(11);
        expect(RightBracket);
    }
    STAPLTree *initial = nullptr;
    if (m_token == Assign) {
        nextToken();
        initial = parseExpression(11);
    } else if (isArray) {
        // A node without a literal stands for the default array contents; a scalar of either type
        // starts at 0.
        initial = new STAPLTree(kind == Boolean ? BitVector : EmptyIntegerArray);
    } else {
        initial = new STAPLTree(Number, qint32(0));
    }
    expect(Semicolon);
    auto *declaration = new STAPLTree(kind, name, QList<STAPLTree *>{size});
    STAPLTree *target = new STAPLTree(Identifier, name);
    // A Range without children means the whole array, the same shape parseIndex builds for empty
    // brackets.
    if (isArray)
        target = new STAPLTree(LeftBracket, {target, new STAPLTree(Range)});
    return new STAPLTree(Sequence, {declaration, new STAPLTree(Assign, {target, initial})});
}

// Precedence by recursion: each level reads its operands one level tighter and loops over its own
// operators. In 2 + 3 * 4 level 3 reads 2, then gets 3 * 4 whole from level 2. Callers pass 11,
// the loosest level, for a full expression.
STAPLTree *STAPLParser::parseExpression(int level)
{
    if (level == 0)
        return parsePrimary();
    if (level == 1) {
        // At most one unary operator is taken, and its operand is a primary; a second one in a row
        // is a bad expression unless parenthesized.
        if (m_token != Not && m_token != Complement)
            return parsePrimary();
        const int op = m_token;
        nextToken();
        return new STAPLTree(op, QList<STAPLTree *>{parsePrimary()});
    }
    STAPLTree *left = parseExpression(level - 1);
    while (isOperatorOfLevel(level, m_token)) {
        const int op = m_token;
        nextToken();
        STAPLTree *right = parseExpression(level - 1);
        // Making the result the new left operand groups from the left: 8 - 3 - 2 becomes (8 - 3) -
        // 2, which is 3. Either operand may be null after an error.
        left = new STAPLTree(op, {left, right});
    }
    return left;
}

STAPLTree *STAPLParser::parsePrimary()
{
    switch (m_token) {
    case Identifier: {
        STAPLTree *node = new STAPLTree(Identifier, m_tokenText);
        nextToken();
        if (m_token == LeftBracket) {
            nextToken();
            node = parseIndex(node);
        }
        return node;
    }
    case BitVector: {
        STAPLValue literal;
        literal.type = STAPLValue::BooleanArray;
        literal.elements = m_literal;
        STAPLTree *node = new STAPLTree(BitVector, literal);
        nextToken();
        return node;
    }
    case Number: {
        STAPLTree *node = new STAPLTree(Number, qint32(m_number));
        nextToken();
        return node;
    }
    // Parentheses recurse through all levels again, so they count as nesting just as statements
    // do. They leave no node; the grouping shows only in the shape of the tree.
    case LeftParen: {
        const auto leave = qScopeGuard([this] { --m_parseDepth; });
        if (!enterNesting())
            return nullptr;
        nextToken();
        STAPLTree *inner = parseExpression(11);
        expect(RightParen);
        return inner;
    }
    default:
        // The offending token is not consumed, so that a ';' or ')' standing here is still found
        // by the caller's expect.
        reportError(QStringLiteral("bad expression"));
        return nullptr;
    }
}

// Called with the opening bracket consumed. The result has the array as child 0 and, as child 1,
// an empty Range, a Range of two bounds or a plain index expression.
STAPLTree *STAPLParser::parseIndex(STAPLTree *array)
{
    // Tested first, because parseExpression would report the closing bracket as a bad expression.
    if (m_token == RightBracket) {
        nextToken();
        return new STAPLTree(LeftBracket, {array, new STAPLTree(Range)});
    }
    STAPLTree *index = parseExpression(11);
    if (m_token == Range) {
        nextToken();
        STAPLTree *second = parseExpression(11);
        index = new STAPLTree(Range, {index, second});
    }
    expect(RightBracket);
    return new STAPLTree(LeftBracket, {array, index});
}

// Reads a full expression and then looks at its root: A or A[2] passes, A + 1 is reported because
// its root is Plus. The node is returned even after the error, so callers can go on building their
// own.
STAPLTree *STAPLParser::parseVariable()
{
    STAPLTree *node = parseExpression(11);
    if (!node || (node->kind != Identifier && node->kind != LeftBracket))
        reportError(QStringLiteral("variable expected"));
    return node;
}

// The node has four fixed places: length, data, capture, compare. An absent part is null and never
// shifts the others.
STAPLTree *STAPLParser::parseScan(int kind)
{
    STAPLTree *length = parseExpression(11);
    expect(Comma);
    STAPLTree *data = parseExpression(11);
    STAPLTree *capture = nullptr;
    STAPLTree *compare = nullptr;
    if (m_token == Comma) {
        nextToken();
        if (m_token == Compare) {
            nextToken();
            compare = parseCompare();
        } else if (m_token == Capture) {
            nextToken();
            capture = new STAPLTree(Capture, QList<STAPLTree *>{parseVariable()});
            // COMPARE may follow CAPTURE but not the other way round: after a comparison only the
            // semicolon is accepted.
            if (m_token == Comma) {
                nextToken();
                expect(Compare);
                compare = parseCompare();
            }
        } else {
            reportError(QStringLiteral("expected 'CAPTURE' or 'COMPARE'"));
        }
    }
    expect(Semicolon);
    return new STAPLTree(kind, {length, data, capture, compare});
}

// All three parts are required, and the last must be a variable because it receives the outcome.
STAPLTree *STAPLParser::parseCompare()
{
    STAPLTree *expected = parseExpression(11);
    expect(Comma);
    STAPLTree *mask = parseExpression(11);
    expect(Comma);
    STAPLTree *result = parseVariable();
    return new STAPLTree(Compare, {expected, mask, result});
}

STAPLTree *STAPLParser::parseStop(int kind)
{
    // The fallback after an error, so the node has a state child in every case.
    int state = Idle;
    if (isStopState(m_token)) {
        state = m_token;
        nextToken();
    } else if (isState(m_token)) {
        reportError(QStringLiteral("invalid stop state"));
    } else {
        reportError(QStringLiteral("expected JTAG state machine state"));
        // A semicolon is left for the expect below; any other token is skipped as the mistaken
        // state.
        if (m_token != Semicolon)
            nextToken();
    }
    expect(Semicolon);
    return new STAPLTree(kind, QList<STAPLTree *>{new STAPLTree(state)});
}

STAPLTree *STAPLParser::parsePadding(int kind)
{
    STAPLTree *length = parseExpression(11);
    // Stays null when only a length is given, so the node still has two children.
    STAPLTree *data = nullptr;
    if (m_token == Comma) {
        nextToken();
        data = parseExpression(11);
    }
    expect(Semicolon);
    return new STAPLTree(kind, {length, data});
}

STAPLTree *STAPLParser::parseState()
{
    STAPLTree *chain = nullptr;
    if (!isState(m_token))
        reportError(QStringLiteral("bad state requested"));
    while (isState(m_token)) {
        // The newest state takes the earlier ones as its child, so the last state named is
        // outermost. To visit them in the order of the text, a reader must start at the innermost
        // node.
        chain = new STAPLTree(m_token, QList<STAPLTree *>{chain});
        nextToken();
    }
    expect(Semicolon);
    return new STAPLTree(State, QList<STAPLTree *>{chain});
}

STAPLTree *STAPLParser::parsePrint()
{
    QList<STAPLTree *> items;
    // A PRINT without items is valid and gives a node with no children.
    if (m_token != Semicolon) {
        for (;;) {
            // Strings are handled here because parsePrimary does not accept them; they can be
            // items but not operands.
            if (m_token == String) {
                items.append(new STAPLTree(String, m_tokenText));
                nextToken();
            } else {
                items.append(parseExpression(11));
            }
            if (m_token != Comma)
                break;
            nextToken();
        }
    }
    expect(Semicolon);
    return new STAPLTree(Print, items);
}

STAPLTree *STAPLParser::parseFor()
{
    QString name;
    expectIdentifier(name);
    STAPLTree *variable = new STAPLTree(Identifier, name);
    expect(Assign);
    STAPLTree *start = parseExpression(11);
    expect(To);
    STAPLTree *end = parseExpression(11);
    STAPLTree *step = nullptr;
    if (m_token == Step) {
        nextToken();
        step = parseExpression(11);
    } else {
        // An explicit 1 spares readers of the node a special case for a missing STEP. The five
        // children keep their places, with a null body for an empty loop.
        step = new STAPLTree(Number, qint32(1));
    }
    expect(Semicolon);
    STAPLTree *body = parseStatements();
    expect(Next);
    QString nextName; // required, but not compared with the loop variable
    expectIdentifier(nextName);
    expect(Semicolon);
    return new STAPLTree(For, {variable, start, end, step, body});
}

STAPLTree *STAPLParser::parseWhile()
{
    STAPLTree *condition = parseExpression(11);
    expect(Semicolon);
    STAPLTree *body = parseStatements();
    expect(Wend);
    expect(Semicolon);
    // The condition is child 0 here, but child 1 in the Repeat node: each follows the order of the
    // text.
    return new STAPLTree(While, {condition, body});
}

STAPLTree *STAPLParser::parseRepeat()
{
    expect(Semicolon);
    STAPLTree *body = parseStatements();
    expect(Until);
    STAPLTree *condition = parseExpression(11);
    expect(Semicolon);
    return new STAPLTree(Repeat, {body, condition});
}

STAPLTree *STAPLParser::parseIf()
{
    STAPLTree *condition = parseExpression(11);
    expect(Then);
    // No semicolon is expected after it, as the inner statement consumes its own. The result may
    // be null, for instance for a WAIT.
    STAPLTree *thenStatement = parseStatement();
    STAPLTree *elseStatement = nullptr;
    // An ELSE goes to the nearest open IF, because the inner parseIf sees it first.
    if (m_token == Else) {
        nextToken();
        // In an ELSE IF chain every further IF is parsed within the previous one and uses up a
        // level of maximumParseDepth.
        elseStatement = parseStatement();
    }
    return new STAPLTree(If, {condition, thenStatement, elseStatement});
}

// Stores only the name, as the label may stand further down; checkUndeclared looks it up once the
// procedure is complete.
STAPLTree *STAPLParser::parseGoto()
{
    QString label;
    expectIdentifier(label);
    expect(Semicolon);
    return new STAPLTree(Goto, label);
}

STAPLTree *STAPLParser::parseCall()
{
    QString procedure;
    expectIdentifier(procedure);
    expect(Semicolon);
    // Only the name is kept; checkUndeclared later looks for it among the procedures of the
    // context, which resolveUses fills from USES.
    return new STAPLTree(Call, procedure);
}

// Reads a state of a WAIT statement when one stands here; false when none does.
bool STAPLParser::parseWaitState(const QString &message)
{
    if (!isState(m_token))
        return false;
    if (!isStopState(m_token))
        reportError(message);
    // A state that is not allowed is consumed as well, so the rest of the statement can still be
    // parsed; true means a token was taken.
    nextToken();
    return true;
}

// WAIT [wait-state ,] expression CYCLES [, expression USEC] | expression USEC
// [[,] end-state] ;  The statement makes no node: waiting has no effect on
// the port.
void STAPLParser::parseWait()
{
    if (parseWaitState(QStringLiteral("invalid wait-state for WAIT"))) {
        // A wait-state alone is accepted as a complete statement.
        if (m_token == Semicolon) {
            nextToken();
            return;
        }
        expect(Comma);
    }
    // The tree is dropped, so names used in a WAIT never reach checkUndeclared.
    parseExpression(11);
    if (m_token == Cycles) {
        nextToken();
        if (m_token == Semicolon) {
            nextToken();
            return;
        }
        expect(Comma);
        // The comma may lead to a time or to the end-state: "10 CYCLES, IDLE" goes straight to the
        // state below, while "10 CYCLES, 5 USEC, IDLE" reads the time first.
        if (!isState(m_token)) {
            parseExpression(11);
            expect(Usec);
        }
    } else {
        expect(Usec);
    }
    if (m_token == Comma)
        nextToken();
    // The result is ignored because the end-state is optional; without one, nothing is consumed.
    parseWaitState(QStringLiteral("invalid end-state for WAIT"));
    expect(Semicolon);
}
