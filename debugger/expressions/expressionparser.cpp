/*
 * Reads expression text through the lexer, which holds one current token, and builds the node tree
 * that evaluate() then asks for its value. Control runs from parse through parseBinary, one call
 * per binding level, down to parseUnary, which joins a primary to its postfixes; parentheses,
 * subscripts and sizeof start again at the loosest level, -4. A method that succeeds leaves the
 * lexer on the first token it did not use, so a token's text has to be read before next() moves
 * on. Casts and sizeof read types through parseDeclaredType, which relies on isTypeName and
 * isTemplateName to tell types from variables. The lexer and both counters serve the whole parse,
 * so one parser handles one text at a time.
 */
#include "debugger/expressions/expressionparser.h"

#include "debugger/expressions/declaredtype.h"
#include "debugger/expressions/expression.h"
#include "debugger/expressions/lexer.h"
#include "debugger/expressions/operatorexpressions.h"
#include "debugger/expressions/parserexception.h"

// Counts the grammar's recursion: every cycle of it passes parseUnary.
class ExpressionParser::DepthGuard
{
public:
    // Entry number 256 is still accepted and number 257 throws. A constructor that throws gets no
    // destructor call, so the count is taken back here before tooDeep(); the guards further out
    // then undo their own steps as the stack unwinds.
    explicit DepthGuard(int &depth) : m_depth(depth)
    {
        if (++m_depth > maximumDepth) {
            --m_depth;
            tooDeep();
        }
    }
    ~DepthGuard() { --m_depth; }
    // A copy would decrement the shared counter a second time when destroyed.
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

private:
    // Refers to the parser's own counter, so nested guards all count in the same place.
    int &m_depth;
};

// Defined here rather than in the header, which only forward-declares the classes it points to.
ExpressionParser::~ExpressionParser() = default;

void ExpressionParser::tooDeep()
{
    throw ParserException(QStringLiteral("expression too deeply nested"));
}

// Parse methods create their nodes through this function, which hands each one the parser as its
// first constructor argument. The counter counts nodes made since parse() began and is not lowered
// when one is freed: node 4096 is accepted, node 4097 throws.
template<class T, class... Arguments>
ExpressionParser::Node ExpressionParser::make(Arguments &&...arguments)
{
    if (++m_nodes > maximumNodes)
        tooDeep();
    return std::make_unique<T>(this, std::forward<Arguments>(arguments)...);
}

std::unique_ptr<Expression> ExpressionParser::parse(const QString &text, int *endColumn)
{
    if (text.isEmpty())
        return nullptr;
    // An earlier parse may have ended in an exception, and m_nodes is never lowered otherwise, so
    // both counters start afresh for each text.
    m_depth = 0;
    m_nodes = 0;
    // Parsing starts by looking at tokenType without calling next(), so setText has to leave the
    // first token current.
    lexer->setText(text);
    Node root = parseBinary(-4);
    // Written only after a successful parse: for an empty text or after a syntax error the
    // caller's variable keeps its old value.
    if (endColumn)
        *endColumn = lexer->positions.empty() ? 0 : lexer->positions.front();
    return root;
}

// The tree is owned here and freed on return, after the value has been computed. Exceptions from
// parsing and from evaluating both pass through to the caller.
DebugValue ExpressionParser::evaluate(const QString &text, int *endColumn)
{
    const Node root = parse(text, endColumn);
    return root ? root->evaluate() : DebugValue();
}

// This and the following definitions are the defaults for a debugger that does not override them.
// The two queries answer no, while the operations throw. Parsing itself calls none of them, so an
// expression using such an operation still yields a tree.
bool ExpressionParser::isPointer(MarkerType *)
{
    return false;
}

bool ExpressionParser::isArray(MarkerType *)
{
    return false;
}

DebugValue ExpressionParser::addressOf(MarkerType *)
{
    throw ParserException(QStringLiteral("addressof not implemented"));
}

DebugValue ExpressionParser::sizeOfValue(MarkerType *)
{
    throw ParserException(QStringLiteral("sizeof expression not implemented"));
}

DebugValue ExpressionParser::sizeOfType(const BaseType &)
{
    throw ParserException(QStringLiteral("sizeof(typename) not implemented"));
}

