/*
 * Table-driven Qt tests for string functions that turn lists into text and back. Each slot ending
 * in _data builds rows, and the slot of the same name without the ending runs once per row. Two
 * styles of list are covered: one where a backslash protects the next character and is removed on
 * reading, and one where quotes and backslashes protect separators but stay in the items. Joining
 * for the first style is checked by splitting the result again, so the escaping and splitting
 * rules must change together.
 */
#include "settings/macros/escapedlist.h"

#include <QTest>

class TestEscapedList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
    void escapeItem_data();
    void escapeItem();
    void joinAndSplitBack_data();
    void joinAndSplitBack();
    void emptyListJoinsToNull();
    void splitUnquoted_data();
    void splitUnquoted();
    void joinSemicolon();
    void joinQuoted_data();
    void joinQuoted();
};

void TestEscapedList::split_data()
{
    // Column names and types must match the QFETCH calls in split(), since the lookup happens by
    // name at run time.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepEmpty");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty item dropped") << "a;;b" << false << QStringList({"a", "b"});
    QTest::newRow("empty item kept") << "a;;b" << true << QStringList({"a", "", "b"});
    QTest::newRow("trailing separator kept") << "a;" << true << QStringList({"a", ""});
    QTest::newRow("trailing separator dropped") << "a;" << false << QStringList({"a"});
    QTest::newRow("empty text kept") << "" << true << QStringList({""});
    QTest::newRow("empty text dropped") << "" << false << QStringList();
    QTest::newRow("escaped separator") << "a\\;b" << false << QStringList({"a;b"});
    QTest::newRow("escaped escape") << "a\\\\;b" << false << QStringList({"a\\", "b"});
    // A backslash at the very end has nothing to escape and is kept as an ordinary character.
    QTest::newRow("trailing backslash") << "a\\" << false << QStringList({"a\\"});
    QTest::newRow("escaped letter") << "\\x" << false << QStringList({"x"});
    QTest::newRow("no trimming") << " a ; b " << false << QStringList({" a ", " b "});
    QTest::newRow("single item") << "abc" << false << QStringList({"abc"});
    QTest::newRow("leading separator") << ";a" << true << QStringList({"", "a"});
    // One separator stands between two empty items; both are dropped, leaving an empty list.
    QTest::newRow("lone separator") << ";" << false << QStringList();
}

void TestEscapedList::split()
{
    QFETCH(QString, text);
    QFETCH(bool, keepEmpty);
    QFETCH(QStringList, expected);
    QCOMPARE(splitEscapedList(text, keepEmpty), expected);
}

void TestEscapedList::escapeItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("separator") << "a;b" << "a\\;b";
    QTest::newRow("escape") << "c\\d" << "c\\\\d";
    QTest::newRow("both") << ";\\" << "\\;\\\\";
}

void TestEscapedList::escapeItem()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QCOMPARE(escapeListItem(item), expected);
}

void TestEscapedList::joinAndSplitBack_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("joined");
    QTest::newRow("separator and escape") << QStringList({"a;b", "c\\d"}) << "a\\;b;c\\\\d";
    QTest::newRow("plain") << QStringList({"x", "y", "z"}) << "x;y;z";
    // The item's own backslash has to be doubled. Written singly, it would escape the separator
    // and a\;b would read back as one item.
    QTest::newRow("trailing backslash item") << QStringList({"a\\", "b"}) << "a\\\\;b";
}

void TestEscapedList::joinAndSplitBack()
{
    QFETCH(QStringList, items);
    QFETCH(QString, joined);
    QCOMPARE(joinEscapedList(items), joined);
    // Empty items are kept here so that a stray extra separator in the joined text would show up
    // as a difference.
    QCOMPARE(splitEscapedList(joined, true), items);
}

void TestEscapedList::emptyListJoinsToNull()
{
    // Only the empty list gives a null string; a list of one null item gives an empty text, which
    // reads back as one empty item or as none, depending on keepEmpty.
    QVERIFY(joinEscapedList({}).isNull());
    const QString one = joinEscapedList({QString()});
    QVERIFY(one.isEmpty());
    QCOMPARE(splitEscapedList(one, true), QStringList({""}));
    QCOMPARE(splitEscapedList(one, false), QStringList());
}

void TestEscapedList::splitUnquoted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("quotes protect separators")
        << "a;'b;c';\"d;e\"" << QStringList({"a", "'b;c'", "\"d;e\""});
    // The backslash protects the separator but, unlike in splitEscapedList, remains in the item.
    QTest::newRow("escaped separator") << "a\\;b;c" << QStringList({"a\\;b", "c"});
    QTest::newRow("trailing separator") << "a;" << QStringList({"a", ""});
    QTest::newRow("empty text") << "" << QStringList({""});
    QTest::newRow("empty items kept") << ";;" << QStringList({"", "", ""});
    QTest::newRow("double backslash does not escape") << "a\\\\;b" << QStringList({"a\\\\", "b"});
    // Inside double quotes a single quote is an ordinary character, so the semicolon stays
    // protected until the double quote closes.
    QTest::newRow("other quote inside") << "\"a';b\";c" << QStringList({"\"a';b\"", "c"});
    QTest::newRow("escaped quote opens nothing") << "a\\\";b" << QStringList({"a\\\"", "b"});
    // A quote that is never closed protects everything up to the end of the text.
    QTest::newRow("unclosed quote") << "a;'b;c" << QStringList({"a", "'b;c"});
}

void TestEscapedList::splitUnquoted()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(splitUnquotedList(text), expected);
}

void TestEscapedList::joinSemicolon()
{
    // Nothing is escaped in this format, so the separator inside the first item looks like any
    // other; the empty last item leaves a trailing semicolon.
    QCOMPARE(joinSemicolonList({"a;b", "c\\d", ""}), QStringLiteral("a;b;c\\d;"));
    QCOMPARE(joinSemicolonList({}), QString());
}

void TestEscapedList::joinQuoted_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("expected");
    // Only an item with a blank is wrapped in quotes, while an inner double quote gets a backslash
    // whether or not the item is wrapped.
    QTest::newRow("space and quote")
        << QStringList({"x", "a b", "say\"hi"}) << "x \"a b\" say\\\"hi";
    QTest::newRow("quote and space") << QStringList({"a \"b\""}) << "\"a \\\"b\\\"\"";
    // An empty item is not quoted; all that remains of it is a second blank.
    QTest::newRow("empty item") << QStringList({"a", "", "b"}) << "a  b";
    QTest::newRow("none") << QStringList() << "";
}

void TestEscapedList::joinQuoted()
{
    QFETCH(QStringList, items);
    QFETCH(QString, expected);
    QCOMPARE(joinQuotedArguments(items), expected);
}

QTEST_APPLESS_MAIN(TestEscapedList)
#include "tst_escapedlist.moc"
