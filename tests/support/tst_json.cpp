/*
 * Tests a JSON value class: reading text, writing it compact or laid out, finding members by path,
 * and building or changing values. Most slots are table driven and compare compact text, so the
 * writer serves as the yardstick for the reader. The writer in turn is checked against fixed texts
 * and by a round trip through python3, using generated documents. Failed reads matter as much as
 * good ones: they must throw HException, give the position, and leave the value usable.
 */
#include "support/hexception.h"
#include "support/json.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

using JSON::Value;

class TestJson : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void deepNestingIsRefused();
    void readIntoExistingValue();
    void failedReadKeepsWhatWasRead();
    void failedReadLeavesMembersFindable_data();
    void failedReadLeavesMembersFindable();
    void textsOutliveTheirDocument_data();
    void textsOutliveTheirDocument();
    void write_data();
    void write();
    void writeLayouts();
    void memberPaths_data();
    void memberPaths();
    void valuesCollectsEveryMatch();
    void accessorsOnMaps();
    void accessorsOnVectors();
    void missingTellsAbsentFromEmpty();
    void setTypeAndBuilders();
    void setMemberReplacesOrKeeps();
    void sortOrdersElements();
    void removeWhitespace();
    void pythonReadsBackWhatIsWritten();
    void damagedTextFailsCleanly();
    void exactInt_data();
    void exactInt();
};

namespace {

// The outcome of reading: the value written compact, or the error text.
QString readOutcome(const QString &text)
{
    // Turning success and failure alike into text lets one column of the table hold either, so a
    // row that wrongly reads or wrongly fails shows up as a difference.
    try {
        Value value(text);
        return value.toText(true);
    } catch (const HException &e) {
        return QStringLiteral("error: ") + QString::fromStdString(e.message);
    }
}

} // namespace

