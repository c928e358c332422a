// The Memory window's headless rules: the range a read covers, the columns
// text when the unit size changes, the expressions with which a variable's
// memory is located, the name a save writes, the session elements and the
// choice of the per-project state.

#include "debugwindows/model/memorywindowmodel.h"
#include "debugwindows/model/projectstatelist.h"

#include <QDomDocument>
#include <QTest>

using T = MemoryViewTypes;

namespace {

// Gives one name=value string per attribute. A list keeps duplicates and its length, so comparing
// two such lists also catches a missing or an extra attribute, not just a wrong value.
QStringList attributesOf(const QDomElement &element)
{
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    // QDomNamedNodeMap promises no order, so without this sort an equal set of attributes could
    // compare as different.
    attributes.sort();
    return attributes;
}

// Puts the expected texts through the same QStringList sort as attributesOf(), so a test may list
// them in whatever order reads best.
QStringList sorted(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    list.sort();
    return list;
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data only fills the table for
// the slot it is named after, which then runs once per row.
class MemoryWindowModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A byteCount of 0 means automatic: the length is then visibleUnits * unitSize. The order
    // column holds the number of a T::AddressOrder value, so the rows also pin the enum's
    // numbering from 0 to 3.
    void readRange_data()
    {
        QTest::addColumn<quint64>("start");
        QTest::addColumn<uint>("byteCount");
        QTest::addColumn<uint>("visibleUnits");
        QTest::addColumn<uint>("unitSize");
        QTest::addColumn<int>("order");
        QTest::addColumn<quint64>("first");
        QTest::addColumn<quint64>("length");
        // 16 units of a byte on 10 lines: 160 bytes.
        QTest::newRow("automatic, ascending") << quint64(0x1000) << 0u << 160u << 1u << 0 << quint64(0x1000)
                                              << quint64(160);
        // Orders 1 and 3 treat the given address as the end of the range: the last of 160 bytes is
        // at 0x1000, so the first is at 0x1000 - 159 = 0x0F61. Orders 0 and 2 start at the address
        // itself.
        QTest::newRow("automatic, decrement from") << quint64(0x1000) << 0u << 160u << 1u << 1 << quint64(0x0F61)
                                                   << quint64(160);
        QTest::newRow("automatic, increment to") << quint64(0x1000) << 0u << 160u << 1u << 3 << quint64(0x0F61)
                                                 << quint64(160);
        QTest::newRow("automatic, decrement to") << quint64(0x1000) << 0u << 160u << 1u << 2 << quint64(0x1000)
                                                 << quint64(160);
        // Unit 4: the given address is the last unit's.
        QTest::newRow("words, increment to") << quint64(0x2000) << 0u << 40u << 4u << 3 << quint64(0x2000 - 156)
                                             << quint64(160);
        // An explicit count wins over the 160 visible units. The last 2-byte unit sits at 0x100,
        // so the 64 bytes begin at 0x100 - 64 + 2, which is 62 below it.
        QTest::newRow("a byte count") << quint64(0x100) << 64u << 160u << 2u << 1 << quint64(0x100 - 62)
                                      << quint64(64);
    }
    void readRange()
    {
        // QFETCH looks a column up by name and checks its type, so these declarations must match
        // the addColumn calls exactly.
        QFETCH(quint64, start);
        QFETCH(uint, byteCount);
        QFETCH(uint, visibleUnits);
        QFETCH(uint, unitSize);
        QFETCH(int, order);
        const MemoryReadRange range = memoryReadRange(start, byteCount, visibleUnits, unitSize, T::AddressOrder(order));
        QFETCH(quint64, first);
        QFETCH(quint64, length);
        QCOMPARE(range.first, first);
        QCOMPARE(range.length, length);
    }

    // The width in bytes is what is kept: the new count is columns * from / to in whole numbers,
    // as in 16 * 1 / 4 = 4.
    void columnsForUnitSize_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<uint>("from");
        QTest::addColumn<uint>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("16 bytes, 4 words") << "16" << 1u << 4u << "4";
        // 3 * 4 = 12 bytes hold one 8-byte unit; the remaining 4 bytes are dropped.
        QTest::newRow("3 words, 1 double") << "3" << 4u << 8u << "1";
        // 1 / 8 rounds down to 0, and a count of 0 becomes the empty text, which stands for
        // automatic.
        QTest::newRow("1 byte, below one double") << "1" << 1u << 8u << "";
        QTest::newRow("wider units grow the count") << "2" << 8u << 1u << "16";
        QTest::newRow("automatic stays") << "" << 1u << 4u << "";
        QTest::newRow("not a number stays") << "x" << 1u << 4u << "x";
    }
    void columnsForUnitSize()
    {
        QFETCH(QString, columns);
        QFETCH(uint, from);
        QFETCH(uint, to);
        QFETCH(QString, expected);
        QCOMPARE(columnsTextForUnitSize(columns, from, to), expected);
    }

