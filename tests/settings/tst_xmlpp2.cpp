/*
 * Checks the preprocessor that works on a document's own XMLNode tree while it is loaded. Tests
 * load a file or a text through a RecordingDocument, then compare compact() of its root with a
 * one-line tree and its recorded warnings with the expected messages. Besides the directives
 * themselves they cover the limits that end runaway includes, puts, loops and nesting, the strict
 * mode in which a failed include fails the load, and what a document keeps from one load to the
 * next. The last test swaps the process-wide evaluator factory for a counting one and puts it
 * back.
 */
#include "diagnosticsfixture.h"
#include "settings/macros/expressionevaluator.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/xmlpp2.h"

#include <QTest>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Elements with their attributes (in the model's order) and character data;
// no layout, so expected trees fit on one line.
QString compact(const XMLNode *node)
{
    QString out;
    // The loop covers the node and its later siblings, and a null pointer gives an empty string,
    // so an unset root can be passed in.
    for (; node; node = node->nextSibling()) {
        if (node->type() == XMLNode::Data) {
            // The type check above makes this cast valid. Names, values and text are held as UTF-8
            // bytes and decoded here.
            out += QString::fromUtf8(static_cast<const XMLData *>(node)->text());
            continue;
        }
        if (!node->isElement())
            continue;
        const auto *element = static_cast<const XMLElement *>(node);
        out += u'<' + QString::fromUtf8(element->name());
        for (const auto &[name, value] : element->attributes())
            out += QStringLiteral(" %1=\"%2\"").arg(QString::fromUtf8(name), QString::fromUtf8(value));
        if (element->firstChild())
            out += u'>' + compact(element->firstChild()) + QStringLiteral("</%1>").arg(QString::fromUtf8(element->name()));
        else
            out += QStringLiteral("/>");
    }
    return out;
}

QString dataDirectory()
{
    return QStringLiteral(TESSARY_TEST_DATA "/xmlpp2");
}

// Expected messages carry @DATA because the data folder is known only from the build; this puts
// the real path in.
QStringList withDataDirectory(QStringList texts)
{
    for (QString &text : texts)
        text.replace(QLatin1String("@DATA"), dataDirectory());
    return texts;
}

// Expected as the first warning of the "for" row. It is a fixed text showing a well-formed loop,
// whereas the "stopped" warnings quote the attributes of the loop concerned.
const QString forUsage = QStringLiteral("XmlPP::processConditionals(): <for index=\"i\" start=\"0\" end=\"32\" incr=\"1\">");

// The installed evaluator, counted as it is made.
ExpressionEvaluatorFactory realFactory = nullptr;
// Counts calls of countedEvaluator(); the test sets it back to zero for each row.
int evaluatorsMade = 0;

// Stands in for the installed factory and hands on to it, so results stay real while the calls are
// counted. realFactory must be set before this is installed, as it starts out null.
std::unique_ptr<ExpressionEvaluator> countedEvaluator()
{
    ++evaluatorsMade;
    return realFactory();
}

} // namespace

// There is no init() or cleanup(): each test makes its own table and document, and the one
// process-wide change, the evaluator factory, is undone by the test that makes it.
class TestXmlPP2 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void directives_data();
    void directives();
    void includeOfTheRoot();
    void selfIncludeStops();
    void selfPutStops();
    void longLoopStops();
    void unreadableFileIsNotPreprocessed();
    void failedIncludeFailsAWholeDocument_data();
    void failedIncludeFailsAWholeDocument();
    void preprocessedText();
    void fragmentsOutliveTheWalk();
    void deepNestingIsBounded();
    void oneEvaluatorPerDocument_data();
    void oneEvaluatorPerDocument();
};