void TestJson::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("object") << "{\"a\":1}" << "{\"a\":1}";
    // Reading stops at the end of the first value; what follows is not looked at and is no error.
    QTest::newRow("text after the value ignored") << "{\"a\":1} rest" << "{\"a\":1}";
    QTest::newRow("last repeated name wins") << "{\"a\":1,\"a\":2}" << "{\"a\":2}";
    QTest::newRow("members by name") << "{ \"b\" : [ ] , \"a\" : { } }" << "{\"a\":{},\"b\":[]}";
    // Members come out in name order whatever order they were read in, each with its last value: a
    // is 2 and then 5, b is 1 and then 3. Capital B sorts before a because code units are
    // compared.
    QTest::newRow("repeats out of order") << "{\"b\":1,\"a\":2,\"b\":3,\"c\":4,\"a\":5,\"B\":6}"
                                          << "{\"B\":6,\"a\":5,\"b\":3,\"c\":4}";
    // The empty name comes first, then Z (0x5A), z (0x7A) and the accented letter (0xE9); no
    // locale rules are applied.
    QTest::newRow("name order is code-unit order") << QString::fromUtf8("{\"\xc3\xa9\":1,\"z\":2,\"Z\":3,\"\":4}")
                                                   << QString::fromUtf8("{\"\":4,\"Z\":3,\"z\":2,\"\xc3\xa9\":1}");
    QTest::newRow("literals") << "[true,false,null]" << "[true,false,null]";
    // The literal ends after its four letters, and the x left over counts as text after the value.
    QTest::newRow("literal without delimiter") << "truex" << "true";
    QTest::newRow("null at the very end") << "null" << "null";
    QTest::newRow("exponent") << "-0.5e+2" << "-50";
    // The reader takes more number forms than strict JSON: leading zeros, a bare trailing point
    // and a minus straight before the point. The writer gives each back in plain form.
    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("trailing point") << "1." << "1";
    QTest::newRow("point after minus") << "-.5" << "-0.5";
    QTest::newRow("number at the end of the text") << "12" << "12";
    // A number too large for a double is read as infinity, which is written as 1e999 so that
    // reading it again gives infinity.
    QTest::newRow("out of range") << "[1e999,-1e999]" << "[1e999,-1e999]";
    QTest::newRow("unicode escape") << "\"\\u00e9\"" << QString::fromUtf8("\"\xc3\xa9\"");
    QTest::newRow("upper-case hex") << "\"\\u00C9\"" << QString::fromUtf8("\"\xc3\x89\"");
    QTest::newRow("surrogate pair") << "\"\\ud83d\\ude00\"" << QString::fromUtf8("\"\xf0\x9f\x98\x80\"");
    QTest::newRow("escaped solidus") << "\"a\\/b\"" << "\"a/b\"";
    QTest::newRow("short escapes") << "\"\\\"\\\\\\b\\f\\n\\r\\t\"" << "\"\\\"\\\\\\b\\f\\n\\r\\t\"";
    // The backslash and the letter after it both vanish; the string goes on and no error is
    // raised.
    QTest::newRow("unknown escape dropped") << "\"a\\qb\"" << "\"ab\"";
    // Control characters are accepted unescaped on reading but always escaped on writing, by a
    // short form where there is one.
    QTest::newRow("raw control kept") << "\"\t\x01\"" << "\"\\t\\u0001\"";
    // White space is more than the four characters JSON names: here a no-break space, an em space
    // and an ordinary space come before the number.
    QTest::newRow("unicode white space") << QString::fromUtf8("\xc2\xa0\xe2\x80\x83 1") << "1";

    // Member names are shared between the objects that repeat them.
    QTest::newRow("names repeated across objects")
        << "[{\"a\":1,\"b\":2},{\"b\":3,\"a\":4},{\"a\":{\"a\":5}}]"
        << "[{\"a\":1,\"b\":2},{\"a\":4,\"b\":3},{\"a\":{\"a\":5}}]";
    QTest::newRow("escaped name equals the plain one")
        << "[{\"a\\u0062\":1},{\"ab\":2},{\"a\\u0062\":3}]" << "[{\"ab\":1},{\"ab\":2},{\"ab\":3}]";
    QTest::newRow("empty name") << "[{\"\":1},{\"\":2}]" << "[{\"\":1},{\"\":2}]";
    {
        // More distinct names than the reader remembers, each read twice.
        QString object, sorted;
        QStringList names;
        for (int i = 0; i < 5000; ++i)
            names << QStringLiteral("n%1").arg(i);
        for (const QString &name : names)
            object += (object.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('"') + name + "\":1";
        // Sorted as text, which puts n10 before n2, because that is the order the members are
        // written in.
        names.sort();
        for (const QString &name : names)
            sorted += (sorted.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('"') + name + "\":1";
        // The second object repeats every name after the reader has run out of room to remember
        // them, so both remembered and forgotten names must still give correct members.
        QTest::newRow("more names than remembered")
            << "[{" + object + "},{" + object + "}]" << "[{" + sorted + "},{" + sorted + "}]";
    }

    QTest::newRow("empty text") << "" << "error: unexpected end of file (column: 0 line: 0)";
    QTest::newRow("only white space") << "  \n  " << "error: unexpected end of file (column: 2 line: 1)";
    QTest::newRow("missing colon") << "{\"a\" 1" << "error: ':' character expected (column: 5 line: 0)";
    QTest::newRow("comma before brace") << "{\"a\":1,}" << "error: string expected (column: 7 line: 0)";
    QTest::newRow("comma before bracket") << "[1,]" << "error: syntax error (column: 3 line: 0)";
    QTest::newRow("missing comma") << "[1 2]" << "error: ',' character expected (column: 3 line: 0)";
    QTest::newRow("object missing comma") << "{\"a\":1 \"b\":2}" << "error: ',' character expected (column: 7 line: 0)";
    QTest::newRow("bad exponent") << "1e" << "error: invalid number (column: 2 line: 0)";
    // A malformed number is reported just after the characters taken for it: in [--1] those are at
    // 1 to 3, so the column is 4. A misspelt literal is reported where it starts.
    QTest::newRow("double minus") << "[--1]" << "error: invalid number (column: 4 line: 0)";
    QTest::newRow("plus sign") << "+" << "error: syntax error (column: 0 line: 0)";
    QTest::newRow("leading point") << ".5" << "error: syntax error (column: 0 line: 0)";
    QTest::newRow("cut true") << "tru" << "error: 'true' expected (column: 0 line: 0)";
    QTest::newRow("misspelt false") << "[falsy]" << "error: 'false' expected (column: 1 line: 0)";
    QTest::newRow("misspelt null") << "nul" << "error: 'null' expected (column: 0 line: 0)";
    QTest::newRow("error on a later line") << "{\n  \"a\": tru\n}" << "error: 'true' expected (column: 7 line: 1)";
    QTest::newRow("line feed in a string is no line") << "[\"a\nb\" x]" << "error: ',' character expected (column: 7 line: 0)";
    QTest::newRow("carriage return is no line") << "[1,\r\r x]" << "error: syntax error (column: 6 line: 0)";
    QTest::newRow("open string") << "\"abc" << "error: unexpected end of file (column: 4 line: 0)";
    QTest::newRow("only a quote") << "\"" << "error: unexpected end of file (column: 1 line: 0)";
    QTest::newRow("backslash at the end") << "\"abc\\" << "error: unexpected end of file (column: 5 line: 0)";
    // The position is that of the u, not of the digit that is missing or wrong.
    QTest::newRow("short unicode escape") << "\"\\u12\"" << "error: invalid unicode escape (column: 2 line: 0)";
    QTest::newRow("unicode escape not hex") << "\"\\u12g4\"" << "error: invalid unicode escape (column: 2 line: 0)";
    QTest::newRow("member name not a string") << "{a:1}" << "error: string expected (column: 1 line: 0)";
    QTest::newRow("open member name") << "{\"ab" << "error: unexpected end of file (column: 4 line: 0)";
    QTest::newRow("open escaped member name") << "{\"a\\n" << "error: unexpected end of file (column: 5 line: 0)";
    QTest::newRow("open object") << "{\"a\":1" << "error: unexpected end of file (column: 6 line: 0)";
    // An Arabic-Indic digit is taken as the start of a number and then refused, hence a number
    // error one column on and not a syntax error at 0.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa3") << "error: invalid number (column: 1 line: 0)";
}

void TestJson::read()
{
    QFETCH(QString, text);
    QFETCH(QString, outcome);
    QCOMPARE(readOutcome(text), outcome);
}

void TestJson::deepNestingIsRefused()
{
    // The limit itself must be allowed: this many open brackets read, and one more is refused.
    const int limit = JSON::MaximumNestingDepth;
    const QString deepest = QString(limit, QLatin1Char('[')) + QString(limit, QLatin1Char(']'));
    QCOMPARE(Value(deepest).isArray(), true);

    // The outermost bracket is in column 0, so the first one too many is in the column equal to
    // the limit.
    QCOMPARE(readOutcome(QString(limit + 1, QLatin1Char('['))),
             QStringLiteral("error: nesting too deep (column: %1 line: 0)").arg(limit));
    // Far deeper than any stack would allow if the reader did not stop.
    QString objects;
    // Objects nest by another path through the reader than arrays, so they need the same check.
    // Without it recursion this deep would overflow the stack and end the test program.
    for (int i = 0; i < 200000; ++i)
        objects += QLatin1String("{\"a\":");
    QVERIFY(readOutcome(objects).startsWith(QLatin1String("error: nesting too deep")));
}

void TestJson::readIntoExistingValue()
{
    Value object(QStringLiteral("{\"a\":1,\"b\":2}"));
    // Reading into a value of the same kind adds to it: members merge, with b replaced and a kept,
    // while the array and the string below grow at the end.
    object.read(QStringLiteral("{\"b\":3,\"c\":4}"));
    QCOMPARE(object.toText(true), QStringLiteral("{\"a\":1,\"b\":3,\"c\":4}"));

    Value array(QStringLiteral("[1]"));
    array.read(QStringLiteral("[2,3]"));
    QCOMPARE(array.toText(true), QStringLiteral("[1,2,3]"));

    Value string(QStringLiteral("\"ab\""));
    string.read(QStringLiteral("\"cd\""));
    QCOMPARE(string.toString(), QStringLiteral("abcd"));

    Value number(QStringLiteral("1"));
    // A number has nothing to add to, so the new one replaces the old.
    number.read(QStringLiteral("2"));
    QCOMPARE(number.toNumber(), 2.0);

    Value changed(QStringLiteral("[1]"));
    // When the kind changes, the old content is dropped first.
    changed.read(QStringLiteral("{\"x\":true}"));
    QCOMPARE(changed.toText(true), QStringLiteral("{\"x\":true}"));
}

void TestJson::failedReadKeepsWhatWasRead()
{
    Value value;
    // The array lacks its closing bracket, so the colon after "c" is where a comma is expected.
    // The array was never completed, so b is not stored, while a, finished before it, is.
    QVERIFY_THROWS_EXCEPTION(HException, value.read(QStringLiteral("{\"a\":1,\"b\":[1,2,\"c\":3}")));
    QCOMPARE(value.toText(true), QStringLiteral("{\"a\":1}"));
}

void TestJson::failedReadLeavesMembersFindable_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    // The text ends where the value of d should be. The second a has already replaced the first,
    // and d has no value, so it does not appear.
    QTest::newRow("fresh value, members out of order")
        << QString() << "{\"c\":1,\"a\":2,\"b\":3,\"a\":4,\"d\":" << "{\"a\":4,\"b\":3,\"c\":1}";
    // The comma after b is missing, so y is not reached. The old z and b have taken the new values
    // by then.
    QTest::newRow("into an object, names replaced")
        << "{\"b\":0,\"z\":9}" << "{\"z\":1,\"a\":2,\"b\":3 \"y\":4}" << "{\"a\":2,\"b\":3,\"z\":1}";
    // A member is stored once its value is read whole.
    QTest::newRow("nested object cut short")
        << QString() << "{\"d\":0,\"c\":5,\"b\":{\"y\":1,\"x\":2,\"w\"},\"a\":1}" << "{\"c\":5,\"d\":0}";
}