DebugValue ExpressionParser::addressOfLine(const QString &, int)
{
    throw ParserException(QStringLiteral("addressof not implemented"));
}

DebugValue ExpressionParser::call(MarkerType *, const QList<DebugValue> &)
{
    throw ParserException(QStringLiteral("function calling not implemented"));
}

DebugValue ExpressionParser::pointerAdd(MarkerType *, qint64)
{
    throw ParserException(QStringLiteral("addressof not implemented"));
}

DebugValue ExpressionParser::symbolAt(MarkerType *)
{
    throw ParserException(QStringLiteral("symbolat not implemented"));
}

// Checks without moving, so that the caller can still read the token's text or number;
// expectAndSkip is for punctuation whose text is not needed.
void ExpressionParser::expect(int tokenType, const char *message)
{
    if (lexer->tokenType != tokenType)
        throw ParserException(QString::fromLatin1(message));
}

void ExpressionParser::expectAndSkip(int tokenType, const char *message)
{
    expect(tokenType, message);
    lexer->next();
}

// Handles the operators of one level, with operands read one level tighter; level 9 is the
// tightest and takes its operands from parseUnary. For "a - b - c" the loop first makes a - b,
// then uses that node as the left side of - c, giving (a - b) - c.
ExpressionParser::Node ExpressionParser::parseBinary(int level)
{
    auto operand = [this, level] { return level == 9 ? parseUnary() : parseBinary(level + 1); };
    Node left = operand();
    // The end of the text stops the loop whatever level it carries. A token whose level lies
    // outside -4 to 9, such as the 10 set after a template name, matches no call in the chain and
    // so ends the whole binary expression.
    while (lexer->tokenType != TOKEN_EOL && lexer->tokenLevel == level) {
        // The code is saved because reading the right operand replaces the lexer's current token.
        const int code = lexer->tokenType;
        lexer->next();
        Node right = operand();
        left = binaryNode(code, std::move(left), std::move(right));
    }
    return left;
}

// Takes ownership of both operands. The operator's level has already done its work in parseBinary,
// so only the token code matters here.
ExpressionParser::Node ExpressionParser::binaryNode(int code, Node left, Node right)
{
    // A compound assignment a op= b assigns a op b to a copy of a.
    auto compound = [this, &left, &right](auto operatorNode) -> Node {
        // The copy has to be taken before left is moved into the operator node. For "x += 2" the
        // copy becomes the target and the original the operand: x = (x + 2).
        Node target = left->duplicate();
        using Operator = typename decltype(operatorNode)::type;
        Node value = make<Operator>(std::move(left), std::move(right));
        return make<AssignExpression>(std::move(target), std::move(value));
    };
    switch (code) {
    case TOKEN_STAR: return make<MultiplyExpression>(std::move(left), std::move(right));
    case TOKEN_SLASH: return make<DivideExpression>(std::move(left), std::move(right));
    case TOKEN_MOD: return make<ModExpression>(std::move(left), std::move(right));
    case TOKEN_PLUS: return make<PlusExpression>(std::move(left), std::move(right));
    case TOKEN_MINUS: return make<MinusExpression>(std::move(left), std::move(right));
    case TOKEN_LSHIFT: return make<LshiftExpression>(std::move(left), std::move(right));
    case TOKEN_RSHIFT: return make<RshiftExpression>(std::move(left), std::move(right));
    case TOKEN_LT: return make<LtExpression>(std::move(left), std::move(right));
    case TOKEN_LE: return make<LeExpression>(std::move(left), std::move(right));
    case TOKEN_GT: return make<GtExpression>(std::move(left), std::move(right));
    case TOKEN_GE: return make<GeExpression>(std::move(left), std::move(right));
    case TOKEN_EQ: return make<EqExpression>(std::move(left), std::move(right));
    case TOKEN_NE: return make<NeExpression>(std::move(left), std::move(right));
    case TOKEN_BITAND: return make<BitAndExpression>(std::move(left), std::move(right));
    case TOKEN_BITXOR: return make<BitXorExpression>(std::move(left), std::move(right));
    case TOKEN_BITOR: return make<BitOrExpression>(std::move(left), std::move(right));
    case TOKEN_LOGAND: return make<LogicalAndExpression>(std::move(left), std::move(right));
    case TOKEN_LOGOR: return make<LogicalOrExpression>(std::move(left), std::move(right));
    case TOKEN_ASSIGN: return make<AssignExpression>(std::move(left), std::move(right));
    // type_identity carries the operator class into the lambda as an empty value, so no node is
    // constructed merely to name its type.
    case TOKEN_PLUS_ASSIGN: return compound(std::type_identity<PlusExpression>());
    case TOKEN_MINUS_ASSIGN: return compound(std::type_identity<MinusExpression>());
    case TOKEN_STAR_ASSIGN: return compound(std::type_identity<MultiplyExpression>());
    case TOKEN_DIV_ASSIGN: return compound(std::type_identity<DivideExpression>());
    case TOKEN_MOD_ASSIGN: return compound(std::type_identity<ModExpression>());
    case TOKEN_RSHIFT_ASSIGN: return compound(std::type_identity<RshiftExpression>());
    case TOKEN_LSHIFT_ASSIGN: return compound(std::type_identity<LshiftExpression>());
    case TOKEN_BITAND_ASSIGN: return compound(std::type_identity<BitAndExpression>());
    case TOKEN_BITXOR_ASSIGN: return compound(std::type_identity<BitXorExpression>());
    case TOKEN_BITOR_ASSIGN: return compound(std::type_identity<BitOrExpression>());
    // Reached by a token that has a binary level but no node class listed above. Both operands
    // have been read by then and are freed as the exception leaves.
    default: throw ParserException(QStringLiteral("operator not supported"));
    }
}

