/*
 * Tests helper functions that search a DOM tree for elements by tag name, attribute value or
 * regular expression, and that copy or print an element's children. Most tests query one small
 * document, parsed afresh before each of them, and identify the elements found by their "id"
 * attributes. The results are therefore checked for both content and order.
 */
#include "support/domlookup.h"

#include <QTest>
#include <QTextStream>

namespace {

// Reduces elements to their ids in the same order, so that a failed comparison shows which ones
// were found.
QStringList ids(const QList<QDomElement> &elements)
{
    QStringList out;
    for (const QDomElement &element : elements)
        out.append(element.attribute(QStringLiteral("id")));
    return out;
}

} // namespace

class TestDomLookup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void innerXml();
    void ancestor();
    void childElement();
    void childElementByAttribute();
    void childElements();
    void childElementsOfList();
    void matching();
    void namedElement();
    void elementCopies();

private:
    QDomDocument m_document;
};

void TestDomLookup::init()
{
    // The entries are chosen to tell near misses apart: an item nested in an item, a prefixed tag,
    // an item without "kind", the values "ab" and "abc", and an element of another name that also
    // has kind "ab".
    QVERIFY(m_document.setContent(QStringLiteral("<root id=\"r\">"
                                                 "<item id=\"1\" kind=\"x\"><item id=\"1.1\"/></item>"
                                                 "text<!--c--><item id=\"2\"/><ns:item id=\"3\"/>"
                                                 "<item id=\"4\" kind=\"abc\"/><other id=\"5\" kind=\"ab\"/>"
                                                 "<item id=\"6\" kind=\"ab\"/>"
                                                 "</root>")));
}

void TestDomLookup::innerXml()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<r><a x=\"1\"/>t<b><c/></b></r>")));
    // Qt's own layout at indentation 0.
    QCOMPARE(domInnerXml(document.documentElement()), QStringLiteral("<a x=\"1\"/>t<b>\n<c/>\n</b>\n"));
}

void TestDomLookup::ancestor()
{
    // The inner item sits inside another item, so a search that began at the node itself would
    // return 1.1 instead of 1.
    const QDomElement inner = domChildElement(domChildElement(m_document.documentElement(), QStringLiteral("item")),
                                              QStringLiteral("item"));
    QCOMPARE(inner.attribute(QStringLiteral("id")), QStringLiteral("1.1"));
    // Never the node itself.
    QCOMPARE(domAncestorElement(inner, QStringLiteral("item")).attribute(QStringLiteral("id")), QStringLiteral("1"));
    QCOMPARE(domAncestorElement(inner, QStringLiteral("root")).attribute(QStringLiteral("id")), QStringLiteral("r"));
    QVERIFY(domAncestorElement(inner, QStringLiteral("none")).isNull());
}

void TestDomLookup::childElement()
{
    const QDomElement root = m_document.documentElement();
    QCOMPARE(domChildElement(root, QStringLiteral("item")).attribute(QStringLiteral("id")), QStringLiteral("1"));
    // The prefix is part of the name: "ns:item" is found under its full name, and the searches for
    // plain "item" pass over element 3.
    QCOMPARE(domChildElement(root, QStringLiteral("ns:item")).attribute(QStringLiteral("id")), QStringLiteral("3"));
    QVERIFY(domChildElement(root, QStringLiteral("Item")).isNull());
}

void TestDomLookup::childElementByAttribute()
{
    const QDomElement root = m_document.documentElement();
    // Items 1 and 2 come first but have kind "x" and no kind at all, so the search must go on past
    // elements whose tag alone fits.
    QCOMPARE(domChildElement(root, QStringLiteral("item"), QStringLiteral("kind"), QStringLiteral("abc"))
                 .attribute(QStringLiteral("id")),
             QStringLiteral("4"));
    // An empty value finds the first element without the attribute.
    QCOMPARE(domChildElement(root, QStringLiteral("item"), QStringLiteral("kind"), QString())
                 .attribute(QStringLiteral("id")),
             QStringLiteral("2"));
    QVERIFY(domChildElement(root, QStringLiteral("item"), QStringLiteral("kind"), QStringLiteral("ABC")).isNull());
}

