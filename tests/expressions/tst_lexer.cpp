/*
 * Drives the C-style lexer over short texts and compares token kinds, texts, levels and values
 * with tables written by hand. setText already reads the first token, next moves on by one, and
 * the end token stays current once it is reached. Many tests collect their tokens through
 * tokensOf, whose list ends with an error entry holding the unread rest when nothing matches.
 * Further tests check that choosing recognisers by first character agrees with asking all of them
 * in order, that macro replacements are read in place up to a limit, and that a long text is read
 * quickly.
 */
#include "debugger/expressions/lexer.h"
#include "debugger/expressions/parserexception.h"

#include "tests/expressions/lexertokens.h"
#include "tests/expressions/localerows.h"

#include <QPair>
#include <QTest>

#include <ctime>

namespace {

// A C-style lexer with macros from a table.
class MacroLexer : public CStyleLexer
{
public:
    // A name missing from the table gives a null text, and the lexer then keeps the name as an
    // ordinary identifier.
    QString expandMacro(const QString &identifier) override
    {
        // Counts each call, also those for names that have no replacement.
        ++expansions;
        return macros.value(identifier);
    }

    QHash<QString, QString> macros;
    int expansions = 0;
};

} // namespace

class TestLexer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // These global rows repeat each test under several locales, as the reading of numbers and
    // characters must not depend on them.
    void initTestCase_data() { addLocaleRows(); }
    void init() { ENTER_ROW_LOCALE(); }
    void cleanup() { leaveRowLocale(); }

    void tokens_data();
    void tokens();
    void levels_data();
    void levels();
    void macros_data();
    void macros();
    void values();
    void tokenNames_data();
    void tokenNames();
    void longTextInLinearTime();
    void unpairedSurrogates();
    void everyRecogniserAskedInOrder_data();
    void everyRecogniserAskedInOrder();
    void recogniserAddedAfterReading();
    void recognisersMatch_data();
    void recognisersMatch();
};