// Postfixes are applied to the primary before returning, and prefix operators read their operand
// through this method, so postfixes bind tighter: "-a[0]" negates a[0].
ExpressionParser::Node ExpressionParser::parseUnary()
{
    // Lives until the postfixes are done too, so expressions nested in subscripts and call
    // arguments count towards the depth as well as parentheses and prefixes.
    const DepthGuard guard(m_depth);
    return parsePostfix(parsePrimary());
}

// Prefix operators are handled here as well as constants and names. Each case steps past what it
// used, so the caller continues with the following token.
ExpressionParser::Node ExpressionParser::parsePrimary()
{
    switch (lexer->tokenType) {
    case TOKEN_INTEGER: {
        Node node = make<IntegerConstantExpression>(DebugValue(lexer->currentInteger(), 8));
        lexer->next();
        return node;
    }
    case TOKEN_HEXINTEGER:
    case TOKEN_BININTEGER: {
        // The conversion to signed keeps the bit pattern, so a value with the top bit set turns
        // negative: 0xFFFFFFFFFFFFFFFF becomes -1.
        Node node = make<IntegerConstantExpression>(DebugValue(qint64(lexer->currentUnsigned()), 8));
        lexer->next();
        return node;
    }
    case TOKEN_FLOAT: {
        Node node = make<FloatConstantExpression>(DebugValue(8, lexer->currentFloat()));
        lexer->next();
        return node;
    }
    case TOKEN_STRING: {
        const QString text = lexer->currentText();
        // The token's text includes its delimiters; a five-character "abc" with quotes gives
        // mid(1, 3), which is abc. Empty quotes give mid(1, 0), an empty string.
        Node node = make<StringConstantExpression>(DebugValue(text.mid(1, text.size() - 2), 0, 0));
        lexer->next();
        return node;
    }
    case TOKEN_IDENT:
        // The lexer delivers these three words as ordinary identifiers, so they are compared
        // before names are looked at. Members after a dot go straight to parseIdentifier and may
        // therefore bear these names.
        if (lexer->currentIs(QStringLiteral("sizeof")))
            return parseSizeof();
        if (lexer->currentIs(QStringLiteral("addressof")))
            return parseAddressofLine();
        if (lexer->currentIs(QStringLiteral("symbolat")))
            return parseSymbolAt();
        return parseIdentifier();
    case TOKEN_REGISTER: {
        // Drops the token's first character, leaving the bare register name.
        Node node = make<RegisterExpression>(lexer->currentText().mid(1));
        lexer->next();
        return node;
    }
    // A leading "::" starts with no outer names, so "::a::b" becomes one scoped identifier with
    // the names a and b.
    case TOKEN_COLONCOLON: return parseScopedIdentifier(QStringList());
    case TOKEN_LPAREN: return parseParenthesised();
    case TOKEN_INCREMENT:
    case TOKEN_DECREMENT: {
        // Remembered now, because next() overwrites tokenType.
        const bool increment = lexer->tokenType == TOKEN_INCREMENT;
        lexer->next();
        return parseStep(parseUnary(), increment);
    }
    case TOKEN_BITNOT: lexer->next(); return make<BitNotExpression>(parseUnary());
    case TOKEN_LOGNOT: lexer->next(); return make<LogicalNotExpression>(parseUnary());
    case TOKEN_MINUS: lexer->next(); return make<NegateExpression>(parseUnary());
    case TOKEN_BITAND: lexer->next(); return make<AddressofExpression>(parseUnary());
    case TOKEN_STAR: {
        // A dereference reads element 0.
        lexer->next();
        Node operand = parseUnary();
        return make<LeftSquareBracketExpression>(std::move(operand),
                                                 make<ConstantExpression>(DebugValue(quint64(0), 2)));
    }
    // Unary plus leaves no node in the tree.
    case TOKEN_PLUS: lexer->next(); return parseUnary();
    // Also catches a missing operand: in "a +" the right operand starts at the end of the text and
    // ends up here.
    default: throw ParserException(QLatin1String("unexpected token ") + lexer->tokenName());
    }
}

