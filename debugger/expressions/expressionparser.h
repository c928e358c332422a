#pragma once

#include "debugger/expressions/debugvalue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class BaseType;
class Expression;
class Lexer;
class MarkerType;

// Turns one line of C-style expression text into a tree of Expression nodes
// and declares, as virtual operations, what the nodes need of a debugger to
// evaluate themselves. The grammar is recursive descent over the binding
// levels the lexer gives its tokens; every level is left-associative.
// Syntax errors throw ParserException.
class ExpressionParser
{
public:
    // Nesting of parentheses, prefix operators and subscripts deeper than
    // this is refused, far below what the stack survives. Evaluating,
    // printing and deleting a tree recurse over its height, which its node
    // count bounds (a chain a+b+c+... nests to the left).
    static constexpr int maximumDepth = 256;
    static constexpr int maximumNodes = 4096;

    ExpressionParser(Lexer *lexer, int wordSize) : lexer(lexer), wordSize(wordSize) {}
    virtual ~ExpressionParser();
    ExpressionParser(const ExpressionParser &) = delete;
    ExpressionParser &operator=(const ExpressionParser &) = delete;

    // The tree of the first expression of the text (null for an empty text);
    // what follows it is not examined. endColumn receives the column where
    // the lexer stopped.
    std::unique_ptr<Expression> parse(const QString &text, int *endColumn = nullptr);
    // The value of the text's expression; the empty value for an empty text.
    DebugValue evaluate(const QString &text, int *endColumn = nullptr);

    // The objects a name, a scoped name or a register name stands for.
    virtual MarkerType *lookupScopedSymbol(const QStringList &names) = 0;
    virtual MarkerType *lookupSymbol(const QString &name) = 0;
    virtual MarkerType *lookupRegister(const QString &name) = 0;
    virtual bool isTypeName(const QString &text) = 0;
    // Whether the name begins a template name.
    virtual bool isTemplateName(const QString &name) = 0;
    virtual DebugValue cast(const BaseType &type, const DebugValue &value) = 0;
    // Pointers and references.
    virtual bool isPointer(MarkerType *marker);
    virtual bool isArray(MarkerType *marker);
    virtual DebugValue index(MarkerType *marker, qint64 index) = 0;
    virtual DebugValue member(MarkerType *marker, const QString &name) = 0;
    virtual DebugValue scopedMember(MarkerType *marker, const QStringList &names) = 0;
    virtual DebugValue pointerToMember(MarkerType *object, MarkerType *member) = 0;
    virtual DebugValue addressOf(MarkerType *marker);
    virtual DebugValue sizeOfValue(MarkerType *marker);
    virtual DebugValue sizeOfType(const BaseType &type);
    virtual DebugValue addressOfLine(const QString &fileName, int line);
    // Stores the value; answers the object's new value.
    virtual DebugValue assign(MarkerType *marker, const DebugValue &value) = 0;
    virtual DebugValue markerValue(MarkerType *marker) = 0;
    virtual DebugValue call(MarkerType *function, const QList<DebugValue> &arguments);
    // The object `count` elements after the one the pointer or array marks.
    virtual DebugValue pointerAdd(MarkerType *marker, qint64 count);
    virtual DebugValue slice(MarkerType *marker, quint64 first, quint64 last) = 0;
    virtual DebugValue symbolAt(MarkerType *marker);

    Lexer *lexer;
    // The target's word size in bytes; bound identifiers take it.
    int wordSize;

private:
    class DepthGuard;
    using Node = std::unique_ptr<Expression>;

    Node parseBinary(int level);
    Node binaryNode(int code, Node left, Node right);
    Node parseUnary();
    Node parsePrimary();
    Node parseSizeof();
    Node parseAddressofLine();
    Node parseSymbolAt();
    Node parseParenthesised();
    Node parseStep(Node target, bool increment);
    Node parsePostfix(Node expression);
    Node parseCall(Node function);
    Node parseSubscript(Node expression);
    Node parseIdentifier();
    Node parseScopedIdentifier(const QStringList &scope);
    QString parseTemplateName();
    std::unique_ptr<BaseType> parseTypeName();
    std::unique_ptr<BaseType> parseUserTypeName();
    std::unique_ptr<BaseType> parseDeclarator(std::unique_ptr<BaseType> type);
    std::unique_ptr<BaseType> parseStruct();
    std::unique_ptr<BaseType> parseRegister();
    std::unique_ptr<BaseType> parseDeclaredType();
    Node parseCast();
    void expect(int tokenType, const char *message);
    template<class T, class... Arguments>
    Node make(Arguments &&...arguments);
    [[noreturn]] static void tooDeep();
    void expectAndSkip(int tokenType, const char *message);

    int m_depth = 0;
    int m_nodes = 0;
};
