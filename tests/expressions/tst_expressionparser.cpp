/*
 * Feeds expression text to a parser and checks the tree it builds, the errors it raises and the
 * callbacks it makes while evaluating. Qt Test runs each "_data" slot first to fill a table, then
 * runs the slot of the same name without that suffix once per row. Each run makes its own
 * TestParser, so markers, refused names and logged calls do not leak from one row to the next.
 * Trees are compared through their text, with node classes checked separately where the text is
 * ambiguous. Evaluation is compared twice, by the described result and by the ordered list of
 * callbacks.
 */
#include "debugger/expressions/declaredtype.h"
#include "debugger/expressions/expression.h"
#include "debugger/expressions/operatorexpressions.h"

#include "tests/expressions/testparser.h"

#include <QTest>

namespace {

// A value as the tables write it: a callback's answer (a String) as its text,
// a marker by its name, numbers by kind, size and signed view.
QString describe(TestParser &parser, const DebugValue &value)
{
    // The default branch takes in DebugValue::None, so an expression that yields nothing reads
    // "none" and cannot be confused with a callback that answered some text.
    switch (value.kind()) {
    case DebugValue::String: return value.text();
    case DebugValue::Marker: return QLatin1String("marker ") + parser.nameOf(value.marker());
    case DebugValue::Boolean: return value.boolValue() ? QStringLiteral("true") : QStringLiteral("false");
    case DebugValue::Signed: return QStringLiteral("signed %1 %2").arg(value.size()).arg(value.toSigned());
    case DebugValue::Unsigned: return QStringLiteral("unsigned %1 %2").arg(value.size()).arg(value.rawBits());
    case DebugValue::Floating: return QStringLiteral("floating %1 %2").arg(value.size()).arg(value.toDouble());
    default: return QStringLiteral("none");
    }
}

// Returns the message of the ParserException, or a null string when parsing went through. An empty
// expected message in a table therefore means "must parse". Other exception types are not caught
// and would end the test run.
QString parseFailure(TestParser &parser, const QString &text)
{
    try {
        parser.parse(text);
    } catch (const ParserException &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Slots are paired by name alone: renaming a test without its "_data" partner leaves QFETCH
// without its columns.
class TestExpressionParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void treeText_data();
    void treeText();
    void nodeClasses_data();
    void nodeClasses();
    void syntaxErrors_data();
    void syntaxErrors();
    void emptyText();
    void endColumn_data();
    void endColumn();
    void evaluation_data();
    void evaluation();
    void bothOperandsOfLogicalOperatorsAreEvaluated();
    void bind_data();
    void bind();
    void duplicate_data();
    void duplicate();
    void duplicatesAreIndependent();
    void declaredTypeText_data();
    void declaredTypeText();
    void nestingLimit_data();
    void nestingLimit();
};

// The expected text puts parentheses around each binary operation and drops the blanks, so it
// shows how operators were grouped. Integers are printed in hexadecimal whatever base they were
// typed in.
void TestExpressionParser::treeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");
    QTest::newRow("product binds tighter") << "1 + 2 * 3" << "(0x1+(0x2*0x3))";
    QTest::newRow("minus is left-associative") << "8 - 4 - 2" << "((0x8-0x4)-0x2)";
    QTest::newRow("assignment is left-associative") << "a = b = c" << "((a=b)=c)";
    // There is no node for compound assignment: "x += 1" becomes a plain assignment whose right
    // side is a sum starting with a copy of the left operand.
    QTest::newRow("compound assignment") << "x += 1" << "(x=(x+0x1))";
    // The right side of a compound operator takes in a whole plain assignment, so b = c is grouped
    // first. The mirrored text "a = b += c" fails in syntaxErrors_data, because there the left
    // operand is already the assignment (a=b), which cannot be copied.
    QTest::newRow("compound binds looser than =") << "a += b = c" << "(a=(a+(b=c)))";
    QTest::newRow("shift assignment") << "x <<= 2" << "(x=(x<<0x2))";
    QTest::newRow("or assignment") << "x |= y" << "(x=(x|y))";
    QTest::newRow("prefix decrement") << "--x" << "(x=(x-0x1))";
    // Prefix and postfix forms give the same tree, so a postfix step evaluates to the answer of
    // the assignment, not to the old value.
    QTest::newRow("postfix decrement") << "x--" << "(x=(x-0x1))";
    QTest::newRow("postfix increment of an element") << "a[i]++" << "(a[i]=(a[i]+0x1))";
    QTest::newRow("member compound") << "s.f *= 3" << "(s.f=(s.f*0x3))";
    QTest::newRow("constant copies") << "(1)++" << "(0x1=(0x1+0x1))";
    // Prefix operators print their class name instead of their symbol.
    QTest::newRow("prefix operators") << "-x + !y + ~z" << "((NegateExpression(x)+LogicalNotExpression(y))+BitNotExpression(z))";
    QTest::newRow("unary plus builds nothing") << "+x" << "x";
    // Walks the binary levels from loosest to tightest: ||, &&, |, ^, &, ==, <, <<, + and *. Each
    // operator binds tighter than the one before it, so the parentheses pile up on the right.
    // Swapping two levels in the parser would change this text.
    QTest::newRow("levels") << "a || b && c | d ^ e & f == g < h << i + j * k"
                            << "(a||(b&&(c|(d^(e&(f==(g<(h<<(i+(j*k))))))))))";
    // Relational operators bind tighter than equality ones, so != splits the chain into (a<=b)>=c
    // and d>e.
    QTest::newRow("comparison chain") << "a <= b >= c != d > e" << "(((a<=b)>=c)!=(d>e))";
    QTest::newRow("division and modulo") << "a / b % c" << "((a/b)%c)";
    QTest::newRow("right shift") << "a >> 1" << "(a>>0x1)";
    QTest::newRow("octal") << "010" << "0x8";
    QTest::newRow("binary") << "0b101" << "0x5";
    QTest::newRow("all bits") << "0xFFFFFFFFFFFFFFFF" << "0xffffffffffffffff";
    QTest::newRow("suffixes") << "10LU" << "0xa";
    // A floating constant prints the bits of its double: 1.5 has exponent field 0x3ff and top
    // fraction bit set, hence 0x3ff8000000000000.
    QTest::newRow("floating bits") << "1.5" << "0x3ff8000000000000";
    // A string literal prints as a zero constant, so its characters cannot be checked through the
    // tree text; nodeClasses checks that it has a class of its own.
    QTest::newRow("string") << "\"a\\n\"" << "0x0";
    QTest::newRow("register") << "@r0" << "Identifier(r0)";
    QTest::newRow("global") << "::g" << "g";
    QTest::newRow("global scope") << "::a::b" << "a::b";
    // After a name, "->", "." and "::" all end up printed as a dot, so the text does not tell
    // which one was typed.
    QTest::newRow("arrow") << "p->x" << "p.x";
    QTest::newRow("dot") << "p.x" << "p.x";
    QTest::newRow("scope after a name") << "p::x" << "p.x";
    QTest::newRow("pointer to member") << "p->*m" << "p.*m";
    QTest::newRow("dot star") << "p.*m" << "p.*m";
    QTest::newRow("element") << "a[i + 1]" << "a[(i+0x1)]";
    // A dereference is stored as element zero, which is why "*p" evaluates through the index
    // callback with 0.
    QTest::newRow("dereference") << "*p" << "p[0x0]";
    QTest::newRow("slice") << "a[1:3]" << "a[0x1:0x3]";
    // Arguments are printed with nothing between them: 0x1 and 0x2 run together as 0x10x2.
    QTest::newRow("call") << "f(1, 2)" << "f(0x10x2)";
    QTest::newRow("call without commas") << "f(a b)" << "f(ab)";
    QTest::newRow("call with a trailing comma") << "f(a, b,)" << "f(ab)";
    // An argument stops before a binary operator. In "f(a+b)" the first argument is a; since
    // commas are optional, "+b" is then read as a second argument, and the unary plus builds
    // nothing, leaving a and b.
    QTest::newRow("arguments are unary") << "f(a+b)" << "f(ab)";
    QTest::newRow("call without arguments") << "f()" << "f()";
    QTest::newRow("address") << "&x" << "(&x)";
    QTest::newRow("sizeof expression") << "sizeof(x)" << "sizeof x";
    // Without a type in parentheses, sizeof takes the whole remaining expression as its operand,
    // unlike in C, where it would bind to x alone.
    QTest::newRow("sizeof takes all that follows") << "sizeof x + 1" << "sizeof (x+0x1)";
    QTest::newRow("sizeof type") << "sizeof(int)" << "sizeof(int)";
    QTest::newRow("sizeof unsigned") << "sizeof(unsigned)" << "sizeof(unsigned int)";
    QTest::newRow("sizeof pointer type") << "sizeof(int*)" << "sizeof(int*)";
    QTest::newRow("sizeof struct") << "sizeof(struct S)" << "sizeof(struct S)";
    QTest::newRow("sizeof array of pointers") << "sizeof(struct S*[2])" << "sizeof(struct S*[0x2])";
    // A type name after the parenthesis does not settle the matter: the dot that follows S makes
    // the parser treat the content as an expression.
    QTest::newRow("sizeof expression led by a type name") << "sizeof(S.a + 1)" << "sizeof (S.a+0x1)";
    QTest::newRow("address of a line") << "addressof(\"main.c\", 12)" << "addressof(\"main.c\", 12)";
    QTest::newRow("symbol at") << "symbolat(p) + 4" << "(symbolat(p)+0x4)";
    // A keyword after a dot is read as an ordinary member name.
    QTest::newRow("keywords only at the start") << "x.sizeof" << "x.sizeof";
    QTest::newRow("cast to pointer") << "(unsigned char*)p" << "((unsigned char*)p)";
    QTest::newRow("cast to struct name") << "(struct S*)p" << "((struct S*)p)";
    QTest::newRow("cast to struct layout") << "(struct { int a; char b:3; })x" << "((int a;char b:3;)x)";
    QTest::newRow("struct field without name") << "(struct { int; })x" << "((int ;)x)";
    QTest::newRow("cast to register layout") << "(register 4 EN 0 1;)v" << "((4 EN 0 1)v)";
    QTest::newRow("register layout with two fields") << "(register 2 A 0 1 \"B\" 1 3;)v"
                                                     << "((2 A 0 1 \"B\" 1 3)v)";
    QTest::newRow("array of pointers") << "(int*[4])p" << "((int*[0x4])p)";
    QTest::newRow("user type with scope") << "(S::inner)x" << "((S::inner)x)";
    QTest::newRow("template type") << "(A<int>)x" << "((A<int>)x)";
    QTest::newRow("unsigned alone") << "(unsigned)x" << "((unsigned int)x)";
    QTest::newRow("unsigned long") << "(unsigned long)x" << "((unsigned long)x)";
    QTest::newRow("long long") << "(long long)x" << "((long long)x)";
    QTest::newRow("long int is int") << "(long int)x" << "((int)x)";
    QTest::newRow("long double is double") << "(long double)x" << "((double)x)";
    QTest::newRow("signed char is char") << "(signed char)x" << "((char)x)";
    QTest::newRow("const volatile int") << "(const volatile int)x" << "((int)x)";
    QTest::newRow("unsigned float") << "(unsigned float)x" << "((unsigned float)x)";
    QTest::newRow("parenthesised name is no cast") << "(x)" << "x";
    QTest::newRow("cast of a negation") << "(short)-x" << "((short)NegateExpression(x))";
    // A template name ends the expression, so "+ 1" is left over as trailing input and does not
    // appear in the tree.
    QTest::newRow("template name stops operators") << "A<int> + 1" << "A<int>";
    // The printed form puts a blank between two closing angle brackets even when the input had
    // none.
    QTest::newRow("nested template arguments") << "map<int, vector<int>>" << "map<int, vector<int> >";
    QTest::newRow("template with scope") << "A<int>::x" << "A<int>::x";
    QTest::newRow("scoped template member") << "s.A<int>::x" << "s.A<int>::x";
    // Text left after a complete expression is no error; endColumn checks how a caller can find
    // out where reading stopped.
    QTest::newRow("trailing input ignored") << "a b" << "a";
    QTest::newRow("stray parenthesis ignored") << "a)" << "a";
    QTest::newRow("prefix then postfix") << "-a[1]" << "NegateExpression(a[0x1])";
}

void TestExpressionParser::treeText()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    TestParser parser;
    const std::unique_ptr<Expression> root = parser.parse(text);
    // Parsing may return a null tree without throwing, so this check must come before toString().
    QVERIFY(root);
    QCOMPARE(root->toString(), tree);
}