    // The variable is named "a" in every row. In the size column QString() is null while "" is
    // empty but not null, and the test tells the two apart.
    void locateTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("setsSize");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("size");
        // One [0] is added per dimension, so the width is that of a single element, while the size
        // still covers the whole array.
        QTest::newRow("array of two dimensions") << "int [3][4]" << "{...}" << true << "sizeof(a[0][0])" << "&a"
                                                 << "sizeof(a)";
        QTest::newRow("array, size kept") << "char [8]" << "\"x\"" << false << "sizeof(a[0])" << "&a" << QString();
        // A pointer with a value is followed: the address is the pointer's own value and the width
        // that of its target. The extent of the target is not known, so the size becomes
        // automatic.
        QTest::newRow("pointer with a value") << "int *" << "0x2000" << true << "sizeof(*a)" << "a" << "";
        QTest::newRow("pointer, size kept") << "int *" << "0x2000" << false << "sizeof(*a)" << "a" << QString();
        // With no value there is nothing to follow, so the pointer's own storage is located, just
        // as for a plain variable.
        QTest::newRow("pointer without a value") << "int *" << QString() << true << "sizeof(a)" << "&a"
                                                 << "sizeof(a)";
        QTest::newRow("plain variable") << "unsigned" << "7" << true << "sizeof(a)" << "&a" << "sizeof(a)";
    }
    void locateTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(bool, setsSize);
        QFETCH(QString, size);
        const MemoryLocateTexts texts = memoryLocateTexts(QStringLiteral("a"), type, value, setsSize);
        QFETCH(QString, width);
        QFETCH(QString, address);
        QCOMPARE(texts.widthExpression, width);
        QCOMPARE(texts.addressText, address);
        // QString's comparison treats null and empty as equal, so this check alone would let one
        // pass for the other.
        QCOMPARE(texts.sizeText, size);
        // A null size leaves the field alone; an empty one makes it automatic.
        QCOMPARE(texts.sizeText.isNull(), size.isNull());
    }

    // The extension is passed without its dot. It is added only if the answer has no dot at all,
    // and a dot in a folder name counts too.
    void saveName_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no dot") << "/tmp/dump" << "/tmp/dump.srec";
        QTest::newRow("own extension") << "/tmp/dump.s19" << "/tmp/dump.s19";
        QTest::newRow("folder with a dot") << "/tmp/v1.2/dump" << "/tmp/v1.2/dump";
    }
    void saveName()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QCOMPARE(memorySaveName(answer, QStringLiteral("srec")), expected);
    }

    // Each field of the first state differs from its default, so an attribute that is lost or
    // swapped shows up. The second state sets only its name and thereby pins the defaults.
    void sessionGolden()
    {
        std::vector<std::unique_ptr<MemoryWindowState>> states;
        auto first = std::make_unique<MemoryWindowState>();
        first->name = QStringLiteral("app_Debug");
        first->addressText = QStringLiteral("&buffer");
        first->sizeText = QStringLiteral("sizeof(buffer)");
        first->columnsText = QStringLiteral("8");
        first->addressSpace = QStringLiteral("Flash");
        first->dataSize = 4;
        first->autoEvaluate = 1;
        first->refreshPeriod = 1000;
        first->viewType = 3;
        first->viewMode = 1;
        first->addressOrder = 2;
        states.push_back(std::move(first));
        states.push_back(std::make_unique<MemoryWindowState>());
        // The state was moved into the vector, so it is reached through back().
        states.back()->name = QStringLiteral("boot_Release");
        QDomDocument document;
        QDomElement parent = document.createElement(QStringLiteral("Memory1Window"));
        document.appendChild(parent);
        writeMemoryWindowStates(document, parent, states);
        // QDom writes attributes in an order of its own: compared as sets.
        QCOMPARE(parent.childNodes().size(), 2);
        QCOMPARE(parent.firstChildElement().tagName(), QStringLiteral("MemoryWindow"));
        QCOMPARE(attributesOf(parent.firstChildElement()),
                 sorted({"name=app_Debug", "addressText=&buffer", "sizeText=sizeof(buffer)", "columnsText=8",
                         "addressSpace=Flash", "dataSize=4", "autoEvaluate=1", "refreshPeriod=1000", "viewType=3",
                         "viewMode=1", "addressOrder=2"}));
        // Defaults are written out too, empty texts included; no attribute is left out.
        QCOMPARE(attributesOf(parent.lastChildElement()),
                 sorted({"name=boot_Release", "addressText=", "sizeText=", "columnsText=", "addressSpace=",
                         "dataSize=1", "autoEvaluate=0", "refreshPeriod=0", "viewType=4", "viewMode=0",
                         "addressOrder=0"}));
        // Reads back the very element just written, so writer and reader must agree on the
        // attribute names.
        const auto read = readMemoryWindowStates(parent);
        QCOMPARE(read.size(), size_t(2));
        QCOMPARE(read[0]->addressText, QStringLiteral("&buffer"));
        QCOMPARE(read[0]->addressSpace, QStringLiteral("Flash"));
        QCOMPARE(read[0]->dataSize, 4);
        QCOMPARE(read[0]->refreshPeriod, 1000);
        QCOMPARE(read[0]->viewType, 3);
        QCOMPARE(read[0]->addressOrder, 2);
        QCOMPARE(read[1]->name, QStringLiteral("boot_Release"));
    }

    // viewType and dataSize describe the first state only; with a count of 0 they are not checked.
    void sessionRead_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("viewType");
        QTest::addColumn<int>("dataSize");
        QTest::newRow("no children") << "<w/>" << 0 << 0 << 0;
        // A missing viewType reads as 4, but a missing dataSize reads as 0, unlike the 1 of a
        // newly made state.
        QTest::newRow("no viewType is hexadecimal") << "<w><MemoryWindow name=\"a\"/></w>" << 1 << 4 << 0;
        QTest::newRow("any tag counts") << "<w><Other viewType=\"1\" dataSize=\"2\"/><X/></w>" << 2 << 1 << 2;
        // A number must be valid as a whole: "9z" gives 0, not 9. A damaged viewType also gives 0
        // and does not fall back to 4.
        QTest::newRow("damaged numbers are 0") << "<w><M viewType=\"x\" dataSize=\"9z\"/></w>" << 1 << 0 << 0;
        // The second M follows a text node and is not reached, hence a count of 1.
        QTest::newRow("reading stops at text") << "<w><M/>text<M/></w>" << 1 << 4 << 0;
    }
    void sessionRead()
    {
        QFETCH(QString, xml);
        QFETCH(int, count);
        QFETCH(int, viewType);
        QFETCH(int, dataSize);
        QDomDocument document;
        QVERIFY(document.setContent(xml));
        const auto states = readMemoryWindowStates(document.documentElement());
        QCOMPARE(int(states.size()), count);
        // Indexing an empty vector would be undefined behaviour.
        if (count) {
            QCOMPARE(states[0]->viewType, viewType);
            QCOMPARE(states[0]->dataSize, dataSize);
        }
        // A null element, as when the session has no such entry, yields an empty list.
        QVERIFY(readMemoryWindowStates(QDomElement()).empty());
    }

    // Two projects debugged in turn: each comes back to its own state.
    void statesForTwoProjects()
    {
        using Switch = ProjectStateList<MemoryWindowState>::Switch;
        ProjectStateList<MemoryWindowState> list;
        list.start(QStringLiteral("a"));
        QCOMPARE(list.switched(QStringLiteral("a")), Switch::Stay);
        MemoryWindowState *a = list.current();
        // A name not yet in the list adds a state and makes it current; a known name other than
        // the current one gives Apply.
        QCOMPARE(list.switched(QStringLiteral("b")), Switch::Keep);
        MemoryWindowState *b = list.current();
        QVERIFY(a != b);
        QCOMPARE(b->name, QStringLiteral("b"));
        QCOMPARE(list.switched(QStringLiteral("a")), Switch::Apply);
        // Comparing pointers shows that the same object returns, and that adding b did not move
        // it.
        QCOMPARE(list.current(), a);
        QCOMPARE(list.switched(QStringLiteral("b")), Switch::Apply);
        QCOMPARE(list.current(), b);
        QCOMPARE(list.states().size(), size_t(2));
        // A restored state without a name takes the first project's.
        ProjectStateList<MemoryWindowState> restored;
        restored.append(std::make_unique<MemoryWindowState>());
        // The current state must be set before start(), which here names that state instead of
        // adding another.
        restored.setCurrent(restored.states().front().get());
        restored.start(QStringLiteral("c"));
        QCOMPARE(restored.current()->name, QStringLiteral("c"));
        QCOMPARE(restored.states().size(), size_t(1));
    }

    // Later values are ignored, and received() turns true with the first one.
    void entryDumperKeepsTheFirstValue()
    {
        EntryDumper dumper;
        QVERIFY(!dumper.received());
        dumper.dumpValue(0x10, 0xAB);
        dumper.dumpValue(0x11, 0xCD);
        QVERIFY(dumper.received());
        QCOMPARE(dumper.value(), quint64(0xAB));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(MemoryWindowModelTest)
#include "tst_memorywindowmodel.moc"
