/*
 * Checks MemoryMap and its elements from XML text to resolved numbers and back to a file. Loading
 * parses the text, puts the contents of imported files in place of their Import elements and turns
 * start and size texts into numbers; writing puts the Import elements back. Tests that need files
 * work on copies made by MapFiles, so they can damage, rewrite or re-date them. Elements are
 * looked up by the kind numbers 0 to 9 that the first data table lists, and the pointers returned
 * belong to the map's tree, while copyElement hands ownership to the caller.
 */
#include "project/memorymap.h"
#include "settings/macros/macrotable.h"
#include "support/filesystem.h"
#include "tests/permissionbound.h"
#include "tests/project/solutionfilefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>


namespace {

// The original fixtures are only read. Expected output such as written.xml is compared from here
// and is not copied.
const QString dataDirectory = QStringLiteral(TESSARY_TEST_DATA) + QStringLiteral("/memorymap");

// The fixtures copied into a writable temporary directory.
struct MapFiles
{
    // Removes itself with this object, so each test starts from unchanged fixtures.
    QTemporaryDir directory;

    MapFiles()
    {
        for (const char *name : {"map.xml", "regs.xml", "preprocessed.xml"}) {
            const QString target = directory.filePath(QLatin1String(name));
            QFile::copy(dataDirectory + QLatin1Char('/') + QLatin1String(name), target);
            // QFile::copy carries the permissions over, so copies from a read-only source tree
            // could not be rewritten without this.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    QString path(const QString &name) const { return directory.filePath(name); }
};

// Keeps the order of the elements, since several tests compare the order and not just the set.
QStringList names(const QList<MemoryMapElement *> &elements)
{
    QStringList list;
    for (const MemoryMapElement *element : elements)
        list.append(element->nameText());
    return list;
}

} // namespace

class TestMemoryMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs functions by name: the one ending in _data fills the table, and its partner
    // runs once for each row.
    void kindsFromElementNames_data();
    void kindsFromElementNames();
    void parseCNumber_data();
    void parseCNumber();

    void addressesAndSizesAreResolved_data();
    void addressesAndSizesAreResolved();
    void typedAttributes();
    void importsTakeTheirPlaces();
    void writingKeepsTheImports();
    void preprocessedMapsExpandDefinitions();
    void failedLoadsLeaveTheMapAlone();
    void upToDateFollowsTheFileTimes();
    void readOnlyFilesGiveReadOnlyElements();
    void parseResolvesWithoutAFile();
    void damagedMapsGiveNoCrash();

    void findAndCollect();
    void copiesAreDeep();
    void addedElements();
    void addedElementsResolvedOnRequest_data();
    void addedElementsResolvedOnRequest();
};

void TestMemoryMap::kindsFromElementNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("segment") << QByteArray("MemorySegment") << 0;
    QTest::newRow("register") << QByteArray("Register") << 1;
    QTest::newRow("section") << QByteArray("ProgramSection") << 2;
    QTest::newRow("root") << QByteArray("Root") << 3;
    QTest::newRow("group") << QByteArray("RegisterGroup") << 4;
    QTest::newRow("bit field") << QByteArray("BitField") << 5;
    QTest::newRow("enum") << QByteArray("Enum") << 6;
    QTest::newRow("processor") << QByteArray("Processor") << 7;
    QTest::newRow("vector") << QByteArray("Vector") << 8;
    // Import has no kind of its own and shares 9, MemoryMapElement::Other, with unknown names.
    QTest::newRow("import") << QByteArray("Import") << 9;
    QTest::newRow("case matters") << QByteArray("register") << 9;
}

void TestMemoryMap::kindsFromElementNames()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    // The kind follows from the name at construction; no document or map is needed.
    QCOMPARE(MemoryMapElement(name, false).kind(), kind);
}

