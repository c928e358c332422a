/*
 * Exercises an XML tree, its parser, its writer and two functions that read a name from the head
 * of a file. Most tests turn a tree into a short text with dump() or a document into bytes with
 * written(), then compare that with a literal. Tree tests build nodes by hand and look at links
 * and ownership; parser tests compare tree, error text and error line, with lines counted from 0;
 * writer tests compare bytes with literals, with another way of writing, or with a golden file.
 * Slots ending in _data supply the rows for the slot of the same name. Files written by the tests
 * go into temporary directories.
 */
#include "support/inputfile.h"
#include "support/xmldocument.h"
#include "support/xmlreader.h"
#include "support/xmlwriter.h"
#include "tests/testrequire.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The result has an owner but no parent, so it can be moved straight into appendChild(),
// replaceChild() or setRoot(), which take it over.
std::unique_ptr<XMLElement> element(const char *name)
{
    return std::make_unique<XMLElement>(QByteArray(name));
}

// A compact picture of a tree: name[attr=value,...](children),
// T'text', C'comment', D'cdata'; a null attribute value shows as ~.
QByteArray dump(const XMLNode *node)
{
    // Lets a test compare the root of a document that has none without checking the pointer first.
    if (!node)
        return "null";
    QByteArray out;
    switch (node->type()) {
    case XMLNode::Element: {
        const auto *e = static_cast<const XMLElement *>(node);
        out = e->nameBytes();
        if (!e->attributes().empty()) {
            QByteArrayList pairs;
            // The pairs keep the order of the container and are not sorted here, so a wrong
            // attribute order shows up as a failed comparison.
            for (const auto &[name, value] : e->attributes())
                pairs << name + '=' + (value.isNull() ? QByteArray("~") : value);
            out += '[' + pairs.join(',') + ']';
        }
        break;
    }
    // The three kinds of text node share the class XMLTextNode, so type() has to pick the letter;
    // the cast alone could not tell them apart. Texts are put in without escaping.
    case XMLNode::Data:
        out = "T'" + static_cast<const XMLTextNode *>(node)->textBytes().toByteArray() + '\'';
        break;
    case XMLNode::Comment:
        out = "C'" + static_cast<const XMLTextNode *>(node)->textBytes().toByteArray() + '\'';
        break;
    case XMLNode::CDATASection:
        out = "D'" + static_cast<const XMLTextNode *>(node)->textBytes().toByteArray() + '\'';
        break;
    }
    // An element without children gets no parentheses, which keeps a apart from a(T''), an element
    // that holds one empty text.
    if (node->firstChild()) {
        QByteArrayList children;
        for (const XMLNode *c = node->firstChild(); c; c = c->nextSibling())
            children << dump(c);
        out += '(' + children.join(' ') + ')';
    }
    return out;
}

// Goes through the QIODevice overload of write(). A failure becomes a text that no document
// produces, so the caller's comparison fails and shows why.
QByteArray written(XMLDocument &doc, int indent, int wrap)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!doc.write(buffer, indent, wrap))
        return "write failed";
    return buffer.data();
}

// Adds one to a counter of the test when it is destroyed, which makes the end of a node's life
// visible. The counter is held by reference and must outlive the element, so tests declare it
// before the tree: locals are destroyed in reverse order.
class CountedElement : public XMLElement
{
public:
    CountedElement(QByteArray name, int &destroyed) : XMLElement(std::move(name)), m_destroyed(destroyed) {}
    ~CountedElement() override { ++m_destroyed; }

private:
    int &m_destroyed;
};

// Adds nothing but a type of its own, which dynamic_cast can recognise in
// importUsesTargetFactory().
class TaggedElement : public XMLElement
{
public:
    using XMLElement::XMLElement;
};

// Replaces the element factory, so that a test can see whether importNode() creates its elements
// through the document that receives them.
class TaggedDocument : public XMLDocument
{
public:
    std::unique_ptr<XMLElement> createElement(QByteArray name) override
    {
        return std::make_unique<TaggedElement>(std::move(name));
    }
};

} // namespace

class TestXMLDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void removeMiddleChild();
    void removeOnlyChild();
    void prependThenAppend();
    void replaceAndInsert();
    void takeChildren();
    void attributeOrder();
    void setAttributeValues();
    void findAttributeLeavesAbsentUntouched();
    void attributeCopiesStayApart();
    void textsKeepTheirBytes_data();
    void textsKeepTheirBytes();
    void destroyingTakesSubtreeNotSiblings();
    void sharedChildrenChangeOneUser_data();
    void sharedChildrenChangeOneUser();
    void sharedChildrenLiveWithTheirLastUser();

    void parse_data();
    void parse();
    void wholeDocument_data();
    void wholeDocument();
    void layoutText_data();
    void layoutText();
    void attributeInsertOrders_data();
    void attributeInsertOrders();
    void references_data();
    void references();
    void nodeLines();
    void largeFileReadsAsItsText_data();
    void largeFileReadsAsItsText();
    void byteOrderMark();
    void header();
    void loadMissingFile();
    void wholeDocumentFilesAreBoundedInput_data();
    void wholeDocumentFilesAreBoundedInput();
    void loadKeepsNothingOfEarlierRoot();
    void hostileInputEndsCleanly_data();
    void hostileInputEndsCleanly();
    void everyPrefixParses();

    void goldenLayout();
    void streamedWritingMatches();
    void wrappingAndIndentZero();
    void roundTripWithoutText();
    void saveToFullDeviceFails();
    void failedSaveKeepsTarget();
    void saveReplacesTarget();

    void doctypeSniffer_data();
    void doctypeSniffer();
    void rootNameSniffer_data();
    void rootNameSniffer();
    void importUsesTargetFactory();
};

void TestXMLDocument::removeMiddleChild()
{
    XMLElement parent("p");
    parent.appendChild(element("a"));
    parent.appendChild(element("b"));
    parent.appendChild(element("c"));
    // Kept for comparing identity: the node lives on in removed, so the pointer stays valid after
    // the removal.
    XMLNode *b = parent.firstChild()->nextSibling();
    std::unique_ptr<XMLNode> removed = parent.removeChild(b);
    QCOMPARE(removed.get(), b);
    QCOMPARE(dump(&parent), QByteArray("p(a c)"));
    QCOMPARE(dump(parent.lastChild()), QByteArray("c"));
    QCOMPARE(parent.firstChild()->nextSibling(), parent.lastChild());
    // Taken out, it names nothing it no longer belongs to.
    QVERIFY(removed->parent() == nullptr);
    QVERIFY(removed->nextSibling() == nullptr);
    // The node is no longer a child of parent, so a second removal gives back null and changes
    // nothing.
    QVERIFY(!parent.removeChild(b));
    XMLElement other("o");
    // A node that was taken out can go into another tree, which needs its old parent and sibling
    // links to be cleared.
    other.appendChild(std::move(removed));
    QCOMPARE(dump(&other), QByteArray("o(b)"));
}

void TestXMLDocument::removeOnlyChild()
{
    XMLElement parent("p");
    parent.appendChild(element("a"));
    // The returned owner is a temporary, so the node is destroyed at the end of this statement.
    // Both ends of the list must be null by then or they would point to freed memory.
    QVERIFY(parent.removeChild(parent.firstChild()));
    QVERIFY(parent.firstChild() == nullptr);
    QVERIFY(parent.lastChild() == nullptr);
}

void TestXMLDocument::prependThenAppend()
{
    XMLElement parent("p");
    parent.prependChild(element("a"));
    // Prepending to an empty parent has to set the last child as well, otherwise the append that
    // follows would have no end to link to.
    QCOMPARE(parent.firstChild(), parent.lastChild());
    parent.appendChild(element("b"));
    parent.prependChild(element("z"));
    QCOMPARE(dump(&parent), QByteArray("p(z a b)"));
    QCOMPARE(dump(parent.lastChild()), QByteArray("b"));
    QCOMPARE(parent.firstChild()->parent(), &parent);
}