// Each expected entry is the token's name, a blank and its exact text. An unrecognised entry is
// the last of its list and quotes everything from the offending character on, not just that
// character.
void TestLexer::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    auto row = [](const char *name, const QString &text, const QStringList &tokens) {
        QTest::newRow(name) << text << tokens;
    };
    row("empty", QString(), {});
    row("spaces only", QStringLiteral("   "), {});
    row("a->b", QStringLiteral("a->b"), {"IDENT a", "POINTSAT ->", "IDENT b"});
    // The first two characters already form a decrement, so the arrow never gets its minus sign
    // and > is left on its own.
    row("a-->b", QStringLiteral("a-->b"), {"IDENT a", "DECREMENT --", "GT >", "IDENT b"});
    row("x>>>=2", QStringLiteral("x>>>=2"), {"IDENT x", "ARSHIFT_ASSIGN >>>=", "INTEGER 2"});
    row("0x1Fg", QStringLiteral("0x1Fg"), {"HEXINTEGER 0x1F", "IDENT g"});
    // The prefix alone counts as a hexadecimal token, so digits are not required after it.
    row("0x alone", QStringLiteral("0x"), {"HEXINTEGER 0x"});
    row("1.5.3", QStringLiteral("1.5.3"), {"FLOAT 1.5", "DOT .", "INTEGER 3"});
    // A float needs digits on both sides of the point. Without them the point is a token of its
    // own.
    row("1. and .5", QStringLiteral("1. .5"), {"INTEGER 1", "DOT .", "DOT .", "INTEGER 5"});
    row("no exponent", QStringLiteral("1e5"), {"INTEGER 1", "IDENT e5"});
    row("10UL", QStringLiteral("10UL"), {"INTEGER 10UL"});
    // The suffix is read with U before L, so 10UL is one token while in 10LU the U starts an
    // identifier.
    row("10LU", QStringLiteral("10LU"), {"INTEGER 10L", "IDENT U"});
    // Only the lower-case b makes a binary prefix, whereas the x of a hexadecimal one may have
    // either case.
    row("0B is zero and a name", QStringLiteral("0B"), {"INTEGER 0", "IDENT B"});
    row("0b101", QStringLiteral("0b101"), {"BININTEGER 0b101"});
    row("leading zero", QStringLiteral("010"), {"INTEGER 010"});
    row("@ and a space", QStringLiteral("@ "), {"REGISTER @"});
    row("register", QStringLiteral("@r0+1"), {"REGISTER @r0", "PLUS +", "INTEGER 1"});
    row("escaped quote", QStringLiteral("\"a\\\"b\" x"), {"STRING \"a\\\"b\"", "IDENT x"});
    // A quote after a backslash does not close the literal, so the text runs on to the last quote
    // and becomes a single token.
    row("literal ending in a backslash", QStringLiteral("\"a\\\" b\""), {"STRING \"a\\\" b\""});
    row("unterminated literal", QStringLiteral("\"abc"), {"unrecognised token: \"abc"});
    // Only characters of the Unicode space category are skipped. Tab and line feed are control
    // characters and stop the lexer, while the no-break space and U+2002 further down pass as
    // blanks.
    row("tab", QStringLiteral("1\t+ 2"), {"INTEGER 1", "unrecognised token: \t+ 2"});
    row("line feed", QStringLiteral("a\nb"), {"IDENT a", "unrecognised token: \nb"});
    row("number sign", QStringLiteral("#x"), {"unrecognised token: #x"});
    row("apostrophe", QStringLiteral("'a'"), {"unrecognised token: 'a'"});
    row("no-break space is white space", QStringLiteral("1\u00a0+\u20022"), {"INTEGER 1", "PLUS +", "INTEGER 2"});
    // Digits are recognised by Unicode category, so Arabic-Indic digits form an integer token as
    // well.
    row("Unicode digits", QStringLiteral("\u0663\u0664+1"), {"INTEGER \u0663\u0664", "PLUS +", "INTEGER 1"});
    row("identifiers", QStringLiteral("_a$1 $b"), {"IDENT _a$1", "IDENT $b"});
    row("scope", QStringLiteral("a::b:c"), {"IDENT a", "COLONCOLON ::", "IDENT b", "COLON :", "IDENT c"});
    // Operators that begin alike are listed from long to short. Each must be taken at its full
    // length, or >>= would fall apart into >> and =.
    row("shifts", QStringLiteral("<<= << < >>= >> >= >"),
        {"LSHIFT_ASSIGN <<=", "LSHIFT <<", "LT <", "RSHIFT_ASSIGN >>=", "RSHIFT >>", "GE >=", "GT >"});
    row("bars and ampersands", QStringLiteral("|= || | &= && &"),
        {"BITOR_ASSIGN |=", "LOGOR ||", "BITOR |", "BITAND_ASSIGN &=", "LOGAND &&", "BITAND &"});
    row("the rest", QStringLiteral("++ += -= *= /= %= ^= != == ! ~ ? = , ; ( ) [ ] { }"),
        {"INCREMENT ++", "PLUS_ASSIGN +=", "MINUS_ASSIGN -=", "STAR_ASSIGN *=", "DIV_ASSIGN /=", "MOD_ASSIGN %=",
         "BITXOR_ASSIGN ^=", "NE !=", "EQ ==", "LOGNOT !", "BITNOT ~", "CONDITION ?", "ASSIGN =", "COMMA ,",
         "SEMICOLON ;", "LPAREN (", "RPAREN )", "LBRACK [", "RBRACK ]", "LCURLY {", "RCURLY }"});
}

void TestLexer::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    CStyleLexer lexer;
    QCOMPARE(tokensOf(lexer, text), tokens);
}

// Levels order the operators by how tightly they bind, from -4 for the comma to 9 for
// multiplication. Operands, brackets and purely unary operators share 10.
void TestLexer::levels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    const QList<QPair<const char *, int>> rows{
        {",", -4}, {"+=", -3}, {">>>=", -3}, {"|=", -3}, {"=", -2}, {"?", -1}, {"||", 0}, {"&&", 1}, {"|", 2},
        {"^", 3}, {"&", 4}, {"==", 5}, {"!=", 5}, {"<", 6}, {">=", 6}, {"<<", 7}, {">>>", 7}, {"+", 8},
        {"-", 8}, {"*", 9}, {"%", 9}, {"!", 10}, {"x", 10}, {"(", 10}, {"->", 10}};
    for (const auto &[text, level] : rows)
        QTest::newRow(text) << QString::fromLatin1(text) << level;
}

void TestLexer::levels()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    CStyleLexer lexer;
    lexer.setText(text);
    QCOMPARE(lexer.tokenLevel, level);
    // The position must stand right behind the first token. Had >>>= been read as >>> the position
    // would be 3 and not 4, even where a level happened to agree.
    QCOMPARE(lexer.positions.back(), int(text.size()));
}

