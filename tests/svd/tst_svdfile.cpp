// Reading SVD device files into memory-map documents: each fixture of
// tests/svd/data is read and its document compared with a dump written by
// hand beside it.

#include "settings/macros/macrotable.h"
#include "svd/svdfile.h"
#include "tests/svd/svddump.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

QString dataPath(const QString &name)
{
    return QStringLiteral(TESSARY_TEST_DATA) + QLatin1Char('/') + name;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // write() returns the number of bytes taken, or -1 on failure, so a short write counts as a
    // failure. The flush matters because QFile buffers: an error could otherwise show only at
    // closing, after the result is returned.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

MemoryMapElement *child(MemoryMapElement *parent, const QString &name)
{
    // A null parent gives null, so a path of names can be followed without a check at each level.
    for (MemoryMapElement *e = parent ? parent->firstChildElement() : nullptr; e; e = e->nextSiblingElement()) {
        if (e->nameText() == name)
            return e;
    }
    return nullptr;
}

using FieldChange = std::function<void(SVDFile &file, MemoryMapElement *field)>;

} // namespace

// Each row builds its own SVDFile objects, so a tree changed by one row is not seen by the next;
// the macro table is shared by all tests.
class TestSVDFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dumps_data();
    void dumps();
    void failuresLeaveAnEmptyRoot_data();
    void failuresLeaveAnEmptyRoot();
    void resolvedAddresses_data();
    void resolvedAddresses();
    void loadIntoAnExistingMap();
    void removePeripherals();
    void derivedValuesChangeApart_data();
    void derivedValuesChangeApart();
    void writtenAndReadAgain_data();
    void writtenAndReadAgain();
    void sourceFreedWhileRead_data();
    void sourceFreedWhileRead();
    void textHelpers();
    void dimIndexLists_data();
    void dimIndexLists();

private:
    MacroTable m_macros;
};

void TestSVDFile::dumps_data()
{
    // A row streams its values in this order. A null fieldPrefix stands for no prefix at all and
    // reaches loadFile as a null pointer; the one row that sets a prefix passes it as text.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("fieldPrefix");
    QTest::addColumn<QString>("dump");
    QTest::newRow("dim and dimIndex") << "dim.svd" << 0 << QByteArray() << "dim.dump";
    QTest::newRow("sizes in bytes") << "sizes.svd" << 0 << QByteArray() << "sizes.dump";
    // The same source as the row above, held against a dump of its own. fields.svd and enums.svd
    // are reused in this way too, so a change to such a fixture can touch two dumps.
    QTest::newRow("sizes in bits") << "sizes.svd" << 1 << QByteArray() << "sizes-bits.dump";
    QTest::newRow("device width") << "sizes-width.svd" << 0 << QByteArray() << "sizes-width.dump";
    QTest::newRow("access and reset values") << "access.svd" << 0 << QByteArray() << "access.dump";
    QTest::newRow("field positions and order") << "fields.svd" << 0 << QByteArray() << "fields.dump";
    QTest::newRow("field prefix") << "fields.svd" << 0 << QByteArray("res") << "fields-prefix.dump";
    QTest::newRow("enumerated values") << "enums.svd" << 0 << QByteArray() << "enums.dump";
    QTest::newRow("no descriptions") << "enums.svd" << 2 << QByteArray() << "enums-nodescriptions.dump";
    QTest::newRow("derivedFrom") << "derived.svd" << 0 << QByteArray() << "derived.dump";
    QTest::newRow("clusters") << "clusters.svd" << 0 << QByteArray() << "clusters.dump";
    QTest::newRow("alternate clusters") << "alternate.svd" << 0 << QByteArray() << "alternate.dump";
    QTest::newRow("texts") << "text.svd" << 0 << QByteArray() << "text.dump";
    // Neither the cpu nor the interrupts make elements.
    QTest::newRow("cpu and interrupts skipped") << "interrupts.svd" << (4 | 8) << QByteArray() << "interrupts.dump";
    QTest::newRow("cpu and interrupts read") << "interrupts.svd" << 0 << QByteArray() << "interrupts.dump";
}

void TestSVDFile::dumps()
{
    QFETCH(QString, fixture);
    QFETCH(int, flags);
    QFETCH(QByteArray, fieldPrefix);
    QFETCH(QString, dump);
    SVDFile file(m_macros);
    QVERIFY(file.loadFile(dataPath(fixture), flags, fieldPrefix.isNull() ? nullptr : fieldPrefix.constData()));
    QString difference;
    QVERIFY2(svdtest::sameLines(svdtest::dumpLines(file.root()), svdtest::fileLines(dataPath(dump)), difference),
             qPrintable(difference));
}