// Complements treeText where different nodes print alike, for example a string literal and an
// integer zero. Each row needs a binary root, because the test also looks at its left operand.
void TestExpressionParser::nodeClasses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rootClass");
    QTest::addColumn<QString>("leftClass");
    QTest::newRow("plus over integers") << "1 + 2" << "PlusExpression" << "IntegerConstantExpression";
    QTest::newRow("float literal") << "1.5 * 2" << "MultiplyExpression" << "FloatConstantExpression";
    QTest::newRow("string literal") << "\"s\" == x" << "EqExpression" << "StringConstantExpression";
    QTest::newRow("compound keeps a copy") << "x -= 1" << "AssignExpression" << "IdentifierExpression";
    // The root is the same class that a written subscript uses, which confirms that "*p" has no
    // node of its own.
    QTest::newRow("dereference") << "*p" << "LeftSquareBracketExpression" << "IdentifierExpression";
    QTest::newRow("arrow") << "p->x" << "DotExpression" << "IdentifierExpression";
    QTest::newRow("scope") << "::a::b + 1" << "PlusExpression" << "ScopedIdentifierExpression";
    QTest::newRow("register") << "@r1 | 1" << "BitOrExpression" << "RegisterExpression";
    QTest::newRow("logical") << "(int)x && sizeof(int)" << "LogicalAndExpression" << "CastExpression";
}