void TestXMLDocument::replaceAndInsert()
{
    XMLElement parent("p");
    parent.appendChild(element("a"));
    parent.appendChild(element("b"));
    XMLNode *b = parent.lastChild();
    // The replaced node is the last child, so lastChild() has to move on to the new one. The old
    // node goes back to the caller.
    std::unique_ptr<XMLNode> old = parent.replaceChild(b, element("c"));
    QCOMPARE(old.get(), b);
    QCOMPARE(dump(&parent), QByteArray("p(a c)"));
    QCOMPARE(dump(parent.lastChild()), QByteArray("c"));
    // From p(a c), x goes between a and c, y goes behind the last child and becomes the new last
    // one, and a null position means the front, which gives p(w a x c y).
    QVERIFY(parent.insertAfter(parent.firstChild(), element("x")));
    QVERIFY(parent.insertAfter(parent.lastChild(), element("y")));
    QVERIFY(parent.insertAfter(nullptr, element("w")));
    QCOMPARE(dump(&parent), QByteArray("p(w a x c y)"));
    QCOMPARE(dump(parent.lastChild()), QByteArray("y"));
    // The node in old left this parent through replaceChild(), so it is no valid position and the
    // insertion is refused.
    QVERIFY(!parent.insertAfter(old.get(), element("q")));
    XMLElement empty("e");
    // With no children yet, the front is also the end: the new node must become first and last
    // child at once.
    QVERIFY(empty.insertAfter(nullptr, element("only")));
    QCOMPARE(empty.firstChild(), empty.lastChild());
}

void TestXMLDocument::takeChildren()
{
    XMLElement parent("p");
    parent.appendChild(element("a"));
    parent.appendChild(std::make_unique<XMLData>("t"));
    // Ownership of the children moves to the vector, and the parent is left empty. Each child must
    // lose its parent and sibling links, because the vector now gives the order.
    auto children = parent.takeChildren();
    QCOMPARE(children.size(), size_t(2));
    QVERIFY(parent.firstChild() == nullptr && parent.lastChild() == nullptr);
    QVERIFY(children[0]->parent() == nullptr && children[0]->nextSibling() == nullptr);
}

void TestXMLDocument::attributeOrder()
{
    XMLElement e("e");
    e.setAttribute("b", "2");
    e.setAttribute("a", "1");
    e.setAttribute("c", "3");
    e.setAttribute("B", "0");
    QByteArrayList names;
    for (const auto &[name, value] : e.attributes())
        names << name;
    // Names are ordered by byte value, not by alphabet: B is 0x42 and comes before a, which is
    // 0x61.
    QCOMPARE(names, QByteArrayList({"B", "a", "b", "c"}));
    e.removeAttribute("a");
    // Removing a name that is not there has no effect, so three of the four attributes are left
    // after these two calls.
    e.removeAttribute("absent");
    QVERIFY(!e.hasAttribute("a"));
    QCOMPARE(e.attributes().size(), size_t(3));
}

void TestXMLDocument::setAttributeValues()
{
    XMLElement e("e");
    e.setAttribute("k", "v");
    const char *stored = e.attribute("k");
    e.setAttribute("k", "v"); // equal: the stored value stays
    QCOMPARE(e.attribute("k"), stored);
    e.setAttribute("k", "w");
    QCOMPARE(e.attribute("k"), "w");
    // A null value is stored as an attribute that exists. attribute() answers nullptr for it just
    // as for a missing name, so hasAttribute() is the call that tells the two apart.
    e.setAttribute("k", QByteArray()); // null differs from every text
    QVERIFY(e.hasAttribute("k"));
    QVERIFY(e.attribute("k") == nullptr);
    // An empty text is a value of its own: attribute() gives a pointer to an empty string here,
    // not nullptr.
    e.setAttribute("k", "");
    QCOMPARE(e.attribute("k"), "");
    QVERIFY(e.attribute("missing") == nullptr);
}

void TestXMLDocument::findAttributeLeavesAbsentUntouched()
{
    XMLElement e("e");
    e.setAttribute("k", "v");
    // The variable is written when the name is found and left alone otherwise, so a caller can put
    // a default value in it beforehand.
    const char *value = "unchanged";
    QVERIFY(!e.findAttribute("x", value));
    QCOMPARE(value, "unchanged");
    QVERIFY(e.findAttribute("k", value));
    QCOMPARE(value, "v");
}

// Copies and the original change apart, in every position and past the
// array's growth.
void TestXMLDocument::attributeCopiesStayApart()
{
    XMLElement e("e");
    for (const char *name : {"d", "b", "f", "a", "c", "e"})
        e.setAttribute(name, QByteArray(name) + "0");
    const std::unique_ptr<XMLNode> copy = e.cloneNode();
    auto *c = static_cast<XMLElement *>(copy.get());
    QVERIFY(c->attributes() == e.attributes());
    // The copy loses c, changes b and gains g, while the original loses a. Each dump must show its
    // own changes and none of the other's.
    c->removeAttribute("c");
    c->setAttribute("b", "changed");
    c->setAttribute("g", "new");
    e.removeAttribute("a");
    QCOMPARE(dump(c), QByteArray("e[a=a0,b=changed,d=d0,e=e0,f=f0,g=new]"));
    QCOMPARE(dump(&e), QByteArray("e[b=b0,c=c0,d=d0,e=e0,f=f0]"));
    QVERIFY(!(c->attributes() == e.attributes()));
    // After its last attribute is gone the container must look like one that never had any, with
    // begin() equal to end().
    XMLElement emptied("e");
    emptied.setAttribute("z", "z");
    emptied.removeAttribute("z");
    QVERIFY(emptied.attributes().empty());
    QVERIFY(emptied.attributes().begin() == emptied.attributes().end());
}

void TestXMLDocument::textsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("one byte") << QByteArray("x");
    // Counting the terminating zero, this row and the next take 8 and 9 bytes, so they lie on
    // either side of an eight-byte step.
    QTest::newRow("seven bytes") << QByteArray("1234567");
    QTest::newRow("eight bytes") << QByteArray("12345678");
    QTest::newRow("beyond the pool's sizes") << QByteArray(600, 't');
    // The byte 0xff does not occur in valid UTF-8, so this row shows that texts are kept as bytes
    // without being decoded.
    QTest::newRow("bytes above 0x7f") << QByteArray("\xc3\xa9\xff");
}

// Each kind of text node answers exactly its bytes, zero-terminated, also
// when set from its own text, copied or imported.
void TestXMLDocument::textsKeepTheirBytes()
{
    QFETCH(QByteArray, text);
    XMLDocument target;
    std::vector<std::unique_ptr<XMLTextNode>> nodes;
    nodes.push_back(std::make_unique<XMLData>(text));
    nodes.push_back(std::make_unique<XMLComment>(text));
    nodes.push_back(std::make_unique<XMLCDATASection>(text));
    for (const auto &node : nodes) {
        // The argument points into the storage the node is about to replace, so setText() must not
        // give up the old bytes before it has taken the new ones.
        node->setText(node->textBytes()); // its own bytes
        QCOMPARE(node->textBytes().toByteArray(), text);
        // This QByteArray is built by reading up to the first zero byte, so it tests the
        // terminator, which textBytes() with its known length does not.
        QCOMPARE(QByteArray(node->text()), text);
        const std::unique_ptr<XMLNode> clone = node->cloneNode();
        const std::unique_ptr<XMLNode> imported = target.importNode(node.get());
        for (const XMLNode *copy : {clone.get(), imported.get()}) {
            QCOMPARE(copy->type(), node->type());
            QCOMPARE(static_cast<const XMLTextNode *>(copy)->textBytes().toByteArray(), text);
        }
        // Changing the node after copying must leave the clone as it was, which rules out a clone
        // that merely points to the node's text.
        node->setText("other");
        QCOMPARE(QByteArray(node->text()), QByteArray("other"));
        QCOMPARE(static_cast<const XMLTextNode *>(clone.get())->textBytes().toByteArray(), text);
    }
}

void TestXMLDocument::destroyingTakesSubtreeNotSiblings()
{
    int destroyed = 0;
    XMLElement root("root");
    auto a = std::make_unique<CountedElement>("a", destroyed);
    auto child = std::make_unique<CountedElement>("child", destroyed);
    child->appendChild(std::make_unique<CountedElement>("grandchild", destroyed));
    a->appendChild(std::move(child));
    root.appendChild(std::move(a));
    root.appendChild(std::make_unique<CountedElement>("sibling", destroyed));
    // Dropping the removed node destroys a, child and grandchild, which makes 3. The sibling stays
    // with root, so destruction must follow the children and not the link to the next node.
    root.removeChild(root.firstChild()).reset();
    QCOMPARE(destroyed, 3);
    QCOMPARE(dump(&root), QByteArray("root(sibling)"));
}

