/*
 * Runs XmlPP over small XML files and texts and checks both results of a run: the rewritten DOM
 * tree and the lines it leaves in the diagnostic log. A typical test builds a MacroTable, makes an
 * XmlPP on it, calls process() or processFile(), then compares compact() of the document element
 * with a one-line expected tree and logLines() with the expected messages. The log is state shared
 * by the whole process, so init() points it at a file in a temporary folder and cleanup() resets
 * it and removes that file around each test. Two tests call replaceHtmlEntities() or
 * processConditionals() directly.
 */
#include "settings/macros/macrotable.h"
#include "settings/macros/xmlpp.h"
#include "support/diagnosticlog.h"
#include "support/domreader.h"

#include <QBuffer>
#include <QDate>
#include <QTemporaryDir>
#include <QTest>
#include <QDomAttr>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QIODevice>

#include <algorithm>

namespace {

// Elements with their attributes in name order (the DOM keeps no order),
// text and CDATA as text, comments left out; no layout.
QString compact(const QDomNode &first)
{
    QString out;
    // The walk covers the given node and its later siblings, so passing a first child yields the
    // whole content of its parent. A null node gives an empty string.
    for (QDomNode node = first; !node.isNull(); node = node.nextSibling()) {
        if (node.nodeType() == QDomNode::TextNode || node.nodeType() == QDomNode::CDATASectionNode) {
            out += node.nodeValue();
            continue;
        }
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        out += u'<' + element.tagName();
        const QDomNamedNodeMap attributes = element.attributes();
        QStringList pairs;
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            // Names and values go in by one two-argument arg() call, so a "%2" inside a name is
            // not taken for a place marker. Values are not escaped: expected trees show a bare
            // ampersand.
            pairs.append(QStringLiteral(" %1=\"%2\"").arg(attribute.name(), attribute.value()));
        }
        std::sort(pairs.begin(), pairs.end());
        out += pairs.join(QString());
        // An element without child nodes is closed at once, so an empty pair of tags and a
        // self-closing tag look the same in expected trees.
        if (element.hasChildNodes())
            out += u'>' + compact(element.firstChild()) + QStringLiteral("</%1>").arg(element.tagName());
        else
            out += QStringLiteral("/>");
    }
    return out;
}

QString dataDirectory()
{
    // TESSARY_TEST_DATA must be defined by the build as a string literal, since it is joined with
    // the next literal at compile time.
    return QStringLiteral(TESSARY_TEST_DATA "/xmlpp");
}

// Puts the real data folder in place of @DATA in expected messages. The list is taken by value, so
// the caller's copy keeps its markers.
QStringList withDataDirectory(QStringList texts)
{
    for (QString &text : texts)
        text.replace(QLatin1String("@DATA"), dataDirectory());
    return texts;
}

} // namespace

class TestXmlPP : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void directives_data();
    void directives();
    void brokenInclude();
    void selfIncludeStops();
    void diagnosticsFollowTheLogMask();
    void processFileMacrosStayInTheWalk();
    void processKeepsDefinitions();
    void processReportsParseErrors();
    void processFromDevice();
    void directiveAsDocumentElement();
    void deepNestingIsBounded();
    void unopenableFile();
    void defaultVariables();
    void entitiesAreAccepted();
    void entityReplacement_data();
    void entityReplacement();

private:
    QStringList logLines();
    QTemporaryDir m_directory;
};

// Qt Test calls this before each test function, and before each row of a data-driven one, so a row
// never starts with the log settings of the row before it.
void TestXmlPP::init()
{
    resetLog();
    // The byte array behind constData() lives only until the end of this statement.
    setLogFile(m_directory.filePath(QStringLiteral("log.txt")).toLocal8Bit().constData());
}

void TestXmlPP::cleanup()
{
    resetLog();
    // logLines() reads the file from its start, so a file left here could hand one test's messages
    // to the next.
    QFile::remove(m_directory.filePath(QStringLiteral("log.txt")));
}

