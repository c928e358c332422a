// The compact tree of foreign workspace files: the quick reader must build
// exactly what Qt's DOM builds from the same text (or leave the text to the
// DOM), the look-ups must answer as the DOM's do, and errors keep the DOM's
// messages.

#include <QBuffer>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QTest>

#include "converter/foreignxml.h"
#include "converter/foreignxmldocument.h"
#include "converter/foreignxmldump.h"
#include "converter/foreignxmltree.h"
#include "support/hexception.h"
#include "support/largeheappages.h"
#include "tests/converter/convertertestsupport.h"
#include "tests/testrequire.h"

namespace {

using convertertest::thrownMessage;

// Null when the DOM refuses the text.
std::unique_ptr<ForeignXmlTree> domTree(const QByteArray &xml)
{
    // With namespace processing off, a prefix stays part of the name and needs no declaration. The
    // row "qualified names" relies on this: its x: is never declared.
    QDomDocument document;
    if (!document.setContent(xml, false))
        return nullptr;
    return foreignXmlTreeFromDom(document);
}

// Elements and texts below `node` as the look-ups see them.
QString shape(const ForeignXmlNode &node)
{
    // The node itself is left out, so a caller who wants it writes its tag around the result. For
    // <r>x<b a='1'/></r> the shape of r is T[x]<b a=1></>. Attributes other than a do not show.
    QString out;
    for (ForeignXmlNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText()) {
            out += QStringLiteral("T[") + child.nodeValue() + QLatin1Char(']');
            continue;
        }
        const ForeignXmlElement element = child.toElement();
        // Comments and instructions are nodes but neither text nor elements, so they leave no
        // trace in the shape.
        if (element.isNull())
            continue;
        out += QLatin1Char('<') + element.tagName();
        if (element.hasAttribute(u"a"))
            out += QStringLiteral(" a=") + element.attribute(u"a");
        out += QLatin1Char('>') + shape(element) + QStringLiteral("</>");
    }
    return out;
}

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

} // namespace

// Most slots here hold the quick reader against QDomDocument on the same bytes. A row that passes
// a byte order mark forces the DOM's path, which lets one slot test both builders.
class tst_ForeignXmlDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameTreeAsTheDom_data();
    void sameTreeAsTheDom();
    void corpusFilesTakeTheQuickPath();
    void lookUps();
    void handlesSurviveAMove();
    void treesReadInTurnKeepTheirOwnContent();
    void collapsedElementsKeepTheirSummaries_data();
    void collapsedElementsKeepTheirSummaries();
    void errorsKeepTheDomMessages_data();
    void errorsKeepTheDomMessages();
};

