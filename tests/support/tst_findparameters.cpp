/*
 * Tables of rows drive the search code from building an expression to filling in a replacement. A
 * pattern and its flags become an expression, the expression is run over a text from a start
 * index, and the answer is a position plus the matched text, handed back through an out parameter.
 * Counting uses expressions from the same builder, and capture expansion works on the match object
 * that a search fills in. The rows share no state, since each builds its own expression, so their
 * order does not matter.
 */
#include "support/findparameters.h"

#include <QRegularExpressionMatch>
#include <QTest>

class TestFindParameters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its table by name: the _data slot fills the rows and the slot
    // without the suffix runs once a row. Rename both together, or QFETCH finds no columns.
    void description_data();
    void description();
    void escapeRegExp_data();
    void escapeRegExp();
    void search_data();
    void search();
    void countMatches_data();
    void countMatches();
    void expandCaptures_data();
    void expandCaptures();
    void parametersBuildTheirExpression();
};

void TestFindParameters::description_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0u << "";
    QTest::newRow("case and regexp") << 5u << "match case, regexp";
    QTest::newRow("whole word") << 2u << "whole word";
    // Sets all nine low bits. Taking away the unnamed 0x178 leaves 0x87, which is 1, 2, 4 and
    // 0x80. The rows for 5 and 2 account for the first three, so "dependencies" comes from 0x80.
    QTest::newRow("all") << 0x1ffu << "match case, whole word, regexp, dependencies";
    QTest::newRow("only unnamed bits") << 0x178u << "";
}

void TestFindParameters::description()
{
    QFETCH(quint32, flags);
    QFETCH(QString, text);
    FindParameters parameters;
    parameters.flags = flags;
    QCOMPARE(parameters.description(), text);
}

void TestFindParameters::escapeRegExp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("dot and star") << "a.b*c" << "a\\.b\\*c";
    QTest::newRow("minus and slash stay") << "a-b/c" << "a-b/c";
    // Unescaped, the text is \{}[]():?^$.+*,| and a backslash goes before each of its characters,
    // colon and comma included.
    QTest::newRow("all sixteen") << "\\{}[]():?^$.+*,|" << "\\\\\\{\\}\\[\\]\\(\\)\\:\\?\\^\\$\\.\\+\\*\\,\\|";
    QTest::newRow("empty") << "" << "";
}

void TestFindParameters::escapeRegExp()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    // The leading :: is needed because the slot of the same name hides the free function inside
    // this class.
    QCOMPARE(::escapeRegExp(text), escaped);
    // The escaped text finds itself literally.
    QString matched;
    // An empty text is left out because its expression could match only emptily, and a search does
    // not count empty matches.
    if (!text.isEmpty()) {
        QCOMPARE(searchText(makeRegExp(text, false, true, false), QStringLiteral("x") + text, 0, true, false, matched), 1);
        QCOMPARE(matched, text);
    }
}

