#pragma once

#include <QString>

#include <QtGlobal>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class ESCode;
class ESContext;
class ESName;
class ESObject;

// One node of a parse tree. Nodes belong to the compiler that made them and
// die with it. `kind` is a token kind of the lexer or one of the node kinds
// of ESCompiler; which children a kind uses is listed with the kinds.
struct ESNode
{
    int breakChain = 0xFFFF;     // jumps to the end of this statement
    int continueChain = 0xFFFF;  // jumps to a loop's continue point, or into a switch clause
    int kind = 0;
    int constant = 0;  // number: index of its value in the current code's numbers
    ESName *name = nullptr;
    int codeIndex = -1;  // function: index of its code in the context
    ESNode *first = nullptr;
    ESNode *second = nullptr;
    ESNode *third = nullptr;
    ESNode *next = nullptr;
    ESNode *enclosing = nullptr;  // function: the function it is nested in
    ESCode *code = nullptr;       // function: its code
    int line = 0;
};

// The script compiler: lexer, recursive-descent parser and code generator of
// one compilation. Errors in the text are SyntaxErrors raised through the
// context (ESException); internal limits raise ESFatalError with a text that
// begins "compiler error: ". The list of functions waiting for code and the
// counter of hidden names are process-wide: one compilation at a time.
class ESCompiler
{
public:
    // Token kinds below 128 are the character itself.
    enum Token {
        EndOfInput = 128,
        AndAssign = 129,  // &= |= ^= <<= >>= >>>= += -= *= /= %= follow in this order
        OrAssign, XorAssign, ShlAssign, ShrAssign, UshrAssign, AddAssign, SubAssign, MulAssign, DivAssign,
        ModAssign = 139,
        LogicalOr = 140, LogicalAnd, StrictEqual, StrictNotEqual, Equal, NotEqual, LessEqual, GreaterEqual,
        Shl, Shr, Ushr,
        Increment = 151, Decrement = 152,
        Number = 153,
        Identifier = 159,
        String = 161,
        This = 162, Typeof, Delete, Void, While, For, Break, Continue, With, Return, Function, Var, If, Else, In,
        New, Case, Default, Switch, True, False,
        Null = 183,
        Catch = 199, Class, Const, Debugger, Do, Enum, Export, Extends, Finally, Import, Super, Throw,
        Try = 211,
    };
    // Kinds of parse-tree nodes that are no tokens.
    enum NodeKind {
        PostIncrement = 186, PostDecrement = 187, Negate = 188, Plus = 189, Call = 190,
        ForIn = 192, ArrayLiteral = 195, ObjectLiteral = 196, Elision = 197, Label = 198,
    };

    // Deeper nesting of the text raises the SyntaxError "nesting too deep".
    static constexpr int MaximumNesting = 200;
    // Deeper expression trees (long chains of binary operators) likewise.
    static constexpr int MaximumTreeDepth = 1000;

    explicit ESCompiler(ESContext *context);
    ESCompiler(const ESCompiler &) = delete;
    ESCompiler &operator=(const ESCompiler &) = delete;
    ~ESCompiler();

    // Lexer.
    void setSource(const QString &text);
    int nextToken();
    int peekToken();
    // Of the last identifier, string or number token: the name index, or the
    // index of the number in the current code.
    int tokenValue() const { return m_tokenValue; }
    bool lineBreakBefore() const { return m_lineBreakBefore; }
    // The code whose number constants the lexer fills: before a compilation
    // one of the compiler's own.
    const ESCode *currentCode() const { return m_code; }
    int line() const { return m_line; }
    static QString tokenName(int kind);

    // The program's code (the caller owns it); function codes go to the context.
    std::unique_ptr<ESCode> compileProgram();
    // A function object for the Function constructor.
    ESObject *compileFunction(const QString &parameters, const QString &body);
    // Prints a listing of the code on standard output.
    void listCode(const ESCode &code) const;

private:
    struct Reference
    {
        int kind = 0;  // 0 global slot, 1 parameter, 2 local, 3 by name
        int index = 0;
        ESName *name = nullptr;
    };
    enum class Access { Read, Write, Call, Increment, Decrement };
    // Counts one level of recursion of the parser or generator and refuses
    // nesting that would exhaust the native stack.
    class DepthGuard
    {
    public:
        DepthGuard(ESCompiler *compiler, int limit);
        ~DepthGuard();
        DepthGuard(const DepthGuard &) = delete;
        DepthGuard &operator=(const DepthGuard &) = delete;

    private:
        ESCompiler *m_compiler;
    };

    // Function nodes whose definitions are parsed and whose code is still to
    // be generated, inner functions before the functions that contain them.
    static std::vector<ESNode *> &pendingFunctions();