void tst_ForeignXmlDocument::sameTreeAsTheDom_data()
{
    QTest::addColumn<QByteArray>("xml");
    // False says only that parseEverydayXml returns null. It does not tell whether the DOM then
    // accepts the text, and such a row ends after that check.
    QTest::addColumn<bool>("quick"); // read without the DOM

    const auto row = [](const char *name, const QByteArray &xml, bool quick) {
        QTest::newRow(name) << xml << quick;
    };
    row("empty root", "<a/>", true);
    row("declaration and instruction", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                                       "<?fileVersion 4.0.0?><cproject a='1'/>\n", true);
    row("lower-case encoding", "<?xml version='1.0' encoding='utf-8'?><a/>", true);
    row("blank text dropped", "<a> <b/>\n\t</a>", true);
    // The references stand for a space, a tab, a carriage return and a space. They must be
    // resolved before the text is judged blank, or the tree would get nodes that the DOM drops.
    row("blank references dropped too", "<a>&#x20;&#9;&#xD;<b/>&#32;\n</a>", true);
    row("text kept with its blanks", "<a>  x  </a>", true);
    // The DOM trims with Unicode's white space: no-break space and next line
    // alone make a blank text too, written or as references.
    row("Unicode blanks dropped", "<a><b/> \xc2\xa0\xc2\x85\xe3\x80\x80 </a>", true);
    row("Unicode blank references dropped", "<x:a xmlns:xsi='u' xsi:n='v'><x:b/> &#x85; &#xA0;&#x2028;</x:a>", true);
    row("Unicode blanks around text kept", "<a>\xc2\xa0x&#x85;</a>", true);
    row("references", "<a>x&amp;y&lt;&gt;&quot;&apos;&#65;&#x42;&#xe9;&#x1F600;</a>", true);
    // XML reads both \r\n and a lone \r as \n, so the text becomes l1, l2 and l3 with one \n after
    // each.
    row("line ends in text", "<a>l1\r\nl2\rl3\n</a>", true);
    // XML turns a literal tab or line end inside a value into a space but keeps one written as a
    // reference. Here a\tb becomes "a b", while &#10; stays a line feed.
    row("attribute normalisation", "<a v='a\tb\r\nc\rd&#10;e&#9;f' w=\"'\" x='\"'/>", true);
    row("attribute blanks around =", "<a x = \"1\"\n y\t=\t'2'/>", true);
    row("text beside CDATA", "<a>x<![CDATA[y]]>z<![CDATA[ ]]></a>", true);
    row("CDATA line ends and markup", "<a><![CDATA[<b>\r\n&amp;]]></a>", true);
    row("comments are nodes", "<a><!--c-->t<!---->u<!-- - --></a>", true);
    row("instructions are nodes", "<a><?pi x?>t<?pi?></a>", true);
    row("outside the root", "<!-- top --><a/>\n<!--end--><?pi?>\n", true);
    row("qualified names", "<x:a xmlns:xsi='u' xsi:n='v'><x:b/></x:a>", true);
    row("name characters", "<_a.b-c_9 _x='1'/>", true);
    row("end tag with blanks", "<a><b></b ></a>", true);
    // The last character, U+FFFD, is the highest one XML allows below U+FFFE, which a later row
    // has refused.
    row("UTF-8 text and values", "<a v='\xc3\xa9\xe2\x82\xac'>\xf0\x9f\x98\x80 \xef\xbf\xbd</a>", true);
    // XML forbids only the full ]]> in text, so this ]> is ordinary content. The > inside the
    // quotes must not end the tag.
    row("gt in text and values", "<a b='>'>]></a>", true);
    row("mixed content", "<a>t<b>u</b>v<c/>w</a>", true);
    // Blanks may come before the root, but not before an XML declaration: the row "declaration not
    // first" has the same start refused.
    row("leading blanks", " \n<a/>", true);
    row("blanks before text", "<a>\t\n x</a>", true);
    row("text before a line end and markup", "<a>ab\r\ncd<b/>ef\r</a>", true);
    // The literal is split because a hexadecimal escape takes every hex digit that follows.
    // Unsplit, the c and d would become part of \xa9.
    row("text before non-ASCII", "<a>ab\xc3\xa9" "cd</a>", true);
    // Delete, 0x7f, is a legal character in XML 1.0, unlike the control character \x01 further
    // down. A range check must not lump them together.
    row("tilde and delete", "<a>~\x7f~</a>", true);
    // Past the reader's first sixteen-byte steps and their 255-step rounds.
    row("long document", "<a>" + QByteArray("<b c='1'>x</b>").repeated(400) + QByteArray(4097, 'y') + "</a>", true);

    // Left to the DOM, which accepts them.
    row("byte order mark", "\xef\xbb\xbf<a/>", false);
    // This one is quick all the same: its bytes are all ASCII, which Latin-1 and UTF-8 encode
    // alike, and the é comes as a reference. The next row holds the bare byte 0xE9, which means
    // something else in UTF-8.
    row("ASCII declared as Latin-1", "<?xml version='1.0' encoding='iso-8859-1'?><a>e&#xe9;</a>", true);
    row("Latin-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9</a>", false);
    row("document type", "<!DOCTYPE a><a/>", false);
    row("empty CDATA", "<a><![CDATA[]]></a>", false);
    row("non-ASCII name", "<\xc3\xa9/>", false);

    // Refused by the DOM; the quick reader must refuse them as well.
    row("undeclared entity", "<a>&unknown;</a>", false);
    // Entity names are case-sensitive, so &AMP; is not the predefined &amp; and counts as
    // undeclared.
    row("upper-case entity", "<a>&AMP;</a>", false);
    row("reference without ';'", "<a>&#65</a>", false);
    row("reference to NUL", "<a>&#0;</a>", false);
    row("reference to U+FFFE", "<a>&#xFFFE;</a>", false);
    row("reference past Unicode", "<a>&#x110000;</a>", false);
    row("duplicate attribute", "<a b='1' b='2'/>", false);
    row("attributes without blank", "<a b='1'c='2'/>", false);
    row("lt in a value", "<a b='<'/>", false);
    row("unquoted value", "<a b=1/>", false);
    row("]]> in text", "<a>]]></a>", false);
    row("]]> after text", "<a>xy]]></a>", false);
    row("control character", "<a>\x01</a>", false);
    row("control character after text", "<a>ab\x01</a>", false);
    row("malformed UTF-8", "<a>\xff</a>", false);
    // These two bytes would spell the slash, which UTF-8 must write as one byte. A decoder that
    // only adds up the bits would accept them.
    row("overlong UTF-8", "<a>\xc0\xaf</a>", false);
    row("surrogate in UTF-8", "<a>\xed\xa0\x80</a>", false);
    row("U+FFFE in UTF-8", "<a>\xef\xbf\xbe</a>", false);
    row("double dash in a comment", "<a><!-- a--b --></a>", false);
    row("comment ending in a dash", "<a><!-- a ---></a>", false);
    row("two colons", "<a:b:c/>", false);
    row("leading colon", "<:a/>", false);
    row("digit first", "<1a/>", false);
    row("mismatched end tag", "<a><b></a>", false);
    row("unclosed", "<a><b>", false);
    row("two roots", "<a/><b/>", false);
    row("text after the root", "<a/>x", false);
    row("no root", "<!-- c -->", false);
    row("empty", "", false);
    row("declaration not first", " <?xml version='1.0'?><a/>", false);
    row("XML in capitals", "<?XML version='1.0'?><a/>", false);
    row("version 1.1", "<?xml version='1.1'?><a/>", false);
    row("declaration without version", "<?xml encoding='UTF-8'?><a/>", false);

    // Past the limits: the careful path reports them.
    row("depth at the limit", nested(256), true);
    // The quick reader answers with null and throws nothing. The message about the depth is tested
    // in errorsKeepTheDomMessages.
    row("depth past the limit", nested(257), false);
    row("empty element past the depth limit", QByteArray("<b>").repeated(256) + "<a/>"
                                                  + QByteArray("</b>").repeated(256), false);
}

