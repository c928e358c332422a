#pragma once

// One compilation and run of a script: the scanner, the recursive-descent
// parser, the semantic checks and the interpreter with its JTAG binding.
// Errors of compilation go to the log as "<file>(<line>): error: <message>";
// run-time errors are thrown as STAPLException.

#include "stapl/stapltree.h"
#include "support/cancellation.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>

class STAPLLog;
class STAPLJTAGPort;
class STAPLJTAGProvider;

class STAPLParser
{
public:
    // Depth of nested statements and parenthesised or unary expressions
    // that the parser accepts.
    static constexpr int maximumParseDepth = 200;
    // Depth of the tree walked by the checks.
    static constexpr int maximumCheckDepth = 2000;
    // Depth of nested statements, expressions and procedure calls at run time.
    static constexpr int maximumRunDepth = 1000;
    static constexpr int maximumScanLength = 512;
    static constexpr int maximumArraySize = 16384;

    explicit STAPLParser(STAPLLog &log, STAPLJTAGProvider *provider = nullptr);

    STAPLLog &log() const { return m_log; }

    // Scanner.
    void setUp();
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // The script text; the scanner restarts at its first character, line 1.
    void setText(const QString &text);
    uint readChar();
    int nextToken();
    QString tokenName(int code) const;
    void reportError(const QString &message);
    bool expect(int code);
    bool expectIdentifier(QString &name);

    int currentToken() const { return m_token; }
    const QString &tokenText() const { return m_tokenText; }
    quint32 number() const { return m_number; }
    int line() const { return m_line; }
    const QList<qint32> &literalBits() const { return m_literal; }

    // Parser: reads the first token and parses every top-level item.
    void parseProgram();
    STAPLTree *program() const { return m_program; }

    // Semantic checks of the parsed program.
    void checkProgram();
    STAPLTree *findDataBlock(const QString &name);
    STAPLTree *findProcedure(const QString &name);

    // Runs every action against the provider's port.
    void run();
    int currentState() const { return m_state; }
    // The token a run polls at every statement and loop pass; another
    // thread may cancel it. Without one, each run gets a token of its own
    // with the IDE's time budget for runs it starts by itself (the script
    // time budget setting), so that a careless caller is still safe from a
    // script that loops for ever.
    void setCancellation(const Cancellation &token);
    // The token of the current or last run.
    const Cancellation &cancellation() const { return m_cancellation; }
    // Statements (and loop passes) a run may take; 0 is unlimited. Applies
    // to the token of each run.
    void setStepBudget(qint64 steps);
    // Called after every statement that is run (tests compare JTAG states).
    void setStatementObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    // Scanner.
    void skipComment();
    void readString();
    void readBinaryLiteral();
    void readHexLiteral();
    void readNumber();
    void readIdentifier();
    int readOperator();
    void skipToEnd();

    // Parser.
    STAPLTree *parseAction();
    STAPLTree *parseDataBlock();
    STAPLTree *parseProcedure();
    STAPLTree *parseStatements();
    STAPLTree *parseStatement();
    STAPLTree *parseAssignmentOrLabel();
    STAPLTree *parseDeclaration(int kind);
    STAPLTree *parseExpression(int level);
    STAPLTree *parsePrimary();
    STAPLTree *parseIndex(STAPLTree *array);
    STAPLTree *parseVariable();
    STAPLTree *parseScan(int kind);
    STAPLTree *parseStop(int kind);
    STAPLTree *parsePadding(int kind);
    STAPLTree *parseState();
    STAPLTree *parsePrint();
    STAPLTree *parseFor();
    STAPLTree *parseWhile();
    STAPLTree *parseRepeat();
    STAPLTree *parseIf();
    STAPLTree *parseGoto();
    STAPLTree *parseCall();
    STAPLTree *parseCompare();
    void parseWait();
    bool parseWaitState(const QString &message);
    bool enterNesting();
    void enterRun(const STAPLTree *node);
    bool statementStarts(int token) const;
    void skipPastSemicolon();

    // Checks.
    void declare(STAPLContext &context, STAPLTree *node);
    void collectDeclarations(STAPLTree *node, STAPLContext &context, int depth = 0);
    void resolveUses(STAPLTree *lastUse, STAPLContext &context);
    void checkUndeclared(STAPLTree *node, STAPLContext &context, int depth = 0);
    void indexProgram();

    // Interpreter.
    STAPLValue evaluate(STAPLTree *node, STAPLContext &context);
    STAPLValue evaluateIndex(STAPLTree *node, STAPLContext &context);
    STAPLValue evaluateArithmetic(STAPLTree *node, STAPLContext &context);
    void executeStatement(STAPLTree *node, STAPLContext &context);
    void executeSequence(STAPLTree *node, STAPLContext &context);
    void executeFor(STAPLTree *node, STAPLContext &context);
    void executeDeclaration(STAPLTree *node, STAPLContext &context);
    void executePrint(STAPLTree *node, STAPLContext &context);
    void assignValue(STAPLTree *target, const STAPLValue &value, STAPLContext &context);
    void runProcedure(STAPLTree *procedure);
    STAPLValue requireType(STAPLTree *node, const STAPLValue &value, int type);
    qint32 evaluateScalar(STAPLTree *node, STAPLContext &context);
    void checkBoolean(STAPLTree *node, const STAPLValue &value);
    bool evaluateCondition(STAPLTree *node, STAPLContext &context);
    STAPLValue evaluateBooleanArray(STAPLTree *node, STAPLContext &context);
    STAPLTree *variableNode(STAPLTree *reference, STAPLContext &context);
    void countStep(STAPLTree *node);
    [[noreturn]] void fail(const STAPLTree *node, const QString &message) const;

    // JTAG.
    void goToState(int target);
    void executeScan(STAPLTree *node, STAPLContext &context);
    void clock(bool tms);

    STAPLLog &m_log;
    STAPLJTAGProvider *m_provider;

    // Scanner state.
    int m_position = 0;
    quint32 m_number = 0;
    int m_line = 1;
    QString m_text;
    QString m_tokenText;
    QString m_fileName;
    uint m_char = 0;
    int m_token = 0;
    QMap<QString, int> m_keywords;
    QList<qint32> m_literal;
    QString m_scratchText;
    QList<qint8> m_scratchDigits;

    // Parser state.
    STAPLTree *m_program = nullptr;
    int m_parseDepth = 0;
    bool m_abandoned = false;

    // Look-up of the first top-level data block and procedure of each name.
    bool m_indexed = false;
    QHash<QString, STAPLTree *> m_firstDataBlocks;
    QHash<QString, STAPLTree *> m_firstProcedures;

    // Run state.
    QSet<STAPLTree *> m_initialisedDataBlocks;
    STAPLJTAGPort *m_port = nullptr;
    int m_state = 91;
    int m_irStop = 92;
    int m_drStop = 92;
    int m_runDepth = 0;
    Cancellation m_cancellation;
    bool m_givenCancellation = false;
    qint64 m_stepBudget = 0;
    std::function<void()> m_observer;
};
