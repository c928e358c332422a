// The String constructor, String objects and the string methods, run
// through evaluated scripts; the text operations also directly.
#include "tests/script/evaltestutil.h"

#include "script/esnativestring.h"

#include <QTest>

// Evaluates short scripts with evaluateText and lets meetsExpectation compare the resulting text
// with the expected one. In that text a string stands in quotes, a number or truth value stands
// bare, and an uncaught error reads "throw " followed by its name and message. The split and
// replace operations of ESNativeString are also called directly, each test with a context of its
// own from newContext. Slots ending in _data supply the rows for the slot of the same name, and
// limitsLongResults runs the body of evaluates on a table of its own.
class TestStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void evaluates_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // length: a read-only view of the text; functions keep their count.
        QTest::newRow("length of a literal") << "'abc'.length" << "3";
        QTest::newRow("length through a String object") << "var s = new String('abc'); s.length" << "3";
        // The assignment is dropped without an error: the script runs on and still reads 3.
        QTest::newRow("length of a String object is read-only")
            << "var s = new String('abc'); s.length = 10; s.length" << "3";
        // The two units form one character, U+1F600, but length counts 16-bit units and gives 2.
        QTest::newRow("length of a surrogate pair counts units") << "String.fromCharCode(0xD83D, 0xDE00).length"
                                                                  << "2";
        QTest::newRow("String.prototype.length") << "String.prototype.length" << "0";
        QTest::newRow("String.length is its argument count") << "String.length" << "1";
        QTest::newRow("indexOf.length") << "String.prototype.indexOf.length" << "2";
        // The count is 0 although the function takes any number of arguments, so scripts cannot
        // use it to tell how many are allowed.
        QTest::newRow("fromCharCode.length") << "String.fromCharCode.length" << "0";
        // x is stored on the object next to the computed length: 4 + 2 gives 6.
        QTest::newRow("other names of a String object are stored")
            << "var s = new String('ab'); s.x = 4; s.x + s.length" << "6";
        // Object.prototype.toString names the kind of its this. It is called under the name f
        // because String.prototype has a toString of its own that would be found first.
        QTest::newRow("String.prototype is a String object")
            << "var f = Object.prototype.toString; String.prototype.f = f; String.prototype.f()"
            << "\"[object String]\"";
        // Constructor.
        QTest::newRow("String() is undefined's text") << "String()" << "\"undefined\"";
        // A missing argument is converted as undefined and not taken as an empty text, both with
        // and without new.
        QTest::newRow("new String() holds undefined's text") << "(new String()).valueOf()" << "\"undefined\"";
        QTest::newRow("String(12)") << "String(12)" << "\"12\"";
        QTest::newRow("String(null)") << "String(null)" << "\"null\"";
        QTest::newRow("new String is an object") << "typeof new String('a')" << "\"object\"";
        QTest::newRow("String of an object") << "String([1, 2])" << "\"1,2\"";
        QTest::newRow("constructor of the prototype") << "String.prototype.constructor == String" << "true";
        // fromCharCode truncates to 16 bits.
        QTest::newRow("fromCharCode") << "String.fromCharCode(72, 105)" << "\"Hi\"";
        // 65601 is 65536 + 65, and the low 16 bits leave 65, the code of A.
        QTest::newRow("fromCharCode truncates") << "String.fromCharCode(65601)" << "\"A\"";
        QTest::newRow("fromCharCode of nothing") << "String.fromCharCode()" << "\"\"";
        // Negative numbers wrap the same way: -65471 + 65536 is 65.
        QTest::newRow("fromCharCode of a negative") << "String.fromCharCode(-65471).charCodeAt(0)" << "65";
        QTest::newRow("fromCharCode of a text") << "String.fromCharCode('66')" << "\"B\"";
        // charAt and charCodeAt.
        QTest::newRow("charAt") << "'abc'.charAt(1)" << "\"b\"";
        // Position 3 equals the length and is already outside. charAt answers an empty text there,
        // while charCodeAt answers NaN.
        QTest::newRow("charAt at the end") << "'abc'.charAt(3)" << "\"\"";
        QTest::newRow("charAt negative") << "'abc'.charAt(-1)" << "\"\"";
        QTest::newRow("charAt with a fraction") << "'abc'.charAt(1.7)" << "\"b\"";
        // The missing position is undefined, which converts to 0.
        QTest::newRow("charAt without position") << "'abc'.charAt()" << "\"a\"";
        // A plain conversion to a 32-bit integer would turn infinity into 0 and answer "a". It has
        // to stay out of range.
        QTest::newRow("charAt of infinity") << "'abc'.charAt(1 / 0)" << "\"\"";
        QTest::newRow("charCodeAt") << "'abc'.charCodeAt(2)" << "99";
        QTest::newRow("charCodeAt negative") << "'abc'.charCodeAt(-1)" << "NaN";
        QTest::newRow("charCodeAt at the end") << "'abc'.charCodeAt(3)" << "NaN";
        QTest::newRow("charCodeAt with a fraction") << "'abc'.charCodeAt(0.9)" << "97";
        // concat.
        QTest::newRow("concat") << "'a'.concat(1, null, 'b')" << "\"a1nullb\"";
        QTest::newRow("concat of nothing") << "'a'.concat()" << "\"a\"";
        // indexOf and lastIndexOf.
        QTest::newRow("indexOf from a start") << "'abcabc'.indexOf('c', 3)" << "5";
        QTest::newRow("indexOf negative start") << "'abc'.indexOf('c', -5)" << "2";
        QTest::newRow("indexOf missing") << "'abc'.indexOf('d')" << "-1";
        QTest::newRow("indexOf is case-sensitive") << "'abc'.indexOf('B')" << "-1";
        QTest::newRow("indexOf start beyond the text") << "'abc'.indexOf('', 4)" << "-1";
        // An empty text is found at 3, just behind the last unit, but no longer at 4. A start
        // beyond the text is a miss and is not pulled back to the length.
        QTest::newRow("indexOf empty at the end") << "'abc'.indexOf('', 3)" << "3";
        // 4294967296 is 2 to the power of 32. Cut to 32 bits it would become 0 and wrongly find
        // the a.
        QTest::newRow("indexOf huge start") << "'abc'.indexOf('a', 4294967296)" << "-1";
        QTest::newRow("indexOf converts its argument") << "'a12'.indexOf(12)" << "1";
        QTest::newRow("lastIndexOf") << "'abcabc'.lastIndexOf('b')" << "4";
        // The occurrences begin at 1 and 4. Since 4 lies behind the start 3, the answer is 1.
        QTest::newRow("lastIndexOf before a start") << "'abcabc'.lastIndexOf('b', 3)" << "1";
        QTest::newRow("lastIndexOf start beyond the text") << "'abc'.lastIndexOf('c', 99)" << "2";
        // A negative start counts as 0, so only a match at the very beginning is found. The next
        // row looks for b, which begins at 1, and misses.
        QTest::newRow("lastIndexOf negative start") << "'abc'.lastIndexOf('a', -3)" << "0";
        QTest::newRow("lastIndexOf negative start misses") << "'abc'.lastIndexOf('b', -3)" << "-1";
        // The start limits where a match begins, not where it ends: "ab" at 2 reaches to the end
        // of the text and still counts.
        QTest::newRow("lastIndexOf at the start") << "'abab'.lastIndexOf('ab', 2)" << "2";
        // The last possible start would be 2 - 3 = -1, which must mean a miss and not a position.
        QTest::newRow("lastIndexOf longer than the text") << "'ab'.lastIndexOf('abc')" << "-1";
        QTest::newRow("lastIndexOf empty") << "'abc'.lastIndexOf('')" << "3";
        QTest::newRow("lastIndexOf empty with start") << "'abc'.lastIndexOf('', 1)" << "1";
        // localeCompare: only the signs are fixed.
        QTest::newRow("localeCompare less") << "'a'.localeCompare('b') < 0" << "true";
        QTest::newRow("localeCompare greater") << "'b'.localeCompare('a') > 0" << "true";
        QTest::newRow("localeCompare equal") << "'a'.localeCompare('a')" << "0";
        // match, search, replace: plain text.
        QTest::newRow("match answers undefined") << "'abc'.match('b')" << "undefined";
        QTest::newRow("search") << "'abc'.search('c')" << "2";
        QTest::newRow("search missing") << "'abc'.search('x')" << "-1";
        // A text pattern replaces all occurrences here, where standard ECMAScript replaces only
        // the first.
        QTest::newRow("replace replaces every occurrence") << "'a-b-c'.replace('-', '+')" << "\"a+b+c\"";
        // The search goes on behind each match: the first two units become b and the single a left
        // over stays.
        QTest::newRow("replace does not rescan") << "'aaa'.replace('aa', 'b')" << "\"ba\"";
        QTest::newRow("replace with $ is plain") << "'ab'.replace('a', '$&$1')" << "\"$&$1b\"";
        QTest::newRow("replace of a missing text") << "'abc'.replace('x', 'y')" << "\"abc\"";
        QTest::newRow("replace with a longer text") << "'abab'.replace('b', 'bb')" << "\"abbabb\"";
        // The function is never called. Its text "<<function>>" is inserted, so the 1 it would
        // return does not appear.
        QTest::newRow("replace with a function converts it")
            << "'ab'.replace('a', function () { return 1; }) == '<<function>>b'" << "true";
        // Three units have four gaps counting both ends, so four dashes go in. The empty text of
        // the next row has a single gap and gives "x".
        QTest::newRow("replace of an empty text goes around every unit") << "'abc'.replace('', '-')"
                                                                          << "\"-a-b-c-\"";
        QTest::newRow("replace of an empty text in an empty text") << "''.replace('', 'x')" << "\"x\"";
        // Both missing arguments become the text "undefined", so the text is replaced by itself.
        QTest::newRow("replace without arguments") << "'undefined'.replace()" << "\"undefined\"";
        // slice and substring.
        QTest::newRow("slice negative start") << "'abcdef'.slice(-2)" << "\"ef\"";
        QTest::newRow("slice crossed") << "'abcdef'.slice(4, 1)" << "\"\"";
        // A negative end counts from the back: -1 + 6 is 5, and units 1 to 4 are "bcde".
        QTest::newRow("slice negative end") << "'abcdef'.slice(1, -1)" << "\"bcde\"";
        // -10 + 6 is still negative and is raised to 0.
        QTest::newRow("slice far negative") << "'abcdef'.slice(-10, 2)" << "\"ab\"";
        QTest::newRow("slice infinities") << "'abcdef'.slice(-1 / 0, 1 / 0)" << "\"abcdef\"";
        QTest::newRow("slice end beyond") << "'abcdef'.slice(2, 99)" << "\"cdef\"";
        // substring swaps crossed bounds, so (4, 1) reads as (1, 4), while slice with the same
        // arguments gives an empty text.
        QTest::newRow("substring crossed") << "'abcdef'.substring(4, 1)" << "\"bcd\"";
        QTest::newRow("substring negative") << "'abcdef'.substring(-3, 2)" << "\"ab\"";
        QTest::newRow("substring to the end") << "'abcdef'.substring(3)" << "\"def\"";
        QTest::newRow("substring NaN") << "'abcdef'.substring(NaN, 2)" << "\"ab\"";
        // Infinity is first lowered to the length 6, then swapped with 4, leaving units 4 and 5.
        QTest::newRow("substring infinity") << "'abcdef'.substring(1 / 0, 4)" << "\"ef\"";
        // split.
        QTest::newRow("split keeps empty parts") << "var a = 'a,,b'.split(','); a.length + ':' + a.join('|')"
                                                << "\"3:a||b\"";
        QTest::newRow("split without the separator") << "var a = 'abc'.split(','); a.length + ':' + a[0]"
                                                    << "\"1:abc\"";
        QTest::newRow("split with undefined cuts at 'undefined'")
            << "var a = 'a b'.split(); a.length + ':' + a[0]" << "\"1:a b\"";
        // A missing separator is the text "undefined" and really cuts there. The row above shows a
        // text without it coming back as one part.
        QTest::newRow("split at the text 'undefined'") << "'xundefinedy'.split().join('|')" << "\"x|y\"";
        QTest::newRow("split at a longer separator") << "'a::b::'.split('::').join('|')" << "\"a|b|\"";
        // All three parts are returned; the second argument has no effect.
        QTest::newRow("split ignores the limit") << "'a,b,c'.split(',', 1).length" << "3";
        QTest::newRow("split gives an array") << "var a = 'a,b'.split(','); a.push('c'); a.join()" << "\"a,b,c\"";
        QTest::newRow("split with an empty separator cuts every unit")
            << "var a = 'abc'.split(''); a.length + ':' + a.join('|')" << "\"3:a|b|c\"";
        // An empty separator makes one part for each unit, hence none for an empty text. With any
        // other separator, as in the next row, an empty text is itself one empty part.
        QTest::newRow("split of an empty text with an empty separator") << "''.split('').length" << "0";
        QTest::newRow("split of an empty text") << "var a = ''.split(','); a.length + ':' + a[0]" << "\"1:\"";
        // Case mapping and trim.
        QTest::newRow("toLowerCase") << "'AbC'.toLowerCase()" << "\"abc\"";
        QTest::newRow("toLocaleLowerCase") << "'AbC'.toLocaleLowerCase()" << "\"abc\"";
        // The comparison is made inside the script, so the result is a plain true and the accented
        // letters need not pass through the expected column.
        QTest::newRow("toUpperCase") << "'aBc\\u00e9'.toUpperCase() == 'ABC\\u00c9'" << "true";
        QTest::newRow("toLocaleUpperCase") << "'aBc'.toLocaleUpperCase()" << "\"ABC\"";
        // More than the ends is changed: each inner run of white space shrinks to one blank, where
        // standard trim would keep the three.
        QTest::newRow("trim folds inner blanks") << "'  a   b  '.trim()" << "\"a b\"";
        QTest::newRow("trim of tabs and line feeds") << "'\\t a\\n\\nb \\r'.trim()" << "\"a b\"";
        QTest::newRow("trim of blanks only") << "'   '.trim()" << "\"\"";
        // toString and valueOf need a String object; the rest convert this.
        QTest::newRow("toString") << "'abc'.toString()" << "\"abc\"";
        QTest::newRow("valueOf of a String object") << "(new String('x')).valueOf()" << "\"x\"";
        QTest::newRow("toString on a plain object")
            << "var o = {}; o.f = String.prototype.toString; o.f()"
            << "throw TypeError: String.prototype.toString called on non-String object";
        QTest::newRow("valueOf on a number")
            << "var n = new Number(1); n.f = String.prototype.valueOf; n.f()"
            << "throw TypeError: String.prototype.valueOf called on non-String object";
        QTest::newRow("methods convert a foreign this")
            << "var o = {toString: function () { return 'xyz'; }}; o.f = String.prototype.charAt; o.f(2)"
            << "\"z\"";
        QTest::newRow("methods on a number") << "var n = new Number(123); n.f = String.prototype.slice; n.f(1)"
                                             << "\"23\"";
        // The text comes from calling valueOf, not from what the object holds. The stored "abc"
        // would give b.
        QTest::newRow("a replaced valueOf is used")
            << "var s = new String('abc'); s.valueOf = function () { return 'xy'; }; s.charAt(1)" << "\"y\"";
        // The error thrown while the argument is converted has to reach the script unchanged, with
        // no search result in its place.
        QTest::newRow("errors of a conversion pass through")
            << "'abc'.indexOf({valueOf: function () { return undefined.x; }})"
            << "throw TypeError: can't convert undefined to an object";
        QTest::newRow("results are interned") << "'ab'.concat('c') == 'abc'" << "true";
        // An earlier row sets String.prototype.f, which would be counted here, so each evaluation
        // has to start with fresh built-in objects.
        QTest::newRow("methods are not enumerable")
            << "var n = 0; for (var k in String.prototype) n++; for (var k in String) n++; n" << "0";
    }

    void evaluates()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const QString actual = evaluateText(source);
        // On failure both texts are printed, as a failed condition alone would not show what the
        // script returned.
        QVERIFY2(meetsExpectation(actual, expected), qPrintable(actual + QStringLiteral(" / ") + expected));
    }

    // Long texts end in a RangeError rather than an unbounded result.
    void limitsLongResults_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Four units doubled 21 times are 4 * 2097152 = 8388608. A text of this size must still be
        // allowed, or the rows would fail before reaching the call they test.
        const QString doubling =
            QStringLiteral("var s = 'abcd'; for (var i = 0; i < 21; i++) s = s + s; ");  // 8 Mi units
        // With an empty separator each unit would become a part, so the message names the full
        // 8388608.
        QTest::newRow("split into too many parts") << doubling + "s.split('').length"
                                                  << "throw RangeError: split would make 8388608 parts, at most 65536";
        // One unit in four is an a, so 2097152 matches grow by 5 units each: 8388608 + 10485760 =
        // 18874368. The expected text ends after the error's name and leaves the message open.
        QTest::newRow("replace growing past the limit") << doubling + "s.replace('a', 'aaaaaa').length"
                                                       << "throw RangeError: ";
        // There is one more gap than there are units: 8388608 + 8388609 = 16777217, which is 2 to
        // the power of 24 plus one.
        QTest::newRow("replace of the empty text past the limit") << doubling + "s.replace('', 'x').length"
                                                                 << "throw RangeError: ";
        QTest::newRow("concat past the limit") << doubling + "s.concat(s, s).length" << "throw RangeError: ";
        // Sixteen doublings make 65536 commas, and the empty part behind the last one is number
        // 65537.
        QTest::newRow("split one part beyond the limit")
            << "var s = 'a,'; for (var i = 0; i < 16; i++) s = s + s; s.split(',').length"
            << "throw RangeError: split would make 65537 parts, at most 65536";
    }

    // QFETCH in evaluates reads the current row of this test, so limitsLongResults_data has to
    // keep the column names source and expected.
    void limitsLongResults() { evaluates(); }

    // The limit itself, without a script: a script splitting into 65536
    // parts would intern as many index names, and the names of the process
    // are what the compiler's 16-bit operands address.
    void splitLimit()
    {
        // Holds the context for the whole slot; the pointers passed on from get() are valid only
        // as long as it lives.
        auto context = newContext();
        // One part for each unit reaches the limit exactly. Comparing with the number 65536 also
        // fixes the value of the constant.
        const QString units(ESNativeString::MaximumSplitParts, QLatin1Char('x'));
        QCOMPARE(ESNativeString::splitText(context.get(), units, QString()).size(), qsizetype(65536));
        // n separators give n + 1 parts, so one separator fewer than the limit fills it with empty
        // parts.
        const QString separators(ESNativeString::MaximumSplitParts - 1, QLatin1Char(','));
        QCOMPARE(ESNativeString::splitText(context.get(), separators, QStringLiteral(",")).size(), qsizetype(65536));
        // One more comma makes 65537 parts. The message is compared without the "throw RangeError:
        // " that the evaluated scripts show.
        QCOMPARE(thrownMessage(context.get(),
                               [&] { ESNativeString::splitText(context.get(), separators + QLatin1Char(','), ","); }),
                 QStringLiteral("split would make 65537 parts, at most 65536"));
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "x.y.z" << "." << "--" << "x--y--z";
        // Matches do not overlap: four units hold two pairs, not three.
        QTest::newRow("adjacent") << "aaaa" << "aa" << "b" << "bb";
        QTest::newRow("at both ends") << "-a-" << "-" << "" << "a";
        QTest::newRow("empty search") << "ab" << "" << "." << ".a.b.";
        QTest::newRow("empty text, empty search") << "" << "" << "." << ".";
        // Inserted text is not searched again. Otherwise each replacement would bring new matches
        // and the work would never end.
        QTest::newRow("replacement holds the search") << "ab" << "a" << "aa" << "aab";
    }

    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        auto context = newContext();
        QCOMPARE(ESNativeString::replaceAll(context.get(), text, search, replacement), expected);
    }

    void splitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("expected");
        // Four commas make five parts, including the empty ones at both ends and between the two
        // adjacent commas.
        QTest::newRow("empty parts kept") << ",a,,b," << "," << QStringList{"", "a", "", "b", ""};
        QTest::newRow("case-sensitive") << "aXbxc" << "x" << QStringList{"aXb", "c"};
        QTest::newRow("every unit") << "ab" << "" << QStringList{"a", "b"};
        // The four bytes are the UTF-8 form of U+1F600, held as two units. Splitting goes by unit,
        // so it leaves two lone surrogates.
        QTest::newRow("surrogates split apart") << QString::fromUtf8("\xF0\x9F\x98\x80") << ""
                                                << QStringList{QString(QChar(0xD83D)), QString(QChar(0xDE00))};
        QTest::newRow("empty text") << "" << "" << QStringList{};
    }

    void splitText()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, expected);
        auto context = newContext();
        // The whole lists are compared, so the order and number of the parts count as well as
        // their text.
        QCOMPARE(ESNativeString::splitText(context.get(), text, separator), expected);
    }
};

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
