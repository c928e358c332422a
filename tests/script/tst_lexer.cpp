// The script lexer: token kinds, literal values, line counting and the
// line-break flag, and its SyntaxErrors.

#include "compilertestutil.h"

#include <QTest>

#include <cmath>

namespace {

// One token as text: "id:a", "str:A", "num:8", an operator or keyword by its
// kind number; "^" before a token marks a line break before it.
QString tokenText(ESCompiler &compiler, int kind)
{
    QString text = compiler.lineBreakBefore() ? QStringLiteral("^") : QString();
    if (kind == ESCompiler::Identifier)
        return text + QStringLiteral("id:") + esNameAt(compiler.tokenValue())->text;
    if (kind == ESCompiler::String)
        return text + QStringLiteral("str:") + esNameAt(compiler.tokenValue())->text;
    if (kind == ESCompiler::Number) {
        const double value = compiler.currentCode()->numbers[size_t(compiler.tokenValue())];
        return text + QStringLiteral("num:") + (std::isnan(value) ? QStringLiteral("NaN") : QString::number(value, 'g', 17));
    }
    return text + QString::number(kind);
}

// All tokens up to the end of input, separated by blanks, then "@" and the
// line the lexer stands on.
QString tokens(const QString &source)
{
    auto context = newContext();
    context->setSource(QStringLiteral("lexer.js"), source);
    ESCompiler compiler(context.get());
    compiler.setSource(source);
    QStringList texts;
    try {
        for (int kind = compiler.nextToken(); kind != ESCompiler::EndOfInput; kind = compiler.nextToken())
            texts << tokenText(compiler, kind);
    } catch (const ESException &exception) {
        return QStringLiteral("error: ")
               + context->toString(propertyOf(context.get(), exception.value.objectValue(), "message"));
    }
    return texts.join(QLatin1Char(' ')) + QStringLiteral(" @") + QString::number(compiler.line());
}

} // namespace

class LexerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scansTokens_data();
    void scansTokens();
    void reportsErrors_data();
    void reportsErrors();
    void peekGivesTheTokenBack();
    void namesTokens_data();
    void namesTokens();
};

void LexerTest::scansTokens_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    // Division and comments: "/" never starts a regular expression.
    QTest::newRow("division") << "a/b" << "id:a 47 id:b @1";
    QTest::newRow("divide-assign") << "a/=2" << "id:a 138 num:2 @1";
    QTest::newRow("strict equality lexes") << "x===y" << "id:x 142 id:y @1";
    QTest::newRow("strict inequality lexes") << "x!==y!=z" << "id:x 143 id:y 145 id:z @1";
    QTest::newRow("longest operators") << ">>>= >>> >>= >> >= > <<= << <= <"
                                       << "134 150 133 149 147 62 132 148 146 60 @1";
    QTest::newRow("two-character operators") << "&& &= & || |= | ++ += + -- -= - *= %= ^="
                                             << "141 129 38 140 130 124 151 135 43 152 136 45 137 139 131 @1";
    QTest::newRow("punctuation") << "(){}[];,.:?~!" << "40 41 123 125 91 93 59 44 46 58 63 126 33 @1";
    // Line comment, then a token after a line feed carries the flag.
    QTest::newRow("line comment sets the flag") << "a // comment\nb" << "id:a ^id:b @2";
    QTest::newRow("carriage return sets the flag without a line") << "a\rb\r\nc" << "id:a ^id:b ^id:c @2";
    // A block comment with a line feed counts the line, but is no line break.
    QTest::newRow("block comment counts lines only") << "a /* x\n y */ b" << "id:a id:b @2";
    QTest::newRow("comment star slash") << "a /*/ b */ c" << "id:a id:c @1";
    QTest::newRow("unterminated block comment ends input") << "a /* never" << "id:a @1";
    QTest::newRow("line comment at the end") << "a // x" << "id:a @1";
    QTest::newRow("character 26 is a blank") << QStringLiteral("a\x1a" "b \x1a c") << "id:a id:b id:c @1";
    QTest::newRow("tab, vertical tab, form feed") << "a\t\v\fb" << "id:a id:b @1";
    // Strings and their escapes.
    QTest::newRow("double and single quotes") << "\"it's\" 'say \"hi\"'" << "str:it's str:say \"hi\" @1";
    QTest::newRow("octal escape of three digits") << "'\\101'" << "str:A @1";
    QTest::newRow("octal escape stops below 256") << "'\\400'" << "str: 0 @1";
    QTest::newRow("octal escape of one digit") << "'\\0a'" << QStringLiteral("str:") + QChar(0) + QStringLiteral("a @1");
    QTest::newRow("hex and unicode escapes") << "'\\x41\\u0042'" << "str:AB @1";
    QTest::newRow("control escapes") << "'\\t'" << "str:\t @1";
    QTest::newRow("other characters stand for themselves") << "'\\q\\'\\\\'" << "str:q'\\ @1";
    QTest::newRow("escaped line feed keeps the line") << "'a\\\nb' c" << "str:a\nb id:c @1";
    // Numbers.
    QTest::newRow("hexadecimal") << "0x1F 0XfF" << "num:31 num:255 @1";
    QTest::newRow("0x alone is NaN") << "0x" << "num:NaN @1";
    QTest::newRow("leading zero is octal") << "010" << "num:8 @1";
    QTest::newRow("08 is two numbers") << "08" << "num:0 num:8 @1";
    QTest::newRow("0e1 is a number and a name") << "0e1" << "num:0 id:e1 @1";
    QTest::newRow("zero fraction") << "0.5 .25" << "num:0.5 num:0.25 @1";
    QTest::newRow("exponents") << "1e3 2.5E-1 3e+2" << "num:1000 num:0.25 num:300 @1";
    QTest::newRow("exponent without digits") << "1e;" << "num:1 59 @1";
    QTest::newRow("exponent sign without digits") << "1e+;" << "num:1 59 @1";
    QTest::newRow("member after a number") << "1.x" << "num:1 id:x @1";
    QTest::newRow("huge number") << "1e999" << "num:inf @1";
    // Identifiers and keywords.
    QTest::newRow("identifier characters") << "$a _b9 A$_" << "id:$a id:_b9 id:A$_ @1";
    QTest::newRow("keywords") << "this typeof delete void while for break continue with return function var"
                              << "162 163 164 165 166 167 168 169 170 171 172 173 @1";
    QTest::newRow("more keywords") << "if else in new case default switch true false null do"
                                   << "174 175 176 177 178 179 180 181 182 183 203 @1";
    QTest::newRow("reserved keywords") << "catch class const debugger enum export extends finally import super throw try"
                                       << "199 200 201 202 204 205 206 207 208 209 210 211 @1";
    QTest::newRow("keywords are case-sensitive") << "If NULL" << "id:If id:NULL @1";
    QTest::newRow("letters after 255 inside strings") << "'\u00e9\u4e2d'" << QStringLiteral("str:\u00e9\u4e2d @1");
}

