/*
 * Checks the searches for elements by name, along one chain of siblings, across two chains and
 * down through subtrees, and the gathering of an element's own character data. The search tests
 * share one small tree, parsed anew before each test function and data row, and tell elements
 * apart by their id attribute, since the same name occurs at several depths. The character-data
 * tests parse documents of their own.
 */
#include "support/elementsearch.h"
#include "support/xmldocument.h"

#include <QTest>

namespace {

// Keeps the order of the list, so a comparison of the result checks the search order too.
QStringList ids(const QList<XMLElement *> &elements)
{
    QStringList out;
    for (const XMLElement *element : elements)
        out.append(QString::fromUtf8(element->attribute("id")));
    return out;
}

// Gives a null result a text of its own, so that finding nothing can be an expected value like any
// other.
QString id(const XMLElement *element)
{
    return element ? QString::fromUtf8(element->attribute("id")) : QStringLiteral("null");
}

} // namespace

class TestElementSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void findInChain();
    void findInEither_data();
    void findInEither();
    void depthFirst();
    void collect();
    void text();
    void bytes();
    void nullFirstNode();

private:
    XMLDocument m_document;
};

// The ids follow the nesting: 1.1.1 is the c inside b 1.1, which is inside a 1. If the parse
// fails, Qt Test does not run the test function that follows.
void TestElementSearch::init()
{
    QVERIFY(m_document.parse("<root>"
                             "<a id=\"1\"><b id=\"1.1\"><c id=\"1.1.1\"/></b><c id=\"1.2\"/></a>"
                             "<!--x--><c id=\"2\"/><A id=\"3\"/><a id=\"4\"/>"
                             "</root>"));
}

void TestElementSearch::findInChain()
{
    XMLNode *first = m_document.root()->firstChild();
    QCOMPARE(id(findXmlElement(first, "a")), QStringLiteral("1"));
    QCOMPARE(id(findXmlElement(first, "A")), QStringLiteral("3"));
    // The only b is a child of a 1, and this search does not descend.
    QCOMPARE(id(findXmlElement(first, "b")), QStringLiteral("null"));
    QCOMPARE(id(findXmlElement(first->nextSibling(), "a")), QStringLiteral("4"));
}

void TestElementSearch::findInEither_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("in both: the first chain's") << QByteArray("c") << "2";
    QTest::newRow("second chain only") << QByteArray("b") << "1.1";
    QTest::newRow("neither") << QByteArray("z") << "null";
}

void TestElementSearch::findInEither()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, found);
    XMLNode *first = m_document.root()->firstChild();
    // The children of a 1, which are b 1.1 and c 1.2. Both chains hold a c, and c 2 from the first
    // is the one expected.
    XMLNode *second = first->firstChild();
    QCOMPARE(id(findXmlElementInEither(first, second, name.constData())), found);
}

void TestElementSearch::depthFirst()
{
    XMLNode *first = m_document.root()->firstChild();
    QCOMPARE(id(findNamedElement(first, "c", false)), QStringLiteral("2"));
    // The grandchild comes before the later sibling of the same name.
    QCOMPARE(id(findNamedElement(first, "c", true)), QStringLiteral("1.1.1"));
    QCOMPARE(id(findNamedElement(first, "zz", true)), QStringLiteral("null"));
}

void TestElementSearch::collect()
{
    XMLNode *first = m_document.root()->firstChild();
    QCOMPARE(ids(namedElements(first, "c", false)), (QStringList{"2"}));
    QCOMPARE(ids(namedElements(first, "c", true)), (QStringList{"1.1.1", "1.2", "2"}));
    QList<XMLElement *> list = namedElements(first, "a", false);
    // Appends without clearing the list: 1 and 4 from the flat search stay ahead of 1.1.
    collectNamedElements(first, "b", true, list);
    QCOMPARE(ids(list), (QStringList{"1", "4", "1.1"}));
}

void TestElementSearch::text()
{
    XMLDocument document(true);
    // The lone byte e9 comes out as U+00E9. Text inside the child element, the CDATA section and
    // the comment is left out.
    QVERIFY(document.parse("<t>one <i>inner</i>two<![CDATA[cdata]]><!--comment-->\xe9</t>"));
    QCOMPARE(xmlElementText(document.rootElement()), QStringLiteral("one two\u00e9"));
    QVERIFY(document.parse("<t><i>inner</i></t>"));
    QCOMPARE(xmlElementText(document.rootElement()), QString());
    QCOMPARE(xmlElementText(nullptr), QString());
}

// The same character data as the file's bytes: UTF-8 stays UTF-8.
void TestElementSearch::bytes()
{
    XMLDocument document(true);
    // The literal is split before the C because the hex escape would otherwise take it as one more
    // digit.
    QVERIFY(document.parse("<t>\xc2\xb5s <i>inner</i>&amp;<![CDATA[cdata]]>\xc2\xb0""C</t>"));
    QCOMPARE(xmlElementBytes(document.rootElement()), QByteArray("\xc2\xb5s &\xc2\xb0""C"));
    QCOMPARE(QString::fromUtf8(xmlElementBytes(document.rootElement())), QString::fromUtf8("\u00b5s &\u00b0C"));
    QVERIFY(document.parse("<t><i>inner</i></t>"));
    QCOMPARE(xmlElementBytes(document.rootElement()), QByteArray());
    QCOMPARE(xmlElementBytes(nullptr), QByteArray());
}

// A null first node counts as an empty chain: no element, or an empty list.
void TestElementSearch::nullFirstNode()
{
    QVERIFY(!findXmlElement(nullptr, "a"));
    QVERIFY(!findXmlElementInEither(nullptr, nullptr, "a"));
    QVERIFY(!findNamedElement(nullptr, "a", true));
    QVERIFY(namedElements(nullptr, "a", true).isEmpty());
}

QTEST_APPLESS_MAIN(TestElementSearch)
#include "tst_elementsearch.moc"