void TestSVDFile::failuresLeaveAnEmptyRoot_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("directoryInstead");
    // device has to be the root element: here it sits below devices, and the load is expected to
    // fail although the XML is well formed.
    QTest::newRow("no device element") << QByteArray("<?xml version=\"1.0\"?>\n<devices><device/></devices>\n") << false;
    QTest::newRow("ill-formed") << QByteArray("<device><name>X</name><peripherals></device>") << false;
    QTest::newRow("mismatched tags") << QByteArray("<device><name>X</nome></device>") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("unreadable") << QByteArray() << true;
}

void TestSVDFile::failuresLeaveAnEmptyRoot()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, directoryInstead);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("device.svd"));
    // A directory at the path makes opening it as a file fail whatever rights the user has, which
    // taking away read permission would not do for an administrator.
    if (directoryInstead)
        QVERIFY(QDir().mkpath(path));
    else
        QVERIFY(writeFile(path, content));
    SVDFile file(m_macros);
    // A document loaded before: its tree goes.
    QVERIFY(file.loadFile(dataPath(QStringLiteral("dim.svd")), 0));
    QVERIFY(!file.loadFile(path, 0));
    // The single line has no name attribute, so the name of the earlier device must be gone along
    // with its peripherals. rootElement() is still there after a failed load: a Processor element
    // without content.
    QCOMPARE(svdtest::dumpLines(file.root()), QStringList{QStringLiteral("Processor")});
    QVERIFY(file.rootElement());
    QCOMPARE(file.rootElement()->kind(), int(MemoryMapElement::Processor));
}

void TestSVDFile::resolvedAddresses_data()
{
    // An empty field or value ends the path early, at the register or the field. start is an
    // absolute address for a register, a bit position for a field and the plain value for an enum.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("size");
    QTest::newRow("register offset") << "dim.svd" << "P" << "CH3" << QString() << QString() << quint64(0x4000001C) << quint64(4);
    QTest::newRow("octal offset") << "sizes.svd" << "P2" << "F" << QString() << QString() << quint64(0x40001008) << quint64(0);
    QTest::newRow("upper-case 0X base") << "sizes.svd" << "P1" << "C" << QString() << QString() << quint64(0x40000008) << quint64(2);
    QTest::newRow("derived group") << "derived.svd" << "TIMER1" << "CNT" << QString() << QString() << quint64(0x40011004) << quint64(2);
    // Bits 24 to 31: the position is not added to the address of the register, and the size is
    // counted in bits, while register sizes are in bytes here.
    QTest::newRow("field") << "fields.svd" << "P" << "DESC" << "F31" << QString() << quint64(24) << quint64(8);
    // MODE stores this value as 0b10, which resolves to 2, and the next one as 0x3. An enum is
    // expected to report a size of 0.
    QTest::newRow("binary enum") << "enums.svd" << "P" << "CTRL" << "MODE" << "ON" << quint64(2) << quint64(0);
    QTest::newRow("hexadecimal enum") << "enums.svd" << "P" << "CTRL" << "MODE" << "HEX" << quint64(3) << quint64(0);
}

void TestSVDFile::resolvedAddresses()
{
    QFETCH(QString, fixture);
    QFETCH(QString, group);
    QFETCH(QString, reg);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(quint64, start);
    QFETCH(quint64, size);
    SVDFile file(m_macros);
    QVERIFY(file.loadFile(dataPath(fixture), 0));
    // The texts of the file become the numbers that start() and size() return, so this precedes
    // the comparisons.
    file.resolveAddresses(file.rootElement(), 0);
    MemoryMapElement *element = child(child(file.rootElement(), group), reg);
    if (!field.isEmpty())
        element = child(element, field);
    if (!value.isEmpty())
        element = child(element, value);
    QVERIFY(element);
    QCOMPARE(element->start(), start);
    QCOMPARE(element->size(), size);
}