namespace {

using ChildChange = std::function<void(XMLNode &user)>;

// a[k=1] T'x' b(c), the chain two users share.
XMLSharedChildren::Handle sharedChain()
{
    // The nodes are appended to the shared holder, not to an element. Whoever calls this can drop
    // the handle once an element has taken the children with shareChildren().
    XMLSharedChildren::Handle shared = XMLSharedChildren::make();
    auto a = element("a");
    a->setAttribute("k", "1");
    shared->appendChild(std::move(a));
    shared->appendChild(std::make_unique<XMLData>("x"));
    auto b = element("b");
    b->appendChild(element("c"));
    shared->appendChild(std::move(b));
    return shared;
}

} // namespace

void TestXMLDocument::sharedChildrenChangeOneUser_data()
{
    // The change is applied to the first of two users, and the column changed is what that user
    // must look like afterwards. The second user has to stay as in untouched in every row.
    QTest::addColumn<ChildChange>("change");
    QTest::addColumn<QByteArray>("changed");
    const QByteArray untouched = "u(a[k=1] T'x' b(c))";
    QTest::newRow("read only") << ChildChange([](XMLNode &) {}) << untouched;
    // The dump is the same with copies as with shared nodes; the test tells them apart by
    // comparing node addresses.
    QTest::newRow("own copies") << ChildChange([](XMLNode &u) { u.ownChildren(); }) << untouched;
    QTest::newRow("append") << ChildChange([](XMLNode &u) { u.appendChild(element("z")); })
                            << QByteArray("u(a[k=1] T'x' b(c) z)");
    QTest::newRow("prepend") << ChildChange([](XMLNode &u) { u.prependChild(element("z")); })
                             << QByteArray("u(z a[k=1] T'x' b(c))");
    // u.lastChild() still points into the shared chain when the call begins. removeChild() has to
    // take out the matching node of this user and leave the other user's chain whole.
    QTest::newRow("remove a shared node") << ChildChange([](XMLNode &u) {
        QVERIFY(u.removeChild(u.lastChild()));
    }) << QByteArray("u(a[k=1] T'x')");
    // The node in the middle is named by its shared address too, so its position has to be carried
    // over to the user's own children before the exchange.
    QTest::newRow("replace a shared node") << ChildChange([](XMLNode &u) {
        QVERIFY(u.replaceChild(u.firstChild()->nextSibling(), element("z")));
    }) << QByteArray("u(a[k=1] z b(c))");
    QTest::newRow("insert after a shared node") << ChildChange([](XMLNode &u) {
        QVERIFY(u.insertAfter(u.firstChild(), element("z")));
    }) << QByteArray("u(a[k=1] z T'x' b(c))");
    QTest::newRow("take them") << ChildChange([](XMLNode &u) { QVERIFY(u.takeChildren().size() == 3); })
                               << QByteArray("u");
    // The order matters: firstChild() fetched before ownChildren() would be the shared node, and
    // k=2 would then appear in the second user as well.
    QTest::newRow("change an own copy") << ChildChange([](XMLNode &u) {
        u.ownChildren();
        static_cast<XMLElement *>(u.firstChild())->setAttribute("k", "2");
    }) << QByteArray("u(a[k=2] T'x' b(c))");
    // A node that hangs in some other tree is refused, and the refusal must not alter what this
    // user shows.
    QTest::newRow("a node of another tree") << ChildChange([](XMLNode &u) {
        XMLElement stranger("s");
        stranger.appendChild(element("n"));
        QVERIFY(!u.removeChild(stranger.firstChild()));
    }) << untouched;
}

void TestXMLDocument::sharedChildrenChangeOneUser()
{
    QFETCH(ChildChange, change);
    QFETCH(QByteArray, changed);
    XMLSharedChildren::Handle shared = sharedChain();
    XMLElement first("u"), second("u");
    first.shareChildren(*shared);
    second.shareChildren(*shared);
    // From here on just the two users keep the chain alive, as the test's own handle is gone.
    shared.reset();
    QVERIFY(first.sharedChildren());
    // Equal addresses prove that both users see one chain and not two equal copies.
    QCOMPARE(first.firstChild(), second.firstChild());
    change(first);
    QCOMPARE(dump(&first), changed);
    QCOMPARE(dump(&second), QByteArray("u(a[k=1] T'x' b(c))"));
    // The one that changed holds nodes of its own, linked to it.
    if (!first.sharedChildren() && first.firstChild()) {
        // After a change the first user must hold nodes at other addresses, and their parent links
        // must lead to it, for a walk upwards from a child would otherwise miss it.
        QVERIFY(first.firstChild() != second.firstChild());
        for (const XMLNode *child = first.firstChild(); child; child = child->nextSibling())
            QCOMPARE(child->parent(), &first);
    }
    // A node with children of its own takes no shared ones.
    const XMLNode *before = second.firstChild();
    // This chain looks the same as the first but lies at other addresses, so comparing the pointer
    // shows what a dump could not: whether second exchanged its children.
    XMLSharedChildren::Handle other = sharedChain();
    second.shareChildren(*other);
    QCOMPARE(second.firstChild(), before);
}

void TestXMLDocument::sharedChildrenLiveWithTheirLastUser()
{
    int destroyed = 0;
    XMLSharedChildren::Handle shared = XMLSharedChildren::make();
    shared->appendChild(std::make_unique<CountedElement>("a", destroyed));
    auto first = element("u");
    auto second = element("u");
    first->shareChildren(*shared);
    second->shareChildren(*shared);
    shared.reset();
    first.reset();
    // The second user still holds the chain, so the end of the first one destroys nothing.
    QCOMPARE(destroyed, 0);
    QCOMPARE(dump(second.get()), QByteArray("u(a)"));
    // The last user changing its children keeps the very nodes.
    const XMLNode *kept = second->firstChild();
    // With one user left there is nobody to protect from the change, so the nodes are taken over
    // without copying. The same address and the count of 0 both show it.
    second->appendChild(element("b"));
    QVERIFY(!second->sharedChildren());
    QCOMPARE(second->firstChild(), kept);
    QCOMPARE(kept->parent(), second.get());
    QCOMPARE(dump(second.get()), QByteArray("u(a b)"));
    QCOMPARE(destroyed, 0);
    second.reset();
    // The element b is not a counted one, so the single count comes from a, destroyed exactly
    // once.
    QCOMPARE(destroyed, 1);
}