// The parser reads as many leading digits as fit the base and ignores the rest, so it has a result
// for every text and 0 when there is no number.
void TestMemoryMap::parseCNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    QTest::newRow("hexadecimal") << QStringLiteral("0x20") << quint64(32);
    QTest::newRow("upper-case prefix") << QStringLiteral("0XfF") << quint64(255);
    // Gives 4, not 32: the text is read as a number and not evaluated as an expression.
    QTest::newRow("stops at an operator") << QStringLiteral("4*8") << quint64(4);
    QTest::newRow("octal") << QStringLiteral("010") << quint64(8);
    // The leading 0 selects octal, where 8 is no digit, so reading ends with the 0 already seen.
    QTest::newRow("not an octal digit") << QStringLiteral("08") << quint64(0);
    QTest::newRow("decimal") << QStringLiteral("  123abc") << quint64(123);
    QTest::newRow("empty") << QString() << quint64(0);
    QTest::newRow("no number") << QStringLiteral("abc") << quint64(0);
    QTest::newRow("prefix without digits") << QStringLiteral("0x") << quint64(0);
    // Reads the 0 and stops at the b. Binary is accepted when an element's start is resolved, as
    // addedElementsResolvedOnRequest shows.
    QTest::newRow("no binary prefix") << QStringLiteral("0b101") << quint64(0);
    QTest::newRow("64 bits") << QStringLiteral("0xFFFFFFFFFFFFFFFF") << ~quint64(0);
    // Values beyond 64 bits stick at the largest one instead of wrapping round.
    QTest::newRow("too large") << QStringLiteral("99999999999999999999") << ~quint64(0);
}

void TestMemoryMap::parseCNumber()
{
    QFETCH(QString, text);
    QFETCH(quint64, value);
    // The leading :: is needed because the plain name would find this test function.
    QCOMPARE(::parseCNumber(text), value);
}

// Each row names an element by kind and name and gives the numbers expected after a load of
// map.xml.
void TestMemoryMap::addressesAndSizesAreResolved_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("size");

    QTest::newRow("segment") << 0 << QStringLiteral("FLASH") << quint64(0) << quint64(0x80000);
    QTest::newRow("section relative to its segment") << 2 << QStringLiteral(".text") << quint64(0x100) << quint64(32);
    // 0x100000000 needs 33 bits, so it would become 0 if a 32-bit type were used on the way.
    QTest::newRow("segment above 32 bits") << 0 << QStringLiteral("HIGH") << quint64(0x100000000) << quint64(0x30);
    // Only the low 32 bits of the base are added. Those of 0x100000000 are zero, so the section
    // starts at 0x10 and not at 0x100000010.
    QTest::newRow("low 32 bits as the base") << 2 << QStringLiteral(".far") << quint64(0x10) << quint64(0);
    QTest::newRow("group") << 4 << QStringLiteral("GPIO") << quint64(0x40000000) << quint64(0x400);
    QTest::newRow("register in a group") << 1 << QStringLiteral("DATA") << quint64(0x40000010) << quint64(32);
    // For a bit field the start is a bit number, so no register address is added to it.
    QTest::newRow("bit field is not an address") << 5 << QStringLiteral("PIN3") << quint64(3) << quint64(1);
    QTest::newRow("enumerated value") << 6 << QStringLiteral("ON") << quint64(1) << quint64(2);
    QTest::newRow("register size read as a number") << 1 << QStringLiteral("CTRL") << quint64(0x40000014)
                                                    << quint64(4);
    QTest::newRow("imported group") << 4 << QStringLiteral("UART") << quint64(0x40001000) << quint64(0x100);
    // Equal to the start of its group UART, so imported elements are resolved like those of the
    // map itself.
    QTest::newRow("imported register") << 1 << QStringLiteral("DR") << quint64(0x40001000) << quint64(32);
    // Texts that cannot be evaluated become 0 and do not make the load fail.
    QTest::newRow("expressions that do not evaluate") << 0 << QStringLiteral("ODD") << quint64(0) << quint64(0);
}

void TestMemoryMap::addressesAndSizesAreResolved()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(quint64, start);
    QFETCH(quint64, size);
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    MemoryMapElement *element = map.findElementByName(map.rootElement(), name, kind);
    // QVERIFY leaves the function on failure, so a missing element is reported and not
    // dereferenced below.
    QVERIFY(element);
    QCOMPARE(element->start(), start);
    QCOMPARE(element->size(), size);
}

