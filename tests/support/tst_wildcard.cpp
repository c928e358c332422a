/*
 * Checks wildcard patterns in three ways: against a whole text, searched for inside a text, and as
 * a string of several patterns split into a list. Qt Test runs a slot once per row of the slot
 * with the same name plus _data, and QFETCH finds a column by its name and type, so both slots
 * have to agree on these. The rows share no state, so a new case is one more row.
 */
#include "support/wildcard.h"

#include <QTest>

class TestWildcard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void matching_data();
    void matching();
    void caseInsensitiveWhenAsked();
    void searching_data();
    void searching();
    void lists_data();
    void lists();
};

void TestWildcard::matching_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("suffix") << "*.c" << "main.c" << true;
    QTest::newRow("whole text only") << "*.c" << "main.cpp" << false;
    QTest::newRow("* crosses /") << "*.c" << "src/main.c" << true;
    QTest::newRow("? crosses /") << "a?c" << "a/c" << true;
    QTest::newRow("? is one character") << "a?c" << "abbc" << false;
    QTest::newRow("* matches nothing") << "*" << "" << true;
    // A regular-expression dot stops at a line feed unless told otherwise, so this row fails if *
    // becomes a plain .* without that option.
    QTest::newRow("* crosses line ends") << "a*b" << "a\nb" << true;
    QTest::newRow("empty pattern") << "" << "" << true;
    QTest::newRow("empty pattern, text") << "" << "a" << false;
    QTest::newRow("case-sensitive") << "*.C" << "main.c" << false;
    QTest::newRow("set") << "[abc].txt" << "b.txt" << true;
    QTest::newRow("set miss") << "[abc].txt" << "d.txt" << false;
    QTest::newRow("range") << "file[0-9]" << "file7" << true;
    QTest::newRow("range miss") << "file[0-9]" << "filex" << false;
    QTest::newRow("[! negates") << "[!abc].txt" << "b.txt" << false;
    QTest::newRow("[! negates, hit") << "[!abc].txt" << "d.txt" << true;
    QTest::newRow("[^ negates") << "[^a]x" << "bx" << true;
    QTest::newRow("[^ negates, miss") << "[^a]x" << "ax" << false;
    // The first ] stands for itself and the second closes the set, which therefore holds just one
    // character.
    QTest::newRow("] first is a member") << "[]]" << "]" << true;
    QTest::newRow("] after ! is a member") << "[!]]" << "]" << false;
    QTest::newRow("set holds special characters") << "[.*]" << "*" << true;
    QTest::newRow("set of dot misses") << "[.*]" << "a" << false;
    // A set that is never closed makes the pattern invalid: it matches nothing.
    QTest::newRow("unclosed [ matches nothing") << "a[b" << "a[b" << false;
    QTest::newRow("unclosed [ matches nothing, star") << "*[" << "x[" << false;
    QTest::newRow("lone [") << "[" << "[" << false;
    QTest::newRow("lone [ and empty text") << "[" << "" << false;
    // The ] directly after [ counts as a member, so nothing closes the set and the pattern matches
    // no text, not even ] itself.
    QTest::newRow("[] is unclosed") << "[]" << "]" << false;
    QTest::newRow("unclosed [!") << "[!a" << "b" << false;
    // The set [ab] is complete, yet the open [c makes the whole pattern invalid; with a literal [
    // the text a[c would have matched.
    QTest::newRow("unclosed after a set") << "[ab][c" << "a[c" << false;
    QTest::newRow("dot is literal") << "a.b" << "axb" << false;
    QTest::newRow("regex characters literal") << "a+b(c){2}|$^" << "a+b(c){2}|$^" << true;
    QTest::newRow("backslash is literal") << "a\\b" << "a\\b" << true;
    // In the pattern a\* the backslash stands for itself and * keeps its meaning, taking xyz here.
    QTest::newRow("backslash does not escape") << "a\\*" << "a\\xyz" << true;
    QTest::newRow("blank") << "my file.h" << "my file.h" << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa9*") << QString::fromUtf8("\xc3\xa9t\xc3\xa9") << true;
    QTest::newRow("several stars") << "*/*/*.h" << "a/b/c.h" << true;
    // The pattern needs two slashes and a/c.h has one.
    QTest::newRow("several stars, miss") << "*/*/*.h" << "a/c.h" << false;
}

