// The matching behind the symbol windows: the words of a search, the
// marks written into a symbols answer, the rows walked from the marks and
// the rows of a references answer. Answers are written as a server sends
// them (clangd's documentSymbol and workspace/symbol forms).

#include "languageserver/symbolmatch.h"
#include "support/hexception.h"
#include "support/json.h"

#include <QTest>

#include <limits>

using LanguageServer::SymbolQuery;
using LanguageServer::SymbolRow;

namespace {

// Rows as "path" texts, groups marked with a trailing "/".
QStringList rowTexts(const QList<SymbolRow> &rows)
{
    QStringList texts;
    // The whole list goes in along with the index because a row stores only its parent's index;
    // the dotted path has to be put together by following those indexes upwards.
    for (int index = 0; index < rows.size(); ++index)
        texts.append(LanguageServer::symbolRowPath(rows, index) + (rows.at(index).group ? QStringLiteral("/") : QString()));
    return texts;
}

QList<SymbolRow> documentRows(const QString &answer, const QString &search, bool grouped)
{
    // The marks are written into this parsed value itself, and symbolRows picks its rows by those
    // marks, so marking has to come first and on the same object.
    JSON::Value result(answer);
    LanguageServer::markDocumentSymbols(result, SymbolQuery(search));
    return LanguageServer::symbolRows(result, true, grouped);
}

QList<SymbolRow> workspaceRows(const QString &answer, const QString &search, bool grouped)
{
    // The same two steps as for a document, but the false given to symbolRows must go with
    // markWorkspaceSymbols: the two scopes mark by different rules, and the rows are read
    // differently.
    JSON::Value result(answer);
    LanguageServer::markWorkspaceSymbols(result, SymbolQuery(search));
    return LanguageServer::symbolRows(result, false, grouped);
}

QString documentSymbol(const QString &name, int kind, const QString &children = QString())
{
    // The text is pasted in without JSON escaping, and the arg calls are chained, so a name with a
    // quote, a backslash or a marker such as %1 would spoil the answer. The object is left open
    // here so that children can still be added.
    QString text = QStringLiteral(R"({"name":"%1","kind":%2,"range":{"start":{"line":1,"character":0},)"
                                  R"("end":{"line":3,"character":1}},"selectionRange":{"start":{"line":1,)"
                                  R"("character":4},"end":{"line":1,"character":9}})")
                       .arg(name)
                       .arg(kind);
    // The children come as bare objects already joined by commas; the square brackets are added
    // here. Without children the member is left out altogether rather than written as an empty
    // array.
    if (!children.isEmpty())
        text += QStringLiteral(R"(,"children":[%1])").arg(children);
    return text + QLatin1Char('}');
}

QString workspaceSymbol(const QString &name, int kind, const QString &container = QString())
{
    // With no container given, containerName is still written, as an empty string; the rows then
    // show the name alone, without a leading "::". There is no selectionRange in this form, only
    // the range inside the location.
    return QStringLiteral(R"({"name":"%1","kind":%2,"containerName":"%3","location":{"uri":"file:///w/b.c",)"
                          R"("range":{"start":{"line":6,"character":4},"end":{"line":6,"character":5}}}})")
        .arg(name)
        .arg(kind)
        .arg(container);
}

QString array(const QStringList &elements)
{
    return QLatin1Char('[') + elements.join(QLatin1Char(',')) + QLatin1Char(']');
}

// A chain of document symbols nested `depth` levels through "children",
// built in memory (text that deep is refused by the reader); each with the
// mark `mark` unless it is negative.
void nest(JSON::Value &result, int depth, int mark = -1)
{
    // The pointer steps down into the newest child on each pass, so the chain is built in a loop
    // and its depth costs no call stack here.
    JSON::Value *symbol = &result.appendElement();
    // The bound is inclusive: a depth of 2 makes three symbols, get0 holding get1 holding get2, so
    // the number in a name is also its level.
    for (int level = 0; level <= depth; ++level) {
        symbol->insertMember(QStringLiteral("name")).setString(QStringLiteral("get%1").arg(level));
        symbol->insertMember(QStringLiteral("kind")).setNumber(12);
        if (mark >= 0)
            symbol->insertMember(QStringLiteral("match")).setNumber(mark);
        // The last symbol gets no children member, which is how chainAt finds the end of the
        // chain.
        if (level < depth)
            symbol = &symbol->insertMember(QStringLiteral("children")).appendElement();
    }
}

// The symbol `depth` levels down the chain.
const JSON::Value *chainAt(const JSON::Value &result, int depth)
{
    // The value must hold at least one element, since front() is called unchecked; nest has always
    // added one.
    const JSON::Value *symbol = result.toArray().front().get();
    for (int level = 0; level < depth && symbol; ++level) {
        const JSON::Array &children = symbol->arrayAt(QStringLiteral("children"));
        // Past the end of the chain the result is null. The tests dereference it without a check,
        // so they may only ask for levels that nest has built.
        symbol = children.empty() ? nullptr : children.front().get();
    }
    return symbol;
}

} // namespace