void tst_ForeignXmlDocument::sameTreeAsTheDom()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, quick);
    const std::unique_ptr<ForeignXmlTree> fast = parseEverydayXml(xml);
    // The path is checked before the trees. A text that moved from one path to the other would
    // otherwise go unnoticed as long as both trees agree.
    QCOMPARE(bool(fast), quick);
    const std::unique_ptr<ForeignXmlTree> reference = domTree(xml);
    if (!fast)
        return;
    QVERIFY2(reference, "the quick reader took what the DOM refuses");
    // The dumps are plain values, so two trees from different builders can be compared without
    // walking them side by side.
    QCOMPARE(dumpForeignXmlTree(*fast), dumpForeignXmlTree(*reference));
}

void tst_ForeignXmlDocument::corpusFilesTakeTheQuickPath()
{
    // An empty path ends the slot here, before the count at the end could fail for want of files.
    const QString corpus = testrequire::requireCorpus();
    if (corpus.isEmpty())
        return;
    int files = 0;
    for (const char *folder : {"/uvision", "/eclipse", "/iar"}) {
        // .project and .cproject begin with a dot, and without QDir::Hidden the iterator passes
        // over such files on Unix.
        QDirIterator it(corpus + QLatin1String(folder),
                        {QStringLiteral("*.uvprojx"), QStringLiteral("*.uvproj"), QStringLiteral("*.uvmpw"),
                         QStringLiteral(".project"), QStringLiteral(".cproject"), QStringLiteral("*.eww"),
                         QStringLiteral("*.ewp")},
                        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray xml = file.readAll();
            const std::unique_ptr<ForeignXmlTree> reference = domTree(xml);
            const std::unique_ptr<ForeignXmlTree> fast = parseEverydayXml(xml);
            // A file the DOM refuses must be refused by the quick reader as well. It is not
            // counted, since no trees were compared.
            if (!reference) {
                QVERIFY2(!fast, qPrintable(path));
                continue;
            }
            QVERIFY2(fast, qPrintable(path + QStringLiteral(" was left to the DOM")));
            // QVERIFY2 names the file that differs. QCOMPARE would print parts of two long dumps
            // and not say where they came from.
            QVERIFY2(dumpForeignXmlTree(*fast) == dumpForeignXmlTree(*reference), qPrintable(path));
            ++files;
        }
    }
    // Without this count a renamed folder or a wrong filter would let the slot pass with nothing
    // compared.
    QVERIFY(files > 40);
}

