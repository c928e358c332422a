// Tokens, literals, line counting and the scanner's one error message.
#include "stapl/staplparser.h"
#include "stapl/staplrecordinglog.h"
#include "stapl/stapltokens.h"

#include <QTest>

namespace {

// The tokens of a text as "code" or "code:text" for identifiers, strings and
// numbers, or "4:<bits>" for Boolean array literals (element 0 first), up to
// and including the first end of file.
QStringList tokensOf(const QString &text, QStringList *errors)
{
    // The log is local to the call, so the errors handed back belong to this text alone.
    STAPLRecordingLog log;
    STAPLParser parser(log);
    parser.setUp();
    parser.setFileName(QStringLiteral("s.stp"));
    parser.setText(text);
    // The scanner works one character ahead, so the first character has to be read before the
    // first nextToken().
    parser.readChar();
    QStringList tokens;
    // The bound ends the loop even if the end of file is never returned. A row must therefore stay
    // under 100 tokens, or its list is cut off.
    for (int guard = 0; guard < 100; ++guard) {
        const int token = parser.nextToken();
        QString entry = QString::number(token);
        if (token == STAPLToken::Identifier || token == STAPLToken::String)
            entry += QLatin1Char(':') + parser.tokenText();
        else if (token == STAPLToken::Number)
            entry += QLatin1Char(':') + QString::number(parser.number());
        else if (token == STAPLToken::BitVector) {
            entry += QLatin1Char(':');
            for (qint32 bit : parser.literalBits())
                entry += QString::number(bit);
        }
        // The entry is added before the end-of-file check, which is why each expected list ends in
        // "0".
        tokens << entry;
        if (token == STAPLToken::EndOfFile)
            break;
    }
    *errors = log.transcript();
    return tokens;
}

} // namespace

// The tests call nextToken() without any grammar behind it, so they show what the scanner makes of
// a text whether or not it would be a valid script.
class TestScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data();
    void tokens();
    void endOfFileRepeats();
    void tokenNames_data();
    void tokenNames();
};

// The expected codes are written as plain numbers, not as STAPLToken names, so renumbering a token
// fails the rows that contain it.
void TestScanner::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("errors");

    const QStringList none;
    QTest::newRow("binary literal with a blank") << "#1010 1010;" << QStringList{"4:10101010", "7", "0"} << none;
    // The digits are taken from the right, each with its low bit first: 5 gives 1010 and A gives
    // 0101, together 10100101.
    QTest::newRow("hexadecimal literal, element 0 the low bit of the last digit")
        << "$A5" << QStringList{"4:10100101", "0"} << none;
    // Blanks and line feeds do not end the literal. The digits are f and 0; the 0 comes last in
    // the text and so fills elements 0 to 3.
    QTest::newRow("hexadecimal digits of either case over lines")
        << "$f\n 0" << QStringList{"4:00001111", "0"} << none;
    // Without a digit the literal is empty but still a token, no error is logged, and the x is
    // left for the next token.
    QTest::newRow("# with no digit") << "#x" << QStringList{"4:", "2:X", "0"} << none;
    QTest::newRow("$ with no digit") << "$;" << QStringList{"4:", "7", "0"} << none;
    QTest::newRow("keyword in mixed case") << "DrScan drscan DRSCAN" << QStringList{"41", "41", "41", "0"} << none;
    QTest::newRow("identifiers fold case, keep _ and $")
        << "abc_1 ABC_1 a$b" << QStringList{"2:ABC_1", "2:ABC_1", "2:A$B", "0"} << none;
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("\xc3\xa9t\xc3\xa9") << QStringList{QString::fromUtf8("2:\xc3\x89T\xc3\x89"), "0"} << none;
    // The bad character produces a log entry but no token, so the list goes straight from A to B.
    QTest::newRow("lone dot reported once, scanning goes on")
        << "a . b" << QStringList{"2:A", "2:B", "0"} << QStringList{"s.stp(1): error: bad character ignored"};
    QTest::newRow("form feed is a bad character")
        << "a\fb" << QStringList{"2:A", "2:B", "0"} << QStringList{"s.stp(1): error: bad character ignored"};
    QTest::newRow("CR LF counts as one line")
        << "a\r\nb\r\n." << QStringList{"2:A", "2:B", "0"} << QStringList{"s.stp(3): error: bad character ignored"};
    QTest::newRow("comment to the end of the line") << "a ' b c\nd" << QStringList{"2:A", "2:D", "0"} << none;
    QTest::newRow("string ends at its quote") << "\"a 'b\"c" << QStringList{"6:a 'b", "2:C", "0"} << none;
    // A missing closing quote is not an error: the string is just "abc", and scanning goes on with
    // the next line.
    QTest::newRow("unterminated string ends at the line feed")
        << "\"abc\nx" << QStringList{"6:abc", "2:X", "0"} << none;
    // 4294967297 is 2^32 + 1 and wraps to 1. Leading zeros do not mean octal: 0012 is 12.
    QTest::newRow("numbers wrap in 32 bits") << "4294967297 0012" << QStringList{"3:1", "3:12", "0"} << none;
    // The longer operator must be tried first; otherwise "<=" would come out as 13 and 8 instead
    // of 11.
    QTest::newRow("two-character operators first")
        << "!= ! && & || | == = <= << < >= >> > .. :"
        << QStringList{"10", "29", "26", "25", "28", "27", "9", "8", "11", "32", "13", "12", "33", "14", "34", "35", "0"}
        << none;
    QTest::newRow("single characters")
        << ";,[]()*/+-%^~" << QStringList{"7", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "31", "30", "0"}
        << none;
    QTest::newRow("keywords without a rule are keywords")
        << "TRST FREQUENCY VECTOR VMAP EXPORT BOOL CHR$ INT MAX"
        << QStringList{"64", "83", "81", "82", "46", "66", "68", "71", "72", "0"} << none;
    QTest::newRow("JTAG states") << "reset irupdate" << QStringList{"91", "106", "0"} << none;
}