// The node takes either an expression or a type, and the other argument is null.
ExpressionParser::Node ExpressionParser::parseSizeof()
{
    lexer->next();
    if (lexer->tokenType != TOKEN_LPAREN)
        return make<SizeofExpression>(parseBinary(-4), nullptr);
    lexer->next();
    // A name that is a type may also begin an expression ("sizeof(inner.c)"
    // where a variable has its structure's tag name): when no ')' follows
    // such a name, the text is read again as an expression.
    const Lexer::State start = lexer->state();
    Node node;
    std::unique_ptr<BaseType> type = parseDeclaredType();
    // A built-in, pointer, array, struct or register type is final even without a ')' next, so
    // "sizeof(int x)" fails below. Only a plain user type may turn out to be a variable: in
    // "sizeof(node.next)" the dot after node sends the text to the other branch.
    if (type && (lexer->tokenType == TOKEN_RPAREN || !dynamic_cast<UserType *>(type.get()))) {
        node = make<SizeofExpression>(nullptr, std::move(type));
    } else {
        // Needed for a null type as well, since parseUserTypeName may have read template tokens
        // before giving up.
        lexer->restore(start);
        node = make<SizeofExpression>(parseBinary(-4), nullptr);
    }
    expectAndSkip(TOKEN_RPAREN, "')' expected");
    return node;
}

ExpressionParser::Node ExpressionParser::parseAddressofLine()
{
    lexer->next();
    expectAndSkip(TOKEN_LPAREN, "'(' expected");
    expect(TOKEN_STRING, "string expected");
    // Copied while the token is current; the quotes are cut off when the node is made.
    const QString string = lexer->currentText();
    lexer->next();
    expectAndSkip(TOKEN_COMMA, "',' expected");
    expect(TOKEN_INTEGER, "int expected");
    const int line = int(lexer->currentInteger());
    lexer->next();
    expectAndSkip(TOKEN_RPAREN, "')' expected");
    return make<AddressofLineExpression>(string.mid(1, string.size() - 2), line);
}

ExpressionParser::Node ExpressionParser::parseSymbolAt()
{
    lexer->next();
    expectAndSkip(TOKEN_LPAREN, "'(' expected");
    // The operand is a unary expression, so a sum needs parentheses of its own: symbolat((a + b)).
    Node operand = parseUnary();
    expectAndSkip(TOKEN_RPAREN, "')' expected");
    return make<SymbolAtExpression>(std::move(operand));
}

ExpressionParser::Node ExpressionParser::parseParenthesised()
{
    lexer->next();
    // A cast is tried first because both forms begin with '('. When one is found, parseCast has
    // already taken its ')' and operand, so nothing is left to skip.
    if (Node cast = parseCast())
        return cast;
    Node inner = parseBinary(-4);
    expectAndSkip(TOKEN_RPAREN, "')' expected");
    return inner;
}