    [[noreturn]] void syntaxError(const QString &message);
    [[noreturn]] static void compilerError(const QString &what);

    // Lexer.
    int scanToken();
    bool skipBlanksAndComments();
    int scanOperator(ushort c);
    int scanString(ushort quote);
    int scanNumber();
    int scanIdentifier();
    ushort at(int position) const;
    int enterNumber(double value);

    // Parser.
    ESNode *newNode(int kind, ESNode *first = nullptr, ESNode *second = nullptr, ESNode *third = nullptr);
    ESNode *nameNode(int kind, ESName *name);
    void expect(int kind);
    ESName *expectIdentifier();
    void expectTerminator();
    ESNode *parseStatementList(int terminator);
    ESNode *parseStatement();
    ESNode *parseFor();
    ESNode *parseSwitch();
    ESNode *parseVarList();
    ESNode *parseExpression();
    ESNode *parseAssignment();
    ESNode *parseConditional();
    ESNode *parseBinary(int level);
    ESNode *parseUnary();
    ESNode *parsePostfix();
    ESNode *parseLeftHandSide();
    ESNode *parseMemberExpression();
    ESNode *parseMemberAccesses(ESNode *node);
    ESNode *parseArguments(ESNode *callee);
    ESNode *parsePrimary();
    ESNode *parseArrayLiteral();
    ESNode *parseObjectLiteral();
    ESNode *parseFunction(bool declaration);
    ESName *numberName(int constant) const;
    bool labelFollows() const;

    // Names.
    void declareVariable(ESName *name, quint32 attributes, bool replace);
    Reference resolveName(ESName *name);
    void declareArguments();
    int findVariable(const ESCode *code, const ESName *name) const;
    void setNeedsActivation();
    ESName *hiddenName();

    // Code generator.
    void generatePendingFunctions();
    void generateFunction(ESNode *function);
    void generateBody(ESNode *function);
    void generateProgram(ESNode *root);
    void compileStatement(ESNode *node, bool completion);
    void compileStatementKind(ESNode *node);
    void compileFor(ESNode *node);
    void compileForIn(ESNode *node);
    void compileSwitch(ESNode *node);
    void compileJumpOut(ESNode *node);
    void compileExpression(ESNode *node, bool needed);
    bool compileOperator(ESNode *node, bool needed);
    [[noreturn]] void unknownOperator();
    void compileBinary(ESNode *node, bool needed);
    void compileLiteral(ESNode *node);
    void compileBranches(ESNode *node, bool needed);
    void compileUnary(ESNode *node, bool needed);
    void compileNew(ESNode *node, bool needed);
    void compileInitialiser(ESNode *node, bool needed);
    void compileAssignment(ESNode *node, bool needed);
    void compileCompound(ESNode *node, bool needed);
    void compileIncrement(ESNode *node, bool needed);
    void compileDelete(ESNode *node, bool needed);
    void compileCall(ESNode *node, bool needed);
    int compileArguments(ESNode *firstCell);
    void compileStore(ESNode *target);
    void compileAccess(const Reference &reference, Access access, int count = 0);
    static bool hasSideEffect(ESNode *node);
    void emit(int opcode);
    void emitOperand(int value, const char *what);
    void emitDrop(bool needed);
    void emitJump(int opcode, int *chain);
    void emitJumpTo(int opcode, int target);
    void patch(int chain, int target);
    int here() const;

    ESContext *m_context;
    std::unique_ptr<ESCode> m_standaloneCode;  // numbers of tokens read outside a compilation
    std::vector<std::unique_ptr<ESNode>> m_nodes;

    // Lexer state.
    QString m_source;
    int m_length = 0;
    int m_position = 0;
    int m_line = 1;
    bool m_lineBreakBefore = false;
    int m_pushedBack = -1;
    int m_tokenValue = 0;
    ESName *m_tokenName = nullptr;
    std::map<QString, int> m_keywords;
    // Per code: the entry of each live variable name (one per name, since a
    // replacing declaration renames the earlier entry).
    std::unordered_map<const ESCode *, std::unordered_map<const ESName *, int>> m_variableIndex;
    // Per code: the index of each number constant by its bits (0 for -0).
    std::unordered_map<const ESCode *, std::unordered_map<quint64, int>> m_numberIndex;

    // Parser and generator state.
    ESNode *m_function = nullptr;
    ESCode *m_code = nullptr;
    int m_functionDepth = 0;
    int m_nesting = 0;
    int m_pass = 1;
    int m_withDepth = 0;
    int m_emitLine = 0;
    int m_parseEndLine = 0;
    std::vector<ESNode *> m_statements;  // innermost last
};