void TestSVDFile::loadIntoAnExistingMap()
{
    SVDFile file(m_macros);
    QVERIFY(file.loadFile(dataPath(QStringLiteral("sizes-width.svd")), 0));
    MemoryMapElement *root = file.rootElement();
    MemoryMapElement *vendor = file.addRegisterGroup(root, QStringLiteral("0x0"), QString(), QStringLiteral("VENDOR"), QString());
    MemoryMapElement *target = file.addElement(root, "Other", QString(), QString(), QString(), QStringLiteral("T"), QString());
    QVERIFY(file.loadFileInto(dataPath(QStringLiteral("enums.svd")), target, vendor, 2));
    // The old tree keeps its name and registers. The new P goes under VENDOR and is not merged
    // with the P that was there before, and target changes its name from T to ENUMS, the name of
    // the device read.
    const QStringList expected = {
        QStringLiteral("Processor name=\"WIDTH\""),
        QStringLiteral("  RegisterGroup name=\"P\" start=\"0x50000000\""),
        QStringLiteral("    Register name=\"W\" start=\"+0x100\" size=\"4\" access=\"Read/Write\""),
        QStringLiteral("    Register name=\"H\" start=\"+0x104\" size=\"2\" access=\"Read/Write\""),
        QStringLiteral("  RegisterGroup name=\"VENDOR\" start=\"0x0\""),
        QStringLiteral("    RegisterGroup name=\"P\" start=\"0x40000000\""),
        QStringLiteral("      Register name=\"CTRL\" start=\"+0x0\" size=\"4\" access=\"Read/Write\""),
        QStringLiteral("        BitField name=\"MODE\" start=\"0\" size=\"2\""),
        QStringLiteral("          Enum name=\"OFF\" start=\"0\""),
        QStringLiteral("          Enum name=\"ON\" start=\"0b10\""),
        QStringLiteral("          Enum name=\"HEX\" start=\"0x3\""),
        QStringLiteral("  Other name=\"ENUMS\""),
    };
    QString difference;
    QVERIFY2(svdtest::sameLines(svdtest::dumpLines(file.root()), expected, difference), qPrintable(difference));
    // Without a name target and with a file that is no SVD file: nothing changes.
    QVERIFY(!file.loadFileInto(dataPath(QStringLiteral("dim.dump")), nullptr, vendor, 0));
    QVERIFY(svdtest::sameLines(svdtest::dumpLines(file.root()), expected, difference));
}

void TestSVDFile::removePeripherals()
{
    SVDFile file(m_macros);
    QVERIFY(file.loadFile(dataPath(QStringLiteral("derived.svd")), 0));
    // Names are matched by case: timer2 leaves TIMER2 in place. A name that matches nothing is
    // passed over, and the removal of TIMER1 still happens.
    file.removePeripherals({QStringLiteral("TIMER1"), QStringLiteral("timer2"), QStringLiteral("NOWHERE")});
    QStringList names;
    for (MemoryMapElement *e = file.rootElement()->firstChildElement(); e; e = e->nextSiblingElement())
        names.append(e->nameText());
    QCOMPARE(names, (QStringList{QStringLiteral("TIMER0"), QStringLiteral("TIMER2")}));
    file.removePeripherals({QStringLiteral("TIMER0"), QStringLiteral("TIMER2")});
    QCOMPARE(svdtest::dumpLines(file.root()), QStringList{QStringLiteral("Processor name=\"DERIVED\"")});
}

void TestSVDFile::derivedValuesChangeApart_data()
{
    // The element changed (group, register and field names), the change,
    // and the lines of derived.dump it changes: from a line, how many go
    // and what comes in their place.
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<FieldChange>("change");
    // line is an index into the list of dump lines and counts from 0. A renamed element removes
    // one line and inserts one at the same index; an added one removes none, and the lines from
    // there on move down.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("inserted");
    const auto path = [](const char *group, const char *reg, const char *field) {
        QStringList names{QLatin1String(group), QLatin1String(reg)};
        if (field)
            names.append(QLatin1String(field));
        return names;
    };
    QTest::newRow("a value added to a derived list") << path("TIMER2", "OWN", "I")
        << FieldChange([](SVDFile &file, MemoryMapElement *field) {
               file.addElement(field, "Enum", QStringLiteral("2"), QString(), QString(), QStringLiteral("STOP"), QString());
           }) << 33 << 0 << QStringList{QStringLiteral("        Enum name=\"STOP\" start=\"2\"")};
    // A failed QVERIFY in a lambda returns from the lambda alone. Qt Test still records the
    // failure, and the caller goes on to the dump comparison.
    QTest::newRow("a value removed from a derived list") << path("TIMER2", "OWN", "J")
        << FieldChange([](SVDFile &, MemoryMapElement *field) { QVERIFY(field->removeChild(field->firstChild())); })
        << 34 << 1 << QStringList();
    QTest::newRow("a value of a derived peripheral renamed") << path("TIMER1", "CTRL", "MODE")
        << FieldChange([](SVDFile &, MemoryMapElement *field) {
               // The children are made the field's own before the first one is fetched. Fetched
               // earlier, the pointer could lead to a node shared with the source peripheral, and
               // the new name would show up there too.
               field->ownChildren();
               field->firstChildElement()->setAttribute("name", "WAIT");
           }) << 15 << 1 << QStringList{QStringLiteral("        Enum name=\"WAIT\" start=\"0\"")};
    QTest::newRow("a field of a derived peripheral removed") << path("TIMER1", "CTRL", nullptr)
        << FieldChange([](SVDFile &, MemoryMapElement *reg) { QVERIFY(reg->removeChild(reg->firstChild())); })
        << 13 << 1 << QStringList();
    QTest::newRow("a field of a derived register renamed") << path("TIMER2", "COPY", nullptr)
        << FieldChange([](SVDFile &, MemoryMapElement *reg) {
               reg->ownChildren();
               reg->firstChildElement()->setAttribute("name", "C0");
           }) << 25 << 1 << QStringList{QStringLiteral("      BitField name=\"C0\" start=\"0\" size=\"4\"")};
}