// Each row gives a data file, the expand flag, the macros of the load, the expected tree and the
// warnings in the order they are raised. Attributes must stand in the model's order here, since
// this compact() does not sort them.
void TestXmlPP2::directives_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QString>("macros");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("if and ifnot")
        << "if.xml" << false << QString()
        << "<root><a/><c/><e/><if colour=\"red\" other=\"1\"><f/></if></root>"
        << QStringList{"XmlPP::processConditionals(): one condition required for <if[not]>"};
    // A directive whose condition holds is replaced by its children, and one whose condition fails
    // goes away with them, so neither leaves a trace of itself in the tree.
    QTest::newRow("ifdef and ifndef") << "ifdef.xml" << false << QString() << "<root><a/><d/></root>" << QStringList();
    QTest::newRow("ifex") << "ifex.xml" << false << QString() << "<root><a/><ifex><e/></ifex></root>"
                          << QStringList();
    QTest::newRow("switch") << "switch.xml" << false << QString() << "<root><b/><d2/></root>" << QStringList();
    QTest::newRow("include")
        << "include.xml" << false << QString()
        << "<root><x/><y/><plain a=\"$(v)\"><p b=\"$(v)\"/></plain><p b=\"$(v)\"/>"
           "<plain a=\"7\" id=\"i1\"><p b=\"7\"/></plain><plain a=\"$(v)\"><p b=\"$(v)\"/></plain>"
           "<include filename=\"included/missing.xml\"><kept/></include><include><nofile/></include>"
           "<include filename=\"included/broken.xml\"/><include filename=\"included/empty.xml\"/></root>"
        << withDataDirectory(
               {"XmlPP::processConditionals(): error \"couldn't read @DATA/included/missing.xml\" in include file "
                "@DATA/included/missing.xml line:0",
                "XmlPP::processConditionals(): missing filename in <include>",
                // A parse that ends without a root counts as empty, whatever the parser said.
                "XmlPP::processConditionals(): error: include file '@DATA/included/broken.xml' is empty",
                "XmlPP::processConditionals(): error: include file '@DATA/included/empty.xml' is empty"});
    // A reference that finds no value is left as written, such as $(bad), or $(inner) behind the
    // scope element. Faulty defines warn and vanish from the tree.
    QTest::newRow("define")
        << "define.xml" << true << QString()
        << "<root><e v=\"x\"/><n b=\"$(bad)\" h=\"0xFF\" s=\"16\"/><scope/><o i=\"$(inner)\"/><p i=\"1\"/>"
           "<q i=\"$(inif)\"/></root>"
        << QStringList{"XmlPP::processConditionals(): missing name in <define>",
                       "XmlPP::processConditionals(): missing value or expression in <define>"};
    // With the flag off, expansion applies within the inner element and to what it holds. The same
    // kind of reference before and after it, $(a), stays as text.
    QTest::newRow("define with expand_macros")
        << "define_expand.xml" << false << QString()
        << "<root><x v=\"$(a)\"/><inner><y v=\"2\"/><z><w v=\"12\"/></z></inner><after v=\"$(a)\"/></root>"
        << QStringList();
    // In the first loop n runs 0, 1, 2 while p is 256 + 4 * n, giving 256, 260 and 264, and q is
    // the same in hexadecimal. Arithmetic is unsigned with 32 bits: one past 4294967295 is 0. The
    // loop over w gives copies for 0xFFFFFFF0 and 0xFFFFFFF8; adding 8 once more would pass 32
    // bits, so it stops there with a warning and keeps those two copies.
    QTest::newRow("for")
        << "for.xml" << false << QString()
        << "<root><r a=\"A\" h=\"0x0\" n=\"0\" o=\"$(other)\" p=\"256\" q=\"0x100\"/>"
           "<r a=\"B\" h=\"0x1\" n=\"1\" o=\"$(other)\" p=\"260\" q=\"0x104\"/>"
           "<r a=\"C\" h=\"0x2\" n=\"2\" o=\"$(other)\" p=\"264\" q=\"0x108\"/>"
           "<v i=\"0xFFFFFFF0\"/><v i=\"0xFFFFFFF8\"/><z p=\"4294967295\"/><z p=\"0\"/></root>"
        << QStringList{forUsage,
                       "XmlPP::processConditionals(): <for index=\"m\" start=\"0\" end=\"3\" incr=\"0\"> stopped: "
                       "the index never reaches the end",
                       "XmlPP::processConditionals(): <for index=\"w\" start=\"0xFFFFFFF0\" end=\"0xFFFFFFFF\" "
                       "incr=\"8\"> stopped: the index wraps around 32 bits"};
    // The last list changes fastest: x,y with 1,2 gives x1, x2, y1, y2, and n numbers the
    // combinations from 0. An exclusion that matches no entry only warns.
    QTest::newRow("foreach")
        << "foreach.xml" << false << QString()
        << "<root><c n=\"0\" v=\"x1\"/><c n=\"1\" v=\"x2\"/><c n=\"2\" v=\"y1\"/><c n=\"3\" v=\"y2\"/>"
           "<d v=\"xx\"/><d v=\"xw\"/><d v=\"yx\"/><d v=\"yw\"/><e v=\"p\"/><e v=\"q,rs\"/>"
           "<f v=\"one\"/><f v=\"two\"/><g n=\"0\"/></root>"
        << QStringList{"XmlPP::processConditionals(): exclude_entries cannot find entry named zz"};
    // A put that finds no definition of its name stays as an element and warns. An xmldef without
    // a name is left in the tree too.
    QTest::newRow("xmldef and xmlput")
        << "xmlput.xml" << false << QString()
        << "<root><xmlput name=\"frag\"/><a v=\"$(p)\"/><b/><a v=\"1\"/><b/><xmldef><kept/></xmldef></root>"
        << QStringList{"XmlPP::processConditionals(): xmlput cannot fine xmldef named frag"};
    // The first row's file again, now with colour=blue given to the load: tree and warning must
    // come out the same.
    QTest::newRow("macros of the load") << "if.xml" << false << "colour=blue"
                                        << "<root><a/><c/><e/><if colour=\"red\" other=\"1\"><f/></if></root>"
                                        << QStringList{"XmlPP::processConditionals(): one condition required for "
                                                       "<if[not]>"};
}

