/*
 * Checks that QObject trees survive being written to XML and read back, and that bad input fails
 * with an exact message. Three small classes with stored properties act as the objects, and a
 * factory turns element names into instances of them. A typical check builds a tree, saves it into
 * a temporary directory, compares the bytes or loads the file again, and inspects the result.
 * Loaded objects are handed a parent named owner, which deletes them at the end of the check. The
 * last checks call the property reader and writer directly, without a file.
 */
#include "settings/macros/objectproperties.h"
#include "settings/macros/xmlobject.h"
#include "support/hexception.h"

#include "filefixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <QDomNode>
#include <QVariant>

#include <memory>

// Has one property for each value type tried here, plus cache, which is declared STORED false and
// so must never reach a file. Properties are found through the meta object, so their names double
// as the XML attribute names.
class Shape : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(double ratio MEMBER ratio)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QStringList tags MEMBER tags)
    Q_PROPERTY(int cache MEMBER cache STORED false)
public:
    using QObject::QObject;
    // The starting values matter: defaultsLeftOut relies on a fresh Shape having these values, and
    // the expected texts in writtenText contain them.
    bool visible = true;
    int count = 0;
    double ratio = 1.0;
    QString label;
    QStringList tags;
    int cache = 7;
};

// Adds one property to a derived class, so the checks can tell inherited properties from its own
// and an exact class from a base.
class Circle : public Shape
{
    Q_OBJECT
    Q_PROPERTY(int radius MEMBER radius)
public:
    using Shape::Shape;
    int radius = 1;
};

// Does not derive from Shape, which makes it the class outside the inheritance chain in
// writeProperties_data.
class Note : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text)
public:
    using QObject::QObject;
    QString text;
};