namespace {

QString classOf(const Expression *node)
{
    // Most derived first.
    if (dynamic_cast<const IntegerConstantExpression *>(node)) return QStringLiteral("IntegerConstantExpression");
    if (dynamic_cast<const FloatConstantExpression *>(node)) return QStringLiteral("FloatConstantExpression");
    if (dynamic_cast<const StringConstantExpression *>(node)) return QStringLiteral("StringConstantExpression");
    // Must stay below the three literal classes, otherwise a literal that derives from the plain
    // constant would be reported under the base name.
    if (dynamic_cast<const ConstantExpression *>(node)) return QStringLiteral("ConstantExpression");
    if (dynamic_cast<const IdentifierExpression *>(node)) return QStringLiteral("IdentifierExpression");
    if (dynamic_cast<const ScopedIdentifierExpression *>(node)) return QStringLiteral("ScopedIdentifierExpression");
    if (dynamic_cast<const RegisterExpression *>(node)) return QStringLiteral("RegisterExpression");
    if (dynamic_cast<const PlusExpression *>(node)) return QStringLiteral("PlusExpression");
    if (dynamic_cast<const MultiplyExpression *>(node)) return QStringLiteral("MultiplyExpression");
    if (dynamic_cast<const EqExpression *>(node)) return QStringLiteral("EqExpression");
    if (dynamic_cast<const BitOrExpression *>(node)) return QStringLiteral("BitOrExpression");
    if (dynamic_cast<const LogicalAndExpression *>(node)) return QStringLiteral("LogicalAndExpression");
    if (dynamic_cast<const AssignExpression *>(node)) return QStringLiteral("AssignExpression");
    if (dynamic_cast<const DotExpression *>(node)) return QStringLiteral("DotExpression");
    if (dynamic_cast<const LeftSquareBracketExpression *>(node)) return QStringLiteral("LeftSquareBracketExpression");
    if (dynamic_cast<const CastExpression *>(node)) return QStringLiteral("CastExpression");
    // Also the result for a null pointer, since dynamic_cast on null gives null. A class not
    // listed above has to be added before a table can name it.
    return QStringLiteral("other");
}

} // namespace