void TestXmlPP2::directives()
{
    QFETCH(QString, file);
    QFETCH(bool, expand);
    QFETCH(QString, macros);
    QFETCH(QString, tree);
    QFETCH(QStringList, warnings);

    MacroTable table;
    table.setSystemMacro(QStringLiteral("XmlppIncludes"), dataDirectory() + QLatin1String("/included"));
    // The document is declared after the table it is built on, so it is destroyed first.
    RecordingDocument document(table);
    QVERIFY(document.loadPreprocessed(dataDirectory() + u'/' + file, macros, expand));
    QCOMPARE(compact(document.root()), tree);
    // The lists are compared whole, so a warning that is extra, missing or out of order fails the
    // row.
    QCOMPARE(document.warnings, warnings);
}

void TestXmlPP2::includeOfTheRoot()
{
    // The outer file is written at run time because it names the included file by its full path,
    // which a fixed data file could not know.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QFile outer(directory.filePath(QStringLiteral("outer.xml")));
    QVERIFY(outer.open(QIODevice::WriteOnly));
    outer.write("<include filename=\"" + dataDirectory().toUtf8() + "/included/envelope.xml\"/>");
    // Closing writes out what QFile still buffers; the load below opens the file by name and would
    // otherwise find it short.
    outer.close();
    MacroTable table;
    RecordingDocument document(table);
    QVERIFY(document.loadPreprocessed(outer.fileName(), QString(), false));
    // The envelope cannot be unwrapped at the top: it stays the root.
    QCOMPARE(compact(document.root()), QStringLiteral("<envelope><x/><y/></envelope>"));
    QVERIFY(document.warnings.isEmpty());
}

void TestXmlPP2::selfIncludeStops()
{
    MacroTable table;
    RecordingDocument document(table);
    QVERIFY(document.loadPreprocessed(dataDirectory() + QLatin1String("/included/self.xml"), QString(), false));
    QCOMPARE(document.warnings,
             withDataDirectory({"XmlPP::processConditionals(): error: include file '@DATA/included/self.xml' is "
                                "nested more than 32 levels deep (does it include itself?)"}));
    // 32 inclusions, then the include stays as an ordinary element.
    QString expected = QStringLiteral("<include filename=\"self.xml\"/>");
    // The outer file supplies one root and the 32 inclusions supply the rest, hence 33 passes.
    for (int i = 0; i < 33; ++i)
        expected = QStringLiteral("<root>") + expected + QStringLiteral("</root>");
    QCOMPARE(compact(document.root()), expected);
}