void tst_ForeignXmlDocument::lookUps()
{
    // Both builders answer the same way.
    const QByteArray xml = "<r a='1'><r><x/></r><b>text</b><c><b/><!--c--></c><b><![CDATA[cd]]></b><e> </e></r>";
    // The second round puts a byte order mark in front. The quick reader leaves such a text to the
    // DOM, so the same checks run on a tree from the other builder.
    for (bool quick : {true, false}) {
        const ForeignXmlDocument document =
            quick ? ForeignXmlDocument::parse(xml, QStringLiteral("r.xml"))
                  : ForeignXmlDocument::parse("\xef\xbb\xbf" + xml, QStringLiteral("r.xml")); // the DOM's way
        const ForeignXmlElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("r"));
        // The two are the root and its first child. Asked of the root itself, the look-up leaves
        // the root out and finds one.
        QCOMPARE(document.elementsByTagName(u"r").size(), 2);  // the root included
        QCOMPARE(root.elementsByTagName(u"r").size(), 1);      // descendants only
        // These are the b holding "text", the empty one inside c and the one with CDATA. A search
        // among children alone would find two.
        QCOMPARE(root.elementsByTagName(u"b").size(), 3);      // at any depth, in order
        QCOMPARE(root.elementsByTagName(u"missing").size(), 0);
        QCOMPARE(root.attribute(u"a"), QStringLiteral("1"));
        QCOMPARE(root.attribute(u"z", QStringLiteral("none")), QStringLiteral("none"));
        QVERIFY(root.hasAttribute(u"a") && !root.hasAttribute(u"A"));

        const ForeignXmlElement b = root.firstChildElement(u"b");
        QCOMPARE(b.firstChild().nodeValue(), QStringLiteral("text"));
        // The step goes from the first b over c to the b with CDATA. It stays on one level, so the
        // b inside c is not met.
        const ForeignXmlElement nextB = b.nextSiblingElement(u"b");
        QVERIFY(nextB.firstChild().isText()); // CDATA is text
        QCOMPARE(nextB.firstChild().nodeValue(), QStringLiteral("cd"));
        QVERIFY(nextB.nextSiblingElement(u"b").isNull());
        QCOMPARE(root.firstChildElement().tagName(), QStringLiteral("r"));
        QCOMPARE(root.firstChildElement().nextSiblingElement().tagName(), QStringLiteral("b"));
        // The blank in <e> </e> is dropped on reading, which leaves e without a child at all.
        QVERIFY(root.firstChildElement(u"e").firstChild().isNull()); // a blank text is no node
        const ForeignXmlElement c = root.firstChildElement(u"c");
        // The children of c are <b/> and the comment. The comment counts as a node in the chain of
        // siblings but is no text, and nothing follows it.
        QVERIFY(!c.firstChild().nextSibling().isText());
        QVERIFY(c.firstChild().nextSibling().nextSibling().isNull());
        // Look-ups on a null handle give another null handle, so callers can chain them and test
        // only the end result.
        QVERIFY(ForeignXmlElement().firstChildElement(u"b").isNull());
        QVERIFY(ForeignXmlDocument().documentElement().isNull());
    }
}

void tst_ForeignXmlDocument::handlesSurviveAMove()
{
    ForeignXmlDocument document = ForeignXmlDocument::parse("<a><b v='x'/></a>", QStringLiteral("a.xml"));
    // The handle is taken before the move and used after it. Whatever it points to must therefore
    // not lie inside the document object, whose address changes.
    const ForeignXmlElement b = document.documentElement().firstChildElement(u"b");
    std::vector<ForeignXmlDocument> documents;
    documents.push_back(std::move(document));
    QCOMPARE(b.attribute(u"v"), QStringLiteral("x"));
}