// The definitions are a flat list of name, replacement, name, replacement.
void TestLexer::macros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("definitions");
    QTest::addColumn<QStringList>("tokens");
    // The replacement is read as plain text without implied brackets. X * 3 therefore yields the
    // tokens of 1 + 2 * 3, where the product binds first.
    QTest::newRow("expansion read in place") << QStringLiteral("X * 3") << QStringList{"X", "1 + 2"}
                                             << QStringList{"INTEGER 1", "PLUS +", "INTEGER 2", "STAR *",
                                                            "INTEGER 3"};
    QTest::newRow("nested") << QStringLiteral("A") << QStringList{"A", "B+1", "B", "(2)"}
                            << QStringList{"LPAREN (", "INTEGER 2", "RPAREN )", "PLUS +", "INTEGER 1"};
    // A becomes B, B becomes A and so on. An even number of expansions ends at A again, which is
    // why the identifier left over is A and not B.
    QTest::newRow("A and B name each other") << QStringLiteral("A;") << QStringList{"A", "B", "B", "A"}
                                             << QStringList{"IDENT A", "SEMICOLON ;"};
    QTest::newRow("a name for itself") << QStringLiteral("S") << QStringList{"S", "S"} << QStringList{"IDENT S"};
    // The tokens before the bad character are still delivered, and the error quotes the rest of
    // the replacement.
    QTest::newRow("bad replacement") << QStringLiteral("Q") << QStringList{"Q", "1#"}
                                     << QStringList{"INTEGER 1", "unrecognised token: #"};
}

void TestLexer::macros()
{
    QFETCH(QString, text);
    QFETCH(QStringList, definitions);
    QFETCH(QStringList, tokens);
    MacroLexer lexer;
    // Steps through the pairs; the bound i + 1 keeps a name without a replacement from being read
    // past the end.
    for (qsizetype i = 0; i + 1 < definitions.size(); i += 2)
        lexer.macros.insert(definitions[i], definitions[i + 1]);
    QCOMPARE(tokensOf(lexer, text), tokens);
    // Only the row whose first replacement is exactly B is the endless cycle; the nested row has
    // B+1 there and is left out. Exactly 100 also shows that the macro table is not asked again
    // once the limit is reached.
    if (definitions.value(1) == QLatin1String("B")) {
        // 100 expansions, then the name is read as it stands.
        QCOMPARE(lexer.expansions, 100);
    }
}

void TestLexer::values()
{
    CStyleLexer lexer;
    // The first token is current right after setText, so the first value is checked before any
    // call of next.
    lexer.setText(QStringLiteral("017 0x1FUL 0b101 1.25 \"s\" 99999999999999999999"));
    QCOMPARE(lexer.currentInteger(), qint64(15));
    // currentIs compares the token's text and not its value, so the leading zero counts.
    QVERIFY(lexer.currentIs(QStringLiteral("017")));
    QVERIFY(!lexer.currentIs(QStringLiteral("17")));
    lexer.next();
    QCOMPARE(lexer.currentUnsigned(), quint64(31));
    lexer.next();
    QCOMPARE(lexer.currentUnsigned(), quint64(5));
    lexer.next();
    QCOMPARE(lexer.currentFloat(), 1.25);  // a point, in any locale
    lexer.next();
    QCOMPARE(lexer.currentText(), QStringLiteral("\"s\""));
    lexer.next();
    // Twenty nines exceed 64 bits, and the value stops at the largest number instead of wrapping
    // round.
    QCOMPARE(lexer.currentUnsigned(), ~quint64(0));
    lexer.next();
    QCOMPARE(lexer.tokenType, int(TOKEN_EOL));
    lexer.next();
    // Calling next at the end is allowed and changes nothing, so callers may look ahead without
    // testing for the end first.
    QCOMPARE(lexer.tokenType, int(TOKEN_EOL));
}

// Pins the numbers of single token types to their names. Inserting a type in the middle of the
// enumeration shifts the later ones and fails here; 58 and -1 lie just outside the valid range.
void TestLexer::tokenNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QStringLiteral("TOKEN_EOL");
    QTest::newRow("1") << 1 << QStringLiteral("TOKEN_EOF");
    QTest::newRow("14") << 14 << QStringLiteral("TOKEN_RPAREN");
    QTest::newRow("32") << 32 << QStringLiteral("TOKEN_ARSHIFT");
    QTest::newRow("44") << 44 << QStringLiteral("TOKEN_CONDITION");
    QTest::newRow("53") << 53 << QStringLiteral("TOKEN_ARSHIFT_ASSIGN");
    QTest::newRow("56") << 56 << QStringLiteral("TOKEN_BITOR_ASSIGN");
    QTest::newRow("57") << 57 << QStringLiteral("TOKEN_COMMA");
    QTest::newRow("58") << 58 << QStringLiteral("TOKEN_UNKNOWN");
    QTest::newRow("-1") << -1 << QStringLiteral("TOKEN_UNKNOWN");
}