void TestFindParameters::search_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("matched");

    using F = FindParameters;
    QTest::newRow("plain") << "foo" << 0u << "a foo" << 0 << 2 << "foo";
    // The start index bounds where a match may begin: "foo" begins at 2, so a search from 3 misses
    // it.
    QTest::newRow("plain from after the match") << "foo" << 0u << "a foo" << 3 << -1 << "";
    QTest::newRow("start -1") << "foo" << 0u << "foo" << -1 << -1 << "";
    QTest::newRow("ignoring case") << "FOO" << 0u << "a foo" << 0 << 2 << "foo";
    QTest::newRow("matching case") << "FOO" << quint32(F::MatchCase) << "a foo FOO" << 0 << 6 << "FOO";
    // An underscore belongs to a word, so the candidate at 0 is refused and the search goes on to
    // 8.
    QTest::newRow("whole word skips foo_bar") << "foo" << quint32(F::WholeWord) << "foo_bar foo" << 0 << 8 << "foo";
    QTest::newRow("whole word after a digit") << "foo" << quint32(F::WholeWord) << "1foo foo2 (foo)" << 0 << 11 << "foo";
    // The literal is split because the f of "foo" would otherwise be read as another hex digit of
    // \xa9. The accented letter is one QChar, hence position 1.
    QTest::newRow("non-ASCII letters separate words") << "foo" << quint32(F::WholeWord) << QString::fromUtf8("\xc3\xa9" "foo") << 0 << 1 << "foo";
    QTest::newRow("whole word none") << "foo" << quint32(F::WholeWord) << "foobar" << 0 << -1 << "";
    QTest::newRow("plain text is literal") << "a.c" << 0u << "abc a.c" << 0 << 4 << "a.c";
    QTest::newRow("regular expression") << "a.c" << quint32(F::RegularExpression) << "abc a.c" << 0 << 0 << "abc";
    QTest::newRow("minimal by default") << "a.*b" << quint32(F::RegularExpression) << "aXbYb" << 0 << 0 << "aXb";
    QTest::newRow("greedy") << "a.*b" << quint32(F::RegularExpression | F::GreedyRegExp) << "aXbYb" << 0 << 0 << "aXbYb";
    QTest::newRow("greedy needs regexp") << "a" << quint32(F::GreedyRegExp) << "aa" << 0 << 0 << "a";
    QTest::newRow("empty matches never count") << "x*" << quint32(F::RegularExpression) << "abc" << 0 << -1 << "";
    // Greedy x* matches emptily at 0 and 1, and both are passed over before "xx" at 2.
    QTest::newRow("empty match skipped to a real one") << "x*" << quint32(F::RegularExpression | F::GreedyRegExp) << "abxx" << 0 << 2 << "xx";
    QTest::newRow("backwards") << "a" << quint32(F::Backwards) << "aaaaaa" << 5 << 5 << "a";
    // Backwards, too, the start limits where a match begins: of the matches at 0, 4 and 8, the
    // last one not after 7 is at 4.
    QTest::newRow("backwards from the middle") << "foo" << quint32(F::Backwards) << "foo foo foo" << 7 << 4 << "foo";
    // A start past the end still searches the whole text backwards, while a forward search from
    // there finds nothing.
    QTest::newRow("backwards start beyond the end") << "foo" << quint32(F::Backwards) << "foo foo" << 100 << 4 << "foo";
    QTest::newRow("backwards whole word") << "foo" << quint32(F::Backwards | F::WholeWord) << "foo xfoo foox" << 12 << 0 << "foo";
    QTest::newRow("backwards none") << "z" << quint32(F::Backwards) << "abc" << 2 << -1 << "";
    QTest::newRow("backwards empty matches") << "x*" << quint32(F::Backwards | F::RegularExpression) << "abc" << 3 << -1 << "";
    QTest::newRow("invalid expression") << "(" << quint32(F::RegularExpression) << "(" << 0 << -1 << "";
    QTest::newRow("start beyond the end") << "a" << 0u << "a" << 5 << -1 << "";
    const QString lone = QStringLiteral("x") + QChar(0xd800) + QStringLiteral("y foo");
    QTest::newRow("unpaired surrogate in the text") << "foo" << 0u << lone << 0 << 4 << "foo";
    // The matched text must hold the lone surrogate itself, not a substitute, and positions count
    // the QChars of the text as given.
    QTest::newRow("unpaired surrogate matched") << "x.y" << quint32(F::RegularExpression) << lone << 0 << 0 << lone.left(3);
    QTest::newRow("surrogate pair is one character") << "a.b" << quint32(F::RegularExpression)
                                                     << QString::fromUtf8("a\xf0\x9f\x98\x80" "b") << 0 << 0
                                                     << QString::fromUtf8("a\xf0\x9f\x98\x80" "b");
    // Searching a copy cut off at the start index would let ^ match before the "b".
    QTest::newRow("anchor sees the whole text") << "^b" << quint32(F::RegularExpression) << "ab" << 1 << -1 << "";
}