// Fields and values derived from one source read the same as their source,
// and a change under one of them leaves every other element as it was.
void TestSVDFile::derivedValuesChangeApart()
{
    QFETCH(QStringList, path);
    QFETCH(FieldChange, change);
    QFETCH(int, line);
    QFETCH(int, removed);
    QFETCH(QStringList, inserted);
    SVDFile file(m_macros);
    QVERIFY(file.loadFile(dataPath(QStringLiteral("derived.svd")), 0));
    QStringList expected = svdtest::fileLines(dataPath(QStringLiteral("derived.dump")));
    QString difference;
    QVERIFY2(svdtest::sameLines(svdtest::dumpLines(file.root()), expected, difference), qPrintable(difference));
    // A node reached through shared children may be shared itself: a
    // writer makes each level's children its own on the way down.
    MemoryMapElement *element = file.rootElement();
    for (const QString &name : std::as_const(path)) {
        // ownChildren() comes before the lookup, so child() returns a node that belongs to this
        // parent. The children of the last element are left to the change, which is why the two
        // renames call ownChildren() themselves.
        element->ownChildren();
        element = child(element, name);
        QVERIFY(element);
    }
    change(file, element);
    expected.remove(line, removed);
    for (qsizetype i = 0; i < inserted.size(); ++i)
        expected.insert(line + i, inserted.at(i));
    QVERIFY2(svdtest::sameLines(svdtest::dumpLines(file.root()), expected, difference), qPrintable(difference));
    // Written out, the map reads back the same.
    QTemporaryDir directory;
    const QString written = directory.filePath(QStringLiteral("map.xml"));
    QVERIFY(file.write(written));
    // The written file is a memory map and no longer SVD, so a plain MemoryMap reads it back.
    // Children shared in memory must appear under each of their parents again.
    MemoryMap again(m_macros);
    QVERIFY(again.load(written, QString(), false));
    QCOMPARE(svdtest::dumpLines(again.root()), expected);
}

void TestSVDFile::writtenAndReadAgain_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("texts with markup, ampersand and quotes") << "text.svd";
    QTest::newRow("derived") << "derived.svd";
    QTest::newRow("enumerated values") << "enums.svd";
}

void TestSVDFile::writtenAndReadAgain()
{
    QFETCH(QString, fixture);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("map.xml"));
    SVDFile file(m_macros);
    QVERIFY(file.loadFile(dataPath(fixture), 0));
    QVERIFY(file.write(path));
    MemoryMap again(m_macros);
    QVERIFY(again.load(path, QString(), false));
    // No stored dump is involved: the tree read back is compared with the tree it was written
    // from. Markup written without escaping would fail in load() or change a line here.
    QCOMPARE(svdtest::dumpLines(again.root()), svdtest::dumpLines(file.root()));
}