QStringList TestXmlPP::logLines()
{
    // Lines still held in a buffer would be missing from the file read below.
    logFlush();
    QFile file(m_directory.filePath(QStringLiteral("log.txt")));
    // A log file that cannot be opened counts as no messages, which lets tests that expect silence
    // compare with an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the piece after the last line break, so the list holds one entry
    // per non-empty line.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Each row names a data file, the expand flag for processFile(), the resulting tree and the log
// lines in order. The attributes in the expected trees must stand in name order, because compact()
// sorts them.
void TestXmlPP::directives_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("log");

    // An if element with two conditions is not evaluated: it stays in the tree with its children,
    // and one warning is logged.
    QTest::newRow("if and ifnot")
        << "if.xml" << false << "<root><a/><c/><e/><if colour=\"red\" other=\"1\"><f/></if></root>"
        << QStringList{"warning: XmlPP::processConditionals(): one condition required for <if[not]>"};
    QTest::newRow("ifdef and ifndef") << "ifdef.xml" << false << "<root><a/><d/></root>" << QStringList();
    QTest::newRow("switch") << "switch.xml" << false << "<root><b/><d2/></root>" << QStringList();
    // The same warning is expected twice, as it is logged once for each faulty element and not
    // merged.
    QTest::newRow("define and define_macro")
        << "define.xml" << false << "<root><n/><seen/><b/></root>"
        << QStringList{"warning: XmlPP::processConditionals(): missing name and/or value in <define_macro>",
                       "warning: XmlPP::processConditionals(): missing name and/or value in <define_macro>"};
    // The last t element holds the current year, so the expected tree is put together from the
    // clock when the rows are built.
    QTest::newRow("expand_definition")
        << "expand_definition.xml" << false
        << QStringLiteral("<root><t>My Board</t><t>my_board</t><t>dflt</t><t/><t>%1</t></root>")
               .arg(QDate::currentDate().toString(QStringLiteral("yyyy")))
        << QStringList();
    // This row and the next read the same file. With the flag off, only the names in the list
    // "a,,c" are handled: a becomes 5, c comes out empty, b keeps its $(v), and the list attribute
    // is gone. With the flag on, a and b both become 5 and expand_attributes stays as an ordinary
    // attribute.
    QTest::newRow("expand_attributes") << "expand_attributes.xml" << false
                                       << "<root><e a=\"5\" b=\"$(v)\" c=\"\"/></root>" << QStringList();
    QTest::newRow("expand flag") << "expand_attributes.xml" << true
                                 << "<root><e a=\"5\" b=\"5\" expand_attributes=\"a,,c\"/></root>" << QStringList();
    // The elements ifex, for and xmldef are directives for the XMLNode tree tested in
    // tst_xmlpp2.cpp. XmlPP leaves them and their children as they are.
    QTest::newRow("own-tree directives are ordinary")
        << "own_tree_directives.xml" << false
        << "<root><ifex expression=\"1 == 1\"><a/></ifex><for end=\"2\" incr=\"1\" index=\"i\" start=\"0\"><b/></for>"
           "<xmldef name=\"x\"><c/></xmldef></root>"
        << QStringList();
    QTest::newRow("include")
        << "include.xml" << false
        << "<root><plain a=\"$(v)\"><p b=\"$(v)\"/></plain><p b=\"$(v)\"/><plain a=\"7\"><p b=\"7\"/></plain>"
           "<plain a=\"$(v)\"><p b=\"$(v)\"/></plain>"
           "<pre class=\"c\" id=\"i\">caf\u00c3\u00a9 & co\n</pre><code>caf\u00e9 & co\n</code>"
           "<include filename=\"included/missing.xml\"><kept/></include><include><nofile/></include>"
           "<include filename=\"included/broken.xml\"><k1/></include><k2/></root>"
        << withDataDirectory({"error: XmlPP::processConditionals could not open include file "
                              "@DATA/included/missing.xml: No such file or directory",
                              "error: XmlPP::processConditionals(): missing filename in <include>"});
}

void TestXmlPP::directives()
{
    QFETCH(QString, file);
    QFETCH(bool, expand);
    QFETCH(QString, tree);
    QFETCH(QStringList, log);

    // The table is declared before the preprocessor built on it, so it is destroyed after it.
    MacroTable table;
    table.setSystemMacro(QStringLiteral("XmlppIncludes"), dataDirectory() + QLatin1String("/included"));
    XmlPP preprocessor(table);
    int line = -1, column = -1;
    QVERIFY(preprocessor.processFile(dataDirectory() + u'/' + file, QString(), expand, &line, &column));
    QCOMPARE(compact(preprocessor.document().documentElement()), tree);
    QStringList lines = logLines();
    // Qt's own parser messages are not ours to fix: the broken include is
    // checked on its own.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &l) { return l.startsWith(QLatin1String("error: XmlPP: error reading")); }),
                lines.end());
    QCOMPARE(lines, log);
}

