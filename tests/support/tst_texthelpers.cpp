/*
 * Checks the free text functions: entity escaping, terminal escapes, UTF-8 decoding, variable
 * expansion, edit distance, list handling and line removal. For the table-driven tests, Qt Test
 * runs the function ending in _data first and then calls its partner once for each row. QTEST
 * looks up the expected column by name, so that column is not fetched by hand. The tests share no
 * state, so their order does not matter.
 */
#include "support/texthelpers.h"

#include <QTest>

using VariableTable = QMap<QString, QString>;

class TestTextHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void escape_data();
    void escape();
    void unescape_data();
    void unescape();
    void escapeRoundTrip_data();
    void escapeRoundTrip();
    void stripAnsi_data();
    void stripAnsi();
    void decodeUtf8_data();
    void decodeUtf8();
    void expand_data();
    void expand();
    void expandSelfReferenceStops();
    void expandDoublingStops();
    void assignment();
    void distance_data();
    void distance();
    void characterTests();
    void lists();
    void semicolonLists_data();
    void semicolonLists();
    void lineRemovalSpans_data();
    void lineRemovalSpans();
};

void TestTextHelpers::decodeUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QChar r = QChar::ReplacementCharacter;
    QTest::newRow("valid, four-byte character") << QByteArray("a\xe2\x82\xac\xf0\x9f\x98\x80")
                                                << QString::fromUtf16(u"a\u20AC\U0001F600");
    // The literal is split before the A because a hexadecimal escape would otherwise take it in as
    // another digit. E2 82 is a valid beginning of a three-byte character, so the two bytes
    // together give one replacement.
    QTest::newRow("cut short, then ASCII") << QByteArray("\xe2\x82" "A") << QString(r) + QLatin1Char('A');
    QTest::newRow("cut short, then a whole one") << QByteArray("\xe2\x82\xe2\x82\xac")
                                                 << QString(r) + QChar(0x20AC);
    QTest::newRow("cut short at the end") << QByteArray("x\xf0\x9f\x98") << QStringLiteral("x") + r;
    // After ED only 80 to 9F may follow, so A0 does not continue it and each of the three bytes is
    // replaced separately. C0 can start nothing, and F4 allows only 80 to 8F next, hence two and
    // four replacements in the rows below.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80" "A") << QString(3, r) + QLatin1Char('A');
    QTest::newRow("overlong") << QByteArray("\xc0\x80" "A") << QString(2, r) + QLatin1Char('A');
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80" "A") << QString(4, r) + QLatin1Char('A');
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\x80" "A") << QString(2, r) + QLatin1Char('A');
    QTest::newRow("bytes never in UTF-8") << QByteArray("a\xff\xfe" "b") << QStringLiteral("a") + r + r + u'b';
}

// Each maximal part of an ill-formed sequence is one replacement character,
// as the Unicode standard recommends (and Python's decoder does).
void TestTextHelpers::decodeUtf8()
{
    QFETCH(QByteArray, bytes);
    QTEST(decodeUtf8WithReplacement(bytes), "text");
}

void TestTextHelpers::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("mixed") << "a<b & \"c\"" << "a&lt;b &amp; &quot;c&quot;";
    QTest::newRow("apostrophe and gt") << "it's >" << "it&apos;s &gt;";
    QTest::newRow("middle dot") << QString::fromUtf16(u"a\u00B7b") << "a&middot;b";
    QTest::newRow("plain") << "plain" << "plain";
    QTest::newRow("empty") << "" << "";
}

void TestTextHelpers::escape()
{
    QFETCH(QString, text);
    QTEST(htmlEscape(text), "escaped");
}

void TestTextHelpers::unescape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unescaped");
    QTest::newRow("numeric kept") << "&#65;" << "&#65;";
    QTest::newRow("unknown kept") << "&copy; x" << "&copy; x";
    // This makes unescaping lossy: the result is an ordinary space, which escaping does not turn
    // back into the entity.
    QTest::newRow("nbsp is space") << "a&nbsp;b" << "a b";
    QTest::newRow("all names") << "&amp;&lt;&gt;&quot;&apos;&middot;" << QString::fromUtf16(u"&<>\"'\u00B7");
    QTest::newRow("case-sensitive") << "&AMP;" << "&AMP;";
    QTest::newRow("no semicolon") << "a & b" << "a & b";
    QTest::newRow("empty name") << "&;" << "&;";
    // The unknown name x is kept and the scan goes on from its semicolon. The following "amp;" has
    // no ampersand of its own and stays, while "&lt;" is decoded.
    QTest::newRow("scan resumes at semicolon") << "&x;amp;&lt;" << "&x;amp;<";
    // The name reaches from the first ampersand to the next semicolon, here "a b&lt". It is
    // unknown, so the entity inside it is kept as well.
    QTest::newRow("name runs to next semicolon") << "&a b&lt;" << "&a b&lt;";
}

void TestTextHelpers::unescape()
{
    QFETCH(QString, text);
    QTEST(htmlUnescape(text), "unescaped");
}