void TestSVDFile::sourceFreedWhileRead_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // a line of the dump
    // With no registers given, the element is left out altogether, so such a peripheral can get
    // them through derivedFrom alone.
    const auto peripheral = [](const char *name, const char *derivedFrom, const QByteArray &registers) -> QByteArray {
        QByteArray text = "<peripheral";
        if (derivedFrom)
            text += QByteArray(" derivedFrom=\"") + derivedFrom + '"';
        text += QByteArray("><name>") + name + "</name><baseAddress>0x1000</baseAddress>";
        if (!registers.isEmpty())
            text += "<registers>" + registers + "</registers>";
        return text + "</peripheral>";
    };
    const auto reg = [](const char *name, const QByteArray &fields) -> QByteArray {
        return QByteArray("<register><name>") + name + "</name><addressOffset>0</addressOffset><size>32</size>"
            + "<fields>" + fields + "</fields></register>";
    };
    const auto device = [](const QByteArray &peripherals) -> QByteArray {
        return "<device><name>D</name><peripherals>" + peripherals + "</peripherals></device>";
    };
    const QByteArray values = "<enumeratedValues><name>VALUES</name>"
                              "<enumeratedValue><name>ON</name><value>1</value></enumeratedValue></enumeratedValues>";
    // An empty fixture tells the test to write content to a file. COPY names a peripheral that
    // comes two places later. LATER shows the expected line itself as well, so it is the
    // comparison with the whole source that checks COPY.
    QTest::newRow("peripheral derived from a later one")
        << QString() << device(peripheral("COPY", "LATER", QByteArray()) + peripheral("OTHER", nullptr, reg("O", "<field><name>X</name><bitOffset>1</bitOffset><bitWidth>1</bitWidth></field>"))
                               + peripheral("LATER", nullptr, reg("R", "<field><name>F</name><bitOffset>3</bitOffset><bitWidth>2</bitWidth></field>")))
        << "      BitField name=\"F\" start=\"3\" size=\"2\"";
    // F gives neither position nor width. It takes 5 and 3 from SOURCE, named without its
    // peripheral, and its values from VALUES; MIDDLE stands between the two, so FIRST has been
    // passed by the time LAST is read.
    QTest::newRow("field and values from an earlier peripheral")
        << QString()
        << device(peripheral("FIRST", nullptr, reg("S", "<field><name>SOURCE</name><bitOffset>5</bitOffset><bitWidth>3</bitWidth>" + values + "</field>"))
                  + peripheral("MIDDLE", nullptr, reg("M", "<field><name>X</name><bitOffset>0</bitOffset><bitWidth>1</bitWidth></field>"))
                  + peripheral("LAST", nullptr, reg("R", "<field derivedFrom=\"SOURCE\"><name>F</name><enumeratedValues derivedFrom=\"VALUES\"/></field>")))
        << "      BitField name=\"F\" start=\"5\" size=\"3\"";
    // FB has no position of its own, so FC gets bit 7 and width 1 only if the derivation is
    // followed through FB back to FA, across two peripherals.
    QTest::newRow("field chain through three peripherals")
        << QString()
        << device(peripheral("A", nullptr, reg("RA", "<field><name>FA</name><bitOffset>7</bitOffset><bitWidth>1</bitWidth></field>"))
                  + peripheral("B", nullptr, reg("RB", "<field derivedFrom=\"FA\"><name>FB</name></field>"))
                  + peripheral("C", nullptr, reg("RC", "<field derivedFrom=\"FB\"><name>FC</name></field>")))
        << "      BitField name=\"FC\" start=\"7\" size=\"1\"";
    QByteArray longNames;
    // The names have 200 to 499 letters and differ by length alone. The name with 350 letters
    // belongs to i = 150, whose bit offset is 150 % 32 = 22, the start expected of F below.
    for (int i = 0; i < 300; ++i)
        longNames += "<field><name>" + QByteArray(200 + i, 'L') + "</name><bitOffset>" + QByteArray::number(i % 32)
            + "</bitOffset><bitWidth>1</bitWidth></field>";
    QTest::newRow("fields named at length, one derived")
        << QString()
        << device(peripheral("FIRST", nullptr, reg("S", longNames))
                  + peripheral("LAST", nullptr, reg("R", "<field derivedFrom=\"" + QByteArray(350, 'L') + "\"><name>F</name></field>")))
        << "      BitField name=\"F\" start=\"22\" size=\"1\"";
    for (const char *fixture : {"derived.svd", "enums.svd", "clusters.svd", "alternate.svd", "dim.svd", "interrupts.svd"})
        QTest::newRow(fixture) << QString::fromLatin1(fixture) << QByteArray() << QString();
}