void TestWildcard::matching()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    const QRegularExpression expression = wildcardExpression(pattern);
    // The rows with an unclosed set pass here too, so their pattern must become a valid expression
    // that matches nothing, not an invalid one.
    QVERIFY2(expression.isValid(), qPrintable(expression.errorString()));
    QCOMPARE(matchesWildcard(pattern, text), matches);
}

void TestWildcard::caseInsensitiveWhenAsked()
{
    QVERIFY(matchesWildcard(QStringLiteral("*.C"), QStringLiteral("main.c"), Qt::CaseInsensitive));
    QVERIFY(matchesWildcard(QStringLiteral("[A-C]x"), QStringLiteral("bX"), Qt::CaseInsensitive));
    QVERIFY(!matchesWildcard(QStringLiteral("[A-C]x"), QStringLiteral("bX")));
}

void TestWildcard::lists_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("matching");
    QTest::addColumn<QStringList>("notMatching");
    QTest::newRow("blank separates") << "*.c *.h" << 2 << QStringList{"a.c", "b.h"} << QStringList{"a.cpp"};
    // One semicolon makes blanks part of a pattern: the second one is "my file.h" as a whole, so
    // neither "my" nor "file.h" matches alone.
    QTest::newRow("; wins over blank") << "*.c;my file.h" << 2 << QStringList{"a.c", "my file.h"}
                                       << QStringList{"my", "file.h"};
    // Splitting at ; gives four pieces, two of them blank and dropped. Trimming applies to the
    // patterns, not to the text, so "x.s " with its trailing blank is no match.
    QTest::newRow("parts trimmed, empty dropped") << " *.s ;; *.S ; " << 2 << QStringList{"x.s", "x.S"}
                                                  << QStringList{"x.s ", "x.c"};
    QTest::newRow("one pattern") << "Makefile" << 1 << QStringList{"Makefile"} << QStringList{"makefile"};
    // A list without patterns matches nothing, not even the empty text, whereas a single empty
    // pattern does match the empty text.
    QTest::newRow("empty") << "" << 0 << QStringList{} << QStringList{"", "a"};
}

void TestWildcard::lists()
{
    QFETCH(QString, patterns);
    QFETCH(int, count);
    QFETCH(QStringList, matching);
    QFETCH(QStringList, notMatching);
    const QList<QRegularExpression> list = wildcardList(patterns);
    QCOMPARE(list.size(), count);
    for (const QString &text : matching)
        QVERIFY2(matchesWildcardList(list, text), qPrintable(text));
    for (const QString &text : notMatching)
        QVERIFY2(!matchesWildcardList(list, text), qPrintable(text));
}

// Where a setting says a pattern may match any part of the text.
void TestWildcard::searching_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("a word inside") << "special" << "src/special.c" << true;
    QTest::newRow("a directory part") << "src" << "src/a.c" << true;
    // The match covers x.cpp, and .bak may follow because a search is not tied to the end of the
    // text.
    QTest::newRow("a suffix, then more") << "*.cpp" << "x.cpp.bak" << true;
    QTest::newRow("case-sensitive") << "Src" << "src/a.c" << false;
    QTest::newRow("a set inside") << "[0-9].c" << "file7.c" << true;
    QTest::newRow("a set inside, miss") << "[0-9].c" << "file.c" << false;
    QTest::newRow("empty pattern matches any text") << "" << "a" << true;
    // An invalid pattern finds nothing in a search either, though the text contains the very same
    // characters.
    QTest::newRow("unclosed [ matches nothing") << "a[" << "a[" << false;
    QTest::newRow("regex characters literal") << "$^" << "x$^y" << true;
}

void TestWildcard::searching()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(matchesWildcard(pattern, text, Qt::CaseSensitive, WildcardMatch::Search), matches);
    // The whole-text rule stays the default: none of these texts is the
    // pattern's whole match.
    QVERIFY(!matchesWildcard(pattern, text));
}

// No application object is made, since these checks need no event loop. The moc output is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestWildcard)
#include "tst_wildcard.moc"