void TestXMLDocument::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("keepText");
    QTest::addColumn<QByteArray>("tree");
    // An empty error means that parse() must answer true; errorLine is looked at in the failing
    // rows alone.
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("errorLine");

    QTest::newRow("both quote kinds") << QByteArray("<a x='1' y=\"2\"/>") << false << QByteArray("a[x=1,y=2]") << "" << 0;
    QTest::newRow("unquoted value then digit")
        << QByteArray("<r>\n<a x=1>") << false << QByteArray("null") << "bad tagName" << 1;
    QTest::newRow("attribute starting with digit")
        << QByteArray("<r>\n\n<a 9x=\"1\"/></r>") << false << QByteArray("null") << "bad tagName" << 2;
    QTest::newRow("end tag mismatch")
        << QByteArray("<a>\n<b>\n</a>") << false << QByteArray("null") << "tagName mismatch" << 2;
    // The comparison covers as many characters as the end tag has: </a> checks one character of
    // abc and finds it equal.
    QTest::newRow("end tag compares its own length") << QByteArray("<abc></a>") << false << QByteArray("abc") << "" << 0;
    // With no characters to compare, </> fits whatever element is open, so the first one closes b
    // and the second closes a.
    QTest::newRow("empty end tag closes anything") << QByteArray("<a><b></></>") << false << QByteArray("a(b)") << "" << 0;
    // A failed parse does not throw away a root that was complete before the error, so callers
    // must go by the result of parse() and not by the presence of a root.
    QTest::newRow("root completed before error")
        << QByteArray("<a/><b></c>") << false << QByteArray("a") << "tagName mismatch" << 0;
    QTest::newRow("text dropped without flag")
        << QByteArray("<a>text<!--c--></a>") << false << QByteArray("a") << "" << 0;
    // With texts kept, the stretch between two pieces of markup becomes a node even when it is
    // empty, hence the T'' after the comment. Without the flag the comment is dropped along with
    // the texts.
    QTest::newRow("text kept with flag")
        << QByteArray("<a>text<!--c--></a>") << true << QByteArray("a(T'text' C'c' T'')") << "" << 0;
    QTest::newRow("empty text before child")
        << QByteArray("<a><b/></a>") << true << QByteArray("a(T'' b T'')") << "" << 0;
    QTest::newRow("cdata kept without flag")
        << QByteArray("<a><![CDATA[x<y]]></a>") << false << QByteArray("a(D'x<y')") << "" << 0;
    // In ]]]> the closing mark follows another ], so it counts as content, and the section runs on
    // to the ]]> after y.
    QTest::newRow("cdata closes only at a lone ]]>")
        << QByteArray("<a><![CDATA[x]]]>y]]></a>") << false << QByteArray("a(D'x]]]>y')") << "" << 0;
    // Three hyphens before > do not close the comment, which goes on to the --> behind y.
    QTest::newRow("comment closes only at -->")
        << QByteArray("<a><!-- x --->y --></a>") << true << QByteArray("a(T'' C' x --->y ' T'')") << "" << 0;
    // Input that stops early is no error for the forgiving reader. The element was never
    // completed, though, so there is no root.
    QTest::newRow("unclosed comment") << QByteArray("<a><!-- x") << true << QByteArray("null") << "" << 0;
    QTest::newRow("carriage return kept in value, dropped in text")
        << QByteArray("<a v=\"1\r\n2\">x\r\ny</a>") << true << QByteArray("a[v=1\r\n2](T'x\ny')") << "" << 0;
    QTest::newRow("later duplicate wins") << QByteArray("<a k='1' k='2'/>") << false << QByteArray("a[k=2]") << "" << 0;
    QTest::newRow("attribute without value dropped")
        << QByteArray("<a b c='1'/>") << false << QByteArray("a[c=1]") << "" << 0;
    QTest::newRow("later top-level element replaces") << QByteArray("<a/><b/>") << false << QByteArray("b") << "" << 0;
    // Reading stops at the text and still counts as a success, so a true result does not promise a
    // root.
    QTest::newRow("text before first tag") << QByteArray("hello <a/>") << false << QByteArray("null") << "" << 0;
    QTest::newRow("unclosed element") << QByteArray("<a><b/>") << false << QByteArray("null") << "" << 0;
    QTest::newRow("empty input") << QByteArray("") << false << QByteArray("null") << "" << 0;
    QTest::newRow("whitespace only") << QByteArray(" \n ") << false << QByteArray("null") << "" << 0;
    // The reader takes up <?pi and the blank after it; what is left up to the next < becomes an
    // ordinary text, data?>.
    QTest::newRow("unknown processing instruction is text")
        << QByteArray("<a><?pi data?></a>") << true << QByteArray("a(T'' T'data?>')") << "" << 0;
    // The length is given because a QByteArray made from the literal alone would stop at the zero
    // byte itself. With all 9 bytes passed, a root a instead of b shows that the parser stops
    // there.
    QTest::newRow("NUL ends the input") << QByteArray("<a/>\0<b/>", 9) << false << QByteArray("a") << "" << 0;
    QTest::newRow("names with dots stop") << QByteArray("<a.b/>") << false << QByteArray("null") << "bad tagName" << 0;
    // References are decoded once: x&amp;amp;y becomes x&amp;y and not x&y. The written forms
    // x&amp;y and x&y end up as the same value.
    QTest::newRow("repeated values, plain and with references")
        << QByteArray("<r><a v='x&amp;y' w='x'/><b v='x&amp;y' w='x&amp;amp;y'/><c v='x&y' w='x'/></r>") << false
        << QByteArray("r(a[v=x&y,w=x] b[v=x&y,w=x&amp;y] c[v=x&y,w=x])") << "" << 0;
    // The values have 300 and 301 bytes and share the first 300, so a long value must not be taken
    // for an earlier one on the strength of its beginning.
    QTest::newRow("long repeated values")
        << QByteArray("<r><a v='" + QByteArray(300, 'v') + "'/><b v='" + QByteArray(300, 'v') + "x'/></r>") << false
        << QByteArray("r(a[v=" + QByteArray(300, 'v') + "] b[v=" + QByteArray(300, 'v') + "x])") << "" << 0;
}

void TestXMLDocument::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, keepText);
    QFETCH(QByteArray, tree);
    QFETCH(QString, error);
    QFETCH(int, errorLine);
    XMLDocument doc(keepText);
    QCOMPARE(doc.parse(text), error.isEmpty());
    // The tree is compared in the failing rows too, since what is left after an error is part of
    // the behaviour.
    QCOMPARE(dump(doc.root()), tree);
    if (!error.isEmpty()) {
        QCOMPARE(doc.errorText(), error);
        QCOMPARE(doc.errorLine(), errorLine);
    }
}

// A reader that needs the whole document hears of what the forgiving
// reader takes as far as it goes (which it still does without the flag),
// on the line where it shows; the root reached so far stays.
void TestXMLDocument::wholeDocument_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QString>("error"); // empty: whole
    QTest::addColumn<int>("errorLine");

    QTest::newRow("whole, comment after the root")
        << QByteArray("<?xml version='1.0'?>\n<a>\n</a>\n<!-- end -->\n") << QByteArray("a") << "" << 0;
    QTest::newRow("empty") << QByteArray("") << QByteArray("null") << "empty document" << 0;
    QTest::newRow("white space and a byte-order mark only")
        << QByteArray("\xEF\xBB\xBF \n \n") << QByteArray("null") << "empty document" << 0;
    QTest::newRow("text before the first element")
        << QByteArray("hello <a/>") << QByteArray("null") << "not an XML document" << 0;
    QTest::newRow("binary after blank lines")
        << QByteArray(" \n\n\x7f" "ELF\0<a/>", 11) << QByteArray("null") << "not an XML document" << 2;
    // The line reported is that of the last content, 1, not the empty line after the final line
    // end.
    QTest::newRow("declaration and comment only")
        << QByteArray("<?xml version='1.0'?>\n<!-- c -->\n") << QByteArray("null") << "no root element" << 1;
    QTest::newRow("cut after a child")
        << QByteArray("<a>\n  <b/>\n") << QByteArray("null") << "the document ends inside <a>, opened on line 1" << 1;
    // The element opens on the line that is reported, so the message leaves out where it was
    // opened.
    QTest::newRow("cut inside a start tag")
        << QByteArray("<templates><bad") << QByteArray("null") << "the document ends inside <bad>" << 0;
    // The element b was never completed and does not replace the root, so the tree is still a.
    QTest::newRow("a root, then an element left open")
        << QByteArray("<a/>\n<b>") << QByteArray("a") << "the document ends inside <b>" << 1;
    // Two files one after the other, as "cat mine.xml theirs.xml" makes
    // them: the forgiving reader keeps the later root.
    QTest::newRow("a second document after the first")
        << QByteArray("<?xml version='1.0'?>\n<projects>\n  <mine/>\n</projects>\n<?xml version='1.0'?>\n"
                      "<!DOCTYPE Project_Templates_File>\n<projects>\n  <theirs/>\n</projects>\n")
        << QByteArray("projects(theirs)") << "a second top-level element <projects>" << 6;
    // The second element has replaced the first by the time the error is reported, so the tree
    // shows b although parse() answers false.
    QTest::newRow("an empty element after the root")
        << QByteArray("<a/><b/>\n") << QByteArray("b") << "a second top-level element <b>" << 0;
    // The element is also left open here, but the mismatch was found first, and its text must not
    // be replaced by the one about an early end.
    QTest::newRow("an error keeps its own text")
        << QByteArray("<a>\n<b>\n</a>") << QByteArray("null") << "tagName mismatch" << 2;
}

void TestXMLDocument::wholeDocument()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, tree);
    QFETCH(QString, error);
    QFETCH(int, errorLine);
    XMLDocument whole;
    whole.setRequireWholeDocument(true);
    QCOMPARE(whole.parse(text), error.isEmpty());
    QCOMPARE(dump(whole.root()), tree);
    QCOMPARE(whole.errorText(), error);
    QCOMPARE(whole.errorLine(), errorLine);
    // Without the flag only the parse error fails.
    XMLDocument forgiving;
    // The mismatch is the one error in these rows that does not come from the flag. The same tree
    // is expected as above: the flag alters the verdict, not what is read.
    QCOMPARE(forgiving.parse(text), error != QLatin1String("tagName mismatch"));
    QCOMPARE(dump(forgiving.root()), tree);
}