void TestDomLookup::childElements()
{
    // Grandchildren are not returned.
    QCOMPARE(ids(domChildElements(m_document.documentElement(), QStringLiteral("item"))),
             (QStringList{"1", "2", "4", "6"}));
}

void TestDomLookup::childElementsOfList()
{
    const QDomElement root = m_document.documentElement();
    const QList<QDomNode> parents{domChildElement(root, QStringLiteral("item")), root};
    // Results are grouped by parent in the order of the list, not sorted by document position: 1.1
    // comes from the first parent and so stands before 1.
    QCOMPARE(ids(domChildElements(parents, QStringLiteral("item"))), (QStringList{"1.1", "1", "2", "4", "6"}));
}

void TestDomLookup::matching()
{
    const QDomElement root = m_document.documentElement();
    // The pattern must cover the whole value: "ab" accepts item 6 but not the "abc" of item 4.
    // Element 5 has the right value under the wrong tag.
    QCOMPARE(ids(domChildElementsMatching(root, QStringLiteral("item"), QStringLiteral("kind"),
                                          QRegularExpression(QStringLiteral("ab")))),
             (QStringList{"6"}));
    // Both alternatives apply to the whole value: "x" picks item 1, "a.*" picks 4 and 6. Item 2
    // reads as empty and fits neither.
    QCOMPARE(ids(domChildElementsMatching(root, QStringLiteral("item"), QStringLiteral("kind"),
                                          QRegularExpression(QStringLiteral("a.*|x")))),
             (QStringList{"1", "4", "6"}));
    // An absent attribute reads as empty.
    QCOMPARE(ids(domChildElementsMatching(root, QStringLiteral("item"), QStringLiteral("kind"),
                                          QRegularExpression(QStringLiteral("")))),
             (QStringList{"2"}));
}

void TestDomLookup::namedElement()
{
    const QDomElement root = m_document.documentElement();
    // With an empty name the first element with the tag is returned, whether or not it has a
    // "name" attribute.
    QCOMPARE(findNamedElement(root, QStringLiteral("item"), QString()).attribute(QStringLiteral("id")),
             QStringLiteral("1"));
    QDomDocument named;
    QVERIFY(named.setContent(QStringLiteral("<r><menu name=\"a\"/><g><menu name=\"b\" id=\"x\"/></g></r>")));
    // The element lies inside "g", so the search goes deeper than the direct children, unlike
    // domChildElement().
    QCOMPARE(findNamedElement(named.documentElement(), QStringLiteral("menu"), QStringLiteral("b"))
                 .attribute(QStringLiteral("id")),
             QStringLiteral("x"));
    QVERIFY(findNamedElement(named.documentElement(), QStringLiteral("menu"), QStringLiteral("c")).isNull());
}

void TestDomLookup::elementCopies()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<r><from>t<a x=\"1\"><b/></a><!--c--><c/></from><to><z/></to></r>")));
    const QDomElement from = document.documentElement().firstChildElement(QStringLiteral("from"));
    QDomElement to = document.documentElement().firstChildElement(QStringLiteral("to"));
    // Element children are appended after what the target already holds, each with its whole
    // subtree; the text and the comment stay behind.
    appendChildElementCopies(from, to);
    QString text;
    QTextStream stream(&text);
    // An indentation of -1 adds no white space, so the text shows exactly the nodes present.
    to.save(stream, -1);
    QCOMPARE(text, QStringLiteral("<to><z/><a x=\"1\"><b/></a><c/></to>"));
    // The source still has its four children (text, "a", comment, "c"), so the elements were
    // copied and not moved.
    QCOMPARE(from.childNodes().count(), 4);
}

QTEST_APPLESS_MAIN(TestDomLookup)
#include "tst_domlookup.moc"