// Members read before a failure stay, in name order, so that lookups by
// name still find each of them.
void TestJson::failedReadLeavesMembersFindable()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    Value value;
    if (!before.isEmpty())
        value.read(before);
    QVERIFY_THROWS_EXCEPTION(HException, value.read(text));
    QCOMPARE(value.toText(true), after);
    const Value expected(after);
    // Each expected name is looked up on its own, because the written text could look right while
    // a lookup that relies on the order still missed a member.
    for (const auto &[name, member] : expected.toObject()) {
        const Value *found = value.member(name);
        QVERIFY2(found, qPrintable(name));
        QCOMPARE(found->toText(true), member->toText(true));
    }
}

void TestJson::textsOutliveTheirDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("strings");

    // An empty string in the middle checks that a text without characters still comes out as a
    // string, not as a null one.
    QTest::newRow("plain and escaped") << "[\"one\",\"t\\nwo\",\"\",\"three\"]"
                                       << QStringList{QStringLiteral("one"), QStringLiteral("t\nwo"), QString(),
                                                      QStringLiteral("three")};
    QTest::newRow("a long string") << "[\"" + QString(5000, QLatin1Char('x')) + "\",\"y\"]"
                                   << QStringList{QString(5000, QLatin1Char('x')), QStringLiteral("y")};
    // Enough texts to fill several shared blocks.
    QStringList many;
    QString text;
    // Each text is wrapped in an object, unlike in the rows above, so the copies are taken through
    // stringAt there and toString here.
    for (int i = 0; i < 3000; ++i) {
        many << QStringLiteral("text number %1").arg(i);
        text += (text.isEmpty() ? QStringLiteral("[{\"s\":\"") : QStringLiteral("\"},{\"s\":\"")) + many.back();
    }
    QTest::newRow("many texts") << text + "\"}]" << many;
}

// A copy of a string value is a text of its own: it stays after the
// document is gone, it ends in a null as every text does, and changing it
// changes nothing else.
void TestJson::textsOutliveTheirDocument()
{
    QFETCH(QString, text);
    QFETCH(QStringList, strings);
    QList<QString> copies;
    {
        // The document lives only in this block; from here on the copies must not depend on it.
        const Value document(text);
        const QList<const Value *> found = document.values(QStringLiteral("[*]"));
        for (const Value *element : found)
            copies << (element->isObject() ? element->stringAt(QStringLiteral("s")) : element->toString());
    }
    QCOMPARE(copies.size(), strings.size());
    for (qsizetype i = 0; i < copies.size(); ++i) {
        QCOMPARE(copies[i], strings[i]);
        // QString treats null and empty as equal, so the comparison above cannot tell them apart
        // and this needs a check of its own.
        QVERIFY(!copies[i].isNull());
        QCOMPARE(copies[i].utf16()[copies[i].size()], u'\0');
    }
    // Appending and then overwriting the first character would show up in the neighbouring texts
    // if the copies still shared storage with them.
    QString &changed = copies.front();
    changed.append(QStringLiteral("appended past its end"));
    changed[0] = QLatin1Char('#');
    for (qsizetype i = 1; i < copies.size(); ++i)
        QCOMPARE(copies[i], strings[i]);
    QCOMPARE(changed, QLatin1Char('#') + strings.front().mid(1) + QStringLiteral("appended past its end"));
}