// A file read by path has its source freed peripheral by peripheral as it
// is read; the map is the same as from a source kept whole, whatever
// derives from what, before or after it in the file.
void TestSVDFile::sourceFreedWhileRead()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir directory;
    QString path = fixture.isEmpty() ? directory.filePath(QStringLiteral("device.svd")) : dataPath(fixture);
    if (fixture.isEmpty())
        QVERIFY(writeFile(path, content));
    SVDFile freed(m_macros);
    QVERIFY(freed.loadFile(path, 0));
    // source stays alive in this function while loadDocument reads from it, so the second map is
    // the reference. Text lost because its peripheral was freed too early would show as a
    // difference between the two dumps.
    XMLDocument source(true);
    QVERIFY(source.loadFile(path));
    SVDFile whole(m_macros);
    QVERIFY(whole.loadDocument(source, 0));
    const QStringList lines = svdtest::dumpLines(freed.root());
    QCOMPARE(lines, svdtest::dumpLines(whole.root()));
    if (!expected.isEmpty())
        QVERIFY2(lines.contains(expected), qPrintable(lines.join(QLatin1Char('\n'))));
}

void TestSVDFile::textHelpers()
{
    XMLDocument document(true);
    QVERIFY(document.parse("<r><name>A</name><base>0X10</base><other>x</other><name>B</name><empty/></r>"));
    const XMLElement *r = document.rootElement();
    // Of two name children the first is returned. The third argument, when true, changes the
    // prefix 0X to 0x; without it the text comes back as written.
    QCOMPARE(SVDFile::childText(r, "name"), QStringLiteral("A"));
    QCOMPARE(SVDFile::childText(r, "base"), QStringLiteral("0X10"));
    QCOMPARE(SVDFile::childText(r, "base", true), QStringLiteral("0x10"));
    QCOMPARE(SVDFile::childText(r, "missing"), QString());
    QCOMPARE(SVDFile::childText(nullptr, "name"), QString());
    QCOMPARE(SVDFile::inheritedChildText(r, nullptr, "empty"), QString());
    QCOMPARE(SVDFile::inheritedChildText(r, r, "other"), QStringLiteral("x"));
    // The third argument is written only when the element is found; after a failed search the
    // caller's text stands.
    QString text = QStringLiteral("unchanged");
    QVERIFY(!SVDFile::findElementText(r->firstChild(), "missing", text));
    QCOMPARE(text, QStringLiteral("unchanged"));
    XMLElement *found = SVDFile::findElementText(r->firstChild(), "name", text);
    QVERIFY(found);
    QCOMPARE(text, QStringLiteral("A"));
    // The search includes the node it is given: started at the first child, it found A. Going on
    // from found itself would give A again, so the next search starts at its sibling.
    found = SVDFile::findElementText(found->nextSibling(), "name", text);
    QVERIFY(found);
    QCOMPARE(text, QStringLiteral("B"));

    SVDFile file(m_macros);
    // In the text itself, each doubled backslash of this literal is a single one. Only a backslash
    // followed by a small n becomes a break, so \N stays. Two backslashes before an n are no
    // escape: the first stays and the second forms a pair with the n.
    QString description = QStringLiteral("a\\nb\\N\\\\nc");
    file.formatDescription(description);
    QCOMPARE(description, QStringLiteral("a<br/>b\\N\\<br/>c"));
}

void TestSVDFile::dimIndexLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("list") << "A,B,C" << QStringList{"A", "B", "C"};
    QTest::newRow("items kept untrimmed") << "A, B" << QStringList{"A", " B"};
    QTest::newRow("empty items dropped") << ",A,,B," << QStringList{"A", "B"};
    // Both ends of a range belong to it, which makes 7-7 one item. The ends are not swapped when
    // reversed, so 5-2 gives an empty list.
    QTest::newRow("range") << "2-5" << QStringList{"2", "3", "4", "5"};
    QTest::newRow("one-element range") << "7-7" << QStringList{"7"};
    QTest::newRow("reversed range") << "5-2" << QStringList{};
    // Empty parts do not count: -3--4- leaves 3 and 4 and is a range. With three parts left, as in
    // the next row, the text is taken whole as one item.
    QTest::newRow("range with empty parts") << "-3--4-" << QStringList{"3", "4"};
    QTest::newRow("three parts are a list item") << "1-2-3" << QStringList{"1-2-3"};
    // Two parts make a range even if one is no number. Here a reads as 0, so the list runs from 0
    // to 2.
    QTest::newRow("no number reads 0") << "a-2" << QStringList{"0", "1", "2"};
}

void TestSVDFile::dimIndexLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QCOMPARE(SVDFile::parseDimIndex(text), list);
}

QTEST_GUILESS_MAIN(TestSVDFile)
#include "tst_svdfile.moc"