void TestXMLDocument::layoutText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("tree");

    QTest::newRow("layout between elements dropped")
        << QByteArray("<a>\n  <b>x</b>\n  <c/>\n</a>") << QByteArray("a(b(T'x') c)");
    // The same kind of text is content here, because b has no child element that the blanks could
    // be separating.
    QTest::newRow("white space alone in an element without children kept")
        << QByteArray("<a>\n <b>  </b>\n</a>") << QByteArray("a(b(T'  '))");
    QTest::newRow("empty element text kept") << QByteArray("<a><b></b></a>") << QByteArray("a(b(T''))");
    // A text with anything besides white space stays complete, with its outer blanks.
    QTest::newRow("other text beside elements kept")
        << QByteArray("<a> x <b/> y </a>") << QByteArray("a(T' x ' b T' y ')");
    // Comments do not count as child elements, so the white space around them is not layout and
    // stays.
    QTest::newRow("beside comments only") << QByteArray("<a>\n<!--c-->\n</a>") << QByteArray("a(T'\n' C'c' T'\n')");
    // The blanks on both sides of b go, while the empty text in front of the comment stays.
    QTest::newRow("comment then element")
        << QByteArray("<a><!--c--> <b/> </a>") << QByteArray("a(T'' C'c' b)");
    QTest::newRow("beside cdata") << QByteArray("<a>\n<![CDATA[x]]>\n</a>") << QByteArray("a(T'\n' D'x' T'\n')");
    // A blank written as a reference was put there on purpose, so the decision has to look at the
    // bytes of the file and not at the decoded text, which is white space in both cases.
    QTest::newRow("references are no white space")
        << QByteArray("<a>&#32;<b/>&#10;</a>") << QByteArray("a(T' ' b T'\n')");
    QTest::newRow("attributes untouched")
        << QByteArray("<a k=' '>\n<b v='\n'/>\n</a>") << QByteArray("a[k= ](b[v=\n])");
}

// A reader of element texts can leave out the layout between elements;
// every other text stays as the full parse keeps it.
void TestXMLDocument::layoutText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, tree);
    XMLDocument doc(true);
    // Narrows what the constructor's flag keeps: texts as a whole stay on, and just the layout
    // between elements is left out.
    doc.setKeepLayoutText(false);
    QVERIFY(doc.parse(text));
    QCOMPARE(dump(doc.root()), tree);
}

void TestXMLDocument::attributeInsertOrders_data()
{
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArray>("tree");

    QTest::newRow("ascending") << QByteArrayList{"a", "b", "c"} << QByteArray("e[a=a,b=b,c=c]");
    QTest::newRow("descending") << QByteArrayList{"c", "b", "a"} << QByteArray("e[a=a,b=b,c=c]");
    QTest::newRow("middle last") << QByteArrayList{"a", "c", "b"} << QByteArray("e[a=a,b=b,c=c]");
    // A name that is the beginning of another sorts before it, so a comes before ab and ab before
    // abc.
    QTest::newRow("prefix sorts first") << QByteArrayList{"ab", "a", "abc"} << QByteArray("e[a=a,ab=ab,abc=abc]");
    // The bytes compare as unsigned: 0xc3 comes after z, which is 0x7a. Compared as signed char it
    // would be negative and come first.
    QTest::newRow("bytes above 0x7f after ASCII")
        << QByteArrayList{"\xc3\xa9", "z", "A"} << QByteArray("e[A=A,z=z,\xc3\xa9=\xc3\xa9]");
    QTest::newRow("repeated names replace in place")
        << QByteArrayList{"b", "a", "b", "c", "a"} << QByteArray("e[a=a,b=b,c=c]");
}

// Whatever the order of setting, attributes come out in strcmp order, each
// name once, and every one is found by name.
void TestXMLDocument::attributeInsertOrders()
{
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArray, tree);
    XMLElement e("e");
    // The name doubles as the value, so the dump also shows whether a value stayed with its name
    // when entries were moved to make room.
    for (const QByteArray &name : names)
        e.setAttribute(name, name);
    QCOMPARE(dump(&e), tree);
    for (const QByteArray &name : names) {
        QCOMPARE(e.attribute(name.constData()), name.constData());
        QCOMPARE(e.attributes().at(name), name);
    }
    QVERIFY(e.attributes().find("missing") == e.attributes().end());
    // In the row with repeated names the first one was set twice. One removal must be enough to
    // make it vanish, which holds when a name is stored once.
    e.removeAttribute(names.first().constData());
    QVERIFY(!e.hasAttribute(names.first().constData()));
}

void TestXMLDocument::references_data()
{
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("decoded");
    QTest::newRow("named") << QByteArray("&lt;&gt;&amp;&apos;&quot;") << QByteArray("<>&'\"");
    QTest::newRow("decimal") << QByteArray("&#65;") << QByteArray("A");
    QTest::newRow("hex") << QByteArray("&#x41;") << QByteArray("A");
    // References up to 0xFF give that single byte, not its UTF-8 form c3 a9. The writer relies on
    // this when it writes the bytes of a name such as café as references one by one.
    QTest::newRow("byte reference stays one byte") << QByteArray("&#xe9;") << QByteArray("\xe9");
    QTest::newRow("unknown name literal") << QByteArray("&foo;") << QByteArray("&foo;");
    QTest::newRow("above 0xFF as UTF-8") << QByteArray("&#x20AC;") << QByteArray("\xe2\x82\xac");
    // The number 256 is the first one above a single byte, so it is where UTF-8 output starts.
    QTest::newRow("two-byte UTF-8") << QByteArray("&#256;") << QByteArray("\xc4\x80");
    QTest::newRow("four-byte UTF-8") << QByteArray("&#x1F600;") << QByteArray("\xf0\x9f\x98\x80");
    // Unicode ends at 0x10FFFF, so this is the first number past it. Such a reference is left in
    // the text as it was written.
    QTest::newRow("beyond Unicode literal") << QByteArray("&#x110000;") << QByteArray("&#x110000;");
    QTest::newRow("surrogate literal") << QByteArray("&#xD800;") << QByteArray("&#xD800;");
    // This number does not fit into 64 bits. A sum that wraps around could land on a valid
    // character, so the limit has to be noticed while the digits are read.
    QTest::newRow("huge literal") << QByteArray("&#99999999999999999999;") << QByteArray("&#99999999999999999999;");
    QTest::newRow("numeric without semicolon") << QByteArray("&#65") << QByteArray("&#65");
    QTest::newRow("lone ampersand") << QByteArray("a & b") << QByteArray("a & b");
    QTest::newRow("ampersand at end") << QByteArray("a&") << QByteArray("a&");
    QTest::newRow("named cut short") << QByteArray("&lt") << QByteArray("&lt");
}

void TestXMLDocument::references()
{
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, decoded);
    XMLDocument doc(true);
    // The same bytes go into an attribute value and into a text, so both places must decode alike.
    // A row must therefore not contain a bare double quote or a <.
    QVERIFY(doc.parse("<a v=\"" + encoded + "\">" + encoded + "</a>"));
    const auto *a = doc.rootElement();
    QVERIFY(a);
    QCOMPARE(a->attributes().at("v"), decoded);
    QCOMPARE(static_cast<const XMLTextNode *>(a->firstChild())->textBytes().toByteArray(), decoded);
}

void TestXMLDocument::nodeLines()
{
    XMLDocument doc(true);
    QVERIFY(doc.parse("<?xml version=\"1.0\"?>\n<a>\n  <b/><!--c-->\n\n  <c\n x='1'/></a>"));
    XMLNode *a = doc.root();
    QCOMPARE(a->line(), 1);
    QCOMPARE(dump(a), QByteArray("a(T'\n  ' b T'' C'c' T'\n\n  ' c[x=1] T'')"));
    QList<int> lines;
    for (XMLNode *n = a->firstChild(); n; n = n->nextSibling())
        lines << n->line();
    // Text that begins with a line end starts on that line.
    QCOMPARE(lines, QList<int>({2, 2, 2, 2, 3, 4, 5}));
}

namespace {

// The tree with every node's line: what a reader of the file can see.
QByteArray dumpWithLines(const XMLNode *node)
{
    // Every node dumps its whole subtree, so the cut to 40 bytes keeps an outer node from
    // repeating the entire file. What is cut off still appears in the lines of the nodes below.
    QByteArray out = QByteArray::number(node->line()) + ':' + dump(node).left(40);
    for (const XMLNode *child = node->firstChild(); child; child = child->nextSibling())
        out += '\n' + dumpWithLines(child);
    return out;
}

} // namespace

void TestXMLDocument::largeFileReadsAsItsText_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("keepText");
    QTest::newRow("well formed") << QByteArray("</root>\n") << true;
    QTest::newRow("without texts") << QByteArray("</root>\n") << false;
    // The error lies behind 12 MiB of text, so its line comes out right only if no line end was
    // lost on the way.
    QTest::newRow("a mismatch at the end") << QByteArray("<x>\n</y></root>\n") << true;
}