void TestLexer::tokenNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(Lexer::tokenName(type), name);
}

// The processor time of the calling thread in milliseconds: other work on
// the machine does not count.
static qint64 threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Over 1 MB of expression text, every token read within a second: reading a
// token does not look at the rest of the text.
void TestLexer::longTextInLinearTime()
{
    const QString unit = QStringLiteral("g_s.a+0x1f*(b[12]-3.5)/name_7 + ");
    // The unit has 32 characters, so 1048576 / 32 + 1 = 32769 copies give a little over 1 MB. Each
    // copy ends in a plus, and the closing 1 gives the last one its operand.
    const QString text = unit.repeated(1024 * 1024 / unit.size() + 1) + QStringLiteral("1");
    QVERIFY(text.size() > 1024 * 1024);
    CStyleLexer lexer;
    // The clock starts before setText because that call already reads a token, and any preparation
    // of the whole text would happen there.
    const qint64 start = threadMilliseconds();
    lexer.setText(text);
    qsizetype tokens = 0;
    while (lexer.tokenType != TOKEN_EOL) {
        ++tokens;
        lexer.next();
    }
    const qint64 elapsed = threadMilliseconds() - start;
    // One unit holds 17 tokens, so 32769 copies and the final 1 make 557074. The exact count rules
    // out a fast run that merely stopped early.
    QCOMPARE(tokens, qsizetype(17) * (text.size() / unit.size()) + 1);
#if defined(__SANITIZE_ADDRESS__)
    // Instrumented code runs several times slower; a quadratic reader would
    // still take minutes.
    constexpr qint64 budget = 5000;
#else
    constexpr qint64 budget = 1000;
#endif
    QVERIFY2(elapsed < budget, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

// The regular expressions skip their own check of the text: a lone
// surrogate is an unrecognised character like any other, also behind a
// macro's replacement.
void TestLexer::unpairedSurrogates()
{
    const QString lone = QString(QChar(0xD800));
    CStyleLexer lexer;
    // The message shows U+FFFD in place of the surrogate, and the 1 behind it belongs to the
    // unread rest.
    QCOMPARE(tokensOf(lexer, QStringLiteral("a+") + lone + QStringLiteral("1")),
             (QStringList{"IDENT a", "PLUS +", QStringLiteral("unrecognised token: \uFFFD1")}));
    MacroLexer macros;
    // The bad character stands only in the replacement, so it is the nested text that must be
    // checked; x is still delivered before the error.
    macros.macros.insert(QStringLiteral("M"), QStringLiteral("x") + lone);
    QCOMPARE(tokensOf(macros, QStringLiteral("M")),
             (QStringList{"IDENT x", QStringLiteral("unrecognised token: \uFFFD")}));
}

void TestLexer::everyRecogniserAskedInOrder_data()
{
    QTest::addColumn<QString>("suffix");
    // The suffixes let a first character grow into a longer token: = turns + into +=, 1 follows a
    // digit or a register sign, and x with a quote completes a literal. The empty suffix needs a
    // tag of its own, since its text would leave the row unnamed.
    for (const char *suffix : {"", "1", "a", "=", ">=", "-", "x\"", " 2", "0x1"})
        QTest::newRow(suffix[0] ? suffix : "alone") << QString::fromLatin1(suffix);
}

// The table of recognisers by first character answers what asking every
// recogniser in order answers, for every first character.
void TestLexer::everyRecogniserAskedInOrder()
{
    QFETCH(QString, suffix);
    CStyleLexer lexer;
    // The same lexer reads each text in both ways, so the only difference is how the recognisers
    // are picked.
    for (const QString &text : textsStartingWithEveryCharacter(suffix))
        QCOMPARE(tokensOf(lexer, text), tokensAskingEveryRecogniser(lexer, text));
}

// A recogniser added after a text was read is asked from the next text on.
void TestLexer::recogniserAddedAfterReading()
{
    CStyleLexer lexer;
    // This first reading matters: it makes the lexer use its table while # is still unknown.
    // Without it the test could not tell a stale table from a renewed one.
    QCOMPARE(tokensOf(lexer, QStringLiteral("a#b")), (QStringList{"IDENT a", "unrecognised token: #b"}));
    // The token type is borrowed; it only has to be one that no other recogniser gives to #.
    lexer.addToken(std::make_unique<CharacterLexerToken>(QLatin1Char('#'), TOKEN_SEMICOLON, 10));
    QCOMPARE(tokensOf(lexer, QStringLiteral("a#b")), (QStringList{"IDENT a", "SEMICOLON #", "IDENT b"}));
}

void TestLexer::recognisersMatch_data()
{
    QTest::addColumn<int>("recogniser");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    // Null: no match.
    QTest::addColumn<QString>("match");
    // The values index the array in recognisersMatch, so both must keep the same order.
    enum { Pattern, Character, Category, LimitedCategory, Text, Literal, LiteralWithPairs };
    const QString none;
    QTest::newRow("pattern") << int(Pattern) << QStringLiteral("x 0x1fz") << 2 << QStringLiteral("0x1f");
    // A match must begin exactly at the given position. 0x1 is there one character later, but it
    // must not be found from 0.
    QTest::newRow("pattern, other start") << int(Pattern) << QStringLiteral("x0x1") << 0 << none;
    QTest::newRow("pattern at the end") << int(Pattern) << QStringLiteral("0x") << 2 << none;
    QTest::newRow("character") << int(Character) << QStringLiteral("a;") << 1 << QStringLiteral(";");
    QTest::newRow("character past the end") << int(Character) << QStringLiteral(";") << 1 << none;
    QTest::newRow("category") << int(Category) << QStringLiteral("a12b") << 1 << QStringLiteral("12");
    QTest::newRow("category, none") << int(Category) << QStringLiteral("a12b") << 0 << none;
    // With a limit of 3 the run of digits is cut after 123, while the limit 0 used in the rows
    // above means no limit.
    QTest::newRow("category, limited") << int(LimitedCategory) << QStringLiteral("12345") << 0
                                       << QStringLiteral("123");
    QTest::newRow("text") << int(Text) << QStringLiteral("a->b") << 1 << QStringLiteral("->");
    // The text ends after the first of two characters, and the comparison must not run past it.
    QTest::newRow("text cut short") << int(Text) << QStringLiteral("a-") << 1 << none;
    QTest::newRow("literal") << int(Literal) << QStringLiteral("x\"a\\\"b\"y") << 1
                             << QStringLiteral("\"a\\\"b\"");
    QTest::newRow("literal unterminated") << int(Literal) << QStringLiteral("\"ab") << 0 << none;
    // With the last constructor argument true, two backslashes count as a pair, so the quote after
    // them closes the literal. The rest, a blank, b and a quote, stays unread.
    QTest::newRow("literal with pairs") << int(LiteralWithPairs) << QStringLiteral("\"a\\\\\" b\"") << 0
                                        << QStringLiteral("\"a\\\\\"");
}

// match answers the token text, or a null text, whatever the recogniser.
void TestLexer::recognisersMatch()
{
    QFETCH(int, recogniser);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, match);
    const std::unique_ptr<LexerToken> recognisers[] = {
        std::make_unique<RegularExpressionLexerToken>("0[Xx][0-9A-Fa-f]+", TOKEN_HEXINTEGER, 10),
        std::make_unique<CharacterLexerToken>(QLatin1Char(';'), TOKEN_SEMICOLON, 10),
        std::make_unique<CategoryLexerToken>(QChar::Number_DecimalDigit, 0, TOKEN_INTEGER, 10),
        std::make_unique<CategoryLexerToken>(QChar::Number_DecimalDigit, 3, TOKEN_INTEGER, 10),
        std::make_unique<StringLexerToken>(QStringLiteral("->"), TOKEN_POINTSAT, 10),
        std::make_unique<CStyleStringLiteralLexerToken>(TOKEN_STRING, 10),
        std::make_unique<CStyleStringLiteralLexerToken>(TOKEN_STRING, 10, true),
    };
    const QString found = recognisers[recogniser]->match(text, position);
    // Null and empty strings compare equal in Qt, so the next comparison alone would accept an
    // empty match where none is expected.
    QCOMPARE(found.isNull(), match.isNull());
    QCOMPARE(found, match);
}

QTEST_GUILESS_MAIN(TestLexer)
#include "tst_lexer.moc"