void TestJson::write_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    // A null json column means: write the number.
    auto number = [](const char *name, double n, const char *text) {
        QTest::newRow(name) << QString() << n << QString::fromLatin1(text);
    };
    number("three", 3, "3");
    number("half", 0.5, "0.5");
    number("million", 1000000, "1000000");
    number("six digits", 123456, "123456");
    number("seven digits", 1234567, "1234567");
    // Numbers are written with the fewest digits that read back as the same double, as with 0.1
    // and one third.
    number("small", 0.00001, "1e-05");
    number("tenth", 0.1, "0.1");
    number("third", 1.0 / 3.0, "0.3333333333333333");
    number("negative", -2.5, "-2.5");
    number("negative integer", -42, "-42");
    number("negative zero", -0.0, "-0");
    number("2^53", 9007199254740992.0, "9007199254740992");
    number("1e17", 1e17, "100000000000000000");
    // Whole numbers are written out in full up to 1e17; at 1e18 the exponent form takes over.
    number("1e18", 1e18, "1e+18");
    number("largest", DBL_MAX, "1.7976931348623157e+308");
    number("smallest normal", DBL_MIN, "2.2250738585072014e-308");
    number("smallest", std::numeric_limits<double>::denorm_min(), "5e-324");
    // JSON has no infinity, so a number beyond the range of double stands for it; NaN has no such
    // substitute and becomes null.
    number("infinity", std::numeric_limits<double>::infinity(), "1e999");
    number("negative infinity", -std::numeric_limits<double>::infinity(), "-1e999");
    number("not a number", std::numeric_limits<double>::quiet_NaN(), "null");

    // Writes the string while the table is being built, so these rows carry the finished text and
    // write() only has to compare it. That text is never null, which keeps them apart from the
    // number rows.
    auto string = [](const char *name, const QString &s, const char *text) {
        Value v;
        v.setString(s);
        QTest::newRow(name) << v.toText(true) << 0.0 << QString::fromUtf8(text);
    };
    string("tab and quote", QStringLiteral("a\t\"b"), "\"a\\t\\\"b\"");
    string("controls", QString::fromLatin1("\x01\x1f\x7f\n\r\b\f\\"), "\"\\u0001\\u001f\x7f\\n\\r\\b\\f\\\\\"");
    string("solidus and non-ASCII", QString::fromUtf8("/\xc3\xa9\xf0\x9f\x98\x80"), "\"/\xc3\xa9\xf0\x9f\x98\x80\"");
    // Half of a surrogate pair cannot be encoded in UTF-8, so it is written as an escape, whereas
    // a complete pair is written as the character itself.
    string("unpaired surrogates", QString(QChar(0xd800)) + QLatin1Char('x') + QChar(0xdc01), "\"\\ud800x\\udc01\"");
    string("empty", QString(), "\"\"");
}

void TestJson::write()
{
    QFETCH(QString, json);
    QFETCH(double, number);
    QFETCH(QString, text);
    if (json.isNull()) {
        Value v;
        v.setNumber(number);
        QCOMPARE(v.toText(true), text);
    } else {
        QCOMPARE(json, text);
    }
}

void TestJson::writeLayouts()
{
    Value value;
    // A new value is null; inserting a member turns it into an object, and appending to the null
    // member turns that into an array.
    Value &b = value.insertMember(QStringLiteral("b"));
    b.appendElement().setNumber(1);
    b.appendElement().setBool(true);
    value.insertMember(QStringLiteral("a")).setString(QStringLiteral("x"));

    // b was inserted first but a is written first, as members are kept in name order.
    QCOMPARE(value.toText(true), QStringLiteral("{\"a\":\"x\",\"b\":[1,true]}"));
    QCOMPARE(value.toText(false), QStringLiteral("{\n"
                                                 "  \"a\": \"x\",\n"
                                                 "  \"b\": [\n"
                                                 "    1,\n"
                                                 "    true\n"
                                                 "  ]\n"
                                                 "}"));
    // Empty containers stay on one line even in the laid-out form.
    QCOMPARE(Value(QStringLiteral("{\"e\":{},\"f\":[]}")).toText(false), QStringLiteral("{\n  \"e\": {},\n  \"f\": []\n}"));
    QCOMPARE(Value().toText(false), QStringLiteral("null"));
}