// A file of many megabytes (the reader gives the bytes it has passed back to
// the system as it goes) reads as the same text given whole: the same tree,
// node lines and error line.
void TestXMLDocument::largeFileReadsAsItsText()
{
    QFETCH(QByteArray, tail);
    QFETCH(bool, keepText);
    QByteArray text = "<?xml version=\"1.0\"?>\n<root>\n";
    // The size ends the loop, not the number of items. An item mixes a reference, a comment, a
    // carriage return and a CDATA section, so whatever boundaries the file reader has fall on
    // varied content.
    for (int i = 0; text.size() < 12 * 1024 * 1024; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "  <item id=\"" + n + "\" note='a &amp; b'>\n    <name>N" + n + "</name><!-- c" + n
            + " -->\n    <value>&#65;\r\n" + n + "</value><![CDATA[<" + n + ">]]>\n  </item>\n";
    }
    text += tail;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("large.xml"));
    QFile file(path);
    // The number of bytes written is checked because a file cut short would be compared with a
    // longer text.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    XMLDocument whole(keepText), read(keepText);
    // In the mismatch row this is false, and loading the file has to fail just the same.
    const bool parsed = whole.parse(text);
    QCOMPARE(read.loadFile(path), parsed);
    QCOMPARE(read.errorText(), whole.errorText());
    QCOMPARE(read.errorLine(), whole.errorLine());
    // Compared before the dump because dumpWithLines() reads the line of the node it is given and
    // cannot take null.
    QCOMPARE(bool(read.root()), bool(whole.root()));
    if (whole.root())
        QCOMPARE(dumpWithLines(read.root()), dumpWithLines(whole.root()));
}

void TestXMLDocument::byteOrderMark()
{
    XMLDocument with(false), without(false);
    QVERIFY(with.parse("\xEF\xBB\xBF<?xml version=\"1.0\"?><a k='v'/>"));
    QVERIFY(without.parse("<?xml version=\"1.0\"?><a k='v'/>"));
    QCOMPARE(dump(with.root()), dump(without.root()));
    // The version shows that the declaration was recognised behind the mark and not passed over as
    // something unknown.
    QCOMPARE(with.version(), QByteArray("1.0"));
}

void TestXMLDocument::header()
{
    XMLDocument doc(false);
    // The parts of the declaration may come in another order and with either kind of quote;
    // standalone is accepted without effect on the rest.
    QVERIFY(doc.parse("<?xml version='1.0' standalone=\"yes\" encoding=\"UTF-8\" ?>\n"
                      "<!DOCTYPE Lumora_Project_File>\n<solution/>"));
    QCOMPARE(doc.version(), QByteArray("1.0"));
    QCOMPARE(doc.encoding(), QByteArray("UTF-8"));
    QCOMPARE(doc.doctype(), QByteArray("Lumora_Project_File"));
    QCOMPARE(dump(doc.root()), QByteArray("solution"));

    XMLDocument complex(false);
    // A document type with more than a bare name is no error, but it leaves doctype() null, so an
    // empty answer does not mean that the line was absent.
    QVERIFY(complex.parse("<!DOCTYPE html PUBLIC \"x\">\n<a/>"));
    QVERIFY(complex.doctype().isNull());

    XMLDocument malformed(false);
    // An unquoted version makes the forgiving reader stop: it answers true and has no root,
    // although an element follows.
    QVERIFY(malformed.parse("<?xml version=1.0?><a/>"));
    QVERIFY(malformed.root() == nullptr);
}

void TestXMLDocument::loadMissingFile()
{
    XMLDocument doc(false);
    // Gives the document a root, so that the failed load below can be seen to leave it in place.
    QVERIFY(doc.parse("<kept/>"));
    const QString missing = QStringLiteral("/nonexistent/dir/x.xml");
    QVERIFY(!doc.loadFile(missing));
    QCOMPARE(doc.errorText(), QStringLiteral("couldn't read /nonexistent/dir/x.xml"));
    QCOMPARE(doc.errorLine(), 0);
    QCOMPARE(dump(doc.root()), QByteArray("kept"));
    QVERIFY(!doc.load("/nonexistent/dir/x.xml"));
}

// A document read as a whole takes its file as outside input: a pipe, a
// device, a folder or a link to one is refused at once (a pipe would block
// the load, /dev/zero fill the memory), as is a file past the size limit;
// a link to a regular file reads. Each ends well within a second.
void TestXMLDocument::wholeDocumentFilesAreBoundedInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason"); // empty: it reads
    QTest::newRow("named pipe") << "fifo.xml" << "not a regular file";
    QTest::newRow("link to /dev/zero") << "zero.xml" << "not a regular file";
    QTest::newRow("link to /dev/urandom") << "random.xml" << "not a regular file";
    QTest::newRow("folder") << "folder.xml" << "not a regular file";
    QTest::newRow("past the size limit") << "large.xml" << "file too large";
    QTest::newRow("missing") << "missing.xml" << "No such file or directory";
    QTest::newRow("link to a regular file") << "link.xml" << "";
}

void TestXMLDocument::wholeDocumentFilesAreBoundedInput()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The encoded path is a temporary. It lives until the end of the full expression, long enough
    // for constData() inside the calls below, but a pointer kept for longer would dangle.
    const auto at = [&directory](const char *file) { return QFile::encodeName(directory.filePath(QLatin1String(file))); };
    // All the files are made in every row and the row's name picks one. missing.xml is the one not
    // made.
    QCOMPARE(::mkfifo(at("fifo.xml").constData(), 0600), 0);
    QCOMPARE(::symlink("/dev/zero", at("zero.xml").constData()), 0);
    QCOMPARE(::symlink("/dev/urandom", at("random.xml").constData()), 0);
    QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("folder.xml")));
    QFile large(directory.filePath(QStringLiteral("large.xml")));
    QVERIFY(large.open(QIODevice::WriteOnly));
    large.write("<a>");
    // One byte more than the limit, so the row tests the boundary itself.
    QVERIFY(large.resize(maximumInputFileSize + 1)); // sparse: nothing more is written
    large.close();
    QFile plain(directory.filePath(QStringLiteral("plain.xml")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("<a/>\n");
    plain.close();
    // A relative target is resolved from the folder of the link, so plain.xml is found beside it
    // whatever the current directory is.
    QCOMPARE(::symlink("plain.xml", at("link.xml").constData()), 0);

    const QString path = directory.filePath(name);
    XMLDocument whole;
    whole.setRequireWholeDocument(true);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(whole.loadFile(path), reason.isEmpty());
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(whole.readFailure(), reason);
    // The reason is part of the message here, while loadMissingFile(), which does not ask for a
    // whole document, expects the path alone.
    QCOMPARE(whole.errorText(), reason.isEmpty() ? QString() : QStringLiteral("couldn't read %1: %2").arg(path, reason));
    QCOMPARE(dump(whole.root()), reason.isEmpty() ? QByteArray("a") : QByteArray("null"));
}

void TestXMLDocument::loadKeepsNothingOfEarlierRoot()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("a.xml");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<b>\n<c/>\n</b>\n");
    f.close();
    XMLDocument doc(false);
    QVERIFY(doc.parse("<a/>"));
    // Ownership moves to the test, so the load that follows must neither destroy this tree nor add
    // to it.
    std::unique_ptr<XMLNode> earlier = doc.takeRoot();
    QVERIFY(doc.loadFile(file));
    QCOMPARE(dump(doc.root()), QByteArray("b(c)"));
    QCOMPARE(dump(earlier.get()), QByteArray("a"));
    FILE *stream = std::fopen(QFile::encodeName(file).constData(), "rb");
    QVERIFY(stream);
    XMLDocument fromStream(false);
    QVERIFY(fromStream.load(stream));
    // The stream belongs to the caller: load() reads from it and must leave it open, or this would
    // close it a second time.
    std::fclose(stream);
    QCOMPARE(dump(fromStream.root()), QByteArray("b(c)"));
}

void TestXMLDocument::hostileInputEndsCleanly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("declaration with stray bytes") << QByteArray("<?xml \"x\" 'y' ?><a/>") << true;
    QTest::newRow("declaration unterminated") << QByteArray("<?xml version=\"1.0") << true;
    QTest::newRow("lone <") << QByteArray("<") << true;
    QTest::newRow("lone <!") << QByteArray("<!") << true;
    QTest::newRow("open cdata") << QByteArray("<a><![CDATA[") << true;
    QTest::newRow("open attribute") << QByteArray("<a b=\"") << true;
    QTest::newRow("open end tag") << QByteArray("<a></") << true;
    // The single row that fails: input cut short is forgiven, but elements nested deeper than
    // maxXMLDepth are an error.
    QTest::newRow("deep nesting") << QByteArray("<a>").repeated(maxXMLDepth + 5) << false;
}