// Serves the prefix and the postfix forms with the same tree: x++ and ++x both become x = x + 1.
ExpressionParser::Node ExpressionParser::parseStep(Node target, bool increment)
{
    // Must precede the moves below, which leave target empty.
    Node copy = target->duplicate();
    Node one = make<IntegerConstantExpression>(DebugValue(qint64(1), 8));
    Node value = increment ? make<PlusExpression>(std::move(target), std::move(one))
                           : make<MinusExpression>(std::move(target), std::move(one));
    return make<AssignExpression>(std::move(copy), std::move(value));
}

// Wraps the expression from left to right, each postfix taking the result so far as its object:
// "a.b[1](c)" becomes a call of element 1 of member b of a.
ExpressionParser::Node ExpressionParser::parsePostfix(Node expression)
{
    for (;;) {
        switch (lexer->tokenType) {
        // Reached after a plain name, so "A::b" is the same node as "A.b". Template names take
        // their "::" in parseIdentifier before control gets here.
        case TOKEN_COLONCOLON:
            lexer->next();
            expression = make<DotExpression>(std::move(expression), parseIdentifier());
            break;
        case TOKEN_LPAREN: expression = parseCall(std::move(expression)); break;
        case TOKEN_LBRACK: expression = parseSubscript(std::move(expression)); break;
        case TOKEN_DOT:
        // A dot and an arrow build the same node.
        case TOKEN_POINTSAT:
            lexer->next();
            // Pointer-to-member access arrives as two tokens, the dot or arrow and then a star.
            if (lexer->tokenType == TOKEN_STAR) {
                lexer->next();
                expression = make<PtrToMemberExpression>(std::move(expression), parseIdentifier());
            } else {
                expression = make<DotExpression>(std::move(expression), parseIdentifier());
            }
            break;
        case TOKEN_INCREMENT:
        case TOKEN_DECREMENT: {
            const bool increment = lexer->tokenType == TOKEN_INCREMENT;
            lexer->next();
            expression = parseStep(std::move(expression), increment);
            break;
        }
        // The token is left unread, for parseBinary or for whoever expects a closing bracket.
        default: return expression;
        }
    }
}

ExpressionParser::Node ExpressionParser::parseCall(Node function)
{
    // Commas between arguments are optional, and one may trail.
    lexer->next();
    std::vector<Node> arguments;
    // "f()" gives an empty list. The end of the text cannot keep the loop running, because
    // parseUnary throws on it; a second comma in a row is refused the same way.
    while (lexer->tokenType != TOKEN_RPAREN) {
        // As commas may be missing, an argument extends only as far as a unary expression; a
        // binary one needs its own parentheses.
        arguments.push_back(parseUnary());
        if (lexer->tokenType == TOKEN_COMMA)
            lexer->next();
    }
    lexer->next();
    return make<CallExpression>(std::move(function), std::move(arguments));
}

ExpressionParser::Node ExpressionParser::parseSubscript(Node expression)
{
    lexer->next();
    Node first = parseBinary(-4);
    // A colon turns the index into the first bound of a slice, as in a[2:5]. It has to lie outside
    // the levels of parseBinary, or the first bound would swallow it.
    if (lexer->tokenType == TOKEN_COLON) {
        lexer->next();
        Node last = parseBinary(-4);
        expectAndSkip(TOKEN_RBRACK, "expected ']'");
        return make<ArraySliceExpression>(std::move(expression), std::move(first), std::move(last));
    }
    expectAndSkip(TOKEN_RBRACK, "expected ']'");
    return make<LeftSquareBracketExpression>(std::move(expression), std::move(first));
}

// The current token must be a name, which also makes this the check for what follows a dot, an
// arrow or "::".
ExpressionParser::Node ExpressionParser::parseIdentifier()
{
    expect(TOKEN_IDENT, "identifier expected");
    if (!isTemplateName(lexer->currentText())) {
        // A "::" after a plain name is a member access, read as a postfix.
        Node node = make<IdentifierExpression>(lexer->currentText());
        lexer->next();
        return node;
    }
    // Returns with the lexer already past the name, so no next() follows here. "list<int>::size"
    // gives the scoped names list<int> and size.
    const QString name = parseTemplateName();
    if (lexer->tokenType == TOKEN_COLONCOLON)
        return parseScopedIdentifier(QStringList{name});
    return make<IdentifierExpression>(name);
}