void TestXmlPP::brokenInclude()
{
    MacroTable table;
    XmlPP preprocessor(table);
    // The last argument is the path the text is taken to come from. The relative file name is
    // looked up in that path's folder, which is why the message names included/broken.xml under
    // the data folder. A broken include does not make process() fail.
    QVERIFY(preprocessor.process(QStringLiteral("<r><include filename=\"included/broken.xml\"/></r>"), false, nullptr,
                                 nullptr, nullptr, dataDirectory() + QLatin1String("/include.xml")));
    const QStringList lines = logLines();
    // QCOMPARE returns from the test when it fails, so lines.first() below is never called on an
    // empty list.
    QCOMPARE(lines.size(), 1);
    // The parser's own wording and the column are left open, while the line and the path are
    // fixed. The path is escaped so that its dots match only dots.
    const QRegularExpression expected(QStringLiteral("^error: XmlPP: error reading XML - .+ on line 1 column \\d+ of "
                                                     "include file ")
                                      + QRegularExpression::escape(dataDirectory() + QLatin1String("/included/broken.xml"))
                                      + u'$');
    QVERIFY2(expected.match(lines.first()).hasMatch(), qPrintable(lines.first()));
}

void TestXmlPP::selfIncludeStops()
{
    MacroTable table;
    XmlPP preprocessor(table);
    int line = 0, column = 0;
    QVERIFY(preprocessor.processFile(dataDirectory() + QLatin1String("/included/self.xml"), QString(), false, &line,
                                     &column));
    QCOMPARE(logLines(), withDataDirectory({"error: XmlPP::processConditionals(): error: include file "
                                            "'@DATA/included/self.xml' is nested more than 32 levels deep (does it "
                                            "include itself?)"}));
    QString expected = QStringLiteral("<include filename=\"self.xml\"/>");
    // The tree is built from the inside out. The file itself gives one root and its 32 inclusions
    // give 32 more, 33 in all, and the include refused at the next level stays in the innermost
    // one.
    for (int i = 0; i < 33; ++i)
        expected = QStringLiteral("<root>") + expected + QStringLiteral("</root>");
    QCOMPARE(compact(preprocessor.document().documentElement()), expected);
}

void TestXmlPP::diagnosticsFollowTheLogMask()
{
    MacroTable table;
    XmlPP preprocessor(table);
    // The text breaks two rules, one giving a warning and one an error. With this mask only the
    // error reaches the log.
    setLogMask(LogErrors);
    QVERIFY(preprocessor.process(QStringLiteral("<r><if a=\"1\" b=\"2\"/><include/></r>"), false, nullptr, nullptr,
                                 nullptr, QString()));
    QCOMPARE(logLines(), QStringList{"error: XmlPP::processConditionals(): missing filename in <include>"});
    setLogMask(LogWarnings);
    QVERIFY(preprocessor.process(QStringLiteral("<r><if a=\"1\" b=\"2\"/><include/></r>"), false, nullptr, nullptr,
                                 nullptr, QString()));
    // The log still holds the first run's error, and the second run adds only its warning.
    // LogWarnings is thus a mask for warnings alone, not a threshold that lets errors through;
    // otherwise a third line would appear.
    QCOMPARE(logLines(), (QStringList{"error: XmlPP::processConditionals(): missing filename in <include>",
                                      "warning: XmlPP::processConditionals(): one condition required for <if[not]>"}));
}

void TestXmlPP::processFileMacrosStayInTheWalk()
{
    MacroTable table;
    XmlPP preprocessor(table);
    int line = 0, column = 0;
    // Macros for one load are given as name=value pairs split by semicolons. They hold during that
    // walk only: B is not among variables() afterwards.
    QVERIFY(preprocessor.processFile(dataDirectory() + QLatin1String("/macros.xml"), QStringLiteral("A=1;B=2"), false,
                                     &line, &column));
    QCOMPARE(compact(preprocessor.document().documentElement()), QStringLiteral("<root><b/></root>"));
    QVERIFY(!preprocessor.variables().contains(QStringLiteral("B")));
    QVERIFY(!preprocessor.variables().contains(QStringLiteral("C")));
}

void TestXmlPP::processKeepsDefinitions()
{
    MacroTable table;
    XmlPP preprocessor(table);
    preprocessor.setVariable(QStringLiteral("x"), QStringLiteral("1"));
    // The text uses x from setVariable() and d from its own define element, so "$(x)$(d)" becomes
    // "1v". Unlike the macros of a processFile() call, a definition met by process() stays in the
    // preprocessor.
    QVERIFY(preprocessor.process(QStringLiteral("<r><define name=\"d\" value=\"v\"/><e a=\"$(x)$(d)\"/></r>"), true,
                                 nullptr, nullptr, nullptr, QString()));
    QCOMPARE(compact(preprocessor.document().documentElement()), QStringLiteral("<r><e a=\"1v\"/></r>"));
    QCOMPARE(preprocessor.variable(QStringLiteral("d")), QStringLiteral("v"));
    QCOMPARE(preprocessor.variable(QStringLiteral("undefined")), QString());
}