// The converter's process keeps a freed tree's buffers for the next file:
// a smaller file read into them must not see what the larger one left, nor
// may bytes a caller still holds be overwritten.
void tst_ForeignXmlDocument::treesReadInTurnKeepTheirOwnContent()
{
    // Called ahead of the first read, so each tree below is built and freed with this in force.
    preferLargeHeapPages();
    QByteArray large = "<big>";
    for (int i = 0; i < 2000; ++i)
        large += "<f n='" + QByteArray::number(i) + "'>t" + QByteArray::number(i) + "</f>";
    large += "</big>";
    const QByteArray small = "<s><f n='x'>y</f></s>";
    // Each f becomes one string such as 1999=t1999, in document order. The list has to hold up
    // after the document is gone, since some callers pass a temporary.
    const auto texts = [](const ForeignXmlDocument &document) {
        QStringList found;
        for (const ForeignXmlElement &f : document.elementsByTagName(u"f"))
            found << f.attribute(u"n") + QLatin1Char('=') + f.firstChild().nodeValue();
        return found;
    };
    const auto read = [](const QByteArray &bytes) {
        QByteArray copy = bytes; // the buffer's own array, not the caller's
        // QByteArray shares its data between copies. Without the detach, the reader would work on
        // the very array that the caller still compares against.
        copy.detach();
        // The buffer and the copy both end with this lambda, while the document it returns is used
        // afterwards.
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        return ForeignXmlDocument::read(buffer, QStringLiteral("f.xml"));
    };
    // The temporary document is freed at the end of this statement, which leaves the large tree's
    // buffers behind for the small read that follows.
    const QStringList largeTexts = texts(read(large));
    QCOMPARE(largeTexts.last(), QStringLiteral("1999=t1999"));
    // Leftovers from the 2000 elements would show here as extra entries or as a wrong text.
    QCOMPARE(texts(read(small)), QStringList{QStringLiteral("x=y")});
    // This array belongs to the slot and outlives the parse. If its memory were taken over for
    // reuse, the small read below would write into it and the comparison with large would fail.
    QByteArray held = large;
    held.detach();
    QCOMPARE(texts(ForeignXmlDocument::parse(held, QStringLiteral("f.xml"))), largeTexts);
    // This document lives until the slot ends, so the last large read happens beside a live tree
    // instead of after a freed one.
    const ForeignXmlDocument again = read(small);
    QCOMPARE(again.documentElement().tagName(), QStringLiteral("s"));
    QCOMPARE(texts(again), QStringList{QStringLiteral("x=y")});
    QCOMPARE(held, large);
    QCOMPARE(texts(read(large)), largeTexts);
}

// The tree column is written as shape() prints it, with the root's tag around it. A collapsed
// element shows there as <g></>, and its former content appears only in the summaries.
void tst_ForeignXmlDocument::collapsedElementsKeepTheirSummaries_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("tree");
    // The summaries of the elements named g, in document order; "-" for one
    // kept whole.
    QTest::addColumn<QStringList>("summaries");

    QTest::newRow("content dropped, the rest kept")
        << QByteArray("<r><g>a<b/></g><c>x</c><g>y</g></r>") << QStringLiteral("<r><g></><c>T[x]</><g></></>")
        << QStringList{QStringLiteral("T[a]<b></>"), QStringLiteral("T[y]")};
    // One summary is expected for two g elements. The inner one vanishes with the outer one's
    // content, so the look-up no longer finds it, yet the summary shows it whole, as <g>T[i]</>.
    QTest::newRow("only the outermost")
        << QByteArray("<r><g><x><g>i</g></x>o</g></r>") << QStringLiteral("<r><g></></>")
        << QStringList{QStringLiteral("<x><g>T[i]</></>T[o]")};
    QTest::newRow("attributes kept") << QByteArray("<r><g a='1'>t</g></r>") << QStringLiteral("<r><g a=1></></>")
                                     << QStringList{QStringLiteral("T[t]")};
    // An element without content has nothing to summarise, so its summary is null and the test
    // writes "-".
    QTest::newRow("empty element kept whole") << QByteArray("<r><g/><g a='2'/></r>")
                                              << QStringLiteral("<r><g></><g a=2></></>")
                                              << QStringList{QStringLiteral("-"), QStringLiteral("-")};
    // Here there was content, though only a blank. The summary is empty but not null, which sets
    // this case apart from the empty element above.
    QTest::newRow("blank content") << QByteArray("<r><g> </g></r>") << QStringLiteral("<r><g></></>")
                                   << QStringList{QString()};
    QTest::newRow("the root") << QByteArray("<g><a/></g>") << QStringLiteral("<g></>")
                              << QStringList{QStringLiteral("<a></>")};
    // The reference is resolved inside the first text, the CDATA section stays a text of its own,
    // and the comment does not show. The t after the end tag belongs to r and is kept.
    QTest::newRow("references, CDATA and comments")
        << QByteArray("<r><g>x&amp;y<![CDATA[<z>]]><!--c--></g>t</r>") << QStringLiteral("<r><g></>T[t]</>")
        << QStringList{QStringLiteral("T[x&y]T[<z>]")};
    // Left to the DOM: the whole tree, nothing collapsed.
    QTest::newRow("read by the DOM") << QByteArray("\xef\xbb\xbf<r><g>a</g></r>") << QStringLiteral("<r><g>T[a]</></>")
                                     << QStringList{QStringLiteral("-")};
}