void TestFindParameters::search()
{
    QFETCH(QString, pattern);
    QFETCH(quint32, flags);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, position);
    QFETCH(QString, matched);
    QString found;
    QCOMPARE(findInText(findRegExp(pattern, flags), text, start, flags, found), position);
    QCOMPARE(found, matched);
}

void TestFindParameters::countMatches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("count");
    // Counting resumes after each match: "aa" is found at 0 and 2, not at 1. From 1 there is one
    // match, as a single "a" is left at 3.
    QTest::newRow("no overlap") << "aa" << "aaaa" << 0 << false << 2;
    QTest::newRow("from 1") << "aa" << "aaaa" << 1 << false << 1;
    QTest::newRow("odd") << "aa" << "aaaaa" << 0 << false << 2;
    QTest::newRow("whole words") << "foo" << "foo foo_ foo, xfoo" << 0 << true << 2;
    QTest::newRow("none") << "b" << "aaaa" << 0 << false << 0;
    QTest::newRow("empty text") << "b" << "" << 0 << false << 0;
}

void TestFindParameters::countMatches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(bool, wholeWord);
    QFETCH(int, count);
    QCOMPARE(::countMatches(makeRegExp(pattern, false, false, false), text, start, wholeWord), count);
}

void TestFindParameters::expandCaptures_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("first capture") << "(\\w+)=(\\w+)" << "x=y" << "\\1" << "x";
    QTest::newRow("swap") << "(\\w+)=(\\w+)" << "x=y" << "\\2=\\1" << "y=x";
    QTest::newRow("whole match") << "(\\w+)=(\\w+)" << "ab=cd" << "[\\0]" << "[ab=cd]";
    QTest::newRow("missing capture is empty") << "(a)" << "a" << "<\\3>" << "<>";
    // Captured text is put in as it is, also when it holds a reference.
    QTest::newRow("captured reference stays") << "(.+)" << "\\2" << "\\1" << "\\2";
    // References are expanded in one pass over the replacement. Replacing \1 first and then \2 in
    // the result would give "ab-b", because the first capture itself contains \2.
    QTest::newRow("captured reference of a later capture") << "(a\\\\2)(b)" << "a\\2b" << "\\1-\\2"
                                                           << "a\\2-b";
    // The doubled backslash is consumed as a pair and yields one backslash, so the 1 after it is
    // plain text.
    QTest::newRow("escaped backslash") << "(a)" << "a" << "\\\\1=\\1" << "\\1=a";
    QTest::newRow("one digit a reference") << "(a)" << "a" << "\\10" << "a0";
    QTest::newRow("other backslash kept") << "(a)" << "a" << "\\n\\" << "\\n\\";
    QTest::newRow("no references") << "a" << "a" << "plain" << "plain";
}

void TestFindParameters::expandCaptures()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    QFETCH(QString, expanded);
    QString matched;
    QRegularExpressionMatch match;
    // The search fills in match, so it has to succeed before the captures are expanded;
    // replacement is then rewritten in place.
    QVERIFY(searchText(makeRegExp(pattern, true, true, true), text, 0, true, false, matched, &match) >= 0);
    ::expandCaptures(match, replacement);
    QCOMPARE(replacement, expanded);
}

void TestFindParameters::parametersBuildTheirExpression()
{
    FindParameters parameters;
    QCOMPARE(parameters.flags, 0u);
    QVERIFY(parameters.findText.isEmpty() && parameters.replaceText.isEmpty());
    parameters.findText = QStringLiteral("a+");
    QVERIFY(parameters.regExp().match(QStringLiteral("A+")).hasMatch()); // literal, any case
    parameters.flags = FindParameters::RegularExpression | FindParameters::MatchCase;
    // The changed flags take effect on this second regExp() call. Ignoring case would capture "A",
    // and a greedy match "aa".
    const QRegularExpressionMatch match = parameters.regExp().match(QStringLiteral("Aaa"));
    QCOMPARE(match.captured(), QStringLiteral("a")); // minimal
}

// No application object is created, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestFindParameters)
#include "tst_findparameters.moc"