void TestScanner::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, errors);
    QStringList reported;
    QCOMPARE(tokensOf(text, &reported), expected);
    // The whole transcript is compared, so for rows without errors the scanner must log nothing at
    // all.
    QCOMPARE(reported, errors);
}

// The end of file can be asked for again and again, so a parser that reads on while recovering
// keeps getting the same token.
void TestScanner::endOfFileRepeats()
{
    STAPLRecordingLog log;
    STAPLParser parser(log);
    parser.setUp();
    parser.setText(QStringLiteral("x"));
    parser.readChar();
    QCOMPARE(parser.nextToken(), int(STAPLToken::Identifier));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(parser.nextToken(), int(STAPLToken::EndOfFile));
    QCOMPARE(parser.currentToken(), int(STAPLToken::EndOfFile));
}

// Punctuation is named in apostrophes and keywords without them, the same forms as in messages
// like "';' expected" and "ENDPROC expected". Codes 1 and 75 are without a name of their own and
// give "unknown".
void TestScanner::tokenNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("end of file") << 0 << "end of file";
    QTest::newRow("identifier") << 2 << "identifier";
    QTest::newRow("number") << 3 << "decimal number";
    QTest::newRow("literal") << 4 << "bit vector";
    QTest::newRow("string") << 6 << "string";
    QTest::newRow("semicolon") << 7 << "';'";
    QTest::newRow("equal") << 9 << "'=='";
    QTest::newRow("range") << 34 << "'..'";
    QTest::newRow("keyword without apostrophes") << 44 << "ENDPROC";
    QTest::newRow("state") << 106 << "IRUPDATE";
    QTest::newRow("label kind") << 1 << "unknown";
    QTest::newRow("plain action item") << 75 << "unknown";
}

void TestScanner::tokenNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    STAPLRecordingLog log;
    STAPLParser parser(log);
    // Looking up a name needs setUp() but no text.
    parser.setUp();
    QCOMPARE(parser.tokenName(code), name);
}

QTEST_GUILESS_MAIN(TestScanner)
#include "tst_scanner.moc"