void tst_ForeignXmlDocument::collapsedElementsKeepTheirSummaries()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, tree);
    QFETCH(QStringList, summaries);
    // The function runs while the content of g can still be walked. What it returns is all that
    // remains of that content afterwards.
    const ForeignXmlCollapse collapse{QByteArrayLiteral("g"),
                                      [](const ForeignXmlElement &element) { return shape(element).toUtf8(); }};
    const ForeignXmlDocument document = ForeignXmlDocument::parse(xml, QStringLiteral("c.xml"), &collapse);
    QStringList found;
    for (const ForeignXmlElement &element : document.elementsByTagName(u"g")) {
        const QByteArray summary = element.collapsedSummary();
        // The test must be isNull() and not isEmpty(), or a collapsed blank element would look
        // like one kept whole.
        found << (summary.isNull() ? QStringLiteral("-") : QString::fromUtf8(summary));
    }
    QCOMPARE(found, summaries);
    const ForeignXmlElement root = document.documentElement();
    // shape() leaves out the node it is given, so the root's tag is added here. Attributes of the
    // root would not show, and no row has them.
    QCOMPARE(QLatin1Char('<') + root.tagName() + QLatin1Char('>') + shape(root) + QStringLiteral("</>"), tree);
}

void tst_ForeignXmlDocument::errorsKeepTheDomMessages_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    QTest::newRow("mismatched tag") << QByteArray("<Project>\n<a>\n</Project>\n")
                                    << QStringLiteral("f.xml: Opening and ending tag mismatch. line: 3 column: 10");
    QTest::newRow("end of file") << QByteArray("<a>\n") << QStringLiteral("f.xml: Premature end of document. line: 2 column: 0");
    QTest::newRow("too deep") << nested(300) << QStringLiteral("f.xml: elements nested too deeply");
    // The 129 attributes share one name, which XML refuses as well. The expected message shows
    // that the limit is checked before the parser sees the text.
    QTest::newRow("too many attributes") << "<a " + QByteArray("x=\"1\" ").repeated(129) + "/>"
                                         << QStringLiteral("f.xml: element with too many attributes");
}

void tst_ForeignXmlDocument::errorsKeepTheDomMessages()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    QDomDocument document;
    QString domMessage;
    int line = 0;
    int column = 0;
    // After the file's name, the parser's own text.
    if (message.contains(QLatin1String(" line: "))) {
        // Rows whose message has no position come from the limits, and the parser is not asked
        // about them. For the others the DOM must refuse the text itself.
        QVERIFY(!document.setContent(xml, false, &domMessage, &line, &column));
        // This ties the literal in the row to the Qt in use. If Qt words an error differently, the
        // failure appears here and not in the converter's own check below.
        QCOMPARE(QStringLiteral("f.xml: %1 line: %2 column: %3").arg(domMessage).arg(line).arg(column), message);
    }
    QCOMPARE(thrownMessage([&] { ForeignXmlDocument::parse(xml, QStringLiteral("f.xml")); }), message);
}

QTEST_GUILESS_MAIN(tst_ForeignXmlDocument)
#include "tst_foreignxmldocument.moc"