void TestJson::memberPaths_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found"); // compact text, or null for nothing

    const QString runs = QStringLiteral("{\"runs\":[{\"results\":[1,2]},{\"results\":[3]}]}");
    QTest::newRow("bracket then name") << runs << "runs[0]results" << "[1,2]";
    // After a bracket the next name follows directly. A dot there makes an empty step, and nothing
    // is found.
    QTest::newRow("dot after bracket") << runs << "runs[0].results" << QString();
    QTest::newRow("second run") << runs << "runs[1]results" << "[3]";
    QTest::newRow("run out of range") << runs << "runs[2]results" << QString();
    // A star tries every element in turn, and member() returns the first match: the results of run
    // 0.
    QTest::newRow("star over runs") << runs << "runs[*]results" << "[1,2]";
    QTest::newRow("star element alone") << runs << "runs[*]" << "{\"results\":[1,2]}";
    // A dot before a bracket is allowed: run 1, then its results, then element 0 gives 3.
    QTest::newRow("dot before bracket") << runs << "runs.[1]results[0]" << "3";
    QTest::newRow("trailing dot") << runs << "runs." << QString();
    // The first member is the first by name, so this is a with 2, though b comes first in the
    // text.
    QTest::newRow("star member") << "{\"b\":1,\"a\":2}" << "*" << "2";
    // a is tried first but has no x, so the search goes on to b instead of giving up.
    QTest::newRow("star then name") << "{\"b\":{\"x\":1},\"a\":{\"y\":2}}" << "*.x" << "1";
    QTest::newRow("nested names") << "{\"a\":{\"b\":{\"c\":true}}}" << "a.b.c" << "true";
    QTest::newRow("missing name") << "{\"a\":1}" << "b" << QString();
    QTest::newRow("name on a number") << "{\"a\":1}" << "a.b" << QString();
    QTest::newRow("empty object") << "{}" << "*" << QString();
    QTest::newRow("index 1") << "[10,20]" << "[1]" << "20";
    // A negative index does not count from the end. Like one that is too large, or is no number,
    // it finds nothing.
    QTest::newRow("index -1") << "[10,20]" << "[-1]" << QString();
    QTest::newRow("index 2") << "[10,20]" << "[2]" << QString();
    QTest::newRow("index x") << "[10,20]" << "[x]" << QString();
    QTest::newRow("no closing bracket") << "[10,20]" << "[1" << QString();
    QTest::newRow("name on an array") << "[10,20]" << "a" << QString();
    QTest::newRow("star on empty array") << "[]" << "[*]" << QString();
    QTest::newRow("star finds first that has it") << "[{\"a\":1},{\"b\":2}]" << "[*]b" << "2";
    QTest::newRow("on a string") << "\"text\"" << "[0]" << QString();
}

void TestJson::memberPaths()
{
    QFETCH(QString, json);
    QFETCH(QString, path);
    QFETCH(QString, found);
    const Value value(json);
    const Value *member = value.member(path);
    if (found.isNull())
        QVERIFY(!member);
    else
        QCOMPARE(member ? member->toText(true) : QStringLiteral("<nothing>"), found);
}

void TestJson::valuesCollectsEveryMatch()
{
    const Value value(QStringLiteral("{\"items\":[{\"label\":\"a\"},{\"x\":0},{\"label\":\"b\"}],\"z\":{\"label\":\"c\"}}"));
    // Joins the matches in the order found, so that one comparison covers their number, order and
    // content.
    auto texts = [](const QList<const Value *> &found) {
        QStringList out;
        for (const Value *v : found)
            out << v->toText(true);
        return out.join(QLatin1Char(' '));
    };
    QCOMPARE(texts(value.values(QStringLiteral("items[*]label"))), QStringLiteral("\"a\" \"b\""));
    QCOMPARE(texts(value.values(QStringLiteral("*.label"))), QStringLiteral("\"c\"")); // items is no object
    QCOMPARE(texts(value.values(QStringLiteral("z.label"))), QStringLiteral("\"c\""));
    // The star matches both members: items with its three objects and z with one make four opening
    // braces.
    QCOMPARE(texts(value.values(QStringLiteral("*"))).count(QLatin1Char('{')), 4);
    QCOMPARE(value.values(QStringLiteral("nothing")).size(), 0);
}

void TestJson::accessorsOnMaps()
{
    const Value message(QStringLiteral("{\"jsonrpc\":\"2.0\",\"empty\":\"\",\"result\":{\"n\":7,\"ok\":true,\"list\":[1]}}"));
    QCOMPARE(message.numberAt(QStringLiteral("id")), 0.0);
    QVERIFY(message.stringAt(QStringLiteral("method")).isNull());
    // For a missing string the one shared null text is returned by reference, so the result can be
    // compared by address and does not refer to a temporary.
    QVERIFY(&message.stringAt(QStringLiteral("method")) == &Value::nullText());
    // A string that is present but empty is not null, so callers can tell it from a missing one.
    QVERIFY(!message.stringAt(QStringLiteral("empty")).isNull());
    QVERIFY(message.stringAt(QStringLiteral("empty")).isEmpty());
    QCOMPARE(message.numberAt(QStringLiteral("result.n")), 7.0);
    QCOMPARE(message.boolAt(QStringLiteral("result.ok")), true);
    QCOMPARE(message.numberAt(QStringLiteral("jsonrpc")), 0.0); // a kind never converts

    const JSON::Object &result = message.objectAt(QStringLiteral("result"));
    QCOMPARE(Value::numberAt(result, QStringLiteral("n")), 7.0);
    QCOMPARE(Value::numberAt(result, QStringLiteral("m"), -1.0), -1.0);
    // The default is for members that are absent. This one exists as a boolean, so the answer is
    // the zero of the wanted kind and not -1.
    QCOMPARE(Value::numberAt(result, QStringLiteral("ok"), -1.0), 0.0); // found, other kind
    QCOMPARE(Value::boolAt(result, QStringLiteral("ok")), true);
    QCOMPARE(Value::boolAt(result, QStringLiteral("no"), true), true);
    QCOMPARE(Value::stringAt(result, QStringLiteral("s"), QStringLiteral("def")), QStringLiteral("def"));
    QVERIFY(Value::stringAt(result, QStringLiteral("s")).isNull());
    QCOMPARE(Value::arrayAt(result, QStringLiteral("list")).size(), size_t(1));
    QCOMPARE(Value::numberAt(result, QStringLiteral("list[0]")), 1.0);
    // On a member map a trailing dot finds the member before it.
    QCOMPARE(Value::numberAt(result, QStringLiteral("n.")), 7.0);
    // The same trailing dot finds nothing when the path starts at a value, so the two ways of
    // looking up are not interchangeable here.
    QCOMPARE(message.numberAt(QStringLiteral("result.n.")), 0.0);
    // A leading dot is an empty name and does not match.
    QVERIFY(!Value::memberOf(result, QStringLiteral(".n")));
    // The first member is an array, not a number, so the result is 0; n is not tried in its place.
    QCOMPARE(Value::numberAt(result, QStringLiteral("*")), 0.0); // "list" is first by name
    QVERIFY(&Value::arrayAt(result, QStringLiteral("n")) == &Value::emptyArray());
}