void TestExpressionParser::nodeClasses()
{
    QFETCH(QString, text);
    QFETCH(QString, rootClass);
    QFETCH(QString, leftClass);
    TestParser parser;
    const std::unique_ptr<Expression> root = parser.parse(text);
    // Comparing the class first also catches a null root, which is named "other" and fails here.
    QCOMPARE(classOf(root.get()), rootClass);
    const auto *binary = dynamic_cast<const BinaryExpression *>(root.get());
    QVERIFY(binary);
    QCOMPARE(classOf(binary->left.get()), leftClass);
    // Applies to compound assignments, whose right side is an operation on a copy of the target. A
    // row with a plain "=" whose right side is not a binary operation would fail at the check
    // below.
    if (const auto *assign = dynamic_cast<const AssignExpression *>(root.get())) {
        // The copy and the operand are two nodes, never one shared.
        const auto *value = dynamic_cast<const BinaryExpression *>(assign->right.get());
        QVERIFY(value);
        // Each parent owns its child through a smart pointer, so one node held by both would be
        // deleted twice. The copy must still print the same as the operand.
        QVERIFY(value->left.get() != assign->left.get());
        QCOMPARE(value->left->toString(), assign->left->toString());
    }
}

// Messages are compared in full, so rewording one in the parser means changing it here too.
void TestExpressionParser::syntaxErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("conditional") << "a ? b : c" << "operator not supported";
    // A comma is refused as an operator at the top level instead of being ignored as trailing
    // input; inside a call it is accepted as a separator.
    QTest::newRow("comma") << "a, b" << "operator not supported";
    QTest::newRow("arithmetic shift") << "a >>> 1" << "operator not supported";
    QTest::newRow("arithmetic shift assignment") << "a >>>= 1" << "operator not supported";
    QTest::newRow("missing operand") << "1 +" << "unexpected token TOKEN_EOL";
    // A closing parenthesis is an error where an operand is due, but merely ends the expression
    // after one, as "a)" does in treeText_data.
    QTest::newRow("stray parenthesis first") << ")" << "unexpected token TOKEN_RPAREN";
    QTest::newRow("semicolon") << ";" << "unexpected token TOKEN_SEMICOLON";
    QTest::newRow("unclosed parenthesis") << "(1" << "')' expected";
    QTest::newRow("sizeof declarator unclosed") << "sizeof(int*" << "')' expected";
    QTest::newRow("unclosed sizeof") << "sizeof(x" << "')' expected";
    QTest::newRow("addressof without parenthesis") << "addressof x" << "'(' expected";
    QTest::newRow("addressof of a name") << "addressof(main)" << "string expected";
    QTest::newRow("addressof without comma") << "addressof(\"f\" 1)" << "',' expected";
    QTest::newRow("addressof without line") << "addressof(\"f\", x)" << "int expected";
    QTest::newRow("addressof unclosed") << "addressof(\"f\", 1" << "')' expected";
    QTest::newRow("symbolat without parenthesis") << "symbolat p" << "'(' expected";
    QTest::newRow("symbolat unclosed") << "symbolat(p" << "')' expected";
    QTest::newRow("unclosed subscript") << "a[1" << "expected ']'";
    QTest::newRow("unclosed slice") << "a[1:2" << "expected ']'";
    QTest::newRow("unclosed array type") << "(int[2)x" << "']' expected";
    QTest::newRow("member without name") << "a." << "identifier expected";
    QTest::newRow("scope without name") << "::1" << "identifier expected";
    // A scope may follow a user type such as S, but not a built-in one.
    QTest::newRow("scope of a simple type") << "(int::x)p" << "UserType expected";
    QTest::newRow("scope of a user type without name") << "(S::1)p" << "identifier expected";
    // The name x is not known as a type, so it cannot start a field; "int" alone can, even without
    // a field name.
    QTest::newRow("struct field of no type") << "(struct { x; })v" << "struct parse error";
    QTest::newRow("bit count missing") << "(struct { int a: x; })v" << "integer must follow ':'";
    // A field is a type, an optional name and an optional bit count. A "*" fits none of these, so
    // the parser asks for the semicolon at once.
    QTest::newRow("struct field declarator") << "(struct { int *p; })x" << "';' expected";
    QTest::newRow("struct without brace") << "(struct 1)x" << "'{' expected";
    QTest::newRow("unknown struct") << "(struct T)x" << "struct type not found";
    QTest::newRow("register without size") << "(register x)v" << "size expected";
    QTest::newRow("register field without name") << "(register 4 1)v" << "fieldname expected";
    QTest::newRow("register field without offset") << "(register 4 EN x)v" << "bitoffset expected";
    QTest::newRow("register field without size") << "(register 4 EN 0 x)v" << "bitsize expected";
    // "short" is complete by itself, so "int" stands where the closing parenthesis is due. "long
    // int" differs and is accepted as int.
    QTest::newRow("short int leaves int") << "(short int)x" << "')' expected";
    // Assignment groups to the left, so "+=" finds (a=b) as its target and has to copy it for the
    // right side. Copying an assignment is refused.
    QTest::newRow("compound over an assignment") << "a = b += c" << "cannot duplicate expression";
    QTest::newRow("increment of a sum") << "(a+b)++" << "cannot duplicate expression";
    QTest::newRow("call unclosed") << "f(" << "unexpected token TOKEN_EOL";
    // A comma cannot stand in for the first argument, although one after the last argument is
    // accepted, as in "f(a, b,)".
    QTest::newRow("call of a comma") << "f(,)" << "unexpected token TOKEN_COMMA";
    // A tab does not count as a blank. The message carries the text from the tab to the end of the
    // input.
    QTest::newRow("tab") << "1 +\t2" << "unrecognised token: \t2";
}