// The "has" functions tell whether a text was given, the "is" functions what it says. An absent
// attribute must not be mistaken for one that says no.
void TestMemoryMap::typedAttributes()
{
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    MemoryMapElement *flash = map.findMemorySegment(QStringLiteral("FLASH"));
    QVERIFY(flash->isReadOnlyAccess());
    QVERIFY(!flash->isWriteOnlyAccess());
    // The text keeps its original spelling with all eight digits, while start() gives the number.
    QCOMPARE(flash->startText(), QStringLiteral("0x00000000"));
    // True although the address is 0, so a start of 0 cannot be used as a sign of a missing one.
    QVERIFY(flash->hasStart());
    // An absent attribute gives a null string, which is stricter than an empty one.
    QVERIFY(flash->description().isNull());

    MemoryMapElement *text = map.findElementByName(flash, QStringLiteral(".text"), 2);
    QVERIFY(text->isLoad());
    // Keep is given here but does not say yes, whereas the memory-mapped attribute below is
    // absent; both read as false.
    QVERIFY(text->hasKeep());
    QVERIFY(!text->isKeep());
    QVERIFY(!text->hasMemoryMapped());
    QVERIFY(!text->isMemoryMapped());

    MemoryMapElement *far = map.findElementByName(map.rootElement(), QStringLiteral(".far"), 2);
    QCOMPARE(far->alignment(), quint64(16));
    QCOMPARE(far->sizeAlignment(), quint64(8));
    QVERIFY(!far->hasSize());
    QVERIFY(!far->hasAccess());
    // A missing access text is not the same as having no access.
    QVERIFY(!far->isNoAccess());

    MemoryMapElement *ctrl = map.findElementByName(map.rootElement(), QStringLiteral("CTRL"), 1);
    QVERIFY(ctrl->isNoAccess());
    MemoryMapElement *data = map.findElementByName(map.rootElement(), QStringLiteral("DATA"), 1);
    QCOMPARE(data->access(), QStringLiteral("ReadWrite"));
    QVERIFY(!data->isReadOnlyAccess() && !data->isWriteOnlyAccess() && !data->isNoAccess());
    QCOMPARE(map.findElementByName(map.rootElement(), QStringLiteral("GPIO"), 4)->description(),
             QStringLiteral("General & purpose"));

    // The sign is the reverse of the usual comparison: DATA at 0x40000010 lies below CTRL at
    // 0x40000014 and yet gives 1.
    QCOMPARE(data->compareStart(*ctrl), 1);
    QCOMPARE(ctrl->compareStart(*data), -1);
    QCOMPARE(data->compareStart(*data), 0);
}

// A readable import is replaced by the root of the imported file, in the same position among its
// siblings. One that cannot be read stays as an Import element and does not fail the load.
void TestMemoryMap::importsTakeTheirPlaces()
{
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    QCOMPARE(map.documentType(), QStringLiteral("Board_Memory_Definition_File"));
    QCOMPARE(map.fileName(), files.path(QStringLiteral("map.xml")));

    QStringList top;
    // Lists each top-level child as element name, space, name attribute. The unread Import has no
    // name, hence the trailing space in its entry.
    for (MemoryMapElement *child = map.rootElement()->firstChildElement(); child; child = child->nextSiblingElement())
        top.append(QString::fromLatin1(child->name()) + QLatin1Char(' ') + child->nameText());
    QCOMPARE(top, (QStringList{QStringLiteral("MemorySegment FLASH"), QStringLiteral("MemorySegment HIGH"),
                               QStringLiteral("Root Peripherals"), QStringLiteral("Import "),
                               QStringLiteral("RegisterGroup GPIO"), QStringLiteral("MemorySegment ODD")}));
    // The third child, where the first Import stood.
    MemoryMapElement *imported = map.rootElement()->firstChildElement()->nextSiblingElement()->nextSiblingElement();
    QVERIFY(imported->importLink());
    // The original Import element stays reachable through the link, which is how its attributes
    // survive the replacement.
    QCOMPARE(QByteArray(imported->importLink()->attribute("filename")), QByteArray("regs.xml"));
    // The imported root carries the time of its own file, not that of map.xml, so changes to
    // either can be noticed separately.
    QCOMPARE(imported->time(), QFileInfo(files.path(QStringLiteral("regs.xml"))).lastModified());
    // The unreadable import stays, as an element of no particular kind.
    QCOMPARE(imported->nextSiblingElement()->kind(), int(MemoryMapElement::Other));
    // An Import below the top level is left as it is.
    QVERIFY(map.findElement(map.rootElement(), MemoryMapElement::Other, "filename",
                            QStringLiteral("notprocessed.xml"), true));
}