void TestJson::accessorsOnVectors()
{
    const Value trueArray(QStringLiteral("[true,\"s\",{\"k\":1},[2]]"));
    const JSON::Array &a = trueArray.toArray();
    QCOMPARE(Value::boolAt(a, 0), true);
    QCOMPARE(Value::boolAt(Value(QStringLiteral("[1]")).toArray(), 0), false);
    // An index out of range acts like an absent member and gives the default; an element of
    // another kind gives the zero of the wanted kind, as with index 2 below.
    QCOMPARE(Value::boolAt(a, -1, true), true);
    QCOMPARE(Value::stringAt(a, 1), QStringLiteral("s"));
    QCOMPARE(Value::stringAt(a, 9, QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(Value::numberAt(a, 2, 5.0), 0.0);
    QCOMPARE(Value::numberAt(a, 4, 5.0), 5.0);
    QCOMPARE(Value::numberAt(Value::objectAt(a, 2), QStringLiteral("k")), 1.0);
    QCOMPARE(Value::arrayAt(a, 3).size(), size_t(1));
    // An index that does not exist gives the shared missing object, so a chain of lookups can go
    // on without testing each step.
    QVERIFY(Value::isMissing(Value::objectAt(a, -1)));
    QVERIFY(&Value::arrayAt(a, 0) == &Value::emptyArray());
}

void TestJson::missingTellsAbsentFromEmpty()
{
    const Value reply(QStringLiteral("{\"capabilities\":{\"documentOnTypeFormattingProvider\":{}}}"));
    const JSON::Object &present = reply.objectAt(QStringLiteral("capabilities.documentOnTypeFormattingProvider"));
    // Both objects are empty, so empty() cannot answer whether a feature was announced; isMissing
    // can.
    QVERIFY(present.empty());
    QVERIFY(!Value::isMissing(present));
    QVERIFY(Value::isMissing(reply.objectAt(QStringLiteral("capabilities.hoverProvider"))));
    // Asking a value of another kind for its object also counts as missing.
    QVERIFY(Value::isMissing(Value().toObject()));
}

void TestJson::setTypeAndBuilders()
{
    Value string(QStringLiteral("\"12\""));
    // Reading as another kind does not convert: the string "12" is no number, and the value stays
    // a string.
    QCOMPARE(string.toNumber(), 0.0);
    // Setting the kind a value already has keeps its content; changing it, as below, starts from
    // the empty content of the new kind.
    string.setType(JSON::StringType);
    QCOMPARE(string.toString(), QStringLiteral("12"));
    string.setType(JSON::NumberType);
    QCOMPARE(string.type(), JSON::NumberType);
    QCOMPARE(string.toNumber(), 0.0);
    // A number that names no kind is ignored and leaves the value alone.
    string.setType(9);
    QCOMPARE(string.type(), JSON::NumberType);
    string.setType(JSON::StringType);
    // A string value never holds a null text, whether it was set by kind or read from an empty
    // literal, since null is what the accessors return for absent ones.
    QVERIFY(!string.toString().isNull());
    QVERIFY(string.toString().isEmpty());
    QVERIFY(!Value(QStringLiteral("\"\"")).toString().isNull());
    string.setNull();
    QVERIFY(string.isNull());

    Value moved(QStringLiteral("[1]"));
    Value target(std::move(moved));
    QVERIFY(target.isArray());
    // The moved-from value is left as a proper null and can still be used.
    QVERIFY(moved.isNull());
}

void TestJson::setMemberReplacesOrKeeps()
{
    Value value(QStringLiteral("{\"a\":1}"));
    // The second argument is JSON text to be read, not a string to be stored, so a becomes an
    // array.
    value.setMember(QStringLiteral("a"), QStringLiteral("[2]"));
    QCOMPARE(value.toText(true), QStringLiteral("{\"a\":[2]}"));
    // The new text is read in full before the old member is touched. The array here is left open,
    // so reading throws and a keeps [2].
    QVERIFY_THROWS_EXCEPTION(HException, value.setMember(QStringLiteral("a"), QStringLiteral("[3,")));
    QCOMPARE(value.toText(true), QStringLiteral("{\"a\":[2]}"));

    Value array(QStringLiteral("[]"));
    array.setMember(QStringLiteral("a"), QStringLiteral("1")); // ignored by other kinds
    QCOMPARE(array.toText(true), QStringLiteral("[]"));
}

void TestJson::sortOrdersElements()
{
    Value value(QStringLiteral("[3,1,2]"));
    value.sort([](const Value &a, const Value &b) { return a.toNumber() < b.toNumber(); });
    QCOMPARE(value.toText(true), QStringLiteral("[1,2,3]"));
}

void TestJson::removeWhitespace()
{
    // Outside strings spaces and line feeds go, while the tab and the carriage return stay. The
    // escaped quote in q does not end its string, so the space after it is kept; the double
    // backslash in y is complete in itself, so the quote behind it does end the string and the
    // space that follows is removed.
    const QString laidOut = QStringLiteral("{\n  \"a b\": [ 1 ,\t2 ],\r\n  \"q\\\" x\": \"y \\\\\" , \"z\" : 3\n}");
    QCOMPARE(JSON::removeWhitespace(laidOut), QStringLiteral("{\"a b\":[1,\t2],\r\"q\\\" x\":\"y \\\\\",\"z\":3}"));
}

// ---- round trip through an independent reader -----------------------------

namespace {

// Fills values with random content for the round trip. Its numbers are all finite, because the
// Python side refuses infinity and NaN; its texts may hold unpaired surrogates, which survive only
// as escapes.
class DocumentGenerator
{
public:
    explicit DocumentGenerator(quint32 seed) : random(seed) {}

    void fill(Value &value, int depth)
    {
        // From depth 4 on only kinds 3 to 5 are drawn: strings, numbers and booleans. Containers
        // therefore stop and the recursion ends.
        const int kind = depth >= 4 ? 3 + int(random.bounded(3)) : int(random.bounded(6));
        switch (kind) {
        case 0: value.setNull(); break;
        case 1: {
            value.setType(JSON::ObjectType);
            const int n = int(random.bounded(5));
            for (int i = 0; i < n; ++i)
                fill(value.insertMember(text()), depth + 1);
            break;
        }
        case 2: {
            value.setType(JSON::ArrayType);
            const int n = int(random.bounded(5));
            for (int i = 0; i < n; ++i)
                fill(value.appendElement(), depth + 1);
            break;
        }
        case 3: value.setString(text()); break;
        case 4: value.setNumber(number()); break;
        default: value.setBool(random.bounded(2) == 1); break;
        }
    }

    // Every control character, the characters JSON escapes, non-ASCII text
    // from Latin-1 to pairs of surrogates.
    QString text()
    {
        // Characters with a special role in JSON or Unicode, the two lone surrogates among them.
        // Next to each other these can form a valid pair, which the writer must then treat as one.
        static const QString pieces[] = {
            QStringLiteral("\""), QStringLiteral("\\"), QStringLiteral("/"), QStringLiteral("\x7f"),
            QString::fromUtf8("\xc3\xa9"), QString::fromUtf8("\xe2\x80\xa8"), QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"),
            QString::fromUtf8("\xf0\x9f\x98\x80"), QString::fromUtf8("\xef\xbf\xbf"), QStringLiteral("plain"),
            QString(QChar(0xd800)), QString(QChar(0xdfff)),
        };
        QString s;
        const int n = int(random.bounded(12));
        for (int i = 0; i < n; ++i) {
            const quint32 choice = random.bounded(3);
            if (choice == 0)
                s += QChar(char16_t(random.bounded(0x20)));
            else if (choice == 1)
                s += pieces[random.bounded(int(std::size(pieces)))];
            else
                s += QChar(char16_t(0x20 + random.bounded(0xd7ff - 0x20)));
        }
        return s;
    }

    double number()
    {
        // The edges of the double range, both zeros, and whole numbers around 2^53 and between
        // 1e17 and 1e18, where the written form changes.
        static const double limits[] = {
            0.0, -0.0, 1.0, -1.0, DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN,
            std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
            DBL_EPSILON, 9007199254740992.0, 9007199254740993.0, -9007199254740991.0, 1e17, 1e18, 1e-7,
            0.1, 1.0 / 3.0, 123456789.125, 4294967296.0, -2147483648.0,
        };
        switch (random.bounded(3)) {
        case 0: return limits[random.bounded(int(std::size(limits)))];
        // The cast comes before the shift, so the sign is kept and the size varies widely: a shift
        // of 0 leaves a full 64-bit number, one of 63 leaves 0 or -1.
        case 1: return double(qint64(random.generate64()) >> random.bounded(64));
        default:
            // Any bit pattern is a double, but some are infinities or NaNs; those are drawn again.
            for (;;) {
                const quint64 bits = random.generate64();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                if (std::isfinite(d))
                    return d;
            }
        }
    }

private:
    QRandomGenerator random;
};

bool sameValue(const Value &a, const Value &b, QString &where)
{
    // The kinds must agree before anything else, since the accessors below do not convert and
    // would compare two default values as equal.
    if (a.type() != b.type()) {
        where = QStringLiteral("kinds %1 and %2").arg(a.type()).arg(b.type());
        return false;
    }
    switch (a.type()) {
    case JSON::StringType:
        if (a.toString() == b.toString())
            return true;
        where = QStringLiteral("string ") + a.toText(true) + QStringLiteral(" came back as ") + b.toText(true);
        return false;
    case JSON::NumberType:
        // Exact equality is meant: a number that lost its last digit must fail. NaN would never be
        // equal to itself, so the documents must not contain one; the two zeros do compare equal.
        if (a.toNumber() == b.toNumber())
            return true;
        where = QStringLiteral("number ") + a.toText(true) + QStringLiteral(" came back as ") + b.toText(true);
        return false;
    case JSON::BooleanType:
        return a.toBool() == b.toBool();
    case JSON::ObjectType: {
        const JSON::Object &x = a.toObject();
        const JSON::Object &y = b.toObject();
        // The loop below only watches for the end of x, so equal sizes are what keeps j within y.
        if (x.size() != y.size()) {
            where = QStringLiteral("member count");
            return false;
        }
        // Both sides keep their members in name order, so walking them side by side pairs equal
        // names. The order in which Python sorts its keys makes no difference.
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (i->first != j->first) {
                where = QStringLiteral("member name ") + JSON::escapeString(i->first);
                return false;
            }
            if (!sameValue(*i->second, *j->second, where))
                return false;
        }
        return true;
    }
    case JSON::ArrayType: {
        const JSON::Array &x = a.toArray();
        const JSON::Array &y = b.toArray();
        if (x.size() != y.size()) {
            where = QStringLiteral("element count");
            return false;
        }
        for (size_t i = 0; i < x.size(); ++i) {
            if (!sameValue(*x[i], *y[i], where))
                return false;
        }
        return true;
    }
    // Only null is left, and two nulls have nothing more to compare.
    default:
        return true;
    }
}

// python3 reads the text with its strict JSON reader (raw control characters
// in strings are an error there) and writes it back in pure ASCII.
QByteArray throughPython(const QByteArray &utf8, QString &error)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        error = QStringLiteral("python3 not found (listed in tools/packages.txt)");
        return {};
    }
    const QString script = QStringLiteral(
        "import json, sys\n"
        "doc = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
        "sys.stdout.buffer.write(json.dumps(doc, ensure_ascii=True, sort_keys=True, allow_nan=False).encode('ascii'))\n");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script});
    if (!process.waitForStarted(30000)) {
        error = QStringLiteral("python3 did not start");
        return {};
    }
    process.write(utf8);
    // The script reads its input to the end before it parses, so without closing the channel it
    // would wait for more and never finish.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // After a timeout the process may still be running; it is stopped and waited for before
        // its error output is collected and the QProcess goes away.
        process.kill();
        process.waitForFinished();
        error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