void TestExpressionParser::syntaxErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    TestParser parser;
    QCOMPARE(parseFailure(parser, text), message);
}

// Empty input is not an error: parse() gives a null tree and evaluate() gives a value of kind
// None. Code that uses the tree has to check for null.
void TestExpressionParser::emptyText()
{
    TestParser parser;
    QVERIFY(!parser.parse(QString()));
    QCOMPARE(parser.evaluate(QString()).kind(), DebugValue::None);
}

// The column counts characters from the start and includes the token the parser had to read to see
// that the expression was over. For "a b c" the b occupies index 2, so the column is 3, not 1.
void TestExpressionParser::endColumn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::newRow("whole text") << "1 + 2" << 5;
    QTest::newRow("past the first unused token") << "a b c" << 3;
    QTest::newRow("stray parenthesis") << "a) + 1" << 2;
    QTest::newRow("spaces after the end") << "x   " << 4;
}

void TestExpressionParser::endColumn()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    TestParser parser;
    // Starts at a value no row expects, so a parser that never writes the column is noticed.
    int end = -1;
    QVERIFY(parser.parse(text, &end));
    QCOMPARE(end, column);
}

// The third column lists the callbacks in the order they were made. On a failing row it shows how
// far evaluation got: an empty list means the operand was refused before any name was looked up.
// Markers not set up otherwise hold 7, which is where the sevens in the results come from.
void TestExpressionParser::evaluation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("calls");
    const QString failure = QStringLiteral("error: ");
    QTest::newRow("symbol") << "x" << "marker x" << QStringList{"symbol x"};
    QTest::newRow("register") << "@r0" << "marker @r0" << QStringList{"register r0"};
    QTest::newRow("scoped") << "::a::b" << "marker a::b" << QStringList{"scoped a|b"};
    QTest::newRow("member") << "s.f" << "member s f" << QStringList{"symbol s", "member s f"};
    QTest::newRow("scoped member") << "s.A<int>::x" << "scopedMember s A<int>|x"
                                   << QStringList{"symbol s", "scopedMember s A<int>|x"};
    QTest::newRow("member of a constant") << "1 .x" << failure + "bad expression type" << QStringList{};
    QTest::newRow("pointer to member") << "o->*m" << "pointerToMember o m"
                                       << QStringList{"symbol o", "symbol m", "pointerToMember o m"};
    // The right operand is checked before the object is looked up, so o does not appear in the
    // calls.
    QTest::newRow("pointer to member of a constant") << "o.*1" << failure + "identifier expected" << QStringList{};
    // An index that is a marker is first turned into its value, here 7, before the index callback
    // gets it.
    QTest::newRow("element by a marker index") << "a[i]" << "index a 7"
                                               << QStringList{"symbol a", "symbol i", "markerValue i", "index a 7"};
    QTest::newRow("negative element") << "a[-1]" << "index a -1" << QStringList{"symbol a", "index a -1"};
    // evaluation() gives "all" the four-byte value 0xFFFFFFFF. The index is taken as a signed
    // 32-bit number, so this pattern becomes -1.
    QTest::newRow("element by a 32-bit pattern") << "a[all]" << "index a -1"
                                                 << QStringList{"symbol a", "symbol all", "markerValue all",
                                                                "index a -1"};
    QTest::newRow("element by a string") << "a[\"s\"]" << "index a 0" << QStringList{"symbol a", "index a 0"};
    // A floating index is cut to its whole part, not rounded: 2.9 gives 2. Slice bounds are
    // stricter and refuse floating values.
    QTest::newRow("element by a floating index") << "a[2.9]" << "index a 2" << QStringList{"symbol a", "index a 2"};
    QTest::newRow("element of a constant") << "1[0]" << failure + "bad expression type" << QStringList{};
    QTest::newRow("dereference") << "*p" << "index p 0" << QStringList{"symbol p", "index p 0"};
    QTest::newRow("slice") << "a[1:3]" << "slice a 1 3" << QStringList{"symbol a", "slice a 1 3"};
    QTest::newRow("slice from a floating start") << "a[1.5:3]" << failure + "start should be an integer"
                                                 << QStringList{"symbol a"};
    // Unlike a plain index, a slice bound is not read from a marker: i is looked up, but no
    // markerValue call follows and the bound is refused.
    QTest::newRow("slice to a marker") << "a[1:i]" << failure + "stop should be an integer"
                                       << QStringList{"symbol a", "symbol i"};
    QTest::newRow("slice of a constant") << "1[0:1]" << failure + "bad expression type" << QStringList{};
    QTest::newRow("assign a constant") << "v = 5" << "assign v 5" << QStringList{"symbol v", "assign v 5"};
    // The right side is read from its marker, while the left one stays a marker because it names
    // the place to assign to.
    QTest::newRow("assign a marker's value") << "v = w" << "assign v 7"
                                             << QStringList{"symbol v", "symbol w", "markerValue w", "assign v 7"};
    QTest::newRow("assign to a constant") << "1 = 2" << failure + "bad expression type" << QStringList{};
    // Arguments reach the callback unread: x is passed as a marker, with no markerValue call.
    QTest::newRow("call") << "f(1, x)" << "call f 1,x" << QStringList{"symbol f", "symbol x", "call f 1,x"};
    QTest::newRow("call of a constant") << "1(2)" << failure + "bad expression type" << QStringList{};
    QTest::newRow("cast") << "(int)5" << "cast int 5" << QStringList{"cast int 5"};
    QTest::newRow("sizeof object") << "sizeof x" << "sizeOfValue x" << QStringList{"symbol x", "sizeOfValue x"};
    QTest::newRow("sizeof type") << "sizeof(S)" << "sizeOfType S" << QStringList{"sizeOfType S"};
    QTest::newRow("sizeof constant") << "sizeof 1" << failure + "cannot determine sizeof of a constant"
                                     << QStringList{};
    QTest::newRow("address") << "&x" << "addressOf x" << QStringList{"symbol x", "addressOf x"};
    QTest::newRow("address of a constant") << "&1" << failure + "cannot take address of a constant"
                                           << QStringList{};
    QTest::newRow("address of a line") << "addressof(\"m.c\", 12)" << "addressOfLine m.c 12"
                                       << QStringList{"addressOfLine m.c 12"};
    QTest::newRow("symbol at") << "symbolat(x)" << "symbolAt x" << QStringList{"symbol x", "symbolAt x"};
    QTest::newRow("symbol at a constant") << "symbolat(1)" << failure + "bad expression type" << QStringList{};
    // The symbol is looked up twice because the tree holds two separate nodes for v. The sum is 7
    // + 1 = 8. Arithmetic reads a marker's number without a logged call, so only the look-ups
    // show.
    QTest::newRow("increment assigns the sum") << "v++" << "assign v 8"
                                               << QStringList{"symbol v", "symbol v", "assign v 8"};
    // Adding to a pointer or array marker goes to a callback with the count as written; the
    // operator itself does not scale it.
    QTest::newRow("pointer plus") << "p + 3" << "pointerAdd p 3" << QStringList{"symbol p", "pointerAdd p 3"};
    QTest::newRow("array plus") << "arr + 3" << "pointerAdd arr 3" << QStringList{"symbol arr", "pointerAdd arr 3"};
    QTest::newRow("pointer plus a negative count") << "p + -1" << "pointerAdd p -1"
                                                   << QStringList{"symbol p", "pointerAdd p -1"};
    // The count keeps its 64 bits, 0x100000000 being 4294967296, whereas a subscript is narrowed
    // to 32.
    QTest::newRow("pointer plus a count beyond 32 bits") << "p + 0x100000000" << "pointerAdd p 4294967296"
                                                         << QStringList{"symbol p", "pointerAdd p 4294967296"};
    QTest::newRow("pointer plus a marker") << "p + v" << "pointerAdd p 7"
                                           << QStringList{"symbol p", "symbol v", "pointerAdd p 7"};
    // Only a sum with the pointer on the left and a whole-number count goes to pointerAdd. A
    // subtraction works on the marker's number: 7 - 3 = 4, unsigned and four bytes wide like the
    // marker.
    QTest::newRow("pointer minus subtracts numbers") << "p - 3" << "unsigned 4 4" << QStringList{"symbol p"};
    // With the pointer on the right this is plain addition, 3 + 7 = 10, and the result takes the
    // signed eight-byte type of the literal.
    QTest::newRow("number plus pointer adds numbers") << "3 + p" << "signed 8 10" << QStringList{"symbol p"};
    // A floating count also bypasses pointerAdd: 7 + 1.5 = 8.5.
    QTest::newRow("pointer plus floating adds numbers") << "p + 1.5" << "floating 4 8.5" << QStringList{"symbol p"};
    QTest::newRow("plain marker plus adds numbers") << "v + 3" << "unsigned 4 10" << QStringList{"symbol v"};
    QTest::newRow("failure of a look-up") << "gone + 1" << failure + "gone unknown" << QStringList{};
    // A logical operator on integers answers an integer, while a comparison such as the next row
    // answers a Boolean.
    QTest::newRow("logical and of integers") << "1 && 0" << "signed 8 0" << QStringList{};
    QTest::newRow("comparison") << "1 == 1" << "true" << QStringList{};
}