void TestXmlPP::processReportsParseErrors()
{
    MacroTable table;
    XmlPP preprocessor(table);
    QString message;
    int line = 0, column = 0;
    QVERIFY(!preprocessor.process(QStringLiteral("<r>\n<a></r>"), false, &message, &line, &column, QString()));
    QVERIFY(!message.isEmpty());
    // The wrong end tag is on the second line. The column is only checked to be positive, as its
    // exact value depends on the parser.
    QCOMPARE(line, 2);
    QVERIFY(column > 0);
}

void TestXmlPP::directiveAsDocumentElement()
{
    MacroTable table;
    XmlPP preprocessor(table);
    // Unwrapping this if would put two elements, b and c, at the top, where a document can hold
    // only one. The directive therefore stays as the root.
    QVERIFY(preprocessor.process(QStringLiteral("<if a=\"x\"><b/><c/></if>"), false, nullptr, nullptr, nullptr, QString()));
    QCOMPARE(compact(preprocessor.document().documentElement()), QStringLiteral("<if a=\"x\"><b/><c/></if>"));
    // An include at the top is replaced by the root of the file it names. That root stays although
    // no_root is set, again leaving one top element. The path ending in x.xml serves to give the
    // folder.
    QVERIFY(preprocessor.process(QStringLiteral("<include filename=\"plain.xml\" no_root=\"1\"/>"), false, nullptr,
                                 nullptr, nullptr, dataDirectory() + QLatin1String("/included/x.xml")));
    QCOMPARE(compact(preprocessor.document().documentElement()), QStringLiteral("<plain a=\"$(v)\"><p b=\"$(v)\"/></plain>"));
}

// A text nested past the reader's limit is refused as it is parsed, at its
// first element too deep; a tree deeper than the walk's own limit (as
// includes may make it) is walked to that limit only.
void TestXmlPP::deepNestingIsBounded()
{
    // The depth lies above both limits, the reader's 256 and the walk's 1024.
    const int depth = 2000;
    QString text;
    for (int i = 0; i < depth; ++i)
        text += QLatin1String("<a>");
    for (int i = 0; i < depth; ++i)
        text += QLatin1String("</a>");
    MacroTable table;
    XmlPP preprocessor(table);
    QString message;
    int line = 0;
    int column = 0;
    QVERIFY(!preprocessor.process(text, true, &message, &line, &column, QString()));
    QCOMPARE(message, xmlNestingMessage());
    QCOMPARE(line, 1);
    // Each start tag is three characters long, and 256 levels are accepted. The 257th tag ends at
    // column 257 * 3 = 771, where the error is reported.
    QCOMPARE(column, 257 * 3);

    // The tree is built node by node because the reader would refuse it as text. appendChild()
    // returns the new child, so each pass goes one level down.
    QDomDocument document(QStringLiteral("deep"));
    QDomNode parent = document;
    for (int i = 0; i < depth; ++i)
        parent = parent.appendChild(document.createElement(QStringLiteral("a")));
    MacroMap variables;
    preprocessor.processConditionals(document, QString(), variables, true);
    // One message is expected for the whole tree, although 976 levels lie below the limit.
    QCOMPARE(logLines(), QStringList{"error: XmlPP::processConditionals(): elements nested more than 1024 levels deep "
                                     "are not preprocessed"});
}

void TestXmlPP::unopenableFile()
{
    MacroTable table;
    XmlPP preprocessor(table);
    // The odd starting numbers show that a file that cannot be opened leaves both untouched. A
    // caller must preset them to tell this failure from a parse error with a position.
    int line = 77, column = 88;
    QVERIFY(!preprocessor.processFile(dataDirectory() + QLatin1String("/absent.xml"), QString(), true, &line, &column));
    QCOMPARE(line, 77);
    QCOMPARE(column, 88);
}