// Qt Test calls a slot once for each row its "_data" partner adds, and a slot without a partner
// once. QFETCH and QTEST look columns up by name, so a renamed column has to be changed in both
// slots. No state is kept between slots: each one builds its own answer.
class SymbolMatchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("filterWords");
        QTest::newRow("one word") << "get" << "get" << QStringList();
        // The first word becomes the query and the others the filter words; runs of spaces leave
        // no empty words between them.
        QTest::newRow("leading, trailing and repeated spaces")
            << "  get    size  " << "get" << QStringList{QStringLiteral("size")};
        QTest::newRow("three words") << "a b c" << "a" << QStringList{QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("a tab stays inside the word") << "get\tsize" << "get\tsize" << QStringList();
        QTest::newRow("spaces only") << "   " << "" << QStringList();
        QTest::newRow("nothing") << "" << "" << QStringList();
    }
    void searchWords()
    {
        QFETCH(QString, text);
        const SymbolQuery search(text);
        QTEST(search.query(), "query");
        QTEST(search.filterWords(), "filterWords");
        // Being empty is tied to the query alone. That is enough because the first word always
        // becomes the query, so there can be no filter words without one.
        QCOMPARE(search.isEmpty(), search.query().isEmpty());
    }

    void sameSearch_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        // Equality is decided on the split words and not on the typed text, so typing an extra
        // space does not count as a new search.
        QTest::newRow("other spacing") << "get size" << "  get   size " << true;
        QTest::newRow("another filter word") << "get size" << "get sizes" << false;
        QTest::newRow("words swapped") << "get size" << "size get" << false;
        QTest::newRow("a word more") << "get" << "get size" << false;
        QTest::newRow("case counts") << "get" << "Get" << false;
        QTest::newRow("both empty") << " " << "" << true;
    }
    void sameSearch()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QTEST(SymbolQuery(first) == SymbolQuery(second), "same");
    }

    // Rows of document answers: ranked by where the query occurs, never
    // sorted, the budget of marks, groups, and answers that are odd.
    void documentScope_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QStringList>("rows");
        const QString budget = documentSymbol(QStringLiteral("budget"), 13);
        const QString getSize = documentSymbol(QStringLiteral("getSize"), 12);
        // "budget" holds "get" at index 3 and "getSize" at index 0. An occurrence at the start is
        // marked 2, one further in is marked 1, and the rows are taken in a pass for 2 followed by
        // a pass for 1, so the answer's order is turned round here.
        QTest::newRow("a name starting with the query comes first")
            << array({budget, getSize}) << "get" << false << QStringList{"getSize", "budget"};
        QTest::newRow("case is ignored") << array({budget, getSize}) << "GET" << false
                                         << QStringList{"getSize", "budget"};
        // The class itself only holds "get" at index 3, but its child "getValue" starts with it,
        // which lifts the class into the first pass. "forget" ranks lower and is left out for
        // good: the second pass does not list the class again to show it.
        QTest::newRow("a class in the pass of its best child, with only that child")
            << array({documentSymbol(QStringLiteral("budget"), 5,
                                     documentSymbol(QStringLiteral("getValue"), 6) + QLatin1Char(',') +
                                         documentSymbol(QStringLiteral("forget"), 6))})
            << "get" << false << QStringList{"budget", "budget.getValue"};
        QTest::newRow("a child matching alone lists its parent")
            << array({documentSymbol(QStringLiteral("Widget"), 5, documentSymbol(QStringLiteral("getValue"), 6))})
            << "get" << false << QStringList{"Widget", "Widget.getValue"};
        // "getColor" lacks "size" and drops out. "sizeGetter" passes, as the filter words may
        // stand anywhere and before the query, but its "get" is at index 4, so it comes after
        // "getSize" although the answer has it first.
        QTest::newRow("filter words must all occur")
            << array({documentSymbol(QStringLiteral("getColor"), 12), documentSymbol(QStringLiteral("sizeGetter"), 12),
                      getSize})
            << "get size" << false << QStringList{"getSize", "sizeGetter"};
        // The first pass takes only getSize and creates Functions. The second goes through the
        // answer again: budget creates Variables, and forget joins the Functions group that
        // already exists. Hence Functions leads even though a variable is first in the answer.
        QTest::newRow("grouped: level 2 before level 1 under one group, groups in order of creation")
            << array({budget, documentSymbol(QStringLiteral("forget"), 12), getSize})
            << "get" << true << QStringList{"Functions/", "Functions.getSize", "Functions.forget", "Variables/",
                                            "Variables.budget"};
        QTest::newRow("a kind without a group goes under Other")
            << array({documentSymbol(QStringLiteral("getX"), 99)}) << "get" << true
            << QStringList{"Other/", "Other.getX"};
        QTest::newRow("no name is never matched") << R"([{"kind":12},{"name":"","kind":12}])" << "get" << false
                                                  << QStringList();
        // A "match" member arriving in the answer must be overwritten by the marking. If it were
        // kept, "other" would be listed for a search it does not fit.
        QTest::newRow("a match the server wrote lists nothing")
            << R"([{"name":"other","kind":12,"match":2}])" << "get" << false << QStringList();
        // The last element is an array with a fitting symbol inside; it is not searched, since
        // only objects count as symbols.
        QTest::newRow("elements that are no objects") << R"([1,"get",null,[{"name":"get"}]])" << "get" << false
                                                      << QStringList();
        QTest::newRow("an answer that is no array") << R"({"name":"get"})" << "get" << false << QStringList();
        // Only the malformed children are ignored; the symbol that carries them is still matched
        // and listed.
        QTest::newRow("children that are no array") << R"([{"name":"get","children":{"name":"getter"}}])" << "get"
                                                    << false << QStringList{"get"};
    }
    void documentScope()
    {
        QFETCH(QString, answer);
        QFETCH(QString, search);
        QFETCH(bool, grouped);
        QTEST(rowTexts(documentRows(answer, search, grouped)), "rows");
    }

    // 150 matching symbols: the first 100 in answer order, and the marks
    // in the answer say so.
    void documentBudget()
    {
        QStringList symbols;
        for (int n = 0; n < 150; ++n)
            symbols.append(documentSymbol(QStringLiteral("f%1").arg(n), 12));
        JSON::Value result(array(symbols));
        LanguageServer::markDocumentSymbols(result, SymbolQuery(QStringLiteral("f")));
        const JSON::Array &elements = result.toArray();
        // Index 99 is the hundredth symbol and takes the last mark; it is 2 because "f99" starts
        // with the query. Index 100 matches just as well but finds the budget spent.
        QCOMPARE(elements.at(99)->numberAt(QStringLiteral("match")), 2.0);
        QCOMPARE(elements.at(100)->numberAt(QStringLiteral("match")), 0.0);
        const QList<SymbolRow> rows = LanguageServer::symbolRows(result, true, false);
        QCOMPARE(rows.size(), 100);
        for (int n = 0; n < 100; ++n)
            QCOMPARE(rows.at(n).name, QStringLiteral("f%1").arg(n));
    }

    // Children use the budget before their parent: with one mark left the
    // child takes it, and the parent is not listed.
    void childrenSpendTheBudgetFirst()
    {
        // The names f0 to f98 use 99 of the 100 marks. fChild takes the last one and fParent gets
        // none, and since the rows are reached from the top down, a marked child under an unmarked
        // parent is not listed either. That leaves 99 rows ending in f98.
        QStringList symbols;
        for (int n = 0; n < 99; ++n)
            symbols.append(documentSymbol(QStringLiteral("f%1").arg(n), 12));
        symbols.append(documentSymbol(QStringLiteral("fParent"), 5, documentSymbol(QStringLiteral("fChild"), 6)));
        const QList<SymbolRow> rows = documentRows(array(symbols), QStringLiteral("f"), false);
        QCOMPARE(rows.size(), 99);
        QCOMPARE(rows.last().name, QStringLiteral("f98"));
    }

    void documentRowFields()
    {
        // The first piece needs its own raw string delimiter: the detail text "int (void)"
        // contains a parenthesis followed by a quote, which would end a plain raw string early.
        const QList<SymbolRow> rows = documentRows(
            R"json([{"name":"getSize","detail":"int (void)","kind":12.7,"range":{"start":{"line":1,"character":0},)json"
            R"("end":{"line":3,"character":1}},"selectionRange":{"start":{"line":1,"character":4},)"
            R"("end":{"line":1,"character":11}}}])",
            QStringLiteral("get"), false);
        QCOMPARE(rows.size(), 1);
        const SymbolRow &row = rows.first();
        QVERIFY(row.documentSymbol);
        // The answer says 12.7: a fractional kind is cut to a whole number, not rounded to 13.
        QCOMPARE(row.kind, 12);
        QCOMPARE(row.detail, QStringLiteral("int (void)"));
        QVERIFY(row.uri.isEmpty());
        QCOMPARE(row.range.end.line, 3);
        QCOMPARE(row.selectionRange.start.character, 4);
        QCOMPARE(row.selectionRange.end.character, 11);
        QVERIFY(row.expanded);
    }

    void workspaceScope_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QStringList>("rows");
        // None of the names contains "x", yet all are listed. The groups follow the first
        // appearance of their kinds, 12, 5 and 99, and "c" is placed under the earlier Functions
        // group, so grouped rows are not in answer order.
        QTest::newRow("grouped kinds 12, 5, 12, 99")
            << array({workspaceSymbol(QStringLiteral("a"), 12), workspaceSymbol(QStringLiteral("b"), 5),
                      workspaceSymbol(QStringLiteral("c"), 12), workspaceSymbol(QStringLiteral("d"), 99)})
            << "x" << true
            << QStringList{"Functions/", "Functions.a", "Functions.c", "Classes/", "Classes.b", "Other/", "Other.d"};
        QTest::newRow("flat, in answer order")
            << array({workspaceSymbol(QStringLiteral("zeta"), 12), workspaceSymbol(QStringLiteral("alpha"), 12)})
            << "x" << false << QStringList{"zeta", "alpha"};
        QTest::newRow("the container goes before the name")
            << array({workspaceSymbol(QStringLiteral("f"), 12, QStringLiteral("ns"))}) << "f" << false
            << QStringList{"ns::f"};
        // "nothing" is the query and occurs in neither name; the server is taken to have matched
        // it already. "size" is a filter word and is tested here, which removes getColor.
        QTest::newRow("the query is not tested, the filter words are")
            << array({workspaceSymbol(QStringLiteral("getSize"), 12), workspaceSymbol(QStringLiteral("getColor"), 12)})
            << "nothing size" << false << QStringList{"getSize"};
        // Both names contain "size". The child's match keeps the mark from the parent, and without
        // a marked parent the child cannot be reached, so the list stays empty.
        QTest::newRow("a matching child leaves its parent out")
            << R"([{"name":"size","kind":5,"location":{"uri":"file:///w/b.c"},"children":[{"name":"sizeOf","kind":6,)"
               R"("location":{"uri":"file:///w/b.c"}}]}])"
            << "x size" << false << QStringList();
        QTest::newRow("no name is never matched") << R"([{"kind":12,"location":{"uri":"file:///w/b.c"}}])" << "x"
                                                  << false << QStringList();
    }
    void workspaceScope()
    {
        QFETCH(QString, answer);
        QFETCH(QString, search);
        QFETCH(bool, grouped);
        QTEST(rowTexts(workspaceRows(answer, search, grouped)), "rows");
    }

    void workspaceRowFields()
    {
        const QList<SymbolRow> rows =
            workspaceRows(array({workspaceSymbol(QStringLiteral("f"), 12, QStringLiteral("ns"))}), QStringLiteral("f"),
                          false);
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows.first().documentSymbol);
        QCOMPARE(rows.first().uri, QStringLiteral("file:///w/b.c"));
        QCOMPARE(rows.first().range.start.line, 6);
        // This form of answer carries a single range, which fills both fields, so code using
        // selectionRange works for either scope.
        QCOMPARE(rows.first().selectionRange, rows.first().range);
    }

    // The row of the old current path after a rebuild, by dotted path.
    void pathReselection_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("row");
        // The expected numbers are indexes into the list compared in pathReselection: 0 Classes, 1
        // getThing, 2 getValue, 3 Functions, 4 getSize. A change to that answer shifts them. Paths
        // that are not found give -1.
        QTest::newRow("a symbol under its group") << "Functions.getSize" << 4;
        QTest::newRow("a child under its class") << "Classes.getThing.getValue" << 2;
        QTest::newRow("a group") << "Classes" << 0;
        QTest::newRow("the same name under another parent is another path") << "getSize" << -1;
        QTest::newRow("an empty path") << "" << -1;
    }
    void pathReselection()
    {
        const QList<SymbolRow> rows = documentRows(
            array({documentSymbol(QStringLiteral("getThing"), 5, documentSymbol(QStringLiteral("getValue"), 6)),
                   documentSymbol(QStringLiteral("getSize"), 12)}),
            QStringLiteral("get"), true);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE(rowTexts(rows), (QStringList{"Classes/", "Classes.getThing", "Classes.getThing.getValue",
                                              "Functions/", "Functions.getSize"}));
        QFETCH(QString, path);
        QTEST(LanguageServer::findSymbolRowPath(rows, path), "row");
    }

    // Nesting past the depth limit ends the walk of that branch: nothing
    // below it is marked, and the rows stop at it.
    void deepChildren()
    {
        // The checks below count on 300 levels reaching at least two past this limit, as chainAt
        // would return null otherwise, and on the limit being no smaller than the budget of marks.
        const int limit = LanguageServer::maximumSymbolDepth;
        JSON::Value result;
        nest(result, 300);
        LanguageServer::markDocumentSymbols(result, SymbolQuery(QStringLiteral("get")));
        // Marked from the deepest visited symbol up until the budget ends.
        QCOMPARE(chainAt(result, limit)->numberAt(QStringLiteral("match")), 2.0);
        QCOMPARE(chainAt(result, limit + 1)->numberAt(QStringLiteral("match")), 0.0);
        // Two levels past the limit the member is missing altogether, which shows that the walk
        // did not go there, rather than that it went and found the budget spent.
        QVERIFY(!chainAt(result, limit + 2)->member(QStringLiteral("match")));
        // Children are marked before their parents, so the marks run upwards from the limit. With
        // a budget of 100 they cover the levels from limit - 99 to limit, and limit - 100 is the
        // first one left without.
        QCOMPARE(chainAt(result, limit - LanguageServer::documentSymbolBudget)->numberAt(QStringLiteral("match")), 0.0);
        // The budget ran out below the top of the chain, so the outermost symbol is unmarked and
        // nothing under it can be listed.
        QVERIFY(LanguageServer::symbolRows(result, true, false).isEmpty());

        JSON::Value marked;
        // Here nest writes the marks itself at every level, so that the depth limit of symbolRows
        // is tested apart from the one in the marking.
        nest(marked, 300, 2);
        const QList<SymbolRow> rows = LanguageServer::symbolRows(marked, true, false);
        // Levels 0 to limit are listed, which makes limit + 1 rows. In a single chain without
        // groups a row's index equals its level, so the last row's parent is limit - 1.
        QCOMPARE(rows.size(), limit + 1);
        QCOMPARE(rows.last().name, QStringLiteral("get%1").arg(limit));
        QCOMPARE(rows.last().parent, limit - 1);
        QVERIFY(LanguageServer::symbolRowPath(rows, limit).endsWith(QStringLiteral("get%1.get%2").arg(limit - 1).arg(limit)));

        JSON::Value workspace;
        nest(workspace, 300);
        LanguageServer::markWorkspaceSymbols(workspace, SymbolQuery(QStringLiteral("x")));
        // Only the deepest symbol visited is marked, as each matching child leaves its parent out.
        // The top of the chain therefore has no mark and no row appears.
        QCOMPARE(chainAt(workspace, limit)->numberAt(QStringLiteral("match")), 1.0);
        QVERIFY(LanguageServer::symbolRows(workspace, false, true).isEmpty());
    }

    // Hostile sizes end without a crash: a nesting of 100,000 levels is
    // refused by the reader before any walk, and an answer of a million
    // symbols is marked and walked (the budget keeps the document rows to
    // 100; the workspace lists them all).
    void hostileSizes()
    {
        const int levels = 100000;
        QString deep;
        deep.reserve(levels * 24);
        deep += QLatin1Char('[');
        for (int n = 0; n < levels; ++n)
            deep += QStringLiteral(R"({"name":"get","children":[)");
        for (int n = 0; n < levels; ++n)
            deep += QStringLiteral("]}");
        deep += QLatin1Char(']');
        // The braces matter: the macro places its argument as a statement, and with parentheses it
        // would declare a new variable named deep instead of parsing the text.
        QVERIFY_THROWS_EXCEPTION(HException, JSON::Value{deep});

        QString many;
        const int count = 1000000;
        many.reserve(count * 14);
        many += QLatin1Char('[');
        // The first element goes in without a comma. The others take 13 characters each, so the 14
        // reserved per symbol spare the string from growing.
        for (int n = 0; n < count; ++n)
            many += n ? QStringLiteral(R"(,{"name":"a"})") : QStringLiteral(R"({"name":"a"})");
        many += QLatin1Char(']');
        JSON::Value result(many);
        // The parsed value is all that is needed from here on, so the text of some 13 million
        // characters is released before the walks.
        many.clear();
        LanguageServer::markDocumentSymbols(result, SymbolQuery(QStringLiteral("a")));
        // The symbols have no kind, so they all share one group, and its header row is the one
        // added to the budget.
        QCOMPARE(LanguageServer::symbolRows(result, true, true).size(), LanguageServer::documentSymbolBudget + 1);
        // The same value is marked a second time. The workspace marks must replace those of the
        // document pass, in which all but 100 symbols went without, or the count below would fall
        // short.
        LanguageServer::markWorkspaceSymbols(result, SymbolQuery(QStringLiteral("x")));
        QCOMPARE(LanguageServer::symbolRows(result, false, false).size(), count);
    }

    void referenceRows_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("rows");
        const QString one =
            R"({"uri":"file:///w/a.c","range":{"start":{"line":4,"character":2},"end":{"line":4,"character":9}}})";
        // The texts read path, line, column and length; the length is the end character minus the
        // start character, here 9 - 2 = 7.
        QTest::newRow("one line") << QLatin1Char('[') + one + QLatin1Char(']') << QStringList{"/w/a.c:4:2:7"};
        QTest::newRow("a range over two lines is skipped")
            << R"([{"uri":"file:///w/a.c","range":{"start":{"line":4,"character":2},"end":{"line":5,"character":1}}},)" +
                   one + QLatin1Char(']')
            << QStringList{"/w/a.c:4:2:7"};
        QTest::newRow("no range reads as zero") << R"([{"uri":"file:///w/b.c"}])" << QStringList{"/w/b.c:0:0:0"};
        QTest::newRow("no uri gives an empty path")
            << R"([{"range":{"start":{"line":1,"character":3},"end":{"line":1,"character":5}}}])"
            << QStringList{":1:3:2"};
        QTest::newRow("escapes decode") << R"([{"uri":"file:///w/a%20b.c"}])" << QStringList{"/w/a b.c:0:0:0"};
        // 2 - 9 would be -7; the length is held at 0 while the start column stays 9.
        QTest::newRow("a backward range has no length")
            << R"([{"uri":"file:///w/a.c","range":{"start":{"line":1,"character":9},"end":{"line":1,"character":2}}}])"
            << QStringList{"/w/a.c:1:9:0"};
        // Both ends are clamped to the range of int before use, and their difference, which does
        // not fit an int either, is clamped to the largest one.
        QTest::newRow("extreme ends do not overflow")
            << R"([{"uri":"file:///w/a.c","range":{"start":{"line":1,"character":-1e30},"end":{"line":1,"character":1e30}}}])"
            << QStringList{QStringLiteral("/w/a.c:1:%1:%2")
                               .arg(std::numeric_limits<int>::min())
                               .arg(std::numeric_limits<int>::max())};
        QTest::newRow("null answer") << "null" << QStringList();
    }
    void referenceRows()
    {
        QFETCH(QString, answer);
        QStringList texts;
        // The parsed answer is a temporary that may be gone before the first pass of the loop, so
        // the rows have to own their data and not point into it.
        for (const LanguageServer::ReferenceRow &row : LanguageServer::referenceRows(JSON::Value(answer)))
            texts.append(QStringLiteral("%1:%2:%3:%4").arg(row.path.toString()).arg(row.line).arg(row.column).arg(row.length));
        QTEST(texts, "rows");
    }
};

// No application object is created, so the tests here must not come to depend on an event loop or
// on widgets.
QTEST_APPLESS_MAIN(SymbolMatchTest)
#include "tst_symbolmatch.moc"