void LexerTest::scansTokens()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(tokens(source), expected);
}

void LexerTest::reportsErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    QTest::newRow("short hex escape") << "'\\x4'" << "malformed hex escape sequence" << 1;
    QTest::newRow("short unicode escape") << "\n'\\u12g4'" << "malformed hex escape sequence" << 2;
    QTest::newRow("line feed in string") << "x = 'ab\ncd'" << "newline in string constant" << 1;
    QTest::newRow("carriage return in string") << "'ab\rcd'" << "newline in string constant" << 1;
    QTest::newRow("end of file in string") << "\n\n'abc" << "end of file in string constant" << 3;
    QTest::newRow("end of file after backslash") << "'abc\\" << "end of file in string constant" << 1;
    QTest::newRow("letter outside A-Z") << QStringLiteral("a\n\u00e9") << QStringLiteral("unknown character '\u00e9'") << 2;
    QTest::newRow("character above 255") << QStringLiteral("\u4e2d") << QStringLiteral("unknown character '\u4e2d'") << 1;
    QTest::newRow("hash") << "#line 1" << "unknown character '#'" << 1;
    QTest::newRow("at sign") << "a @ b" << "unknown character '@'" << 1;
    QTest::newRow("backslash outside strings") << "\\u0041" << "unknown character '\\'" << 1;
}

void LexerTest::reportsErrors()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(int, line);
    auto context = newContext();
    context->setSource(QStringLiteral("lexer.js"), source);
    ESCompiler compiler(context.get());
    compiler.setSource(source);
    const ESValue error = thrownValue([&] {
        while (compiler.nextToken() != ESCompiler::EndOfInput) {
        }
    });
    QVERIFY(error.isObject());
    QCOMPARE(context->toString(propertyOf(context.get(), error.objectValue(), "message")), message);
    QCOMPARE(context->toString(propertyOf(context.get(), error.objectValue(), "name")), QStringLiteral("SyntaxError"));
    QCOMPARE(propertyOf(context.get(), error.objectValue(), "lineNumber").numberValue(), double(line));
}

void LexerTest::peekGivesTheTokenBack()
{
    auto context = newContext();
    ESCompiler compiler(context.get());
    compiler.setSource(QStringLiteral("a\n+"));
    QCOMPARE(compiler.peekToken(), int(ESCompiler::Identifier));
    QCOMPARE(compiler.peekToken(), int(ESCompiler::Identifier));
    QCOMPARE(compiler.nextToken(), int(ESCompiler::Identifier));
    QCOMPARE(compiler.peekToken(), int('+'));
    QVERIFY(compiler.lineBreakBefore());
    QCOMPARE(compiler.nextToken(), int('+'));
    QCOMPARE(compiler.nextToken(), int(ESCompiler::EndOfInput));
    QCOMPARE(compiler.nextToken(), int(ESCompiler::EndOfInput));
}

void LexerTest::namesTokens_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("semicolon") << 59 << ";";
    QTest::newRow("end") << 128 << "end of input";
    QTest::newRow("and-assign") << 129 << "&=";
    QTest::newRow("strict equal") << 142 << "===";
    QTest::newRow("decrement") << 152 << "--";
    QTest::newRow("postfix increment") << 186 << "++";
    QTest::newRow("postfix decrement") << 187 << "--";
    QTest::newRow("number") << 153 << "a number";
    QTest::newRow("digit names") << 156 << "2";
    QTest::newRow("identifier") << 159 << "an identifier";
    QTest::newRow("string") << 161 << "a string";
    QTest::newRow("this") << 162 << "this";
    QTest::newRow("true has no name") << 181 << "token<181>";
    QTest::newRow("null has no name") << 183 << "token<183>";
    QTest::newRow("line") << 184 << "#line";
    QTest::newRow("negate") << 188 << "-";
    QTest::newRow("call") << 190 << "call";
    QTest::newRow("forvarin") << 194 << "forvarin";
    QTest::newRow("objectinit") << 196 << "objectinit";
    QTest::newRow("elision") << 197 << "token<197>";
    QTest::newRow("do") << 203 << "do";
    QTest::newRow("try") << 211 << "try";
    QTest::newRow("try-catch-finally") << 214 << "try-catch-finally";
    QTest::newRow("unknown") << 158 << "token<158>";
}

void LexerTest::namesTokens()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QCOMPARE(ESCompiler::tokenName(kind), name);
}

QTEST_GUILESS_MAIN(LexerTest)
#include "tst_lexer.moc"
