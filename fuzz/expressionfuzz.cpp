/*
 * Takes one text through three stages: the lexer alone, the parse tree, and the evaluation entry
 * points. Each stage starts from the text again with its own lexer or parser, so a refusal in one
 * does not stop the next.
 */
#include "fuzz/expressionfuzz.h"

#include "debugger/expressions/expression.h"
#include "debugger/expressions/lexer.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/simpleexpressionparser.h"

#include <QString>

namespace {

// Knows a few names as types and templates, so that casts, sizeof(type) and
// template names are reached; every other look-up is refused as usual.
class TypedParser : public SimpleExpressionParser
{
public:
    bool isTypeName(const QString &text) override
    {
        // Spelling must match exactly: "T<int>" is a type, "T< int >" is not.
        return text == QLatin1String("S") || text == QLatin1String("struct S") || text == QLatin1String("T<int>")
               || text == QLatin1String("T<S*>");
    }
    bool isTemplateName(const QString &name) override { return name == QLatin1String("T"); }
};

void tokenize(const QString &text)
{
    CStyleLexer lexer;
    try {
        lexer.setText(text);
        // The three number readers are called on each token before the end, whatever its type, not
        // just on numbers.
        while (lexer.tokenType != TOKEN_EOL) {
            (void)lexer.currentInteger();
            (void)lexer.currentUnsigned();
            (void)lexer.currentFloat();
            lexer.next();
        }
    } catch (const ParserException &) {
    }
}

void parseAndWalk(const QString &text)
{
    TypedParser parser;
    std::unique_ptr<Expression> tree;
    try {
        tree = parser.parse(text);
    } catch (const ParserException &) {
        return;
    }
    if (!tree)
        return;
    (void)tree->toString();
    try {
        (void)tree->duplicate()->toString();
    } catch (const ParserException &) {
    }
    // Gives x a value before evaluation, so that expressions naming it can get further than the
    // look-up.
    tree->bind(QStringLiteral("x"), 0x1000);
    try {
        (void)tree->evaluate().toString(16, false, false, QString(), 0);
    } catch (const ParserException &) {
    }
}

} // namespace

int fuzzExpression(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    tokenize(text);
    parseAndWalk(text);
    SimpleExpressionParser parser;
    // Refusals are expected through ok here; a ParserException leaving these calls would not be
    // caught.
    bool ok = false;
    (void)parser.evaluateInteger(text, &ok);
    (void)parser.evaluateSignedInteger(text, &ok);
    (void)parser.evaluateBoolean(text, &ok);
    return 0;
}