namespace {

const QString documentType = QStringLiteral("ShapeFile");

// Returns a new object owned by the given parent, or null for a name it does not know; the null is
// what makes an element unknown to the loader.
QObject *makeObject(const char *className, QObject *parent)
{
    // Wrapping the name makes == compare the characters; on two plain char pointers it would
    // compare addresses.
    const QByteArray name(className);
    if (name == "Shape")
        return new Shape(parent);
    if (name == "Circle")
        return new Circle(parent);
    if (name == "Note")
        return new Note(parent);
    return nullptr;
}

// A Factory object with a name, because saveChecked takes the address of one.
const XmlObject::Factory factory = makeObject;

QString dataFile(const QString &name)
{
    // The macro must expand to a string literal, since it is joined to the path text at compile
    // time.
    return QStringLiteral(TESSARY_TEST_DATA "/xmlobject/") + name;
}

bool isAscii(const QByteArray &bytes)
{
    // Where char is signed, bytes from 0x80 up are negative and would pass the test without the
    // cast to uchar.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Saves the objects to a file of the temporary directory and checks that the
// file is ASCII and well-formed; answers its path.
QString saveChecked(const QTemporaryDir &directory, const QList<QObject *> &objects,
                    const XmlObject::Factory *withFactory = nullptr)
{
    const QString path = directory.filePath(QStringLiteral("objects.xml"));
    QDomDocument document(documentType);
    // Without a factory every stored property is written. With one, values equal to those of a
    // freshly made object are left out.
    const bool saved = withFactory ? XmlObject::saveFile(path, document, objects, *withFactory)
                                   : XmlObject::saveFile(path, document, objects);
    // An empty path stands for any failure, whether in saving, in the ASCII check or in xmllint,
    // so callers test it before they use it.
    if (!saved)
        return QString();
    const QByteArray bytes = readFile(path);
    if (!isAscii(bytes) || xmllint({QStringLiteral("--noout"), path}).status != 0)
        return QString();
    return path;
}

} // namespace

class TestXmlObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("bool false") << QByteArray("visible") << QVariant(false);
        QTest::newRow("int") << QByteArray("count") << QVariant(-42);
        QTest::newRow("double") << QByteArray("ratio") << QVariant(0.1);
        QTest::newRow("tiny double") << QByteArray("ratio") << QVariant(-1.25e-300);
        // An XML parser turns raw line ends and tabs inside an attribute into spaces, so the
        // writer has to use character references for them to come back.
        QTest::newRow("string with markup and a line end")
            << QByteArray("label") << QVariant(QStringLiteral("a \"q\" <x> & 'y'\n\tz\r"));
        QTest::newRow("string list, three items")
            << QByteArray("tags") << QVariant(QStringList{"one", "two words", "three"});
        // A list is stored as one attribute with line ends between the items. The empty middle
        // item leaves two in a row, which the reader must not merge.
        QTest::newRow("string list with an empty item")
            << QByteArray("tags") << QVariant(QStringList{"a", "", "b"});
        // The empty text must come back as a list of no items, not as a list holding one empty
        // string.
        QTest::newRow("empty string list") << QByteArray("tags") << QVariant(QStringList());
        QTest::newRow("non-ASCII string")
            << QByteArray("label") << QVariant(QStringLiteral("caf\u00e9 \u20ac \U0001F600"));
        // The last character lies beyond 16 bits and takes two QChars, which have to be written as
        // one character reference, not two.
        QTest::newRow("non-ASCII list")
            << QByteArray("tags") << QVariant(QStringList{QStringLiteral("\u00e9"), QStringLiteral("\U0001F600")});
        // This property comes from QObject itself, so it shows that inherited properties outside
        // Shape are stored too.
        QTest::newRow("object name") << QByteArray("objectName") << QVariant(QStringLiteral("na\u00efve"));
    }

    void roundTrip()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        // A small tree: a shape holding a circle and a note.
        Shape top;
        // The children belong to top and are deleted with it, so they need no cleanup here.
        auto *circle = new Circle(&top);
        new Note(&top);
        // setProperty returns false when no declared property has that name, which would expose a
        // misspelt row.
        QVERIFY(top.setProperty(property, value));
        QVERIFY(circle->setProperty(property, value));
        circle->radius = 9;
        QTemporaryDir directory;
        const QString path = saveChecked(directory, {&top});
        QVERIFY(!path.isEmpty());

        // Declared before the load, since the loaded tree becomes its child and must live until
        // the last check.
        QObject owner;
        QList<QObject *> loaded;
        QVERIFY(XmlObject::loadFile(path, documentType, factory, &owner, loaded, false));
        QCOMPARE(loaded.size(), 1);
        auto *shape = qobject_cast<Shape *>(loaded.first());
        // The cast to Shape would accept a Circle as well, so the second cast makes sure the class
        // is exactly Shape.
        QVERIFY(shape && !qobject_cast<Circle *>(shape));
        QCOMPARE(shape->parent(), &owner);
        QCOMPARE(shape->property(property), value);
        QCOMPARE(shape->cache, 7); // not stored
        QCOMPARE(shape->children().size(), 2);
        // Children keep the order in which they were added: the circle first, then the note.
        auto *loadedCircle = qobject_cast<Circle *>(shape->children().at(0));
        QVERIFY(loadedCircle);
        QCOMPARE(loadedCircle->property(property), value);
        QCOMPARE(loadedCircle->radius, 9);
        QVERIFY(qobject_cast<Note *>(shape->children().at(1)));
    }

    void writtenText()
    {
        Shape top;
        top.setObjectName(QStringLiteral("s"));
        top.count = 3;
        top.ratio = 0.5;
        top.label = QStringLiteral("caf\u00e9 \U0001F600");
        top.tags = QStringList{"a", "b"};
        auto *circle = new Circle(&top);
        circle->visible = false;
        QTemporaryDir directory;
        const QString path = saveChecked(directory, {&top});
        QVERIFY(!path.isEmpty());
        // Fixes the layout to the byte: attributes sorted by name, one space of indent per level,
        // non-ASCII characters as decimal references and the line end between tags as &#xa;. The
        // value &#128512; is 0x1F600, one reference for the whole pair.
        QCOMPARE(readFile(path),
                 QByteArray("<!DOCTYPE ShapeFile>\n"
                            "<objects>\n"
                            " <Shape count=\"3\" label=\"caf&#233; &#128512;\" objectName=\"s\" ratio=\"0.5\""
                            " tags=\"a&#xa;b\" visible=\"true\">\n"
                            "  <Circle count=\"0\" label=\"\" objectName=\"\" radius=\"1\" ratio=\"1\" tags=\"\""
                            " visible=\"false\"/>\n"
                            " </Shape>\n"
                            "</objects>\n"));
        QString text;
        QDomDocument document(documentType);
        // An object that has a parent can be saved alone: the circle becomes a top-level element
        // and its parent is not mentioned.
        QVERIFY(XmlObject::saveText(text, document, {circle}));
        QCOMPARE(text, QStringLiteral("<!DOCTYPE ShapeFile>\n<objects>\n <Circle count=\"0\" label=\"\" objectName=\"\""
                                      " radius=\"1\" ratio=\"1\" tags=\"\" visible=\"false\"/>\n</objects>\n"));
    }

    void unknownElements_data()
    {
        QTest::addColumn<bool>("skipUnknown");
        QTest::addColumn<QStringList>("expected"); // class or tag of each object, children in brackets
        // A kept element becomes an UnknownObject that remembers its tag, and its known children
        // are still built by the factory.
        QTest::newRow("kept") << false << QStringList{"Gadget[Note]", "Note[]"};
        // Skipping removes the whole subtree: the Note inside Gadget goes too, although the
        // factory could make it.
        QTest::newRow("skipped with children") << true << QStringList{"Note[]"};
    }

    void unknownElements()
    {
        QFETCH(bool, skipUnknown);
        QFETCH(QStringList, expected);
        QObject owner;
        QList<QObject *> loaded;
        QVERIFY(XmlObject::loadFile(dataFile(QStringLiteral("unknown.xml")), documentType, factory, &owner, loaded,
                                    skipUnknown));
        QStringList shapes;
        for (QObject *object : loaded) {
            // An UnknownObject reports its own class name for any tag, so the element's tag is
            // used to identify it.
            const auto name = [](QObject *o) {
                auto *unknown = qobject_cast<XmlObject::UnknownObject *>(o);
                return unknown ? unknown->tagName() : QString::fromLatin1(o->metaObject()->className());
            };
            QStringList children;
            for (QObject *child : object->children())
                children.append(name(child));
            shapes.append(name(object) + u'[' + children.join(u',') + u']');
        }
        QCOMPARE(shapes, expected);
        // The remaining checks need the UnknownObject in first place, which exists only when
        // unknown elements are kept.
        if (skipUnknown)
            return;
        auto *unknown = qobject_cast<XmlObject::UnknownObject *>(loaded.first());
        // The object name is a fixed text; the element's name is found in tagName instead.
        QCOMPARE(unknown->objectName(), QStringLiteral("UnknownObject"));
        QCOMPARE(unknown->attributes().value(QStringLiteral("beta")), QStringLiteral("two \u00e9"));
        // Written again, the file is the same to the byte.
        QTemporaryDir directory;
        const QString path = saveChecked(directory, loaded);
        QVERIFY(!path.isEmpty());
        // Holds only while unknown.xml is itself in the writer's form, with its order of
        // attributes, indent and character references, so edit that file with care.
        QCOMPARE(readFile(path), readFile(dataFile(QStringLiteral("unknown.xml"))));
    }

    void classFilter()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("objects.xml"));
        // Earlier content makes an unwanted write visible: a refused save must leave the file as
        // it was.
        QVERIFY(writeFile(path, "old"));
        Shape shape;
        QDomDocument rejected(documentType);
        // A Shape is not a Circle, so there is nothing to save; the call answers false without
        // throwing.
        QVERIFY(!XmlObject::saveFile(path, rejected, {&shape}, "Circle"));
        QCOMPARE(readFile(path), QByteArray("old"));

        Circle top;
        // Being no Circle, this object is filtered out, and the walk does not go on to its
        // children.
        auto *plain = new Shape(&top);
        new Circle(plain); // left out with its parent
        auto *inner = new Circle(&top);
        inner->radius = 4;
        QDomDocument document(documentType);
        // Class name and factory work together: the name drops objects that are no Circle and the
        // properties inherited from Shape, and the factory drops default values. The outer radius
        // of 1 is therefore missing while the inner 4 is written.
        QVERIFY(XmlObject::saveFile(path, document, {&top}, makeObject, "Circle"));
        QCOMPARE(readFile(path), QByteArray("<!DOCTYPE ShapeFile>\n<objects>\n <Circle>\n  <Circle radius=\"4\"/>\n"
                                            " </Circle>\n</objects>\n"));
        QCOMPARE(xmllint({QStringLiteral("--noout"), path}).status, 0);
        // saveFile leaves its tree in the document, so the root is there to append to. A Circle
        // passes the filter "Shape" because it derives from it.
        QVERIFY(XmlObject::writeObject(document, document.documentElement(), &top, "Shape"));
        // A null object is answered with false and not followed.
        QVERIFY(!XmlObject::writeObject(document, document.documentElement(), nullptr));
    }

    void defaultsLeftOut_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("expected");
        // The null label counts as equal to the default one, so no attribute is left to write.
        QTest::newRow("all default: an empty element") << 0 << QString() << QByteArray(" <Shape/>\n");
        QTest::newRow("only what differs") << 5 << QStringLiteral("\u00e9")
                                           << QByteArray(" <Shape count=\"5\" label=\"&#233;\"/>\n");
    }

    void defaultsLeftOut()
    {
        QFETCH(int, count);
        QFETCH(QString, label);
        QFETCH(QByteArray, expected);
        Shape shape;
        shape.count = count;
        shape.label = label;
        shape.cache = 99; // not stored: never written
        QTemporaryDir directory;
        const QString path = saveChecked(directory, {&shape}, &factory);
        QVERIFY(!path.isEmpty());
        QCOMPARE(readFile(path), "<!DOCTYPE ShapeFile>\n<objects>\n" + expected + "</objects>\n");
        // Without a default object, everything is written.
        const XmlObject::Factory none = [](const char *, QObject *) -> QObject * { return nullptr; };
        QString text;
        QDomDocument document(documentType);
        // writeObject needs an element to write under, so the root is created and attached first.
        QVERIFY(XmlObject::writeObject(document, document.appendChild(document.createElement("objects")).toElement(),
                                       &shape, none));
        // The object name is empty, the same as in a fresh object, so its presence shows that
        // nothing was compared with defaults.
        QVERIFY(document.documentElement().firstChildElement().hasAttribute(QStringLiteral("objectName")));
    }

    void emptyList()
    {
        QTemporaryDir directory;
        const QString path = saveChecked(directory, {});
        QVERIFY(!path.isEmpty());
        QCOMPARE(readFile(path), QByteArray("<!DOCTYPE ShapeFile>\n<objects/>\n"));
        QList<QObject *> loaded;
        // With no element to build, no object is made, so a null parent leaves nothing without an
        // owner.
        QVERIFY(XmlObject::loadFile(path, documentType, factory, nullptr, loaded, false));
        QVERIFY(loaded.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: a directory at the path
        QTest::addColumn<QString>("expected");    // @PATH stands for the file
        QTest::newRow("not a file") << QByteArray() << "Cannot open @PATH for reading: not a regular file";
        // The content would load well; the document type alone is enough to refuse it.
        QTest::newRow("other document type")
            << QByteArray("<!DOCTYPE Other>\n<objects><Shape/></objects>\n")
            << "Cannot load @PATH.<p>The document is not of type ShapeFile.";
        QTest::newRow("no document type") << QByteArray("<objects/>")
                                          << "Cannot load @PATH.<p>The document is not of type ShapeFile.";
        QTest::newRow("malformed") << QByteArray("<!DOCTYPE ShapeFile>\n<objects>\n <Shape>\n</objects>\n")
                                   << "Opening and ending tag mismatch. line: 4 column: 10";
    }

    void failures()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("objects.xml"));
        // An empty cell creates a directory where the file should be, which gives the "not a
        // regular file" case.
        QVERIFY(contents.isEmpty() ? QDir().mkdir(path) : writeFile(path, contents));
        QObject owner;
        QList<QObject *> loaded;
        QCOMPARE(thrownText([&] { XmlObject::loadFile(path, documentType, factory, &owner, loaded, false); }),
                 QString(expected).replace(QLatin1String("@PATH"), path));
        // A failed load must not hand out half a tree, neither in the list nor as children of the
        // owner.
        QVERIFY(loaded.isEmpty());
        QVERIFY(owner.children().isEmpty());
    }

    void unwritableFile()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("objects.xml"));
        // A directory at the path cannot be opened for writing, whatever rights the test runs
        // with.
        QVERIFY(QDir().mkdir(path));
        Shape shape;
        QDomDocument document(documentType);
        QCOMPARE(thrownText([&] { XmlObject::saveFile(path, document, {&shape}); }),
                 QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing"));
        QVERIFY(QFileInfo(path).isDir());
        QDomDocument full(documentType);
        // This Linux device can be opened but refuses data as if the disk were full, so a failure
        // while writing must be reported too, with the same message.
        QCOMPARE(thrownText([&] { XmlObject::saveFile(QStringLiteral("/dev/full"), full, {&shape}); }),
                 QStringLiteral("Cannot open /dev/full for writing"));
    }

    void nestingBound_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        // The bound itself is still accepted; the first refused depth is one more.
        QTest::newRow("at the bound") << XmlObject::maximumNesting << true;
        QTest::newRow("one deeper") << XmlObject::maximumNesting + 1 << false;
        QTest::newRow("hostile") << 5000 << false;
    }

    void nestingBound()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        // One element a line, the first on line 3.
        QByteArray text = "<!DOCTYPE ShapeFile>\n<objects>\n";
        // With each opening tag on its own line, depth d stands on line d + 2, so the reported
        // line tells which level was refused.
        for (int i = 0; i < depth; ++i)
            text += "<Shape count=\"1\">\n";
        for (int i = 0; i < depth; ++i)
            text += "</Shape>";
        text += "</objects>\n";
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("deep.xml"));
        QVERIFY(writeFile(path, text));
        QObject owner;
        QList<QObject *> loaded;
        const QString fileMessage =
            thrownText([&] { XmlObject::loadFile(path, documentType, factory, &owner, loaded, false); });
        QDomDocument document;
        // The same text goes through loadText, which must apply the same bound and differs only in
        // how the message names its source.
        const QString textMessage = thrownText(
            [&] { XmlObject::loadText(QString::fromUtf8(text), document, factory, &owner, loaded, true); });
        if (accepted) {
            QCOMPARE(fileMessage, QStringLiteral("<none>"));
            // Both loads append to the same list, one top object each.
            QCOMPARE(loaded.size(), 2);
            int levels = 0;
            // value(0) gives null when there are no children, which ends the walk at the innermost
            // object.
            for (QObject *object = loaded.first(); object; object = object->children().value(0))
                ++levels;
            QCOMPARE(levels, depth);
            return;
        }
        const QString tail = QStringLiteral(": objects are nested more than 256 levels deep (line: 259)");
        QCOMPARE(fileMessage, QStringLiteral("Cannot load ") + path + tail);
        QCOMPARE(textMessage, QStringLiteral("Cannot load the text") + tail);
        QVERIFY(loaded.isEmpty());
        QVERIFY(owner.children().isEmpty());
    }

    void createWithoutFactory()
    {
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<objects><Shape count=\"2\"/><!-- c --><Nope a=\"1\"/></objects>")));
        const QDomElement shape = document.documentElement().firstChildElement();
        // An empty factory must not be called. The result is null even though unknown elements are
        // not being skipped.
        QCOMPARE(XmlObject::createObject(document, shape, nullptr, XmlObject::Factory(), false), nullptr);
        QList<QObject *> objects;
        QObject owner;
        QVERIFY(XmlObject::createAndAppend(document, shape, factory, &owner, objects, false));
        // The factory does not know Nope and skipping is on, so the call succeeds but appends
        // nothing; that is why the list still has one object. Moving to the next sibling element
        // passes over the comment.
        QVERIFY(XmlObject::createAndAppend(document, shape.nextSiblingElement(), factory, &owner, objects, true));
        QCOMPARE(objects.size(), 1);
        QCOMPARE(qobject_cast<Shape *>(objects.first())->count, 2);
        // Comments make no object.
        QList<QObject *> loaded;
        QVERIFY(XmlObject::loadText(QStringLiteral("<objects><!-- c --><Note text=\"t\"/></objects>"), document,
                                    factory, &owner, loaded, false));
        QCOMPARE(loaded.size(), 1);
    }

    void writeProperties_data()
    {
        QTest::addColumn<QByteArray>("fromClass"); // empty: none
        QTest::addColumn<QStringList>("expected");
        const QStringList shape{"count", "label", "ratio", "tags", "visible"};
        QTest::newRow("none: every stored property") << QByteArray() << QStringList{"objectName"} + shape + QStringList{"radius"};
        // Writing starts at the named class and goes down to the object's own, so naming Circle
        // leaves out what it inherits.
        QTest::newRow("the most derived class") << QByteArray("Circle") << QStringList{"radius"};
        QTest::newRow("a base class") << QByteArray("Shape") << shape + QStringList{"radius"};
        QTest::newRow("QObject") << QByteArray("QObject") << QStringList{"objectName"} + shape + QStringList{"radius"};
        // A class the object does not derive from sets no starting point, and all stored
        // properties are written as if none were named.
        QTest::newRow("not in the chain") << QByteArray("Note") << QStringList{"objectName"} + shape + QStringList{"radius"};
    }

    void writeProperties()
    {
        QFETCH(QByteArray, fromClass);
        QFETCH(QStringList, expected);
        Circle circle;
        QDomDocument document;
        QDomElement session = document.createElement(QStringLiteral("session"));
        document.appendChild(session);
        QDomElement element;
        // An empty cell must be passed as a null pointer, because constData of an empty QByteArray
        // is an empty string and not null.
        QVERIFY(writeObjectProperties(document, session, &circle, element,
                                      fromClass.isEmpty() ? nullptr : fromClass.constData()));
        QCOMPARE(element.tagName(), QStringLiteral("Circle"));
        // The new element is handed back through the argument and is already attached to the
        // session element.
        QCOMPARE(element.parentNode(), QDomNode(session));
        QStringList names;
        for (int i = 0; i < element.attributes().count(); ++i)
            names.append(element.attributes().item(i).nodeName());
        // The attribute map promises no order, so both lists are sorted before they are compared.
        names.sort();
        expected.sort();
        QCOMPARE(names, expected);
    }

    void readProperties_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("state"); // visible/count/label/tags after reading
        const QString before = QStringLiteral("true/3/keep/x,y");
        QTest::newRow("another class") << "<Shape2 count=\"9\"/>" << false << before;
        // The tag must be the exact class name: Shape is refused for a Circle although it is its
        // base, and the object stays unchanged.
        QTest::newRow("a base class name") << "<Shape count=\"9\"/>" << false << before;
        QTest::newRow("absent attributes keep values") << "<Circle/>" << true << before;
        // The comparison is case-sensitive, so "True" does not count as true and overwrites the
        // value with false.
        QTest::newRow("\"True\" is false") << "<Circle visible=\"True\"/>" << true << "false/3/keep/x,y";
        // A present but empty attribute does overwrite: the label becomes empty and the list loses
        // its items, unlike absent attributes, which keep the old values.
        QTest::newRow("empty list text") << "<Circle tags=\"\" label=\"\"/>" << true << "true/3//";
        QTest::newRow("converted int") << "<Circle count=\"-12\"/>" << true << "true/-12/keep/x,y";
    }

    void readProperties()
    {
        QFETCH(QString, element);
        QFETCH(bool, matched);
        QFETCH(QString, state);
        Circle circle;
        // Values other than the defaults, so a property that was kept can be told from one that
        // was reset.
        circle.count = 3;
        circle.label = QStringLiteral("keep");
        circle.tags = QStringList{"x", "y"};
        QDomDocument document;
        QVERIFY(document.setContent(element));
        QCOMPARE(readObjectProperties(nullptr, document.documentElement(), &circle), matched);
        QCOMPARE(QStringLiteral("%1/%2/%3/%4")
                     .arg(circle.visible ? "true" : "false")
                     .arg(circle.count)
                     .arg(circle.label, circle.tags.join(u',')),
                 state);
    }
};

// Creates a QCoreApplication for the run, without any need for a display.
QTEST_GUILESS_MAIN(TestXmlObject)
#include "tst_xmlobject.moc"