// Callers arrive on a "::", so at least one name is added. Plain and template names may alternate
// along the path.
ExpressionParser::Node ExpressionParser::parseScopedIdentifier(const QStringList &scope)
{
    QStringList names = scope;
    while (lexer->tokenType == TOKEN_COLONCOLON) {
        lexer->next();
        expect(TOKEN_IDENT, "identifier expected");
        if (isTemplateName(lexer->currentText())) {
            names.append(parseTemplateName());
        } else {
            names.append(lexer->currentText());
            lexer->next();
        }
    }
    return make<ScopedIdentifierExpression>(names);
}

namespace {

// Appends a closing angle bracket as template names are spelt: "> >" never ">>".
void appendClosingBracket(QString &text)
{
    // Closing "a<b<c" twice gives "a<b<c>" and then "a<b<c> >".
    text += text.endsWith(QLatin1Char('>')) ? QStringLiteral(" >") : QStringLiteral(">");
}

} // namespace

// Rebuilds the name in one fixed spelling however it was typed, so that lookups can compare text:
// "map<int,char>" becomes "map<int, char>". depth counts the open angle brackets, and at zero the
// first token that is no bracket ends the name.
QString ExpressionParser::parseTemplateName()
{
    QString text = lexer->currentText();
    int depth = 0;
    // Two identifiers in a row need a space between them, or "vec<unsigned int>" would collapse to
    // "vec<unsignedint>".
    bool afterIdentifier = true;
    for (;;) {
        lexer->next();
        const int type = lexer->tokenType;
        // The lexer reads two adjacent closing brackets as a shift, so this token closes two
        // levels: "a<b<c>>" goes from depth 2 to 0.
        if (type == TOKEN_RSHIFT) {
            text += QLatin1String("> >");
            depth -= 2;
        } else if (type == TOKEN_GT) {
            appendClosingBracket(text);
            depth -= 1;
        } else if (type == TOKEN_LT) {
            text += QLatin1Char('<');
            depth += 1;
        } else if (depth == 0) {
            break;
        } else if (type == TOKEN_INTEGER) {
            text += lexer->currentText();
        } else if (type == TOKEN_IDENT) {
            text += (afterIdentifier ? QLatin1String(" ") : QLatin1String("")) + lexer->currentText();
        } else if (type == TOKEN_COLONCOLON || type == TOKEN_STAR || type == TOKEN_BITAND) {
            text += lexer->currentText();
        } else if (type == TOKEN_COMMA) {
            text += QLatin1String(", ");
        } else {
            break;
        }
        afterIdentifier = type == TOKEN_IDENT;
    }
    // What follows a template name never acts as a binary operator.
    lexer->tokenLevel = 10;
    // Only the level was altered; tokenType is intact, so a following "::" or "(" is still
    // recognised.
    return text;
}

// Collects modifiers until a word settles the type. "unsigned" alone gives an unsigned int and
// "unsigned long long" an unsigned LongLong; null means that neither a modifier nor a type was
// found.
std::unique_ptr<BaseType> ExpressionParser::parseTypeName()
{
    bool isUnsigned = false;
    bool longSeen = false;
    bool modifierSeen = false;
    while (lexer->tokenType == TOKEN_IDENT) {
        // A word's index is passed to SimpleType as its type code, so the order must stay in step
        // with that class. "long long" is two tokens and keeps its place only to hold the
        // numbering.
        static const QStringList simpleNames{QStringLiteral("char"), QStringLiteral("short"), QStringLiteral("int"),
                                             QStringLiteral("long"), QStringLiteral("long long"),
                                             QStringLiteral("float"), QStringLiteral("double")};
        const QString word = lexer->currentText();
        const int code = simpleNames.indexOf(word);
        // "long" cannot settle the type by itself, as another "long" may follow, so it is handled
        // below.
        if (code >= 0 && word != QLatin1String("long")) {
            lexer->next();
            return std::make_unique<SimpleType>(code, isUnsigned);
        }
        if (word == QLatin1String("long")) {
            lexer->next();
            if (longSeen)
                return std::make_unique<SimpleType>(SimpleType::LongLong, isUnsigned);
            longSeen = modifierSeen = true;
        } else if (word == QLatin1String("unsigned")) {
            lexer->next();
            isUnsigned = modifierSeen = true;
        } else if (word == QLatin1String("signed") || word == QLatin1String("const")
                   || word == QLatin1String("volatile")) {
            lexer->next();
            modifierSeen = true;
        } else if (std::unique_ptr<BaseType> type = parseUserTypeName()) {
            return type;
        } else {
            // The word belongs to what comes next: in "unsigned flags : 3;" the name flags stays
            // current for parseStruct to read.
            break;
        }
    }
    if (!modifierSeen)
        return nullptr;
    return std::make_unique<SimpleType>(longSeen ? SimpleType::Long : SimpleType::Int, isUnsigned);
}