void TestExpressionParser::evaluation()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QStringList, calls);
    TestParser parser;
    // Must be set before evaluating, since the expression finds the marker by this name and reads
    // whatever value it holds then.
    parser.markerNamed(QStringLiteral("all"))->current = DebugValue(quint64(0xFFFFFFFF), 4);
    parser.unknownNames.append(QStringLiteral("gone"));
    QString answer;
    try {
        answer = describe(parser, parser.evaluate(text));
    } catch (const ParserException &e) {
        answer = QLatin1String("error: ") + e.message();
    }
    QCOMPARE(answer, result);
    // Compared on failing rows too, which pins down which callbacks ran before the error.
    QCOMPARE(parser.calls, calls);
}

// Shows that || does not short-circuit. The left side assigns 1, which would settle the result in
// C, yet the assignment to u must still be in the log. This matters because operands can have side
// effects in the debugged program.
void TestExpressionParser::bothOperandsOfLogicalOperatorsAreEvaluated()
{
    TestParser parser;
    parser.markerNamed(QStringLiteral("t"))->current = DebugValue(qint64(1), 4);
    // The assignments answer strings, which "||" refuses, but only after both ran.
    QString message;
    try {
        parser.evaluate(QStringLiteral("(t = 1) || (u = 2)"));
    } catch (const ParserException &e) {
        message = e.message();
    }
    // Stays empty if nothing was thrown, so a "||" that accepted the strings would fail here.
    QCOMPARE(message, QStringLiteral("unsupported binary numeric operation"));
    QCOMPARE(parser.calls, (QStringList{"symbol t", "assign t 1", "symbol u", "assign u 2"}));
}