void TestTextHelpers::escapeRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    // Escaping turns "&nbsp;" into "&amp;nbsp;". Unescaping must decode that once and not look at
    // its own result again, or a space would come out.
    QTest::newRow("entity-like text") << "&nbsp; &amp; &#65;";
    QTest::newRow("all specials") << QString::fromUtf16(u"\"&'<>\u00B7");
    QTest::newRow("semicolons") << "a;b&;c";
}

void TestTextHelpers::escapeRoundTrip()
{
    QFETCH(QString, text);
    // Only this direction gives the text back; unescaping first would lose the difference between
    // a space and "&nbsp;".
    QCOMPARE(htmlUnescape(htmlEscape(text)), text);
}

void TestTextHelpers::stripAnsi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");
    const QString esc(QChar(27));
    QTest::newRow("erase line and colour") << esc + "[K" + esc + "[01;31mword" + esc + "[0m rest"
                                           << "word rest";
    QTest::newRow("no m after bracket") << "a" + esc + "[12" << "a" + esc + "[12";
    QTest::newRow("escape without bracket") << "a" + esc + "b" << "a" + esc + "b";
    // Everything from the escape and bracket to the next m is removed, ordinary text included.
    // Without a later m nothing is removed, as the other rows show.
    QTest::newRow("m far away") << esc + "[1;2 text m!" << "!";
    QTest::newRow("escape at end") << "x" + esc << "x" + esc;
    QTest::newRow("several without m") << esc + "[" + esc + "[" << esc + "[" + esc + "[";
}

void TestTextHelpers::stripAnsi()
{
    QFETCH(QString, text);
    QTEST(stripAnsiEscapes(text), "stripped");
}

void TestTextHelpers::expand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<VariableTable>("table");
    QTest::addColumn<bool>("noRepeat");
    QTest::addColumn<QString>("expanded");

    const VariableTable ab{{"A", "x"}};
    const VariableTable chain{{"A", "$(B)"}, {"B", "y"}};
    QTest::newRow("missing gives empty") << "$(A)-$(B)" << ab << false << "x-";
    // The result is not expanded again, although repeating is allowed in this row: a doubled
    // dollar yields a literal reference.
    QTest::newRow("doubled dollar") << "$$(A)" << ab << false << "$(A)";
    QTest::newRow("unclosed ends the text") << "ab$(A" << ab << false << "ab";
    QTest::newRow("repeated") << "$(A)" << chain << false << "y";
    // With noRepeat set, a reference that comes out of a value is left as it is; the row above
    // follows it on to "y".
    QTest::newRow("no repeat") << "$(A)" << chain << true << "$(B)";
    QTest::newRow("lone dollar") << "a$b$" << ab << false << "a$b$";
    // The first dollar stays as a lone one, and the remaining "$$(A)" becomes "$(A)" as in the
    // doubled dollar row.
    QTest::newRow("triple dollar") << "$$$(A)" << ab << false << "$$(A)";
    QTest::newRow("case-sensitive") << "$(a)" << ab << false << "";
}

void TestTextHelpers::expand()
{
    QFETCH(QString, text);
    QFETCH(VariableTable, table);
    QFETCH(bool, noRepeat);
    QTEST(expandVariables(text, table, noRepeat), "expanded");
}

void TestTextHelpers::expandSelfReferenceStops()
{
    const VariableTable selfReference{{"A", "$(A)"}};
    QCOMPARE(expandVariables(QStringLiteral("$(A)"), selfReference), QStringLiteral("$(A)"));
    const VariableTable mutual{{"A", "a$(B)"}, {"B", "b$(A)"}};
    // The expansion runs A, "a$(B)", "ab$(A)", "aba$(B)" and so on. Which reference is left at the
    // end depends on where the bound stops it, so either is accepted.
    const QString result = expandVariables(QStringLiteral("$(A)"), mutual);
    QVERIFY(result.startsWith(QStringLiteral("abab")));
    QVERIFY(result.endsWith(QStringLiteral("$(A)")) || result.endsWith(QStringLiteral("$(B)")));
}

void TestTextHelpers::expandDoublingStops()
{
    // Each level doubles the text: without a bound on the total work this
    // would produce 2^40 references.
    VariableTable table;
    for (int i = 0; i < 40; ++i)
        table.insert(QStringLiteral("V%1").arg(i), QStringLiteral("$(V%1)$(V%1)").arg(i + 1));
    const QString result = expandVariables(QStringLiteral("$(V0)"), table);
    QVERIFY(result.size() < 10'000'000);

    // Long texts full of nested references still expand completely.
    const VariableTable nested{{"A", "a$(B)"}, {"B", "b"}};
    // The bound must leave room for this: 600,000 characters of input, with two rounds of
    // replacement for each of the 150,000 references.
    QCOMPARE(expandVariables(QStringLiteral("$(A)").repeated(150000), nested), QStringLiteral("ab").repeated(150000));
}