void TestXmlPP2::selfPutStops()
{
    MacroTable table;
    RecordingDocument document(table);
    QVERIFY(document.loadPreprocessed(dataDirectory() + QLatin1String("/xmlput_self.xml"), QString(), false));
    QCOMPARE(document.warnings, QStringList{"XmlPP::processConditionals(): xmlput of xmldef named r is nested more "
                                            "than 32 levels deep (does it put itself?)"});
    QString expected = QStringLiteral("<xmlput name=\"r\"/>");
    // The definition holds an x element with another put of r inside. Each of the 32 permitted
    // puts adds one x; the next stays as an element. The document has no x of its own, so the
    // count is 32 here, not 33 as with the file that includes itself.
    for (int i = 0; i < 32; ++i)
        expected = QStringLiteral("<x>") + expected + QStringLiteral("</x>");
    QCOMPARE(compact(document.root()), QStringLiteral("<root>") + expected + QStringLiteral("</root>"));
}

void TestXmlPP2::longLoopStops()
{
    MacroTable table;
    RecordingDocument document(table);
    // This loop would run 2147483647 times, far over the limit of 65536. The root ends up empty: a
    // loop stopped for its length leaves none of its copies behind.
    QVERIFY(document.loadPreprocessedText("<root><for index=\"i\" start=\"0\" end=\"0x7FFFFFFF\" incr=\"1\"><a/></for></root>",
                                          QString(), false));
    QCOMPARE(compact(document.root()), QStringLiteral("<root/>"));
    QCOMPARE(document.warnings, QStringList{"XmlPP::processConditionals(): <for index=\"i\" start=\"0\" "
                                            "end=\"0x7FFFFFFF\" incr=\"1\"> stopped: more than 65536 iterations"});
    // The same document is used again, so the first warning is removed to let the next comparison
    // see only the new one.
    document.warnings.clear();
    // Four lists of 17 entries make 17 * 17 * 17 * 17 = 83521 combinations, over the limit; lists
    // of 16 would make exactly 65536. No single list is long, so it is the product that has to be
    // checked.
    QVERIFY(document.loadPreprocessedText("<root><foreach a=\"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\" "
                                          "b=\"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\" "
                                          "c=\"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\" "
                                          "d=\"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\"><e/></foreach></root>",
                                          QString(), false));
    QCOMPARE(compact(document.root()), QStringLiteral("<root/>"));
    QCOMPARE(document.warnings,
             QStringList{"XmlPP::processConditionals(): <foreach> stopped: more than 65536 combinations"});
}

void TestXmlPP2::unreadableFileIsNotPreprocessed()
{
    MacroTable table;
    RecordingDocument document(table);
    QVERIFY(!document.loadPreprocessed(dataDirectory() + QLatin1String("/absent.xml"), QString(), false));
    // After a failed read the document has no root, so a caller must look at the result before
    // using it.
    QVERIFY(!document.root());
}

// A document that needs whole documents fails its load on an include that
// fails, the first failure named; what it includes is read as it is (a
// second top-level element, a pipe, a device refused at once). The
// forgiving document keeps the include as an element and loads.
void TestXmlPP2::failedIncludeFailsAWholeDocument_data()
{
    QTest::addColumn<QByteArray>("include"); // the include element of the outer file
    QTest::addColumn<QString>("failure");    // @DIR: the temporary folder
    QTest::addColumn<bool>("forgivingReads"); // a forgiving document may try it too (no pipe, no device)
    QTest::newRow("missing file")
        << QByteArray("<include filename=\"missing.xml\"/>")
        << "XmlPP::processConditionals(): error \"couldn't read @DIR/missing.xml: No such file or directory\" in "
           "include file @DIR/missing.xml line:0" << true;
    QTest::newRow("no file name") << QByteArray("<include/>")
                                  << "XmlPP::processConditionals(): missing filename in <include>" << true;
    QTest::newRow("cut short")
        << QByteArray("<include filename=\"cut.xml\"/>")
        << "XmlPP::processConditionals(): error \"the document ends inside <projects>, opened on line 1\" in "
           "include file @DIR/cut.xml line:1" << true;
    QTest::newRow("two top-level elements")
        << QByteArray("<include filename=\"both.xml\"/>")
        << "XmlPP::processConditionals(): error \"a second top-level element <projects>\" in include file "
           "@DIR/both.xml line:1" << true;
    // Opening a pipe for reading waits until something writes to it, and nothing does here. The
    // strict document must refuse it by its file type, and the forgiving one is not tried, or the
    // test could hang.
    QTest::newRow("named pipe")
        << QByteArray("<include filename=\"fifo.xml\"/>")
        << "XmlPP::processConditionals(): error \"couldn't read @DIR/fifo.xml: not a regular file\" in include "
           "file @DIR/fifo.xml line:0" << false;
    // This device never reports an end, so reading it whole would not finish. It is refused as the
    // pipe is, and kept from the forgiving document for the same reason.
    QTest::newRow("/dev/zero")
        << QByteArray("<include filename=\"/dev/zero\"/>")
        << "XmlPP::processConditionals(): error \"couldn't read /dev/zero: not a regular file\" in include file "
           "/dev/zero line:0" << false;
    // The name is that of the outer file itself. Reaching the nesting limit counts as an include
    // failure too, not just as a warning.
    QTest::newRow("includes itself")
        << QByteArray("<include filename=\"outer.xml\"/>")
        << "XmlPP::processConditionals(): error: include file '@DIR/outer.xml' is nested more than 32 levels deep "
           "(does it include itself?)" << true;
}