// Binding puts a constant in place of a name throughout the tree, apart from the cases below that
// are not descended into.
void TestExpressionParser::bind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QString>("tree");
    QTest::newRow("in an operation") << "CURRENT + 1" << quint64(0x10) << "(0x10+0x1)";
    QTest::newRow("every occurrence") << "CURRENT * CURRENT" << quint64(0xff) << "(0xff*0xff)";
    // Zero means "no value", so a name cannot be bound to the number 0 and stays a name.
    QTest::newRow("zero unbinds") << "CURRENT" << quint64(0) << "CURRENT";
    QTest::newRow("through a prefix operator") << "-CURRENT" << quint64(2) << "NegateExpression(0x2)";
    QTest::newRow("through a cast") << "(int)CURRENT" << quint64(2) << "((int)0x2)";
    QTest::newRow("through sizeof") << "sizeof CURRENT" << quint64(2) << "sizeof 0x2";
    QTest::newRow("through address and symbolat") << "&CURRENT + symbolat(CURRENT)" << quint64(3)
                                                   << "((&0x3)+symbolat(0x3))";
    QTest::newRow("through an element") << "a[CURRENT]" << quint64(4) << "a[0x4]";
    // Matching goes by name alone, so a member called CURRENT is replaced as well.
    QTest::newRow("member names too") << "HEAD.CURRENT" << quint64(5) << "HEAD.0x5";
    // Calls and slices do not pass the binding on to their parts; names inside them are still
    // looked up on evaluation.
    QTest::newRow("not inside a call") << "f(CURRENT)" << quint64(6) << "f(CURRENT)";
    QTest::newRow("not inside a slice") << "a[CURRENT:2]" << quint64(7) << "a[CURRENT:0x2]";
    QTest::newRow("other names stay") << "HEAD + 1" << quint64(8) << "(HEAD+0x1)";
}

void TestExpressionParser::bind()
{
    QFETCH(QString, text);
    QFETCH(quint64, value);
    QFETCH(QString, tree);
    TestParser parser;
    const std::unique_ptr<Expression> root = parser.parse(text);
    // Changes the tree in place, so the same root is printed afterwards.
    root->bind(QStringLiteral("CURRENT"), value);
    QCOMPARE(root->toString(), tree);
}

// Copying exists for the targets of compound assignment. Names, constants, members and elements
// can be copied; operations, registers and calls are refused.
void TestExpressionParser::duplicate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("copy");
    QTest::newRow("member of an element") << "a.b[i]" << "a.b[i]";
    QTest::newRow("pointer to member") << "o.*m" << "o.*m";
    QTest::newRow("scoped name") << "::a::b" << "a::b";
    QTest::newRow("float constant") << "1.5" << "0x3ff8000000000000";
    QTest::newRow("sum") << "a+b" << "cannot duplicate expression";
    QTest::newRow("register") << "@r0" << "cannot duplicate expression";
    QTest::newRow("call") << "f(1)" << "cannot duplicate expression";
    QTest::newRow("negation") << "-x" << "cannot duplicate expression";
    // The refusal comes from the index: an element can be copied only if both of its parts can.
    QTest::newRow("element with a sum index") << "a[i+1]" << "cannot duplicate expression";
}

void TestExpressionParser::duplicate()
{
    QFETCH(QString, text);
    QFETCH(QString, copy);
    TestParser parser;
    const std::unique_ptr<Expression> root = parser.parse(text);
    QString answer;
    try {
        const std::unique_ptr<Expression> duplicate = root->duplicate();
        // The copy must refer to the same parser, because its nodes need it to evaluate.
        QCOMPARE(duplicate->parser, &parser);
        answer = duplicate->toString();
    } catch (const ParserException &e) {
        answer = e.message();
    }
    QCOMPARE(answer, copy);
}