void TestJson::pythonReadsBackWhatIsWritten()
{
    Value documents;
    // The fixed seed makes each run produce the same documents, so a failure can be repeated.
    DocumentGenerator generator(20261216);
    for (int i = 0; i < 300; ++i)
        generator.fill(documents.appendElement(), 0);
    // Make sure every control character and both number limits are present.
    Value &controls = documents.appendElement();
    QString allControls;
    // c is also 0 once, so a null character inside a string is covered too.
    for (char16_t c = 0; c < 0x20; ++c)
        allControls += QChar(c);
    controls.setString(allControls);
    documents.appendElement().setNumber(DBL_MAX);
    documents.appendElement().setNumber(std::numeric_limits<double>::denorm_min());

    // Both layouts must describe the same document; the line breaks and indentation of the second
    // may not reach into strings.
    for (const bool compact : {true, false}) {
        const QByteArray written = documents.toText(compact).toUtf8();
        QString error;
        const QByteArray back = throughPython(written, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Latin-1 is enough to decode the reply, as the script writes ASCII only.
        const Value reread(QString::fromLatin1(back));
        QString where;
        QVERIFY2(sameValue(documents, reread, where), qPrintable(where));
    }
}

void TestJson::damagedTextFailsCleanly()
{
    // Cut and altered copies of a reply: each reads or throws, nothing else.
    const QString sample = QStringLiteral(
        "{\"jsonrpc\":\"2.0\",\"id\":3,\"result\":{\"items\":[{\"label\":\"a\\u00e9\\/\",\"n\":-1.5e3},"
        "[true,false,null,\"\\ud83d\\ude00\"]],\"x\":{}}}");
    static const char16_t replacements[] = {u'{', u'}', u'[', u']', u'"', u'\\', u',', u':', u'u', u'-', u'e', u'0', u'\n', u' ', 0};
    // A fixed seed here as well, so the same damaged texts come up in each run.
    QRandomGenerator random(4711);
    int read = 0;
    int failed = 0;
    for (int i = 0; i < 5000; ++i) {
        QString text = sample;
        const int edits = 1 + int(random.bounded(3));
        for (int e = 0; e < edits; ++e) {
            // Needs at least one character to choose from, which is why the loop ends as soon as
            // an edit has emptied the text.
            const int at = int(random.bounded(int(text.size())));
            switch (random.bounded(3)) {
            case 0: text[at] = QChar(replacements[random.bounded(int(std::size(replacements)))]); break;
            case 1: text.remove(at, 1 + int(random.bounded(4))); break;
            default: text.truncate(at); break;
            }
            if (text.isEmpty())
                break;
        }
        try {
            const Value value(text);
            // A text that was read must also be writable, so damage that left a broken value
            // behind would show here.
            value.toText(false);
            ++read;
        } catch (const HException &) {
            // Only HException counts as a clean refusal; an exception of another type leaves the
            // test and fails it.
            ++failed;
        }
    }
    // Both counts must be above zero, or the edits were too weak or too harsh to test both
    // outcomes.
    QVERIFY(read > 0);
    QVERIFY(failed > 0);
}

// A number a peer must match is an int only where it is one exactly.
void TestJson::exactInt_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("value");
    QTest::newRow("small") << 3.0 << true << 3;
    // Negative zero equals 0 and so counts as exact; its sign has no counterpart in an int.
    QTest::newRow("negative zero") << -0.0 << true << 0;
    QTest::newRow("int's top") << 2147483647.0 << true << 2147483647;
    QTest::newRow("int's bottom") << -2147483648.0 << true << int(std::numeric_limits<int>::min());
    // Just past the range there must be no value. Converting such a double to int is undefined in
    // C++, so the range has to be tested before the cast.
    QTest::newRow("one past the top") << 2147483648.0 << false << 0;
    QTest::newRow("3e9") << 3e9 << false << 0;
    QTest::newRow("below the bottom") << -2147483649.0 << false << 0;
    QTest::newRow("fraction") << 1.5 << false << 0;
    // Within the range but not whole: it must be refused, not rounded to a neighbour that a peer
    // could take for a match.
    QTest::newRow("just below the top") << 2147483646.5 << false << 0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << 0;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << 0;
}

void TestJson::exactInt()
{
    QFETCH(double, number);
    QFETCH(bool, whole);
    QFETCH(int, value);
    // An empty optional keeps "no exact int" apart from the valid result 0, so the value is
    // compared only when one is expected.
    const std::optional<int> read = JSON::exactInt(number);
    QCOMPARE(read.has_value(), whole);
    if (whole)
        QCOMPARE(*read, value);
}

QTEST_APPLESS_MAIN(TestJson)
#include "tst_json.moc"