// Writing must give back the Import elements in place of what was imported, and leave the tree in
// memory as it was.
void TestMemoryMap::writingKeepsTheImports()
{
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    const QString written = files.path(QStringLiteral("out/written.xml"));
    QVERIFY(QDir().mkpath(files.path(QStringLiteral("out"))));
    QVERIFY(map.write(written));
    QCOMPARE(readBytes(written), readBytes(dataDirectory + QStringLiteral("/written.xml")));
    // A successful write makes the target the map's own file, and the time on the next line is
    // taken over with it.
    QCOMPARE(map.fileName(), written);
    QCOMPARE(map.rootElement()->time(), QFileInfo(written).lastModified());

    // The imported contents are back in memory, and a second write is the same.
    MemoryMapElement *uart = map.findElementByName(map.rootElement(), QStringLiteral("UART"), 4);
    QVERIFY(uart);
    // Contents and link must both be restored after a write, or the next write would put the
    // imported elements into the map itself.
    QVERIFY(uart->parentElement()->importLink());
    QVERIFY(map.write(written));
    QCOMPARE(readBytes(written), readBytes(dataDirectory + QStringLiteral("/written.xml")));
    // The imported file itself is never written.
    QCOMPARE(readBytes(files.path(QStringLiteral("regs.xml"))), readBytes(dataDirectory + QStringLiteral("/regs.xml")));

    // The target is a directory, which cannot be opened as a file.
    QVERIFY(!map.write(files.directory.path()));
    MemoryMap empty(macros);
    // A map without a root has nothing to write, and it must fail before a file is created.
    QVERIFY(!empty.write(files.path(QStringLiteral("empty.xml"))));
    QVERIFY(!QFileInfo::exists(files.path(QStringLiteral("empty.xml"))));
}

void TestMemoryMap::preprocessedMapsExpandDefinitions()
{
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    // Definitions are name=value pairs separated by semicolons. They take effect only with the
    // last argument true; below, base=1 is passed with false and "$(base)" stays as it is.
    QVERIFY(map.load(files.path(QStringLiteral("preprocessed.xml")), QStringLiteral("base=0x20000000;size=0x1000"),
                     true));
    MemoryMapElement *ram = map.findMemorySegment(QStringLiteral("RAM"));
    QVERIFY(ram);
    QCOMPARE(ram->start(), quint64(0x20000000));
    QCOMPARE(ram->size(), quint64(0x2000));

    // Without the preprocessor the texts stay and do not evaluate.
    MemoryMap plain(macros);
    QVERIFY(plain.load(files.path(QStringLiteral("preprocessed.xml")), QStringLiteral("base=1"), false));
    QCOMPARE(plain.findMemorySegment(QStringLiteral("RAM"))->startText(), QStringLiteral("$(base)"));
    QCOMPARE(plain.findMemorySegment(QStringLiteral("RAM"))->start(), quint64(0));
}