void TestExpressionParser::duplicatesAreIndependent()
{
    TestParser parser;
    std::unique_ptr<Expression> root = parser.parse(QStringLiteral("x + 1.5"));
    auto *plus = dynamic_cast<PlusExpression *>(root.get());
    QVERIFY(plus);
    // A copied constant is a plain constant, a copied identifier is unbound.
    const std::unique_ptr<Expression> constant = plus->right->duplicate();
    QVERIFY(!dynamic_cast<FloatConstantExpression *>(constant.get()));
    QVERIFY(dynamic_cast<ConstantExpression *>(constant.get()));
    // Binding the original first makes the next copy show that the bound value 9 is not carried
    // over: it prints "x" again.
    plus->left->bind(QStringLiteral("x"), 9);
    const std::unique_ptr<Expression> identifier = plus->left->duplicate();
    QCOMPARE(identifier->toString(), QStringLiteral("x"));
    // Destroys the original tree before the copies are used, so a copy that still pointed into it
    // would come to light.
    root.reset();
    QCOMPARE(identifier->toString() + constant->toString(), QStringLiteral("x0x3ff8000000000000"));
}

// Types own their parts through move-only pointers and so cannot be table values. The table holds
// a number instead, and the test builds the matching type from it.
void TestExpressionParser::declaredTypeText_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("text");
    QTest::newRow("unsigned long long") << 0 << "unsigned long long";
    // A code without a name contributes no text, which leaves the prefix with its trailing blank.
    QTest::newRow("unknown code keeps the prefix") << 1 << "unsigned ";
    // Each field prints its type, a blank, its name and a semicolon. The blank stays when the name
    // is empty, giving "int ;".
    QTest::newRow("struct with an unnamed field") << 2 << "int a;char b:3;int ;";
    QTest::newRow("register without fields") << 3 << "2";
    // Text grows outwards from the element type: int, then the array size, then the star of the
    // pointer.
    QTest::newRow("pointer to an array") << 4 << "int[0x4]*";
}

void TestExpressionParser::declaredTypeText()
{
    QFETCH(int, shape);
    QFETCH(QString, text);
    // Declared before the type so that it is destroyed after it; the array size below is an
    // expression node holding a pointer to this parser.
    TestParser parser;
    std::unique_ptr<BaseType> type;
    switch (shape) {
    case 0: type = std::make_unique<SimpleType>(SimpleType::LongLong, true); break;
    case 1: type = std::make_unique<SimpleType>(9, true); break;
    case 2: {
        auto structType = std::make_unique<StructType>();
        // The last member is the bit count; 0 means an ordinary field and prints no colon.
        structType->fields.push_back({QStringLiteral("a"), std::make_unique<SimpleType>(SimpleType::Int, false), 0});
        structType->fields.push_back({QStringLiteral("b"), std::make_unique<SimpleType>(SimpleType::Char, false), 3});
        structType->fields.push_back({QString(), std::make_unique<SimpleType>(SimpleType::Int, false), 0});
        type = std::move(structType);
        break;
    }
    case 3: type = std::make_unique<RegisterType>(2); break;
    default:
        type = std::make_unique<PointerType>(std::make_unique<ArrayType>(
            std::make_unique<SimpleType>(SimpleType::Int, false),
            std::make_unique<IntegerConstantExpression>(&parser, DebugValue(qint64(4), 8))));
    }
    QCOMPARE(type->text(), text);
}

// Deep input must end in an exception instead of exhausting the stack. The rows reach the limit by
// different routes: parentheses, prefix operators, subscripts, array sizes inside casts, and long
// chains of binary operators.
void TestExpressionParser::nestingLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString tooDeep = QStringLiteral("expression too deeply nested");
    QTest::newRow("parentheses within the limit") << QString(200, '(') + "1" + QString(200, ')') << QString();
    QTest::newRow("parentheses") << QString(100000, '(') + "1" << tooDeep;
    // The blank keeps neighbouring minus signs from being read as decrements.
    QTest::newRow("negations") << QString("- ").repeated(100000) + "1" << tooDeep;
    // The text also lacks its closing brackets, so the expected message shows that the limit is
    // noticed before the end of the input.
    QTest::newRow("subscripts") << QString("a[").repeated(1000) << tooDeep;
    QTest::newRow("array sizes") << QString("(int[").repeated(1000) << tooDeep;
    // A chain deepens the tree without nesting the text, and it is allowed to go further: 1000
    // additions pass, while 1000 open subscripts do not.
    QTest::newRow("sum within the limit") << "1" + QString("+1").repeated(1000) << QString();
    QTest::newRow("long chain") << "1" + QString("+1").repeated(5000) << tooDeep;
    QTest::newRow("assignment chain") << "x" + QString("=1").repeated(5000) << tooDeep;
}

void TestExpressionParser::nestingLimit()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    TestParser parser;
    QCOMPARE(parseFailure(parser, text), message);
    // Rows within the limit must evaluate as well as parse, since evaluation goes down the whole
    // tree. The long sum gives a signed integer, as does the parenthesised 1.
    if (message.isEmpty())
        QCOMPARE(parser.evaluate(text).kind() == DebugValue::Signed, true);
}

// Provides main() with a core application only, so the tests run without a display. The moc output
// is included below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestExpressionParser)
#include "tst_expressionparser.moc"
