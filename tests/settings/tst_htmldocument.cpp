/*
 * Checks reading XHTML into a DOM tree, writing it as HTML and filling page templates from it. The
 * early tests cover the free functions for loading, serialising, searching and writing; the later
 * ones drive HtmlTemplateDocument, which holds a current page and a template. instantiate() builds
 * the new page from the template, taking imported content from the page that was current before,
 * so text has to be set before that call. Expected results are compared as exact text, and saved
 * pages are also read by xmllint as an independent check.
 */
#include "settings/macros/htmldocument.h"
#include "settings/macros/htmltemplatedocument.h"
#include "support/diagnosticlog.h"
#include "support/hexception.h"

#include "filefixture.h"

#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QDomNode>

namespace {

// Adjacent string literals are merged by the compiler, so TESSARY_TEST_DATA must be defined as a
// quoted string.
QString dataFile(const QString &name)
{
    return QStringLiteral(TESSARY_TEST_DATA "/htmldocument/") + name;
}

// The document type line expected in front of a saved page that brings none of its own.
const char *const html401Line =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n";

} // namespace

class TestHtmlDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Unknown elements and directives make the preprocessor talk.
        setLogMask(0);
    }

    void outputKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // The start of the page is the same for all three kinds; only the last paragraph depends
        // on the kind chosen while loading.
        const QString head = QStringLiteral("<html><head><title>Kinds</title></head><body><p>all</p>");
        QTest::newRow("plain") << int(HtmlOutputPlain) << head + QStringLiteral("<p>plain</p></body></html>");
        QTest::newRow("print") << int(HtmlOutputPrint) << head + QStringLiteral("<p>print</p></body></html>");
        QTest::newRow("html") << int(HtmlOutputHtml) << head + QStringLiteral("<p>html</p></body></html>");
    }

    void outputKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // The file loader and setText() must select the same parts. An indent of -1 writes the
        // tree without adding line breaks.
        QCOMPARE(htmlText(loadXmlFile(dataFile(QStringLiteral("kinds.xhtml")), kind), -1), expected);
        HtmlTemplateDocument page;
        page.setText(QString::fromUtf8(readFile(dataFile(QStringLiteral("kinds.xhtml")))), kind);
        QCOMPARE(page.text(-1), expected);
    }

    void characters_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Characters outside ASCII become decimal references: U+00E9 is 233.
        QTest::newRow("e acute") << QStringLiteral("<p>caf\u00e9</p>") << QStringLiteral("<p>caf&#233;</p>");
        // The no-break space is the exception and is written by name, not as a number.
        QTest::newRow("no-break space") << QStringLiteral("<p>a\u00a0b</p>") << QStringLiteral("<p>a&nbsp;b</p>");
        // Named HTML entities are understood although the source declares none; the middle dot,
        // U+00B7, comes out as the number 183.
        QTest::newRow("named entity in the source")
            << QStringLiteral("<p>a&nbsp;b&middot;c</p>") << QStringLiteral("<p>a&nbsp;b&#183;c</p>");
        QTest::newRow("tab and line feed kept")
            << QStringLiteral("<pre>a\tb\nc</pre>") << QStringLiteral("<pre>a\tb\nc</pre>");
        // QString stores this character as two surrogates, which have to be combined: U+1F600 is
        // 128512. A reference for each half would be invalid.
        QTest::newRow("beyond the BMP, one reference")
            << QStringLiteral("<p>\U0001F600</p>") << QStringLiteral("<p>&#128512;</p>");
        QTest::newRow("euro in an attribute")
            << QStringLiteral("<p title=\"\u20ac 5\">x</p>") << QStringLiteral("<p title=\"&#8364; 5\">x</p>");
        QTest::newRow("markup characters escaped")
            << QStringLiteral("<p a=\"&quot;&lt;\">&lt;&amp;&gt;</p>")
            << QStringLiteral("<p a=\"&quot;&lt;\">&lt;&amp;&gt;</p>");
        // The text between the two elements is nothing but a blank; if the parser dropped it, the
        // words would run together.
        QTest::newRow("blank between inline elements")
            << QStringLiteral("<p><b>a</b> <i>b</i></p>") << QStringLiteral("<p><b>a</b> <i>b</i></p>");
        // Everything around the elements survives the round trip, including the internal subset.
        // CDATA content is not escaped, while the reference after it is resolved on reading and
        // written again.
        QTest::newRow("declaration, document type with subset, comment, CDATA")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e \"x\">]>"
                              "<!--c--><r><![CDATA[a<b]]>&#233;<?p d?></r>")
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e \"x\">]>"
                              "<!--c--><r><![CDATA[a<b]]>&#233;<?p d?></r>");
    }

    void characters()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(htmlText(loadXmlText(source, HtmlOutputPlain, QString()), -1), expected);
    }

    void indentedLayoutKeepsMixedContent()
    {
        const QDomDocument document = loadXmlText(
            QStringLiteral("<html><body><p>one <b>two</b> three</p><ul><li>x</li></ul></body></html>"),
            HtmlOutputHtml, QString());
        // The paragraph mixes text with an element, so it stays on one line, where added
        // whitespace would change what is displayed. The list holds only elements and is broken
        // up, with two blanks for each level.
        QCOMPARE(htmlText(document, 2), QStringLiteral("<html>\n"
                                                       "  <body>\n"
                                                       "    <p>one <b>two</b> three</p>\n"
                                                       "    <ul>\n"
                                                       "      <li>x</li>\n"
                                                       "    </ul>\n"
                                                       "  </body>\n"
                                                       "</html>\n"));
    }

    void writtenFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("indent");
        QTest::addColumn<QByteArray>("expected");
        // The added document type keeps its own line break even with an indent of -1, where the
        // rest of the page stays on one line.
        QTest::newRow("no document type: HTML 4.01 Strict first")
            << QStringLiteral("<html><head><title>T</title></head><body><p>caf\u00e9</p></body></html>") << -1
            << QByteArray(html401Line) + "<html><head><title>T</title></head><body><p>caf&#233;</p></body></html>";
        // The page's own document type suppresses the added line. Indent 0 breaks lines but puts
        // no blanks before them.
        QTest::newRow("own document type only")
            << QStringLiteral("<!DOCTYPE html><html><head><title>Own</title></head><body/></html>") << 0
            << QByteArray("<!DOCTYPE html>\n<html>\n<head>\n<title>Own</title>\n</head>\n<body/>\n</html>\n");
        QTest::newRow("blank between inline elements")
            << QStringLiteral("<html><head><title>B</title></head><body><p><b>a</b> <i>b</i></p></body></html>") << -1
            << QByteArray(html401Line) + "<html><head><title>B</title></head><body><p><b>a</b> <i>b</i></p></body></html>";
        // The paragraph opens on a line of its own, but its inline content stays together with the
        // blank in between, three blanks deep for its third level.
        QTest::newRow("blank between inline elements, indented")
            << QStringLiteral("<html><head><title>B</title></head><body><p><b>a</b> <i>b</i></p></body></html>") << 1
            << QByteArray(html401Line) + "<html>\n <head>\n  <title>B</title>\n </head>\n <body>\n  <p>\n"
                                         "   <b>a</b> <i>b</i>\n  </p>\n </body>\n</html>\n";
    }

    void writtenFile()
    {
        QFETCH(QString, source);
        QFETCH(int, indent);
        QFETCH(QByteArray, expected);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("page.html"));
        // The file exists beforehand, so saving must replace its contents and not append to them.
        QVERIFY(writeFile(path, "old contents"));
        HtmlTemplateDocument page;
        page.setText(source, HtmlOutputHtml);
        page.save(path, indent);
        QCOMPARE(readFile(path), expected);
        checkWithXmllint(path, page.title());
    }

    void unwritableFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a directory at the path") << QStringLiteral("dir");
        // This Linux device can be opened, but writes to it fail for lack of space. The failure
        // must be reported with the same message as a path that cannot be opened.
        QTest::newRow("a full device") << QStringLiteral("/dev/full");
    }

    void unwritableFile()
    {
        QFETCH(QString, target);
        QTemporaryDir directory;
        QString path = target;
        // An absolute target is used as it is; a relative one becomes a directory inside the
        // temporary one, which is what blocks the writing.
        if (!target.startsWith(u'/')) {
            path = directory.filePath(target);
            QVERIFY(QDir().mkdir(path));
        }
        const QDomDocument document = loadXmlText(QStringLiteral("<html/>"), HtmlOutputHtml, QString());
        QCOMPARE(thrownText([&] { writeHtmlFile(path, document, 0); }), QStringLiteral("cannot open ") + path);
        // The failed write must not have removed or replaced the directory that was in its way.
        if (!target.startsWith(u'/'))
            QVERIFY(QFileInfo(path).isDir());
    }

    void malformedText()
    {
        const QString text = QString::fromUtf8(readFile(dataFile(QStringLiteral("malformed.xhtml"))));
        QCOMPARE(thrownText([&] { loadXmlText(text, HtmlOutputPlain, QString()); }),
                 QStringLiteral("Cannot load xml string: Opening and ending tag mismatch. line: 2 column: 20"));
        // The same malformed content read as a file must report the same position, with the path
        // added to the message.
        const QString path = dataFile(QStringLiteral("malformed.xhtml"));
        QCOMPARE(thrownText([&] { loadXmlFile(path, HtmlOutputHtml); }),
                 QStringLiteral("Cannot load xml file: ") + path
                     + QStringLiteral(" - Opening and ending tag mismatch. line: 2 column: 20"));
        // Empty text is an error and not an empty document.
        QCOMPARE(thrownText([&] { loadXmlText(QString(), HtmlOutputPlain, QString()); }),
                 QStringLiteral("Cannot load xml string: Premature end of document. line: 1 column: 0"));
        // A missing file has its own message, distinct from those for content that does not parse.
        QCOMPARE(thrownText([&] { loadXmlFile(dataFile(QStringLiteral("missing.xhtml")), 0); }),
                 QStringLiteral("cannot open xml file ") + dataFile(QStringLiteral("missing.xhtml")));
        HtmlTemplateDocument page;
        page.setText(QStringLiteral("<p>kept</p>"), HtmlOutputPlain);
        // A failed setText() must leave the earlier page in place, so the new text has to be
        // parsed before the current one is given up.
        QVERIFY(thrownText([&] { page.setText(text, HtmlOutputPlain); }).startsWith(QLatin1String("Cannot load")));
        QCOMPARE(page.text(-1), QStringLiteral("<p>kept</p>"));
    }

    void findElement_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // the "n" attribute of the match; empty: none
        // <r n="r"><a n="a1" id="1"><b n="b1" id="2"/></a><b n="b2" id="3"/><a n="a2" id="4"/></r>
        QTest::newRow("from the document, any b") << QString() << "b" << QString() << "b1";
        // The value is compared with the id attribute: b1 has id 2 and is passed over, b2 has id 3
        // and matches.
        QTest::newRow("by attribute") << QString() << "b" << "3" << "b2";
        QTest::newRow("the start itself") << "a1" << "a" << QString() << "a1";
        // The search goes on to later siblings but not back to earlier ones: from b2 it finds a2,
        // not a1.
        QTest::newRow("following siblings") << "b2" << "a" << QString() << "a2";
        // The wanted b2 is a sibling of b1's parent, which the search does not reach, so it
        // reports no match.
        QTest::newRow("never above the start's parent") << "b1" << "b" << "3" << QString();
        QTest::newRow("no such element") << QString() << "c" << QString() << QString();
    }

    void findElement()
    {
        QFETCH(QString, start);
        QFETCH(QString, tag);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QDomDocument document = loadXmlText(
            QStringLiteral("<r n=\"r\"><a n=\"a1\" id=\"1\"><b n=\"b1\" id=\"2\"/></a><b n=\"b2\" id=\"3\"/>"
                           "<a n=\"a2\" id=\"4\"/></r>"),
            HtmlOutputPlain, QString());
        QDomNode first = document;
        // The start node is looked up by its n attribute, and its tag is the first letter of that
        // value, so a1 is an a element. New rows must keep to this naming.
        if (!start.isEmpty())
            QVERIFY(findDomElement(document, start.left(1), QStringLiteral("n"), start, first));
        // Preset to the root element so that a failed search can be seen to leave its output
        // alone: the n attribute then still reads r.
        QDomNode found = document.documentElement();
        const bool ok = findDomElement(first, tag, QStringLiteral("id"), value, found);
        QCOMPARE(ok, !expected.isEmpty());
        QCOMPARE(found.toElement().attribute(QStringLiteral("n")), expected.isEmpty() ? QStringLiteral("r") : expected);
    }

    void instantiate_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("previousText"); // empty: nothing loaded before
        QTest::addColumn<QString>("expected");
        // The children of the matching element take the import's place, blanks included, while the
        // div around them is left behind.
        QTest::newRow("found in the previous page")
            << "<body><h1>T</h1><import element_type=\"div\" attribute_name=\"id\" attribute_value=\"content\"/></body>"
            << "<body><div id=\"content\"><p>old</p> <p>two</p></div></body>"
            << "<body><h1>T</h1><p>old</p> <p>two</p></body>";
        // Both documents contain a match. The previous page is searched first, so its text is
        // inserted and the template's own div stays where it was.
        QTest::newRow("previous page before the template")
            << "<body><div id=\"c\">template</div><import element_type=\"div\" attribute_name=\"id\" attribute_value=\"c\"/></body>"
            << "<body><div id=\"c\">previous</div></body>"
            << "<body><div id=\"c\">template</div>previous</body>";
        // With no previous page, the match comes from the template itself. Its children move to
        // the import's place and the emptied div goes, which is why the rule now comes first.
        QTest::newRow("found only in the template: children moved, element removed")
            << "<body><div id=\"c\"><p>x</p><p>y</p></div><hr/><import element_type=\"div\" attribute_name=\"id\" attribute_value=\"c\"/></body>"
            << QString() << "<body><hr/><p>x</p><p>y</p></body>";
        QTest::newRow("import_root moves the element itself")
            << "<body><import element_type=\"div\" attribute_name=\"id\" attribute_value=\"c\" import_root=\"1\"/></body>"
            << "<body><div id=\"c\"><p>old</p></div></body>" << "<body><div id=\"c\"><p>old</p></div></body>";
        // An empty attribute value accepts whichever element of the type comes first, here n1. The
        // yes shows that 1 is not the only value that turns import_root on.
        QTest::newRow("any element of the type when the value is empty")
            << "<body><import element_type=\"nav\" attribute_name=\"id\" attribute_value=\"\" import_root=\"yes\"/></body>"
            << "<body><nav id=\"n1\"/><nav id=\"n2\"/></body>" << "<body><nav id=\"n1\"/></body>";
        // An import without a match leaves nothing behind, not even the content written inside it.
        QTest::newRow("not found: removed with its children")
            << "<body><p>a</p><import element_type=\"nav\" attribute_name=\"id\" attribute_value=\"x\"><p>inner</p></import><p>b</p></body>"
            << "<body/>" << "<body><p>a</p><p>b</p></body>";
        // With no attribute to compare, the import is the first element of its own type. It must
        // simply disappear instead of being replaced by itself.
        QTest::newRow("the import finds itself")
            << "<body><p>a</p><import element_type=\"import\" attribute_name=\"\" attribute_value=\"\"/></body>"
            << QString() << "<body><p>a</p></body>";
        // An element cannot be moved into its own descendant, so when the match encloses the
        // import, only the import is removed and the div keeps its other content.
        QTest::newRow("the import finds its ancestor")
            << "<body><div id=\"a\"><import element_type=\"div\" attribute_name=\"id\" attribute_value=\"a\"/><p>k</p></div></body>"
            << QString() << "<body><div id=\"a\"><p>k</p></div></body>";
        QTest::newRow("the import finds its ancestor, as root")
            << "<body><div id=\"a\"><import element_type=\"body\" attribute_name=\"\" attribute_value=\"\" import_root=\"1\"/>k</div></body>"
            << QString() << "<body><div id=\"a\">k</div></body>";
        // An import that arrives with content from the previous page stays as an ordinary element,
        // and the paragraph it asks for is not inserted. Its attributes come out in name order
        // here.
        QTest::newRow("content of the previous page is not searched for imports")
            << "<body><import element_type=\"div\" attribute_name=\"id\" attribute_value=\"c\"/></body>"
            << "<body><div id=\"c\"><import element_type=\"p\" attribute_name=\"\" attribute_value=\"\"/></div><p>z</p></body>"
            << "<body><import attribute_name=\"\" attribute_value=\"\" element_type=\"p\"/></body>";
    }

    void instantiate()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, previousText);
        QFETCH(QString, expected);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("template.xhtml"));
        QVERIFY(writeFile(path, templateText.toUtf8()));
        HtmlTemplateDocument page;
        QVERIFY(!page.hasTemplate());
        page.loadTemplate(path);
        QVERIFY(page.hasTemplate());
        // The page is set after the template is loaded, and instantiate() still finds it, so the
        // two are held separately.
        if (!previousText.isEmpty())
            page.setText(previousText, HtmlOutputHtml);
        page.instantiate();
        QCOMPARE(page.text(-1), expected);
        // The template itself is left as it was.
        QCOMPARE(page.templateDocument().documentElement().tagName(), QStringLiteral("body"));
        // Both sides go through the same parser and writer, so only a real change to the template
        // can make them differ.
        QCOMPARE(htmlText(page.templateDocument(), -1), htmlText(loadXmlText(templateText, 0, QString()), -1));
    }

    void instantiateWithoutTemplate()
    {
        HtmlTemplateDocument page;
        page.setText(QStringLiteral("<p>mine</p>"), HtmlOutputHtml);
        // The check for a template comes before the page is touched: after the failure the old
        // text is still there.
        QCOMPARE(thrownText([&] { page.instantiate(); }), QStringLiteral("no template file loaded"));
        QCOMPARE(page.text(-1), QStringLiteral("<p>mine</p>"));
    }

    void macros_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QDate today = QDate::currentDate();
        QTest::newRow("Year") << "Year" << QString::number(today.year());
        // The month is the full name in the system locale, so the expected text is computed
        // instead of written out.
        QTest::newRow("Month") << "Month" << QLocale::system().monthName(today.month(), QLocale::LongFormat);
        QTest::newRow("Day") << "Day" << QString::number(today.day());
        // The value goes in as plain text: the less-than sign is escaped, and the $(Year) inside
        // it is not expanded in turn.
        QTest::newRow("set, inserted as text") << "Own" << "a&lt;b $(Year)";
        QTest::newRow("unset: removed") << "Unset" << QString();
    }

    void macros()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("template.xhtml"));
        // The brackets show exactly where the value lands, and the element inside the macro must
        // vanish whether the macro is set or not.
        QVERIFY(writeFile(path, QStringLiteral("<p>[<macro name=\"%1\"><b>gone</b></macro>]</p>").arg(name).toUtf8()));
        HtmlTemplateDocument page;
        // The macro is set before the template is loaded, and loading must not discard it.
        page.setMacro(QStringLiteral("Own"), QStringLiteral("a<b $(Year)"));
        page.loadTemplate(path);
        page.instantiate();
        QCOMPARE(page.text(-1), QStringLiteral("<p>[") + expected + QStringLiteral("]</p>"));
    }

    void title_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("title") << "<html><head><title>Caf\u00e9 page</title></head><body/></html>" << "Caf\u00e9 page";
        // The first title in document order counts, wherever later ones stand.
        QTest::newRow("first of two") << "<html><head><title>One</title></head><body><title>Two</title></body></html>"
                                      << "One";
        QTest::newRow("without a title") << "<html><head/><body><p>t</p></body></html>" << QString();
    }

    void title()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        HtmlTemplateDocument page;
        // A document with nothing loaded answers with an empty title and does not fail.
        QCOMPARE(page.title(), QString());
        page.setText(source, HtmlOutputHtml);
        QCOMPARE(page.title(), expected);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("page.html"));
        page.save(path, 1);
        checkWithXmllint(path, expected);
    }

private:
    // The written page is HTML that xmllint reads without complaint, and its
    // title is the one the document reports.
    void checkWithXmllint(const QString &path, const QString &title)
    {
        // With --noout nothing is printed for a good page, so any output is a complaint and goes
        // into the failure message. A failed check returns from this helper only and not from the
        // calling test, so callers use it as their last step.
        const ToolResult check = xmllint({QStringLiteral("--html"), QStringLiteral("--noout"), path});
        QVERIFY2(check.status == 0 && check.output.isEmpty(), check.output.constData());
        const ToolResult titleText =
            xmllint({QStringLiteral("--html"), QStringLiteral("--xpath"), QStringLiteral("string(//title)"), path});
        QCOMPARE(titleText.status, 0);
        // Trimming removes the line break that xmllint prints after the value. For a page without
        // a title the XPath string is empty, which equals the null string a row may expect.
        QCOMPARE(QString::fromUtf8(titleText.output).trimmed(), title);
    }
};

// Creates a QCoreApplication for the tests but no GUI, so they run without a display.
QTEST_GUILESS_MAIN(TestHtmlDocument)
#include "tst_htmldocument.moc"