// Accepts a plain type name or a template name with its arguments, followed by any number of "::"
// parts. Those parts are appended without asking isTypeName again.
std::unique_ptr<BaseType> ExpressionParser::parseUserTypeName()
{
    QString name = lexer->currentText();
    if (!isTypeName(name)) {
        if (!isTemplateName(name))
            return nullptr;
        // Collect the template's arguments until the text names a type.
        bool afterIdentifier = true;
        // Stops as soon as the collected text is a known type, so the spelling built here has to
        // match the one isTypeName knows. Any other token, including the end of the text, gives
        // null, so the loop ends.
        do {
            lexer->next();
            const int type = lexer->tokenType;
            if (type == TOKEN_INTEGER)
                name += QString::number(lexer->currentInteger());
            else if (type == TOKEN_IDENT)
                name += (afterIdentifier ? QLatin1String(" ") : QLatin1String("")) + lexer->currentText();
            else if (type == TOKEN_COLONCOLON || type == TOKEN_STAR || type == TOKEN_LT || type == TOKEN_BITAND)
                name += lexer->currentText();
            else if (type == TOKEN_RSHIFT)
                name += QLatin1String("> >");
            else if (type == TOKEN_GT)
                appendClosingBracket(name);
            else if (type == TOKEN_COMMA)
                name += QLatin1String(", ");
            else
                return nullptr;
            afterIdentifier = type == TOKEN_IDENT;
        } while (!isTypeName(name));
    }
    // Both ways of getting here leave the last token of the name current, so one step suffices.
    lexer->next();
    while (lexer->tokenType == TOKEN_COLONCOLON) {
        lexer->next();
        expect(TOKEN_IDENT, "identifier expected");
        name += QLatin1String("::") + lexer->currentText();
        lexer->next();
    }
    return std::make_unique<UserType>(name);
}

// Each suffix wraps the type built so far, so order matters: "int *[4]" is an array of pointers
// and "int [4]*" a pointer to an array.
std::unique_ptr<BaseType> ExpressionParser::parseDeclarator(std::unique_ptr<BaseType> type)
{
    for (;;) {
        if (lexer->tokenType == TOKEN_COLONCOLON) {
            // parseStruct leaves a "::" after its tag unread, so "struct a::b" gets its second
            // part here. Once wrapped in a pointer or array the type is no UserType and the
            // qualifier is refused.
            auto *user = dynamic_cast<UserType *>(type.get());
            if (!user)
                throw ParserException(QStringLiteral("UserType expected"));
            lexer->next();
            expect(TOKEN_IDENT, "identifier expected");
            user->name += QLatin1String("::") + lexer->currentText();
            lexer->next();
        } else if (lexer->tokenType == TOKEN_LBRACK) {
            lexer->next();
            // The size is a full expression, kept as a tree in the ArrayType and not evaluated
            // here.
            Node size = parseBinary(-4);
            expectAndSkip(TOKEN_RBRACK, "']' expected");
            type = std::make_unique<ArrayType>(std::move(type), std::move(size));
        } else if (lexer->tokenType == TOKEN_STAR) {
            lexer->next();
            type = std::make_unique<PointerType>(std::move(type));
        } else {
            return type;
        }
    }
}

