// The register descriptions the product window hands its debuggers: how a
// register definition file is read (SVD or memory map), the shared and
// counted documents, the error texts, the project's memory-map file as the
// fallback, the CPU register file, and which description elements apply to
// the connected target.

#include "mainwindow/product/lumoraregisterdescriptions.h"
#include "project/memorymap.h"
#include "support/xmldocument.h"
#include "svd/svdfile.h"
#include "tests/guitest.h"
#include "tests/product/lumoratestwindow.h"
#include "tests/sharedcorpus.h"
#include "tests/standard/standardtree.h"
#include "tests/testrequire.h"

#include <QFile>
#include <QTemporaryDir>

using namespace lumoratest;

namespace {

const QByteArray boardMap = "<!DOCTYPE Board_Memory_Definition_File>\n"
                            "<Root name=\"Board\"><MemorySegment name=\"RAM\" start=\"0x20000000\" size=\"0x1000\"/>"
                            "</Root>\n";

// False on a failed open and on a short write, so a test never goes on with a truncated file. The
// file is closed on return, which puts the bytes on disk before the code under test opens the same
// path.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An empty array stands for both a missing corpus file and one that cannot be opened;
// loadDefinitionFile takes it as nothing to test and returns early.
QByteArray corpusFile(const char *name)
{
    const QString path = testrequire::requireCorpus(QStringLiteral("svd/") + QLatin1String(name));
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A target whose properties the test names.
class PropertyTarget : public FakeTarget
{
public:
    explicit PropertyTarget(TargetInterfaceHelperFunctions *helper) : FakeTarget(0x20, "Probe", helper) {}
    QMap<QString, QString> properties;
    // The contains() check is needed because value() gives an empty string for an absent key:
    // without it, a property that was never set would equal an empty value.
    bool projectPropertyEquals(const QString &key, bool, const QString &, const QString &value) override
    {
        return properties.contains(key) && properties.value(key) == value;
    }
};

// The window connected to a target that serves project App of a solution
// in a temporary directory.
struct Descriptions
{
    // The order of the members matters. The host and the window take the address of the tree's
    // macros, and the target takes the host, so each is built after what it borrows and destroyed
    // before it.
    QTemporaryDir directory;
    StudioSettings settings;
    StandardTree tree;
    RecordingHost host{&tree.macros};
    TestLumoraWindow window{&tree.macros};
    PropertyTarget target{&host};
    ProjectElement *app = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));

    Descriptions()
    {
        // The configuration Debug is created before the solution is refreshed and before the
        // target is told to serve it. The target gets its project system and project first and is
        // connected last, so the window meets it complete.
        tree.system.createConfiguration(tree.solution, QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        tree.system.refreshSolution();
        window.useProjectSystem(&tree.system);
        target.setProjectSystem(&tree.system);
        target.setProject(app, QStringLiteral("Debug"));
        window.connectTarget(&target);
    }
    ~Descriptions()
    {
        // The target is declared after the window and would be destroyed first. Disconnecting
        // here, before the members go, keeps the window from holding a pointer to a dead target or
        // project system.
        window.connectTarget(nullptr);
        window.useProjectSystem(nullptr);
    }
    QString path(const QString &name) const { return directory.filePath(name); }
    // The tests call this after the target was connected, so their expectations hold only if the
    // loading functions read the project's properties at the time of the call.
    void setProperty(const char *key, const QString &value)
    {
        tree.set(app, QLatin1String(key), value);
    }
};

} // namespace

class TestRegisterDescriptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void definitionFileType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        QTest::newRow("svd suffix in any case") << "chip.SVD" << QByteArray("<device/>") << "SVD";
        // Everything after the first dot counts as the suffix: it is rev.svd here, not svd, and
        // the device root does not help because the suffix is not xml either.
        QTest::newRow("complete suffix rev.svd") << "chip.rev.svd" << QByteArray("<device/>") << "Memory Map";
        // The XML declaration and a comment stand before the root, so the root has to be found as
        // the first element and not by looking at the first bytes.
        QTest::newRow("xml whose root is device")
            << "chip.xml" << QByteArray("<?xml version=\"1.0\"?>\n<!-- note -->\n<device schemaVersion=\"1.1\"/>")
            << "SVD";
        QTest::newRow("xml whose root is Board") << "board.xml" << boardMap << "Memory Map";
        // Without a suffix the root is not consulted: the content is a device, yet the answer is
        // the memory map.
        QTest::newRow("no suffix") << "chip" << QByteArray("<device/>") << "Memory Map";
    }

    void definitionFileType()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        QTemporaryDir directory;
        const QString path = directory.filePath(name);
        QVERIFY(writeFile(path, content));
        QCOMPARE(LumoraRegisterDescriptions::definitionFileType(path), type);
    }

    // A named file read as the type says ("Default": as its name and root
    // say), its errors, and the file as an SVD device or memory map.
    void loadDefinitionFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("type");
        // This column has two uses: the type the file is read as, or, when it ends in a space, the
        // start of the expected error, to which the path is appended.
        QTest::addColumn<QString>("read");
        QTest::newRow("chip.SVD as SVD") << "chip.SVD" << "ARM_Example.svd" << "Default" << "SVD";
        QTest::newRow("device root in .xml as SVD") << "chip.xml" << "nrf51.svd" << "Default" << "SVD";
        QTest::newRow("chip.rev.svd as a memory map") << "chip.rev.svd" << "board" << "Default" << "Memory Map";
        // The suffix .dat does not announce an SVD file, so the type property alone has to decide.
        QTest::newRow("SVD type forces SVD") << "device.dat" << "ARM_Example.svd" << "SVD" << "SVD";
        QTest::newRow("memory map type") << "board.xml" << "board" << "Memory Map" << "Memory Map";
        // The source "broken" gives a MemorySegment closed by a Register tag. That is not
        // well-formed XML, so the file exists but cannot be parsed.
        QTest::newRow("SVD content as a memory map fails") << "chip.map" << "broken" << "Memory Map"
                                                           << "Failed to load ";
        // The empty source means that no file is written. A file that is not there gets another
        // error text than one that cannot be parsed.
        QTest::newRow("missing") << "none.svd" << "" << "Default" << "Cannot access ";
    }

    void loadDefinitionFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(QString, type);
        QFETCH(QString, read);
        Descriptions d;
        const QString path = d.path(name);
        // The names board and broken select fixed bytes; other names leave the content empty here,
        // and those ending in .svd are filled from the corpus below.
        QByteArray content = source == QLatin1String("board") ? boardMap
                             : source == QLatin1String("broken") ? QByteArray("<Root><MemorySegment></Register>")
                                                                 : QByteArray();
        if (source.endsWith(QLatin1String(".svd"))) {
            content = corpusFile(source.toLatin1().constData());
            if (content.isEmpty())
                return;
        }
        if (!source.isEmpty())
            QVERIFY(writeFile(path, content));
        d.setProperty("debug_register_definition_file", path);
        d.setProperty("debug_register_definition_file_type", type);
        QString error;
        MemoryMap *document = d.window.loadRegisterDescription(error);
        // The trailing space marks a failure row. For none.svd the error must be "Cannot access "
        // followed by the full path, and no document may be handed out with it.
        if (read.endsWith(QLatin1Char(' '))) {
            QCOMPARE(document, nullptr);
            QCOMPARE(error, read + path);
            return;
        }
        QVERIFY2(document, qPrintable(error));
        // An SVD device is handed out through the same MemoryMap pointer as a memory map, so the
        // dynamic type is what tells how the file was read.
        QCOMPARE(dynamic_cast<SVDFile *>(document) != nullptr, read == QLatin1String("SVD"));
        // Uses are counted by path. One load makes one use, and the matching release brings the
        // count back to 0.
        QCOMPARE(d.window.registerDescriptions().useCount(path), 1);
        d.window.releaseRegisterDescription(document);
        QCOMPARE(d.window.registerDescriptions().useCount(path), 0);
    }

    // Two debuggers naming one file share its document; it goes after the
    // second release, and a document not handed out is left alone.
    void sharedDocument()
    {
        Descriptions d;
        const QString path = d.path(QStringLiteral("board.xml"));
        QVERIFY(writeFile(path, boardMap));
        d.setProperty("debug_register_definition_file", path);
        QString error;
        MemoryMap *first = d.window.loadRegisterDescription(error);
        MemoryMap *second = d.window.loadRegisterDescription(error);
        QVERIFY(first);
        QCOMPARE(second, first);
        QCOMPARE(d.window.registerDescriptions().useCount(path), 2);
        // This document lives on the stack and never came from the window. Releasing it must
        // neither delete it nor lower a count.
        MemoryMap stranger(d.tree.macros);
        d.window.releaseRegisterDescription(&stranger);
        d.window.releaseRegisterDescription(first);
        // Two loads less one release leave 1; had the stranger's release been counted, the result
        // would be 0.
        QCOMPARE(d.window.registerDescriptions().useCount(path), 1);
        d.window.releaseRegisterDescription(second);
        QCOMPARE(d.window.registerDescriptions().useCount(path), 0);
        // A load after the count fell to 0 starts again at 1. The pointer is not compared with the
        // first one, since a new document may get the old address.
        MemoryMap *again = d.window.loadRegisterDescription(error);
        QVERIFY(again);
        QCOMPARE(d.window.registerDescriptions().useCount(path), 1);
        d.window.releaseRegisterDescription(again);
    }

    // Without a named file the project's memory-map file serves; without
    // one there is no description and no error.
    void projectMemoryMap_data()
    {
        QTest::addColumn<bool>("withMap");
        QTest::newRow("memory-map file") << true;
        QTest::newRow("none") << false;
    }

    void projectMemoryMap()
    {
        QFETCH(bool, withMap);
        Descriptions d;
        const QString path = d.path(QStringLiteral("board.xml"));
        // The file is written in both rows, so the property alone makes the difference: a file
        // that merely lies in the directory must not be picked up.
        QVERIFY(writeFile(path, boardMap));
        if (withMap)
            d.setProperty("linker_memory_map_file", path);
        QString error;
        MemoryMap *document = d.window.loadRegisterDescription(error);
        QCOMPARE(document != nullptr, withMap);
        QVERIFY(error.isEmpty());
        if (!document)
            return;
        QVERIFY(document->findMemorySegment(QStringLiteral("RAM")));
        // The fallback file is counted under its own path, just like a file named by the
        // definition property.
        QCOMPARE(d.window.registerDescriptions().useCount(path), 1);
        d.window.releaseRegisterDescription(document);
    }

    void cpuRegisters_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::newRow("readable") << QByteArray("<Registers><Register name=\"r0\"/></Registers>") << true;
        QTest::newRow("missing") << QByteArray() << false;
    }

    void cpuRegisters()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        Descriptions d;
        const QString path = d.path(QStringLiteral("cpu_registers.xml"));
        // Empty content stands for a file that is never created.
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        d.setProperty("debug_cpu_registers_file", path);
        QString error;
        XMLDocument *document = d.window.loadCPURegisters(error);
        QCOMPARE(document != nullptr, loads);
        // A missing CPU register file gives "Failed to load ", whereas a missing definition file
        // gives "Cannot access ".
        QCOMPARE(error, loads ? QString() : QStringLiteral("Failed to load ") + path);
        // In the row "missing" the document is null, so the release has to accept a null pointer.
        d.window.releaseCPURegisters(document);
    }

    void elementApplies_data()
    {
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<bool>("applies");
        QTest::newRow("no property") << QStringList() << true;
        // The value is a comma-separated list and one match is enough: the target says STM32F4,
        // the second entry.
        QTest::newRow("second of two values") << QStringList{"property=Device Type", "value=STM32F1,STM32F4"}
                                              << true;
        QTest::newRow("neither value") << QStringList{"property=Device Type", "value=LPC1768,nRF52"} << false;
        // A lone comma holds only empty entries, and none of them equals STM32F4.
        QTest::newRow("empty value list") << QStringList{"property=Device Type", "value=,"} << false;
        QTest::newRow("no value attribute") << QStringList{"property=Device Type"} << false;
        // Both pairs have to match: STM32F4 equals the first value, and M4 is the second entry of
        // value2. In the next row M0 differs from M4, which is enough to rule the element out.
        QTest::newRow("second property matches")
            << QStringList{"property=Device Type", "value=STM32F4", "property2=Core", "value2=M3,M4"} << true;
        QTest::newRow("second property differs")
            << QStringList{"property=Device Type", "value=STM32F4", "property2=Core", "value2=M0"} << false;
    }

    void elementApplies()
    {
        QFETCH(QStringList, attributes);
        QFETCH(bool, applies);
        Descriptions d;
        d.target.properties = {{QStringLiteral("Device Type"), QStringLiteral("STM32F4")},
                               {QStringLiteral("Core"), QStringLiteral("M4")}};
        XMLElement element(QByteArrayLiteral("Register"));
        // Each text is split at its first equals sign: "property=Device Type" sets the attribute
        // property to "Device Type". The value keeps further equals signs, as the second section
        // runs to the end.
        for (const QString &attribute : attributes)
            element.setAttribute(attribute.section(QLatin1Char('='), 0, 0).toUtf8(),
                                 attribute.section(QLatin1Char('='), 1).toUtf8());
        QCOMPARE(d.window.elementApplies(&element), applies);
    }
};

TESSARY_GUI_TEST_MAIN(TestRegisterDescriptions)
#include "tst_registerdescriptions.moc"