void TestXmlPP::defaultVariables()
{
    MacroTable table;
    const XmlPP before(table);
    QCOMPARE(before.variable(QStringLiteral("ide")), QStringLiteral("Lumora"));
    QCOMPARE(before.variable(QStringLiteral("ide_owner")), QStringLiteral("Tessary Systems"));
    QCOMPARE(before.variable(QStringLiteral("ide_product_generic_name")), QStringLiteral("Tessary for ARM"));
    QCOMPARE(before.variable(QStringLiteral("ide_major_version")), QStringLiteral("5"));
    QCOMPARE(before.variable(QStringLiteral("ide_minor_version")), QStringLiteral("3"));
    QCOMPARE(before.variable(QStringLiteral("ide_revision")), QStringLiteral("0"));
    QCOMPARE(before.variable(QStringLiteral("platform")), QStringLiteral("ARM"));
    QCOMPARE(before.variable(QStringLiteral("release")), QStringLiteral("5.3"));
    QCOMPARE(before.variable(QStringLiteral("host_os")), QStringLiteral("linux"));
    QCOMPARE(before.variable(QStringLiteral("build")), QStringLiteral("RELEASE"));
    QCOMPARE(before.variable(QStringLiteral("host")), QStringLiteral("UNIX"));
    // Eleven names are checked above and ide_branding below, so one more is counted here without
    // being named. A new default variable needs this number raised.
    QCOMPARE(before.variables().size(), 13);

    // Defaults are shared by the class and taken over when an XmlPP is made: "before" keeps the
    // old value and "after" gets the new one.
    XmlPP::setDefaultVariable(QStringLiteral("ide_branding"), QStringLiteral("Lumora Special"));
    const XmlPP after(table);
    QCOMPARE(after.variable(QStringLiteral("ide_branding")), QStringLiteral("Lumora Special"));
    QCOMPARE(before.variable(QStringLiteral("ide_branding")), QStringLiteral("Lumora for ARM"));
    // The default outlives this test, so the old value is put back for preprocessors made later.
    XmlPP::setDefaultVariable(QStringLiteral("ide_branding"), QStringLiteral("Lumora for ARM"));
}

void TestXmlPP::entitiesAreAccepted()
{
    MacroTable table;
    XmlPP preprocessor(table);
    int line = 0, column = 0;
    QVERIFY(preprocessor.processFile(dataDirectory() + QLatin1String("/entities.xml"), QString(), false, &line, &column));
    const QDomElement root = preprocessor.document().documentElement();
    QCOMPARE(root.attribute(QStringLiteral("title")), QStringLiteral("a\u00a0b"));
    // compact() starts at the first child and so joins the text of all siblings. The nbsp at the
    // end is plain characters, not a decoded entity.
    QCOMPARE(compact(root.firstChild()), QStringLiteral("x\u00b7y \u00a9 declared &&nbsp;"));
}

// Named HTML entities become numeric references, which an XML parser accepts without a
// declaration; whatever else the text holds must come back unchanged.
void TestXmlPP::entityReplacement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("none") << "<a>x</a>" << "<a>x</a>";
    QTest::newRow("predefined stay") << "&amp;&lt;&gt;&quot;&apos;&#65;" << "&amp;&lt;&gt;&quot;&apos;&#65;";
    // The numbers are decimal code points: U+00A0 is 160, U+00B7 is 183 and U+20AC is 8364.
    QTest::newRow("html") << "&nbsp;&middot;&euro;" << "&#160;&#183;&#8364;";
    QTest::newRow("unknown stays") << "&bogus;" << "&bogus;";
    QTest::newRow("no semicolon") << "&nbsp x" << "&nbsp x";
    // Comments and CDATA sections are copied as they stand and replacement resumes behind them. A
    // comment that never closes therefore shields the rest of the text.
    QTest::newRow("comment") << "<!--&nbsp;-->&nbsp;" << "<!--&nbsp;-->&#160;";
    QTest::newRow("cdata") << "<![CDATA[&nbsp;]]>&nbsp;" << "<![CDATA[&nbsp;]]>&#160;";
    QTest::newRow("unclosed comment") << "<!--&nbsp;" << "<!--&nbsp;";
    // An entity the document declares itself stays by name, so its own meaning ("x" here) is not
    // overridden.
    QTest::newRow("declared") << "<!DOCTYPE r [<!ENTITY nbsp \"x\">]>&nbsp;" << "<!DOCTYPE r [<!ENTITY nbsp \"x\">]>&nbsp;";
    QTest::newRow("lone ampersand at end") << "a&" << "a&";
}

void TestXmlPP::entityReplacement()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(replaceHtmlEntities(text), result);
}

void TestXmlPP::processFromDevice()
{
    MacroTable table;
    XmlPP preprocessor(table);
    QBuffer buffer;
    // The data is set before open(), because QBuffer ignores setData() while it is open. The ifdef
    // holds as "ide" is a default variable.
    buffer.setData("<r><ifdef name=\"ide\"><a/></ifdef></r>");
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(preprocessor.process(buffer, false, nullptr, nullptr, nullptr, QString()));
    QCOMPARE(preprocessor.document().documentElement().firstChildElement().tagName(), QStringLiteral("a"));
}

// This main creates a QCoreApplication without a GUI. The class with Q_OBJECT is defined in this
// source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestXmlPP)
#include "tst_xmlpp.moc"