void TestXmlPP2::failedIncludeFailsAWholeDocument()
{
    QFETCH(QByteArray, include);
    QFETCH(QString, failure);
    QFETCH(bool, forgivingReads);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // Returns false when the file cannot be opened or the write falls short. The QFile is
    // destroyed on return, which closes it, so the text is on disk before a load starts.
    const auto write = [&directory](const char *name, const QByteArray &text) {
        QFile file(directory.filePath(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // The include under test comes first and a good one follows it, so the test can tell whether
    // the walk goes on after the failure.
    QVERIFY(write("outer.xml", "<projects>" + include + "<include filename=\"plain.xml\"/></projects>\n"));
    QVERIFY(write("plain.xml", "<plain/>\n"));
    QVERIFY(write("cut.xml", "<projects>\n  <project/>\n"));
    QVERIFY(write("both.xml", "<projects/>\n<projects/>\n"));
    // mkfifo() is a POSIX call that takes a path in the file system's encoding and returns 0 on
    // success. The pipe is made for each row, though only one row names it.
    QCOMPARE(::mkfifo(QFile::encodeName(directory.filePath(QStringLiteral("fifo.xml"))).constData(), 0600), 0);
    // The folder is made anew for each row, so its path can be filled in only here and not where
    // the rows are built.
    failure.replace(QLatin1String("@DIR"), directory.path());
    const QString outer = directory.filePath(QStringLiteral("outer.xml"));

    MacroTable table;
    RecordingDocument whole(table);
    whole.setRequireWholeDocument(true);
    // The load reports failure but leaves the tree in place, which the check for the plain element
    // relies on.
    QVERIFY(!whole.loadPreprocessed(outer, QString(), false));
    QCOMPARE(whole.includeFailure(), failure);
    // value(0) gives an empty string when there are no warnings, so the comparison fails cleanly
    // instead of reading past the list. The failure must be the first warning, which matches
    // includeFailure() naming the first one.
    QCOMPARE(whole.warnings.value(0), failure);
    // The walk went on: the next include was read.
    QVERIFY(compact(whole.root()).contains(QLatin1String("<plain/>")));

    // Without the strict setting, the same outer file loads despite the failed include.
    if (forgivingReads) {
        RecordingDocument forgiving(table);
        QVERIFY(forgiving.loadPreprocessed(outer, QString(), false));
    }
    // A later load starts afresh.
    QVERIFY(whole.loadPreprocessedText("<projects/>", QString(), false));
    // A failure belongs to one load: the next one clears it, while the strict setting stays on the
    // document.
    QVERIFY(whole.includeFailure().isEmpty());
}

void TestXmlPP2::preprocessedText()
{
    MacroTable table;
    RecordingDocument document(table);
    // A is defined by the load's macros, so the ifdef gives way to its child, and with the flag on
    // $(A) becomes 1.
    QVERIFY(document.loadPreprocessedText("<r><ifdef name=\"A\"><a v=\"$(A)\"/></ifdef></r>", QStringLiteral("A=1;B=2"),
                                          true));
    QCOMPARE(compact(document.root()), QStringLiteral("<r><a v=\"1\"/></r>"));
    // Text that is not well formed fails the load even without the strict setting.
    QVERIFY(!document.loadPreprocessedText("<r><a></r>", QString(), true));
}

void TestXmlPP2::fragmentsOutliveTheWalk()
{
    MacroTable table;
    RecordingDocument document(table);
    QVERIFY(document.loadPreprocessedText("<r><xmldef name=\"f\"><a/></xmldef><xmldef name=\"f\"><b/></xmldef></r>",
                                          QString(), false));
    // Two definitions of f leave one entry, since the later replaces the earlier. The size is
    // given as size_t because QCOMPARE wants both sides to have the same type.
    QCOMPARE(document.definitions().size(), size_t(1));
    // The document owns the fragment and get() only lends the pointer. What is stored is the
    // xmldef element itself with its children; a put inserts just the children, as the last check
    // shows.
    QCOMPARE(compact(document.definitions().at(QStringLiteral("f")).get()),
             QStringLiteral("<xmldef name=\"f\"><b/></xmldef>"));
    // A later load of the same document still finds the fragment.
    QVERIFY(document.loadPreprocessedText("<r><xmlput name=\"f\"/></r>", QString(), false));
    QCOMPARE(compact(document.root()), QStringLiteral("<r><b/></r>"));
}

void TestXmlPP2::deepNestingIsBounded()
{
    const int depth = 2000;
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    // The directive sits at level 2001, far below the point where the walk ends, so the test
    // covers a tree that still has work in it.
    text += "<ifdef name=\"x\"/>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    MacroTable table;
    RecordingDocument document(table);
    // The load succeeds with only a warning, whereas XmlPP refuses a text of this depth while
    // parsing.
    QVERIFY(document.loadPreprocessedText(text, QString(), true));
    QCOMPARE(document.warnings, QStringList{"XmlPP::processConditionals(): elements nested more than 1024 levels deep "
                                            "are not preprocessed"});
}

void TestXmlPP2::oneEvaluatorPerDocument_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tree");
    // The third define uses the first: a is 2*8 = 16, so $(a)+1 gives 17. The hex form turns 255
    // into 0xFF.
    QTest::newRow("defines") << QByteArray("<r><define name=\"a\" expression=\"2*8\"/>"
                                           "<define name=\"b\" hex_expression=\"255\"/>"
                                           "<define name=\"c\" expression=\"$(a)+1\"/><x v=\"$(a) $(b) $(c)\"/></r>")
                             << QStringLiteral("<r><x v=\"16 0xFF 17\"/></r>");
    // The end of a loop is exclusive, so i takes 0 and 1. The define is evaluated again in each
    // pass, giving d the values 0 and 3.
    QTest::newRow("ifex, for and define")
        << QByteArray("<r><ifex expression=\"1 < 2\"><y/></ifex><ifex expression=\"2 < 1\"><n/></ifex>"
                      "<for index=\"i\" start=\"0\" end=\"2\" incr=\"1\"><define name=\"d\" expression=\"$(i)*3\"/>"
                      "<z v=\"$(d)\"/></for></r>")
        << QStringLiteral("<r><y/><z v=\"0\"/><z v=\"3\"/></r>");
}

// Making an evaluator builds its lexer, which costs far more than an
// evaluation: a document of many directives makes one.
void TestXmlPP2::oneEvaluatorPerDocument()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tree);
    // The installed factory is saved before it is replaced; countedEvaluator() calls it through
    // realFactory.
    realFactory = expressionEvaluatorFactory();
    setExpressionEvaluatorFactory(countedEvaluator);
    // QVERIFY and QCOMPARE leave the function when they fail. The guard puts the factory back on
    // each way out, so the next row does not save the counting one as the real one, which would
    // then call itself without end.
    const auto restore = qScopeGuard([] { setExpressionEvaluatorFactory(realFactory); });
    evaluatorsMade = 0;
    MacroTable table;
    RecordingDocument document(table);
    QVERIFY(document.loadPreprocessedText(text, QString(), true));
    QCOMPARE(compact(document.root()), tree);
    QVERIFY(document.warnings.isEmpty());
    // The first row evaluates three expressions and the second at least four, two in ifex and one
    // in each pass of the loop, yet a single evaluator must serve them.
    QCOMPARE(evaluatorsMade, 1);
}

// This main creates no application object, so tests added here cannot count on one or on its event
// loop. The moc output follows because the class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(TestXmlPP2)
#include "tst_xmlpp2.moc"