void TestTextHelpers::assignment()
{
    VariableTable table{{"a", "old"}};
    QVERIFY(!parseAssignment(table, QStringLiteral("novalue")));
    // The split is at the first equals sign, so the value may contain more of them. An existing
    // name is overwritten.
    QVERIFY(parseAssignment(table, QStringLiteral("a=b=c")));
    QCOMPARE(table.value("a"), QStringLiteral("b=c"));
    QVERIFY(parseAssignment(table, QStringLiteral("e=")));
    // An empty value is still an entry. This asks contains() because value() would give an empty
    // string for a missing name too.
    QVERIFY(table.contains("e"));
    QCOMPARE(table.size(), 2);
}

void TestTextHelpers::distance_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<int>("distance");
    // Two edits: drop the f, then append an n.
    QTest::newRow("flaw lawn") << "flaw" << "lawn" << true << 2;
    QTest::newRow("case-sensitive") << "abc" << "ABC" << true << 3;
    QTest::newRow("case-insensitive") << "abc" << "ABC" << false << 0;
    QTest::newRow("empty") << "" << "abc" << true << 3;
    QTest::newRow("kitten sitting") << "kitten" << "sitting" << true << 3;
}

void TestTextHelpers::distance()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, caseSensitive);
    QTEST(editDistance(a, b, caseSensitive), "distance");
}

void TestTextHelpers::characterTests()
{
    QVERIFY(isWordChar(u'_'));
    QVERIFY(isWordChar(QChar(0x00E9)));
    QVERIFY(isWordChar(u'7'));
    QVERIFY(!isWordChar(u'-'));
    QCOMPARE(leadingWhitespaceCount(QStringLiteral(" \tx ")), 2);
    QCOMPARE(leadingWhitespaceCount(QStringLiteral("   ")), 3);
    QCOMPARE(leadingWhitespaceCount(QString()), 0);
    QVERIFY(!hasNonLatin1Characters(QString::fromUtf16(u"caf\u00E9")));
    QVERIFY(hasNonLatin1Characters(QString::fromUtf16(u"\u20AC")));
    // U+0000 is reported too, although its code lies within the Latin-1 range.
    QVERIFY(hasNonLatin1Characters(QString(QChar(0)) + QStringLiteral("a")));
}

void TestTextHelpers::lists()
{
    QStringList list{"b", "a", "B", "c"};
    sortDescending(list);
    // The order is by character code, upper case below lower case: B (0x42) comes after a (0x61)
    // when descending.
    QCOMPARE(list, QStringList({"c", "b", "a", "B"}));
    QStringList duplicates{"a", "a", "b", "a"};
    // Only neighbours are compared, so the last "a" survives. A list must be sorted first if no
    // text may occur twice.
    removeAdjacentDuplicates(duplicates);
    QCOMPARE(duplicates, QStringList({"a", "b", "a"}));
    QStringList sorted{"a", "a", "a", "b", "b"};
    removeAdjacentDuplicates(sorted);
    QCOMPARE(sorted, QStringList({"a", "b"}));
}

void TestTextHelpers::semicolonLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("items") << "Debug;Release" << QStringList{"Debug", "Release"};
    QTest::newRow("empty items dropped") << ";a;;b;" << QStringList{"a", "b"};
    QTest::newRow("blanks kept") << " a ; b" << QStringList{" a ", " b"};
    // A backslash is an ordinary character and does not protect the semicolon after it.
    QTest::newRow("no escapes") << "a\\;b" << QStringList{"a\\", "b"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestTextHelpers::semicolonLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(splitSemicolonList(text), items);
}

void TestTextHelpers::lineRemovalSpans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("removed"); // the part to remove, found in the text
    QTest::addColumn<QString>("left");
    // When only blanks surround the part, the span grows to the whole line with its line end: here
    // from offset 2 up to 10, not just 4 to 8.
    QTest::newRow("alone on its line") << "a\n  x(1)\t\nb" << "x(1)" << "a\nb";
    QTest::newRow("CR LF line") << "a\r\nx(1)\r\nb" << "x(1)" << "a\r\nb";
    // There is no line end after the part, and the one before it belongs to the previous line, so
    // it stays.
    QTest::newRow("last line") << "a\nx(1)" << "x(1)" << "a\n";
    QTest::newRow("first line") << "x(1)\nb" << "x(1)" << "b";
    // Other text on the line limits the span to the part itself; even the blank beside it is kept.
    QTest::newRow("text before it") << "a x(1)\nb" << "x(1)" << "a \nb";
    QTest::newRow("text after it") << "x(1) b\n" << "x(1)" << " b\n";
}

void TestTextHelpers::lineRemovalSpans()
{
    QFETCH(QString, text);
    QFETCH(QString, removed);
    QFETCH(QString, left);
    const qsizetype at = text.indexOf(removed);
    const auto span = lineRemovalSpan(text, at, at + removed.size());
    // The span is a pair of offsets with the end excluded, whereas remove() wants a length.
    QCOMPARE(QString(text).remove(span.first, span.second - span.first), left);
}

QTEST_APPLESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