// Either names a known structure or describes one in place. It throws rather than returning null,
// since the word struct has already ruled out an ordinary expression.
std::unique_ptr<BaseType> ExpressionParser::parseStruct()
{
    lexer->next();
    if (lexer->tokenType == TOKEN_IDENT) {
        const QString name = QLatin1String("struct ") + lexer->currentText();
        // The keyword is part of the name that is looked up and stored, as in "struct node".
        if (!isTypeName(name))
            throw ParserException(QStringLiteral("struct type not found"));
        lexer->next();
        return std::make_unique<UserType>(name);
    }
    expectAndSkip(TOKEN_LCURLY, "'{' expected");
    auto structType = std::make_unique<StructType>();
    // "{}" gives a structure without fields. At the end of the text parseTypeName returns null,
    // which throws and so ends the loop.
    while (lexer->tokenType != TOKEN_RCURLY) {
        StructType::Field field;
        field.type = parseTypeName();
        if (!field.type)
            throw ParserException(QStringLiteral("struct parse error"));
        // The name is optional, so "unsigned : 3;" is an unnamed bit field. Without a colon
        // bitCount keeps the value that Field gives it.
        if (lexer->tokenType == TOKEN_IDENT) {
            field.name = lexer->currentText();
            lexer->next();
        }
        if (lexer->tokenType == TOKEN_COLON) {
            lexer->next();
            expect(TOKEN_INTEGER, "integer must follow ':'");
            field.bitCount = int(lexer->currentInteger());
            lexer->next();
        }
        expectAndSkip(TOKEN_SEMICOLON, "';' expected");
        structType->fields.push_back(std::move(field));
    }
    lexer->next();
    return structType;
}

// Reads a size and then triples of name, bit offset and bit size up to a semicolon, as in
// "register 4 low 0 3 high 3 5;".
std::unique_ptr<BaseType> ExpressionParser::parseRegister()
{
    lexer->next();
    expect(TOKEN_INTEGER, "size expected");
    auto registerType = std::make_unique<RegisterType>(int(lexer->currentInteger()));
    for (;;) {
        // Steps off the number read last, which is the size on the first pass and a field's bit
        // size afterwards.
        lexer->next();
        if (lexer->tokenType == TOKEN_SEMICOLON) {
            lexer->next();
            return registerType;
        }
        if (lexer->tokenType != TOKEN_IDENT && lexer->tokenType != TOKEN_STRING)
            throw ParserException(QStringLiteral("fieldname expected"));
        RegisterType::Field field;
        field.name = lexer->currentText();
        lexer->next();
        expect(TOKEN_INTEGER, "bitoffset expected");
        field.bitOffset = int(lexer->currentInteger());
        lexer->next();
        expect(TOKEN_INTEGER, "bitsize expected");
        field.bitSize = int(lexer->currentInteger());
        registerType->fields.push_back(field);
    }
}

// The type named in a cast or a sizeof, with its declarator ("int *",
// "struct s[4]"); null when the text does not begin with a type name.
std::unique_ptr<BaseType> ExpressionParser::parseDeclaredType()
{
    // Every type begins with an identifier token, struct and register included, so any other token
    // settles the question without moving the lexer.
    if (lexer->tokenType != TOKEN_IDENT)
        return nullptr;
    std::unique_ptr<BaseType> type;
    if (lexer->currentIs(QStringLiteral("struct")))
        type = parseStruct();
    else if (lexer->currentIs(QStringLiteral("register")))
        type = parseRegister();
    else
        type = parseTypeName();
    // Only parseTypeName can have returned null here; the other two throw on bad input.
    return type ? parseDeclarator(std::move(type)) : nullptr;
}

// Called just after '('. Null tells parseParenthesised to read an ordinary expression instead.
ExpressionParser::Node ExpressionParser::parseCast()
{
    std::unique_ptr<BaseType> type = parseDeclaredType();
    if (!type)
        return nullptr;
    expectAndSkip(TOKEN_RPAREN, "')' expected");
    // The cast covers a unary expression with its postfixes: "(int)a.b + c" casts a.b and then
    // adds c.
    Node operand = parseUnary();
    return make<CastExpression>(std::move(type), std::move(operand));
}