// Covers a missing file and a malformed one. Callers may hold element pointers, so a failed load
// must keep the old tree and not just an equal one.
void TestMemoryMap::failedLoadsLeaveTheMapAlone()
{
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    // Kept to compare identity afterwards.
    MemoryMapElement *root = map.rootElement();
    QVERIFY(!map.load(files.path(QStringLiteral("missing.xml")), QString(), false));
    {
        // The block ends the life of the file object, which flushes and closes it before the map
        // reads the file.
        QFile bad(files.path(QStringLiteral("bad.xml")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // The end tag does not match the open element, so the text is not well-formed.
        bad.write("<Root><MemorySegment></Register></Root>");
    }
    QVERIFY(!map.load(files.path(QStringLiteral("bad.xml")), QString(), true));
    QCOMPARE(map.rootElement(), root);
    QCOMPARE(map.fileName(), files.path(QStringLiteral("map.xml")));
    QCOMPARE(map.documentType(), QStringLiteral("Board_Memory_Definition_File"));
    QVERIFY(!map.errorText().isEmpty());
}

// A map is up to date while its own file and its imported files still have the times seen at
// loading.
void TestMemoryMap::upToDateFollowsTheFileTimes()
{
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    // The import is named relative to the map, wherever the program runs.
    const QString previous = QDir::currentPath();
    // From the root directory a bare "regs.xml" would not be found, so this fails if the import is
    // looked up from the working directory.
    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    QVERIFY(map.isUpToDate());
    // A full hour ahead, so the change shows even on file systems with coarse time stamps.
    const QDateTime later = QDateTime::currentDateTime().addSecs(3600);
    QVERIFY(setFileTimes(files.path(QStringLiteral("regs.xml")), later, later));
    QVERIFY(!map.isUpToDate());
    // The working directory belongs to the whole process and would otherwise leak into the tests
    // that follow.
    QVERIFY(QDir::setCurrent(previous));

    MemoryMap other(macros);
    QVERIFY(other.load(files.path(QStringLiteral("preprocessed.xml")), QString(), false));
    QVERIFY(other.isUpToDate());
    QVERIFY(setFileTimes(files.path(QStringLiteral("preprocessed.xml")), later, later));
    QVERIFY(!other.isUpToDate());
    // A map that was never loaded has no file to agree with.
    QVERIFY(!MemoryMap(macros).isUpToDate());
}

void TestMemoryMap::readOnlyFilesGiveReadOnlyElements()
{
    RUN_BOUND_BY_PERMISSIONS();
    MapFiles files;
    // Only the imported file is restricted. DR comes from it and must be read-only, while FLASH
    // and the map as a whole stay writable.
    QFile::setPermissions(files.path(QStringLiteral("regs.xml")), QFile::ReadOwner);
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    QVERIFY(!map.isReadOnly());
    QVERIFY(MemoryMap::isElementReadOnly(map.findElementByName(map.rootElement(), QStringLiteral("DR"), 1)));
    QVERIFY(!MemoryMap::isElementReadOnly(map.findMemorySegment(QStringLiteral("FLASH"))));
    // No element counts as not read-only, so callers may pass the result of a failed search.
    QVERIFY(!MemoryMap::isElementReadOnly(nullptr));
}

void TestMemoryMap::parseResolvesWithoutAFile()
{
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.parse("<!DOCTYPE Register_Definition_File>\n"
                      "<Root><RegisterGroup name=\"G\" start=\"0x1000\" size=\"0x10\">"
                      "<Register name=\"R\" start=\"+4\" size=\"0x4\" /></RegisterGroup></Root>"));
    // The plus sign makes the start relative to the group: 0x1000 + 4 = 0x1004.
    QCOMPARE(map.findElementByName(map.rootElement(), QStringLiteral("R"), 1)->start(), quint64(0x1004));
    QVERIFY(map.fileName().isEmpty());
    // The type stays empty although the text has a DOCTYPE line; only load is shown to set it.
    QVERIFY(map.documentType().isEmpty());
    QVERIFY(!map.parse("<Root><Register></BitField></Root>"));
    // The failed parse above leaves the earlier tree in place, as a failed load does.
    QVERIFY(map.findElementByName(map.rootElement(), QStringLiteral("R"), 1));
    QVERIFY(!map.parse(QByteArray()));
}

// Every prefix of the map, and the map with each byte turned into a markup
// character, loads or fails cleanly, preprocessed or not.
void TestMemoryMap::damagedMapsGiveNoCrash()
{
    MapFiles files;
    const QByteArray original = readBytes(dataDirectory + QStringLiteral("/map.xml"));
    const QString path = files.path(QStringLiteral("damaged.xml"));
    MacroTable macros;
    int loaded = 0;
    // QVERIFY and QCOMPARE return from the lambda only. A failure is still recorded, but the loops
    // below carry on.
    const auto attempt = [&](const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        for (const bool preprocess : {false, true}) {
            MemoryMap map(macros);
            if (map.load(path, QString(), preprocess)) {
                ++loaded;
                // Walks the whole tree, so a broken link between elements would show up here even
                // if loading went through.
                map.allElements();
                QVERIFY(map.write(files.path(QStringLiteral("rewritten.xml"))));
            }
        }
    };
    // Starts with an empty file and, because of <=, ends with the undamaged one. A file of 10
    // bytes gives 11 prefixes and 10 replacements, each loaded twice: 42 loads.
    for (qsizetype length = 0; length <= original.size(); ++length)
        attempt(original.left(length));
    static const char markup[] = "<>/=\"&";
    // The position picks the character, taking the six in turn: byte 0 becomes "<" and byte 8,
    // with 8 % 6 = 2, becomes "/". The copy keeps the original intact for the next round.
    for (qsizetype at = 0; at < original.size(); ++at)
        attempt(QByteArray(original).replace(at, 1, QByteArray(1, markup[at % 6])));
    // Guards against a test that passes because every load failed.
    QVERIFY(loaded > 0);
}

void TestMemoryMap::findAndCollect()
{
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    MemoryMapElement *root = map.rootElement();

    // The last argument makes the comparison case-sensitive; with false, "dr" finds DR.
    QCOMPARE(map.findElement(root, 1, "name", QStringLiteral("dr"), false)->nameText(), QStringLiteral("DR"));
    QVERIFY(!map.findElement(root, 1, "name", QStringLiteral("dr"), true));
    // With no attribute name, the first element of the kind matches. That is DR, since the
    // imported tree stands before GPIO.
    QCOMPARE(map.findElement(root, 1, nullptr, QString(), true)->nameText(), QStringLiteral("DR"));
    QVERIFY(!map.findElement(root, 1, "missing_attribute", QStringLiteral("x"), true));
    QVERIFY(!map.findMemorySegment(QStringLiteral("NONE")));

    QCOMPARE(names(map.memorySegments(false)),
             (QStringList{QStringLiteral("FLASH"), QStringLiteral("HIGH"), QStringLiteral("ODD")}));
    // True reverses the list of segments. For sections below, true puts .text before .far and
    // false turns them round, so the flag cannot be carried over from one function to the other.
    QCOMPARE(names(map.memorySegments(true)),
             (QStringList{QStringLiteral("ODD"), QStringLiteral("HIGH"), QStringLiteral("FLASH")}));
    QCOMPARE(names(map.programSections(root, true)), (QStringList{QStringLiteral(".text"), QStringLiteral(".far")}));
    QCOMPARE(names(map.programSections(root, false)), (QStringList{QStringLiteral(".far"), QStringLiteral(".text")}));
    // A register group is not searched into for groups below it.
    QList<MemoryMapElement *> registers;
    map.collectElements(root, 1, false, registers);
    QCOMPARE(names(registers), (QStringList{QStringLiteral("DR"), QStringLiteral("DATA"), QStringLiteral("CTRL")}));

    const QList<MemoryMapElement *> all = map.allElements();
    // The root is counted, and comes first.
    QCOMPARE(all.size(), 16);
    QCOMPARE(all.first(), root);
    QList<MemoryMapElement *> below;
    map.collectAllElements(map.findMemorySegment(QStringLiteral("FLASH")), below);
    QCOMPARE(below.size(), 3);
}

void TestMemoryMap::copiesAreDeep()
{
    MapFiles files;
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.load(files.path(QStringLiteral("map.xml")), QString(), false));
    MemoryMapElement *group = map.findElementByName(map.rootElement(), QStringLiteral("GPIO"), 4);
    // The copy belongs to the caller and is not attached to the map, which is why allElements
    // still finds 16 elements below.
    std::unique_ptr<MemoryMapElement> copy = map.copyElement(group);
    QCOMPARE(copy->kind(), group->kind());
    QCOMPARE(copy->start(), group->start());
    QCOMPARE(copy->size(), group->size());
    QVERIFY(copy->attributes() == group->attributes());
    QVERIFY(!copy->parent());
    // The file time is not copied, unlike attributes and resolved numbers.
    QVERIFY(!copy->time().isValid());
    // The search works from any element, also in a tree outside the map.
    MemoryMapElement *bitField = map.findElementByName(copy.get(), QStringLiteral("PIN3"), 5);
    QVERIFY(bitField);
    QVERIFY(bitField != map.findElementByName(group, QStringLiteral("PIN3"), 5));
    QCOMPARE(bitField->start(), quint64(3));
    QCOMPARE(map.allElements().size(), 16);

    std::unique_ptr<MemoryMapElement> imported = map.copyElement(
        map.findElementByName(map.rootElement(), QStringLiteral("UART"), 4)->parentElement());
    // The parent of UART is the imported root, which has a link in the map; its copy does not.
    QVERIFY(!imported->importLink());
}