void TestXMLDocument::hostileInputEndsCleanly()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    XMLDocument doc(true);
    QCOMPARE(doc.parse(text), ok);
}

void TestXMLDocument::everyPrefixParses()
{
    QFile f(QStringLiteral(TESSARY_TEST_DATA "/writer-layout.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray full = f.readAll();
    // Starts with no bytes at all and ends with the whole file. The results are ignored, since a
    // prefix may or may not parse; what counts is that parse() comes back. Even lengths keep the
    // texts and odd ones drop them.
    for (qsizetype n = 0; n <= full.size(); ++n) {
        XMLDocument doc(n % 2 == 0);
        doc.parse(full.left(n));
    }
}

// The document the golden file was written from, built by hand.
static void buildLayoutDocument(XMLDocument &doc)
{
    doc.setVersion("1.0");
    doc.setEncoding("UTF-8");
    doc.setDoctype("Lumora_Project_File");
    auto solution = element("solution");
    solution->setAttribute("version", "2");
    // Set after version but written before it, since attributes are kept in byte order and N sorts
    // before v.
    solution->setAttribute("Name", "demo");

    auto project = element("project");
    project->setAttribute("project_type", "Executable");
    project->setAttribute("file_name", "$(ProjectDir)/output/executable.elf");
    project->setAttribute("Name", "Executable Project With A Long Name");
    auto configuration = element("configuration");
    configuration->setAttribute("Name", "Common");
    configuration->setAttribute("debug", "Yes");
    project->appendChild(std::move(configuration));
    solution->appendChild(std::move(project));

    auto description = element("description");
    // Brings together the characters a writer has to think about: markup, both quotes, a line end,
    // a tab and a letter of two bytes.
    description->appendChild(std::make_unique<XMLData>("a<b & \"c\" 'd'\n\t\xc3\xa9"));
    solution->appendChild(std::move(description));

    solution->appendChild(element("empty"));

    auto file = element("file");
    // This single attribute is wider than the wrap width, so no line break can make it fit.
    file->setAttribute("file_name", "a/very/long/path/that/goes/well/past/the/wrap/width/of/seventy/five/columns.c");
    solution->appendChild(std::move(file));

    auto folder = element("folder");
    folder->setAttribute("filter", QByteArray());
    folder->setAttribute("Name", "caf\xc3\xa9");
    solution->appendChild(std::move(folder));

    auto wrapped = element("wrapped");
    wrapped->setAttribute("c_long", "yyyy");
    wrapped->setAttribute("b", QByteArray());
    // At an indent of 2 the start tag with this attribute reaches 2 + 8 + 63 = 73 columns. c_long
    // adds 14 more and passes the width of 75 that the tests use.
    wrapped->setAttribute("a_long_attribute_name", QByteArray(38, 'x'));
    solution->appendChild(std::move(wrapped));

    auto notes = element("notes");
    notes->appendChild(std::make_unique<XMLComment>(" build notes "));
    // Markup characters in a CDATA section stand for themselves, unlike those in the description
    // above.
    notes->appendChild(std::make_unique<XMLCDATASection>("x < y && z"));
    notes->appendChild(element("item"));
    solution->appendChild(std::move(notes));
    doc.setRoot(std::move(solution));
}

// Children made one at a time give the same bytes as the whole tree, at
// the root and below it, with and without indentation; a root without
// children is written as an empty element.
void TestXMLDocument::streamedWritingMatches()
{
    for (int indent : {2, 0}) {
        XMLDocument doc(false);
        buildLayoutDocument(doc);
        // Has to come before takeRoot(), which leaves the document without anything to write.
        const QByteArray whole = written(doc, indent, 75);
        std::unique_ptr<XMLNode> root = doc.takeRoot();
        // The element keeps its attributes but has no children now; they reach the writer through
        // the callback below. The emptied element is used again at the end of the loop.
        std::vector<std::unique_ptr<XMLNode>> children = root->takeChildren();
        QByteArray streamed;
        XMLWriter writer([&streamed](const char *data, qsizetype size) {
            streamed.append(data, size);
            return true;
        }, indent, 75);
        // The head comes from the document, which still has its version, encoding and doctype
        // after the root is gone. Without this call the declaration and doctype would be missing
        // from streamed.
        writer.writeHead(doc);
        size_t next = 0;
        int made = 0;
        writer.writeStreamed(*static_cast<XMLElement *>(root.get()), 0, [&]() -> std::unique_ptr<XMLNode> {
            // Counts the calls. The callback is asked until it answers null, so there is one call
            // more than there are children, and none after the null.
            ++made;
            return next < children.size() ? std::move(children[next++]) : nullptr;
        });
        // Comes before the comparison because it ends the output and reports whether the writing
        // succeeded.
        QVERIFY(writer.finish());
        QCOMPARE(streamed, whole);
        QCOMPARE(made, int(children.size()) + 1);

        QByteArray empty;
        XMLWriter emptyWriter([&empty](const char *data, qsizetype size) {
            empty.append(data, size);
            return true;
        }, indent, 75);
        // The source is exhausted at its first call, so the start tag must not be finished before
        // that answer is known: the element ends in " />" and not in a separate end tag.
        emptyWriter.writeStreamed(*static_cast<XMLElement *>(root.get()), 1, [] { return std::unique_ptr<XMLNode>(); });
        QVERIFY(emptyWriter.finish());
        QCOMPARE(empty, QByteArray(indent ? "<solution Name=\"demo\" version=\"2\" />\n" : "<solution Name=\"demo\" version=\"2\" />"));
    }
}

void TestXMLDocument::goldenLayout()
{
    const QString golden = QStringLiteral(TESSARY_TEST_DATA "/writer-layout.xml");
    QFile f(golden);
    QVERIFY(f.open(QIODevice::ReadOnly));
    XMLDocument doc(false);
    buildLayoutDocument(doc);
    QCOMPARE(written(doc, 2, 75), f.readAll());
    // write() leaves the indent and wrap width it was given in the document, where a later caller
    // can ask for them.
    QCOMPARE(doc.indent(), 2);
    QCOMPARE(doc.wrapWidth(), 75);

    QTemporaryDir tmp;
    const QString saved = tmp.filePath("saved.xml");
    QVERIFY(doc.saveFile(saved, 2, 75));
    QFile s(saved);
    QVERIFY(s.open(QIODevice::ReadOnly));
    // The first readAll() left the position at the end of the file, so without this the second
    // would return nothing.
    f.seek(0);
    QCOMPARE(s.readAll(), f.readAll());

    // An empty path means there is no xmllint to run, and the test ends there. The byte
    // comparisons come first, so they do not depend on it.
    const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
    if (xmllint.isEmpty())
        return;
    QProcess lint;
    // With --noout the program parses and prints no document, so silence on standard error and
    // exit code 0 mean that the file is well formed.
    lint.start(xmllint, {QStringLiteral("--noout"), saved});
    QVERIFY(lint.waitForFinished(30000));
    QCOMPARE(lint.readAllStandardError(), QByteArray());
    QCOMPARE(lint.exitCode(), 0);
}

void TestXMLDocument::wrappingAndIndentZero()
{
    XMLDocument doc(false);
    auto root = element("r");
    auto child = element("c");
    child->setAttribute("alpha", "0123456789");
    child->setAttribute("beta", "0123456789");
    root->appendChild(std::move(child));
    doc.setRoot(std::move(root));
    // Indent 0 puts everything on one line without a line end after it, and a wrap width of 0
    // turns wrapping off.
    QCOMPARE(written(doc, 0, 0), QByteArray("<r><c alpha=\"0123456789\" beta=\"0123456789\" /></r>"));
    // 4 + 1 + 19 = 24 fits in 24 columns; adding "beta" passes it.
    QCOMPARE(written(doc, 4, 24), QByteArray("<r>\n    <c\n        alpha=\"0123456789\"\n        beta=\"0123456789\" />\n</r>\n"));
    // Up to the last quote the tag takes 4 + 2 + 19 + 18 = 43 columns, so it stays whole at a
    // width of 43 and is broken at 42. The closing " />" is not counted, and once a tag wraps each
    // attribute gets a line of its own.
    QCOMPARE(written(doc, 4, 43), QByteArray("<r>\n    <c alpha=\"0123456789\" beta=\"0123456789\" />\n</r>\n"));
    QCOMPARE(written(doc, 4, 42), QByteArray("<r>\n    <c\n        alpha=\"0123456789\"\n        beta=\"0123456789\" />\n</r>\n"));

    XMLDocument onlyEncoding(false);
    onlyEncoding.setEncoding("UTF-8");
    onlyEncoding.setRoot(element("x"));
    // Two blanks follow <?xml here as they do when a version is present. An element without
    // attributes and children ends in /> with no blank before it.
    QCOMPARE(written(onlyEncoding, 2, 0), QByteArray("<?xml  encoding=\"UTF-8\" ?>\n<x/>\n"));
}

void TestXMLDocument::roundTripWithoutText()
{
    // This is written exactly as the writer lays it out, since any other spelling would come back
    // changed: attributes in byte order, a blank before />, and in attribute values the bytes
    // above 0x7f, the tab and the line end as references, while the apostrophe stays bare.
    const QByteArray text = "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                            "<!DOCTYPE Lumora_Project_File>\n"
                            "<solution Name=\"caf&#xc3;&#xa9; &amp; &lt;bar&gt;\" version=\"2\">\n"
                            "  <project Name=\"a&#xa;b&#x9;'\">\n"
                            "    <configuration Name=\"Common\" />\n"
                            "  </project>\n"
                            "</solution>\n";
    // The indentation is dropped as text while reading and made anew while writing. Both must
    // agree for the bytes to be equal.
    XMLDocument doc(false);
    QVERIFY(doc.parse(text));
    QCOMPARE(written(doc, 2, 75), text);
}

void TestXMLDocument::saveToFullDeviceFails()
{
    struct stat before;
    // On Linux this device can be opened but refuses what is written with "no space left", which
    // stands in for a full disk. Other systems may lack it.
    if (::stat("/dev/full", &before) != 0)
        QSKIP("no /dev/full");
    XMLDocument doc(false);
    buildLayoutDocument(doc);
    QVERIFY(!doc.save("/dev/full", 2, 75));
    QCOMPARE(doc.errorText(), QStringLiteral("couldn't write /dev/full"));
    struct stat after;
    QCOMPARE(::stat("/dev/full", &after), 0);
    QVERIFY(S_ISCHR(after.st_mode)); // still the device, not a file renamed over it

    FILE *full = std::fopen("/dev/full", "w");
    QVERIFY(full);
    // A document this small can sit in the buffer of the stream, so write() has to flush before it
    // can tell that the device took nothing.
    QVERIFY(!doc.write(full, 2, 75));
    std::fclose(full);
}

void TestXMLDocument::failedSaveKeepsTarget()
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath("solution.xml");
    QFile f(target);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old contents\n");
    f.close();

    XMLDocument doc(false);
    auto root = element("root");
    // One MiB in a single value makes sure that the output goes beyond the limit of 4096 bytes set
    // below.
    root->setAttribute("big", QByteArray(1 << 20, 'x'));
    doc.setRoot(std::move(root));

    // Writes past 4096 bytes fail, as on a full disk.
    struct rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error that the document can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    small.rlim_cur = 4096;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later: a failing QVERIFY here would leave the function with
    // the limit and the signal setting still in force for the tests that follow.
    const bool ok = doc.saveFile(target, 2, 75);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QCOMPARE(doc.errorText(), QStringLiteral("couldn't write ") + target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old contents\n"));
    // Hidden files are listed as well, so a temporary file left behind by the failed save would be
    // seen.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"solution.xml"}));
}

void TestXMLDocument::saveReplacesTarget()
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath("x.xml");
    XMLDocument doc(false);
    doc.setRoot(element("first"));
    QVERIFY(doc.saveFile(target, 2, 0));
    doc.setRoot(element("second"));
    // Saves over the existing file through the overload that takes an encoded path. The file must
    // then hold the second document and nothing of the first.
    QVERIFY(doc.save(QFile::encodeName(target).constData(), 2, 0));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("<second/>\n"));
    // A missing folder is not created on the way, so the save has to fail.
    QVERIFY(!doc.saveFile(tmp.filePath("missing/dir/x.xml"), 2, 0));
}

