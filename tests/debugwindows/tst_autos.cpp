// The Autos window's reading of a caret line: which identifiers, member
// accesses and indexed expressions it evaluates and in which order, the
// keyword lists it skips, the candidates it refuses because evaluating them
// would change the target, and lines deep or long enough to overflow a
// recursive walk.

#include "debugwindows/model/autoslineparser.h"
#include "editor/parsers/codeeditcparser.h"

#include <QElapsedTimer>
#include <QTest>

// Each test method has a partner ending in _data that fills a table, and Qt Test runs the method
// once for each row. A new case is usually just a new row.
class TestAutos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesGiveTheirAutosInOrder_data()
    {
        // The column names and types must agree with the QFETCH lines of the test, which look them
        // up by name at run time.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("autos");

        // "->" is not followed; arr[i] is no auto, its index begins with an
        // identifier.
        QTest::newRow("assignment through pointer and index")
            << "x = p->next + arr[i].len;" << QStringList{"x", "p", "next", "arr", "i", "len"};
        // Each access is listed after the shorter one it extends, so the plain "s" comes first and
        // the full "s.buf[0]" last.
        QTest::newRow("member and index") << "s.buf[0] = c;" << QStringList{"s", "s.buf", "s.buf[0]", "c"};
        // A name directly before "(" is taken as a function and left out, while its arguments are
        // read as usual.
        QTest::newRow("call arguments, not the function") << "foo(a, b)" << QStringList{"a", "b"};
        // The letters of a number must not be taken for an identifier: no "x1F" may appear here,
        // nor a "u" in the next row.
        QTest::newRow("hexadecimal number") << "0x1F + y2" << QStringList{"y2"};
        QTest::newRow("number with suffix") << "10u" << QStringList();
        QTest::newRow("empty line") << "" << QStringList();
        QTest::newRow("blanks only") << "  \t " << QStringList();
        QTest::newRow("underscore identifier") << "_tmp + a_1" << QStringList{"_tmp", "a_1"};
        // Two blanks after the dot become one, but the blanks are not removed altogether.
        QTest::newRow("blanks inside a member access are simplified")
            << "s .  m" << QStringList{"s", "s . m"};
        // Both f and g are left out, at either depth.
        QTest::newRow("nested call") << "f(g(h), k)" << QStringList{"h", "k"};
        QTest::newRow("parenthesised") << "(a + (b))" << QStringList{"a", "b"};
        QTest::newRow("index of an index") << "a[a[a[0]]]" << QStringList{"a", "a", "a", "a[0]", "a[a[0]]]"};
        // Every prefix that ends at a closing bracket is an auto of its own.
        QTest::newRow("two dimensions") << "m[1][2]" << QStringList{"m", "m[1]", "m[1][2]"};
        // A number after the dot makes no member access, so "a" stands alone and reading goes on
        // with "b".
        QTest::newRow("member after a dot and a number") << "a.5 + b" << QStringList{"a", "b"};
        // With 1100 digits the whole access is dropped, but the identifiers before and after it
        // must still be found.
        QTest::newRow("index expression too long to be an auto")
            << QStringLiteral("a[%1] + b").arg(QString(1100, QLatin1Char('1'))) << QStringList{"a", "b"};
        // Without its closing bracket the access is not listed; the identifier in front of it is.
        QTest::newRow("unclosed index") << "a[1" << QStringList{"a"};
        // Closers that match nothing are passed over and do not end the reading.
        QTest::newRow("closers only") << ")]]) x" << QStringList{"x"};
        // The two escaped bytes are one letter in UTF-8, so the identifier must not break in the
        // middle.
        QTest::newRow("non-Latin identifier") << QString::fromUtf8("z\xc3\xa4hler + 1") << QStringList{QString::fromUtf8("z\xc3\xa4hler")};

        // Candidates whose evaluation writes to the target are skipped;
        // plain identifiers on an assignment line are harmless.
        QTest::newRow("increment inside an index") << "a[(i++)]" << QStringList{"a", "i"};
        // The variable "j" may be read, but "a[(j=1)]" may not, since evaluating it would store 1
        // in j.
        QTest::newRow("assignment inside an index") << "a[(j=1)]" << QStringList{"a", "j"};
        QTest::newRow("compound assignment inside an index") << "a[(j+=2)]" << QStringList{"a", "j"};
        QTest::newRow("shift assignment inside an index") << "a[(j<<=1)]" << QStringList{"a", "j"};
        QTest::newRow("decrement inside an index") << "a[(--j)]" << QStringList{"a", "j"};
        QTest::newRow("assignment line") << "x = y" << QStringList{"x", "y"};
        // Counterpart of the rows above: "==" contains "=" but stores nothing, so the indexed
        // expression stays in the list.
        QTest::newRow("equality inside an index is kept") << "a[(i==1)]" << QStringList{"a", "i", "a[(i==1)]"};
        // An identifier used three times is listed three times; repeats are not removed.
        QTest::newRow("comparisons inside an index are kept")
            << "a[(i<=1)] + b[(i>=1)] + c[(i!=1)]"
            << QStringList{"a", "i", "a[(i<=1)]", "b", "i", "b[(i>=1)]", "c", "i", "c[(i!=1)]"};
    }
    void linesGiveTheirAutosInOrder()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, autos);
        AutosLineParser parser;
        QCOMPARE(parser.autos(line), autos);
        // The parser is used again for every update.
        QCOMPARE(parser.autos(line), autos);
    }

    // Words of the skip lists (the first and third of the editor's
    // colouring parser) are never evaluated, compared case-sensitively.
    void keywordListsAreSkipped_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("autos");

        QTest::newRow("return") << "return total;" << QStringList{"total"};
        QTest::newRow("sizeof without parentheses") << "n = sizeof buf" << QStringList{"n", "buf"};
        // The "(" after the keyword does not matter, and "count" is listed although the line
        // increments it, because only the name is evaluated.
        QTest::newRow("while") << "while (more) count++" << QStringList{"more", "count"};
        // Neither spelling equals the keyword "return", so both count as ordinary identifiers.
        QTest::newRow("keyword case matters") << "Return + RETURN" << QStringList{"Return", "RETURN"};
        // BIT3 comes from the second list given to the parser, which shows that the words of that
        // list are skipped as well.
        QTest::newRow("third list") << "BIT3 | mask" << QStringList{"mask"};
    }
    void keywordListsAreSkipped()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, autos);
        // The other tests build the parser without lists; here it gets the C++ keywords and a list
        // of one made-up word.
        AutosLineParser parser({cppKeywordList(), QStringList{"BIT3"}});
        QCOMPARE(parser.autos(line), autos);
    }

    void changesTarget_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changes");

        QTest::newRow("plain") << "a[i]" << false;
        QTest::newRow("increment") << "a[i++]" << true;
        QTest::newRow("decrement") << "a[--i]" << true;
        QTest::newRow("assignment") << "a[i=2]" << true;
        // There is no character before the "=" to look at, which a check of the preceding
        // character has to allow for.
        QTest::newRow("assignment at the start") << "=1" << true;
        QTest::newRow("or assignment") << "a[i|=2]" << true;
        // The last two characters are ">=", as in the comparison "i>=2" further down, so two
        // characters alone cannot decide this case.
        QTest::newRow("right shift assignment") << "a[i>>=2]" << true;
        QTest::newRow("equality") << "a[i==2]" << false;
        QTest::newRow("inequality") << "a[i!=2]" << false;
        QTest::newRow("less or equal") << "a[i<=2]" << false;
        QTest::newRow("greater or equal") << "a[i>=2]" << false;
        // The harmless "==" comes first and must not end the search before the real assignment is
        // reached.
        QTest::newRow("equality then assignment") << "a[i==(j=2)]" << true;
        // A single minus sign is not a decrement.
        QTest::newRow("negative number") << "a[-1]" << false;
    }
    void changesTarget()
    {
        QFETCH(QString, text);
        QFETCH(bool, changes);
        QCOMPARE(AutosLineParser::changesTarget(text), changes);
    }

    // Lines that would nest a recursive walk once per "(" or per identifier
    // finish, with the auto at a position checked (-1: the last).
    void deepAndLongLinesFinish_data()
    {
        QTest::addColumn<QString>("line");
        // Declared as qsizetype, so the rows wrap their numbers to store exactly the type that
        // QFETCH asks for.
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<QString>("expected");

        QTest::newRow("200,000 open parentheses, then an identifier")
            << QString(200000, QLatin1Char('(')) + QStringLiteral("x") << qsizetype(0) << "x";
        QTest::newRow("200,000 closed parentheses")
            << QString(200000, QLatin1Char('(')) + QStringLiteral("v") + QString(200000, QLatin1Char(')'))
            << qsizetype(0) << "v";
        // The numbers run from v0 to v199999, so the last name stands at position 199999. The
        // blank after each one keeps the names apart.
        QString identifiers;
        for (int i = 0; i < 200000; ++i)
            identifiers += QStringLiteral("v%1 ").arg(i);
        QTest::newRow("200,000 identifiers") << identifiers << qsizetype(199999) << "v199999";
        // Builds "a[a[...a[0]...]]" with 100,000 levels. The identifiers take positions 0 to
        // 99999, which puts the innermost "a[0]" at 100000.
        QString indexes;
        for (int i = 0; i < 100000; ++i)
            indexes += QStringLiteral("a[");
        indexes += QLatin1Char('0') + QString(100000, QLatin1Char(']'));
        // Every "a" first, then the innermost indexed expression.
        QTest::newRow("100,000 nested indexes") << indexes << qsizetype(100000) << "a[0]";
    }
    void deepAndLongLinesFinish()
    {
        QFETCH(QString, line);
        QFETCH(qsizetype, position);
        QFETCH(QString, expected);
        AutosLineParser parser;
        QElapsedTimer timer;
        timer.start();
        const QStringList autos = parser.autos(line);
        // Besides a stack overflow this catches work that grows with the square of the length,
        // which at these sizes would exceed the second allowed. A failure prints the measured
        // milliseconds.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // Checked before at(), which requires a valid index.
        QVERIFY(position < autos.size());
        QCOMPARE(autos.at(position), expected);
        // The rows that check position 0 hold a single identifier, so the parentheses around it
        // must have added nothing to the list.
        if (position == 0)
            QCOMPARE(autos.size(), qsizetype(1));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAutos)
#include "tst_autos.moc"