void TestMemoryMap::addedElements()
{
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.parse("<Root />"));
    // An empty text and a null one differ: "" stores a size attribute, while the null description
    // stores none.
    MemoryMapElement *group = map.addRegisterGroup(map.rootElement(), QStringLiteral("0x100"), QStringLiteral(""),
                                                   QStringLiteral("G"), QString());
    MemoryMapElement *reg = map.addRegister(group, QStringLiteral("+4"), QStringLiteral("32"),
                                            QStringLiteral("ReadOnly"), QStringLiteral("R"), QStringLiteral("d"));
    // The two bytes are the UTF-8 form of the micro sign, so the text must survive beyond Latin-1
    // and ASCII handling.
    MemoryMapElement *field = map.addBitField(reg, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("F"),
                                              QString::fromUtf8("\xC2\xB5s"));
    QCOMPARE(group->kind(), int(MemoryMapElement::RegisterGroup));
    QVERIFY(group->hasAttribute("size")); // an empty text still counts as given
    // hasSize wants a text with content, so it is false where hasAttribute is true.
    QVERIFY(!group->hasSize());
    QVERIFY(!group->hasAttribute("description"));
    QVERIFY(!group->hasAttribute("access"));
    QCOMPARE(reg->access(), QStringLiteral("ReadOnly"));
    // Adding stores texts only; the numbers stay 0 until resolveAddresses runs.
    QCOMPARE(reg->start(), quint64(0)); // not resolved by adding
    QCOMPARE(field->description(), QString::fromUtf8("\xC2\xB5s"));
    QCOMPARE(reg->parentElement(), group);
    // Without a parent nothing is created and the result is null.
    QVERIFY(!map.addRegister(nullptr, QString(), QString(), QString(), QString(), QString()));
}