// Returns a path inside tmp, which deletes its folder when it is destroyed, so the caller must
// keep tmp until the file has been read. The file is closed on return, so its bytes are in place
// by then.
static QString writeTemp(QTemporaryDir &tmp, const QByteArray &content)
{
    const QString name = tmp.filePath("head.xml");
    QFile f(name);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return name;
}

void TestXMLDocument::doctypeSniffer_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("after declaration")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Lumora_Project_File>\n<solution/>")
        << QByteArray("Lumora_Project_File");
    // Nothing but a declaration may come before the document type in these rows; a comment ends
    // the search without a name.
    QTest::newRow("comment first") << QByteArray("<!-- x -->\n<!DOCTYPE A>\n<a/>") << QByteArray();
    QTest::newRow("no doctype") << QByteArray("<?xml version=\"1.0\"?>\n<a/>") << QByteArray();
    // A name that runs up to the end of the file may have been cut, so it is not reported.
    QTest::newRow("name runs to the end") << QByteArray("<!DOCTYPE Abc") << QByteArray();
    // The blanks push the document type to byte 1107, beyond the part of the file that is looked
    // at.
    QTest::newRow("beyond 1024 bytes")
        << QByteArray("<?xml" + QByteArray(1100, ' ') + "?><!DOCTYPE A>") << QByteArray();
    QTest::newRow("extra blanks") << QByteArray("<!DOCTYPE   \n Board_Memory_Definition_File >") << QByteArray("Board_Memory_Definition_File");
}

void TestXMLDocument::doctypeSniffer()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    QTemporaryDir tmp;
    const QByteArray got = xmlFileDoctype(writeTemp(tmp, content));
    QCOMPARE(got, expected);
    // QCOMPARE treats a null and an empty QByteArray as equal, so null, which stands for "not
    // found", has to be compared separately.
    QCOMPARE(got.isNull(), expected.isNull());
}

void TestXMLDocument::rootNameSniffer_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");
    // The <b> inside the comment must not be taken for the root, and blanks between < and the name
    // are skipped.
    QTest::newRow("after header")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- a <b> -->\n<!DOCTYPE X>\n<  Root x='1'>") << QByteArray("Root");
    QTest::newRow("short comment") << QByteArray("<!--->x--><r/>") << QByteArray("r");
    QTest::newRow("name at the end") << QByteArray("<Root") << QByteArray();
    // Without an end the comment covers the rest of the file, so <a/> is part of it and no root is
    // found.
    QTest::newRow("unclosed comment") << QByteArray("<!-- <a/>") << QByteArray();
    QTest::newRow("no element") << QByteArray("just text") << QByteArray();
}

void TestXMLDocument::rootNameSniffer()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    QTemporaryDir tmp;
    const QByteArray got = xmlFileRootName(writeTemp(tmp, content));
    QCOMPARE(got, expected);
    QCOMPARE(got.isNull(), expected.isNull());
    // A file that cannot be read gives the same null as a file without a root element, so the
    // caller cannot tell the two apart from this answer.
    QVERIFY(xmlFileRootName(tmp.filePath("missing.xml")).isNull());
}

void TestXMLDocument::importUsesTargetFactory()
{
    XMLDocument source(true);
    QVERIFY(source.parse("<a k='v'><b>t</b><!--c--><![CDATA[d]]></a>"));
    TaggedDocument target;
    // The copy is made by the target and the source keeps its tree, which the next comparison
    // reads again.
    std::unique_ptr<XMLNode> copy = target.importNode(source.root());
    QCOMPARE(dump(copy.get()), dump(source.root()));
    QVERIFY(dynamic_cast<TaggedElement *>(copy.get()));
    // Texts are kept in the source, so the first child is the empty text before <b> and the
    // element is the second. It shows that the factory is used below the top node too.
    QVERIFY(dynamic_cast<TaggedElement *>(copy->firstChild()->nextSibling()));
    // An imported node was not read from a text of its new document, so it has no line there, and
    // -1 says so.
    QCOMPARE(copy->line(), -1);
    QVERIFY(!target.importNode(nullptr));
}

// Makes a QCoreApplication without any GUI, which suits a test that runs files and a QProcess. The
// moc output is included below because the class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestXMLDocument)
#include "tst_xmldocument.moc"
