// The Outline window's decisions without a widget: which nodes of a markup
// document become rows and where, the device-tree reader, the DocGen
// outline, the language server's symbols with and without groups, the
// caret test of a symbol's range, the quick looks at an XML text's head, the
// depth limit on outside input, and the datasheet's scroll positions.

#include "editor/companions/model/outlinemodel.h"
#include "languageserver/protocolnames.h"
#include "support/json.h"
#include "support/xmldocument.h"
#include "support/xmlheadnames.h"

#include <QBuffer>
#include <QTest>

#include <limits>

namespace {

QStringList lines(const QString &text)
{
    return text.split(u'\n');
}

DocGenOutline readDocGen(const QString &text)
{
    // The reader lambda captures this list and the counter by reference, so they must live until
    // docGenRows() has read the last line. At the end of the list it returns false and leaves the
    // caller's string alone.
    const QStringList all = lines(text);
    int next = 0;
    return docGenRows([&](QString &line) {
        if (next >= all.size())
            return false;
        line = all.at(next++);
        return true;
    });
}

DeviceTree deviceTree(const QByteArray &text)
{
    QBuffer buffer;
    // QBuffer ignores setData() once it is open, so the text goes in first. The buffer dies when
    // this function returns, and the tests walk the tree after that, so the tree must not depend
    // on the device.
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    return readDeviceTree(buffer);
}

// "name" or "name=value" for attribute rows, "#text" for text rows, each
// indented by two blanks per level.
QStringList describe(const MarkupOutline &outline)
{
    QStringList out;
    std::vector<int> depth;
    for (const MarkupRow &row : outline.rows) {
        // A row's parent must come before it in the list, since its depth is looked up here.
        // Parent -1 gives level 0, a child of row 0 gets level 1 and two blanks, and a child of
        // that one level 2 and four.
        const int level = row.parent < 0 ? 0 : depth[size_t(row.parent)] + 1;
        // Pushed for attribute and text rows too, so that an index into depth is the same as an
        // index into outline.rows.
        depth.push_back(level);
        QString text;
        // A row without a node is an attribute. Its text already carries the equals sign, so "b"
        // and "=2" join to "b=2". For the other rows the node is followed, so the document must
        // still be alive when the outline is described.
        if (!row.node)
            text = row.name + row.text;
        else if (row.node->isElement())
            text = QString::fromUtf8(static_cast<const XMLElement *>(row.node)->nameBytes());
        else if (row.node->type() == XMLNode::Comment)
            text = QStringLiteral("#comment");
        else
            text = QStringLiteral("#text");
        out.append(QString(level * 2, u' ') + text);
    }
    return out;
}

// Gives "name<parent", with "-" for a top-level row and "[group]" before a group's own name. The
// parent appears by name, not by index, so two groups called Functions look alike in the parent
// part and are told apart by the order of the rows.
QStringList describe(const SymbolOutline &outline)
{
    QStringList out;
    for (const OutlineSymbolRow &row : outline.rows) {
        const QString parent = row.parent < 0 ? QStringLiteral("-") : outline.rows[size_t(row.parent)].name;
        out.append(QStringLiteral("%1%2<%3").arg(row.group ? QStringLiteral("[group]") : QString(), row.name, parent));
    }
    return out;
}

QString symbol(const QString &name, int kind, int line = 0, const QString &children = QString())
{
    // The object is left open here so that a children member can still follow; the brace is added
    // at the return. One arg() call fills all places with the same number, which is how %3 reaches
    // three lines.
    QString text = QString::fromLatin1(
                       R"x({"name":"%1","kind":%2,"detail":"(int)",)x"
                       R"x("range":{"start":{"line":%3,"character":0},"end":{"line":%4,"character":1}},)x"
                       R"x("selectionRange":{"start":{"line":%3,"character":4},"end":{"line":%3,"character":6}})x")
                       .arg(name)
                       .arg(kind)
                       .arg(line)
                       .arg(line + 2);
    // The children go into a template of their own, after the arg() chain above has finished, so
    // no later arg() call scans their text for place markers.
    if (!children.isEmpty())
        text += QString::fromLatin1(R"x(,"children":[%1])x").arg(children);
    return text + u'}';
}

} // namespace

class OutlineModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markupRows_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("keepText");
        QTest::addColumn<QStringList>("rows");
        // The blanks around and inside body are text below the top, and with keepText on they
        // still must not give rows.
        QTest::newRow("white space below the top is skipped")
            << QByteArray("<html>\n  <body>   \n  </body>\n</html>") << true
            << QStringList{"html", "  body"};
        QTest::newRow("text below the top is kept")
            << QByteArray("<p>Hello <b>you</b></p>") << true << QStringList{"p", "  #text", "  b", "    #text"};
        // The source has z before b; the rows are sorted by attribute name and come before the
        // child element c.
        QTest::newRow("attributes first, by name")
            << QByteArray("<a z=\"1\" b=\"2\"><c/></a>") << false << QStringList{"a", "  b=2", "  z=1", "  c"};
        QTest::newRow("comments are rows")
            << QByteArray("<a><!-- note --><b/></a>") << true << QStringList{"a", "  #comment", "  b"};
        // The parser hands over no root for an unclosed document: no rows,
        // and no message.
        QTest::newRow("a text that does not parse shows what was built")
            << QByteArray("<a><b/><c") << false << QStringList{};
    }
    void markupRows()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, keepText);
        QFETCH(QStringList, rows);
        XMLDocument document(keepText);
        // No parse result is checked, since the last data row is a document that fails to parse.
        // What counts is that the outline of whatever root() returns then is empty.
        document.parse(text);
        // The leading colons are needed: inside the class the plain name means the test slot,
        // which hides the function under test.
        const MarkupOutline outline = ::markupRows(document.root());
        QCOMPARE(describe(outline), rows);
        // An outline that was not shortened must say so, and that includes the one without any
        // rows.
        QVERIFY(!outline.cut);
    }

    // A character-data node at the top level gets a row even when blank.
    void topLevelWhiteSpaceHasARow()
    {
        // Built on the stack without a document, so that the blank text itself is the node at
        // level 0. Inside an element the same blanks would be skipped.
        XMLData blank(QByteArray("   \n "));
        const MarkupOutline outline = ::markupRows(&blank);
        QCOMPARE(describe(outline), QStringList{"#text"});
    }

    void deepMarkupIsCut()
    {
        QByteArray text;
        for (int i = 0; i < 1000; ++i)
            text += "<e>";
        // The tags have to be closed, because an unclosed document has no root and the outline
        // would be empty instead of cut.
        for (int i = 0; i < 1000; ++i)
            text += "</e>";
        XMLDocument document(false);
        document.parse(text);
        const MarkupOutline outline = ::markupRows(document.root());
        QVERIFY(outline.cut);
        // The document is a single chain with one element per level, so the number of rows equals
        // the number of levels kept. This needs a limit below the 1000 levels built above.
        QCOMPARE(int(outline.rows.size()), outlineDepthLimit);
    }

    void memoryMaps_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("memoryMap");
        // Here the document type decides: the root element is called Root, which on its own would
        // not make a memory map.
        QTest::newRow("document type")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Board_Memory_Definition_File>\n<Root/>") << true;
        QTest::newRow("Processor root") << QByteArray("<!-- map -->\n<Processor name=\"x\"/>") << true;
        QTest::newRow("another document") << QByteArray("<Board/>") << false;
        // The whole element name has to match; a comparison of the first nine letters would accept
        // this one.
        QTest::newRow("a name that starts alike") << QByteArray("<ProcessorList/>") << false;
    }
    void memoryMaps()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, memoryMap);
        QCOMPARE(isMemoryMapText(text), memoryMap);
    }

    void headNames_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("docType");
        QTest::addColumn<QByteArray>("root");
        QTest::newRow("processing instruction") << QByteArray("<?xml version=\"1.0\"?><a/>") << QByteArray()
                                                << QByteArray("a");
        // The tag inside the comment must not be taken for the root, so the comment has to be
        // skipped as a whole.
        QTest::newRow("comment") << QByteArray("<!-- <b> --><c x='1'>") << QByteArray() << QByteArray("c");
        QTest::newRow("DOCTYPE") << QByteArray("<!DOCTYPE   My_Type2 SYSTEM \"x\"><root>") << QByteArray("My_Type2")
                                 << QByteArray("root");
        // The slash of a closing tag is passed over and the name behind it is the answer; the scan
        // does not go on to the opening tag.
        QTest::newRow("closing tag first") << QByteArray("</end><a>") << QByteArray() << QByteArray("end");
        // Text may be cut off anywhere, so a name that runs into the end is returned as far as it
        // goes: "<Proc" gives "Proc".
        QTest::newRow("end of text inside the name") << QByteArray("<Proc") << QByteArray() << QByteArray("Proc");
        QTest::newRow("end of text inside DOCTYPE") << QByteArray("<!DOCTYPE Bo") << QByteArray("Bo")
                                                    << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    }
    void headNames()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, docType);
        QFETCH(QByteArray, root);
        // Both functions get a pointer and a length, so they must stop at the length. A name that
        // was not found compares as an empty byte array, whether it is null or just empty.
        QCOMPARE(xmlDocTypeName(text.constData(), text.size()), docType);
        QCOMPARE(xmlRootElementName(text.constData(), text.size()), root);
    }

    void deviceTreeNodes()
    {
        const DeviceTree tree = deviceTree("/dts-v1/;\n"
                                           "/ {\n"
                                           "  model = \"board\";\n"
                                           "  cpus { };\n"
                                           "  status = okay\n"
                                           "};\n");
        QCOMPARE(tree.type, QByteArray("dts-v1"));
        // tree.top is a holder above the blocks of the file; the first block is its first child.
        const XMLNode *root = tree.top->firstChild();
        QVERIFY(root && root->isElement());
        QCOMPARE(static_cast<const XMLElement *>(root)->nameBytes(), QByteArray("/"));
        // Lines count from 0: the version line is 0, the root block 1, model 2, cpus 3 and status
        // 4.
        QCOMPARE(root->line(), 1);
        // Opened and closed on one line: the node stays open, so the
        // property after it lands on it.
        const auto *cpus = static_cast<const XMLElement *>(root->firstChild());
        QCOMPARE(cpus->nameBytes(), QByteArray("cpus"));
        QCOMPARE(cpus->line(), 3);
        // The status line has no semicolon, so its value keeps the newline. The model line has
        // one, and its value ends before it but keeps its quotes.
        QCOMPARE(QByteArray(cpus->attribute("status")), QByteArray("okay\n"));
        QCOMPARE(QByteArray(static_cast<const XMLElement *>(root)->attribute("model")), QByteArray("\"board\""));
        const MarkupOutline outline = ::markupRows(tree.top->firstChild());
        // The extra parentheses keep the commas of the list from being read as further arguments
        // of the QCOMPARE macro.
        QCOMPARE(describe(outline), (QStringList{"/", "  model=\"board\"", "  cpus", "    status=okay\n"}));
    }

    void deviceTreeTopLevelBlocksAreSiblings()
    {
        const DeviceTree tree = deviceTree("/ {\n};\n&uart0 {\n};\n&i2c1 {\n};\n");
        // Just the first block is passed in; the other two become rows because markupRows() goes
        // on to the siblings of the node it gets.
        const MarkupOutline outline = ::markupRows(tree.top->firstChild());
        QCOMPARE(describe(outline), (QStringList{"/", "&uart0", "&i2c1"}));
        QCOMPARE(outline.rows[2].node->line(), 4);
    }

    void deviceTreeLongLinesAreReadInPieces()
    {
        QByteArray text = "a {\n";
        text += QByteArray(40000, 'x') + "\n";
        text += "b {\n";
        const DeviceTree tree = deviceTree(text);
        // Block a is never closed, so b is its child and not its sibling.
        const XMLNode *b = tree.top->firstChild()->firstChild();
        QVERIFY(b);
        // The long line counts as two reads.
        QCOMPARE(b->line(), 3);
    }

    void deepDeviceTreeIsCut()
    {
        QByteArray text;
        // Unlike markup, the device tree reader needs no closing lines to hand over what it has
        // built, so an open chain is enough.
        for (int i = 0; i < 1000; ++i)
            text += "n {\n";
        const DeviceTree tree = deviceTree(text);
        const MarkupOutline outline = ::markupRows(tree.top->firstChild());
        QVERIFY(outline.cut);
        QCOMPARE(int(outline.rows.size()), outlineDepthLimit);
    }

    void docGen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows"); // "kind line text <parent"
        // The first number is the row's kind: 4 for a title, 3 for a section, 2 for a subsection
        // and 0 for a task. The section hangs under the title at row 0, and so does the task, not
        // under the section before it.
        QTest::newRow("four lines") << "\\split\n\\title Intro\n\\section Overview\n\\task Install"
                                    << QStringList{"4 1 Intro <-1", "3 2 Overview <0", "0 3 Install <0"};
        QTest::newRow("contents down and up")
            << "\\split\n\\title A\n\\contents down\n\\split\n\\title B\n\\contents up\n\\subsection S"
            << QStringList{"4 1 A <-1", "4 4 B <0", "2 6 S <0"};
        QTest::newRow("before the first split") << "\\section Lost\n\\task Lost\n\\title Lost" << QStringList{};
        // A page without a title still has its row, with an empty text, and the task needs it as
        // its parent.
        QTest::newRow("contents up at the top matches nothing")
            << "\\split\n\\contents up\n\\task T" << QStringList{"4 1  <-1", "0 2 T <0"};
    }
    void docGen()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QStringList got;
        for (const DocGenRow &row : readDocGen(text).rows)
            got.append(QStringLiteral("%1 %2 %3 <%4").arg(row.kind).arg(row.line).arg(row.text).arg(row.parent));
        QCOMPARE(got, rows);
    }

    void symbols_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("server order, children depth first")
            << "[" + symbol("N", 3, 0, symbol("C", 5, 1, symbol("m", 6, 2))) + "," + symbol("f", 12, 10) + "]"
            << false << QStringList{"N<-", "C<N", "m<C", "f<-"};
        // A symbol of another group ends the run, so g gets a second Functions group instead of
        // joining the first.
        QTest::newRow("f, C, g: three groups")
            << "[" + symbol("f", 12) + "," + symbol("C", 5) + "," + symbol("g", 12) + "]" << true
            << QStringList{"[group]Functions<-", "f<Functions", "[group]Classes<-", "C<Classes",
                           "[group]Functions<-", "g<Functions"};
        // Kind 2 has no group name. Such a symbol stays at the top level and does not end the run,
        // so g still goes into the group at row 0 although M was listed in between.
        QTest::newRow("f, a module, g: one Functions group")
            << "[" + symbol("f", 12) + "," + symbol("M", 2) + "," + symbol("g", 12) + "]" << true
            << QStringList{"[group]Functions<-", "f<Functions", "M<-", "g<Functions"};
        // Kinds 13 and 8 differ but map to the same group name; the name decides, not the kind.
        QTest::newRow("a run shares its group")
            << "[" + symbol("a", 13) + "," + symbol("b", 8) + "]" << true
            << QStringList{"[group]Variables<-", "a<Variables", "b<Variables"};
        QTest::newRow("not an array") << QString::fromLatin1(R"x({"name":"x"})x") << false << QStringList{};
        QTest::newRow("children that are not an array")
            << QString::fromLatin1(R"x([{"name":"x","kind":12,"children":{"name":"y"}}])x") << false << QStringList{"x<-"};
        // A kind given as a string is not converted, so the symbol gets no group even with
        // grouping on.
        QTest::newRow("kind not a number") << QString::fromLatin1(R"x([{"name":"x","kind":"12"}])x") << true
                                           << QStringList{"x<-"};
    }
    void symbols()
    {
        QFETCH(QString, answer);
        QFETCH(bool, grouping);
        QFETCH(QStringList, rows);
        const JSON::Value result(answer);
        // An empty function turns the grouping off. Both branches are spelled as std::function
        // because a function pointer and an empty function object have no type in common by
        // themselves.
        const SymbolOutline outline =
            symbolRows(result, true, grouping ? std::function<QString(int)>(LanguageServer::symbolKindGroupName)
                                              : std::function<QString(int)>());
        QCOMPARE(describe(outline), rows);
    }

    void symbolFields()
    {
        const JSON::Value result("[" + symbol("f", 12, 7) + "]");
        // The row is copied, because the outline it comes from is a temporary that is gone after
        // this statement.
        const OutlineSymbolRow row = symbolRows(result, true).rows.at(0);
        QCOMPARE(row.kind, 12);
        QCOMPARE(row.detail, QStringLiteral("(int)"));
        QCOMPARE(row.range.start.line, 7);
        QCOMPARE(row.range.end.line, 9);
        QCOMPARE(row.range.end.character, 1);
        QCOMPARE(row.selectionRange.start.character, 4);
        // The second argument decides whether the detail text is taken over; the same answer gives
        // an empty one here.
        QVERIFY(symbolRows(result, false).rows.at(0).detail.isEmpty());
    }

    // A server's numbers beyond int's range are held at its ends: a plain
    // cast of 1.2e11 is undefined (and comes out negative on x86).
    void outOfRangeNumbers_data()
    {
        // The number is kept as text so that it reaches the JSON reader exactly as a server would
        // write it.
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<int>("value");
        QTest::newRow("far above") << QByteArray("1.2e11") << std::numeric_limits<int>::max();
        QTest::newRow("far below") << QByteArray("-3e10") << std::numeric_limits<int>::min();
        // One more than the largest int, the closest value that has to be held back. The fraction
        // below it is cut towards zero, so 7.9 becomes 7 and not 8.
        QTest::newRow("just above") << QByteArray("2147483648") << std::numeric_limits<int>::max();
        QTest::newRow("a fraction") << QByteArray("7.9") << 7;
    }
    void outOfRangeNumbers()
    {
        QFETCH(QByteArray, number);
        QFETCH(int, value);
        const QString n = QString::fromLatin1(number);
        // A single arg() puts the number into all five places, the same five that are compared
        // below.
        const JSON::Value result(QStringLiteral("[{\"name\":\"f\",\"kind\":%1,"
                                                "\"range\":{\"start\":{\"line\":%1,\"character\":%1},"
                                                "\"end\":{\"line\":%1,\"character\":0}},"
                                                "\"selectionRange\":{\"start\":{\"line\":0,\"character\":%1},"
                                                "\"end\":{\"line\":0,\"character\":0}}}]")
                                     .arg(n));
        const OutlineSymbolRow row = symbolRows(result, false).rows.at(0);
        QCOMPARE(row.kind, value);
        QCOMPARE(row.range.start.line, value);
        QCOMPARE(row.range.start.character, value);
        QCOMPARE(row.range.end.line, value);
        QCOMPARE(row.selectionRange.start.character, value);
    }

    // Built in code: the JSON reader itself refuses documents this deep.
    void deepSymbolsAreCut()
    {
        JSON::Value answer;
        // Each round fills one symbol and then moves the pointer to the first child. Nothing is
        // added to a level once the pointer has left it, so the pointer is not upset by later
        // growth of its parents.
        JSON::Value *level = &answer.appendElement();
        for (int i = 0; i < 1000; ++i) {
            level->insertMember(QStringLiteral("name")).setString(QStringLiteral("s%1").arg(i));
            level->insertMember(QStringLiteral("kind")).setNumber(5);
            level = &level->insertMember(QStringLiteral("children")).appendElement();
        }
        const SymbolOutline outline = symbolRows(answer, false);
        QVERIFY(outline.cut);
        QCOMPARE(int(outline.rows.size()), outlineDepthLimit);
        // Names count from s0, so the last row kept carries the limit minus one. It also shows
        // that the outer levels stay and the inner ones are dropped.
        QCOMPARE(outline.rows.back().name, QStringLiteral("s%1").arg(outlineDepthLimit - 1));
    }

    void caret_data()
    {
        QTest::addColumn<int>("startLine");
        QTest::addColumn<int>("startCharacter");
        QTest::addColumn<int>("endLine");
        QTest::addColumn<int>("endCharacter");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << 2 << 0 << 5 << 1 << 3 << 10 << true;
        QTest::newRow("at the start") << 2 << 4 << 5 << 1 << 2 << 4 << true;
        QTest::newRow("before the start on its line") << 2 << 4 << 5 << 1 << 2 << 3 << false;
        QTest::newRow("exactly at the end") << 2 << 0 << 5 << 1 << 5 << 1 << false;
        QTest::newRow("empty range") << 0 << 0 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("negative caret compares unsigned") << 0 << 0 << 5 << 0 << -1 << 0 << false;
    }
    void caret()
    {
        QFETCH(int, startLine);
        QFETCH(int, startCharacter);
        QFETCH(int, endLine);
        QFETCH(int, endCharacter);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, inside);
        const OutlineRange range{{startLine, startCharacter}, {endLine, endCharacter}};
        QCOMPARE(rangeContains(range, line, column), inside);
    }

    void toArrayOfANonArrayIsEmpty()
    {
        // Each text is parsed into a value of another type; toArray() has to give an empty array
        // for it instead of failing.
        for (const char *text : {"null", "{\"a\":1}", "\"s\"", "3", "true"})
            QVERIFY(JSON::Value(QString::fromLatin1(text)).toArray().empty());
    }
};

// Runs with a core application and no display, so nothing that needs a window or a pixmap can be
// tested here.
QTEST_GUILESS_MAIN(OutlineModelTest)
#include "tst_outlinemodel.moc"