void TestMemoryMap::addedElementsResolvedOnRequest_data()
{
    QTest::addColumn<quint64>("base");
    QTest::addColumn<quint64>("groupStart");
    QTest::addColumn<quint64>("offsetRegister");
    QTest::addColumn<quint64>("absoluteRegister");
    QTest::newRow("from the root") << quint64(0) << quint64(0x40000000) << quint64(0x40000010) << quint64(0x20);
    // 0x1000 + 0x40000000 gives the group 0x40001000, and + 0x10 gives the register 0x40001010.
    // The register without a plus sign stays at 0x20 in both rows.
    QTest::newRow("a relative group from a base") << quint64(0x1000) << quint64(0x40001000) << quint64(0x40001010)
                                                  << quint64(0x20);
}

// Registers written as "+0x..." offsets get absolute starts from their group;
// enums written in binary are numbers after resolving.
void TestMemoryMap::addedElementsResolvedOnRequest()
{
    QFETCH(quint64, base);
    QFETCH(quint64, groupStart);
    QFETCH(quint64, offsetRegister);
    QFETCH(quint64, absoluteRegister);
    MacroTable macros;
    MemoryMap map(macros);
    QVERIFY(map.parse("<Processor />"));
    // The plus sign is what makes the group use the base; the first row passes an absolute text
    // and a base of 0.
    const QString groupText = base ? QStringLiteral("+0x40000000") : QStringLiteral("0x40000000");
    MemoryMapElement *group = map.addRegisterGroup(map.rootElement(), groupText, QString(), QStringLiteral("G"), QString());
    MemoryMapElement *relative = map.addRegister(group, QStringLiteral("+0x10"), QStringLiteral("4"), QString(),
                                                 QStringLiteral("R"), QString());
    MemoryMapElement *absolute = map.addRegister(group, QStringLiteral("0x20"), QStringLiteral("2"), QString(),
                                                 QStringLiteral("A"), QString());
    MemoryMapElement *field = map.addBitField(relative, QStringLiteral("+3"), QStringLiteral("2"), QStringLiteral("F"), QString());
    MemoryMapElement *value = map.addElement(field, "Enum", QStringLiteral("0b10"), QString(), QString(),
                                             QStringLiteral("ON"), QString());
    // Only the lower-case prefix means binary: 0b10 is 2, while 0B10 ends up as 0.
    MemoryMapElement *wrong = map.addElement(field, "Enum", QStringLiteral("0B10"), QString(), QString(),
                                             QStringLiteral("BAD"), QString());
    // One call on the group resolves everything below it, down to the enums inside the bit field.
    map.resolveAddresses(group, base);
    QCOMPARE(group->start(), groupStart);
    QCOMPARE(relative->start(), offsetRegister);
    QCOMPARE(relative->size(), quint64(4));
    QCOMPARE(absolute->start(), absoluteRegister);
    QCOMPARE(absolute->size(), quint64(2));
    // The plus sign has no effect on a bit field: it stays bit 3 and does not move to the
    // register's address.
    QCOMPARE(field->start(), quint64(3));
    QCOMPARE(value->start(), quint64(2));
    QCOMPARE(wrong->start(), quint64(0));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMemoryMap)
#include "tst_memorymap.moc"
