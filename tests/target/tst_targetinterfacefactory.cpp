// The registry of a target-interface factory (look-ups by name and by
// alias, byte for byte), the helper functions it hands to what it makes,
// and where the list of targets is read from.

#include "recordinghost.h"
#include "stubtarget.h"

#include "settings/macros/macrotable.h"
#include "support/installation.h"
#include "target/targetinterfacefactory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

class StubFactory : public TargetInterfaceFactory
{
public:
    explicit StubFactory(TargetInterfaceHelperFunctions *host) : TargetInterfaceFactory(host)
    {
        addEntry("Serial Loader", "loader");
        addEntry("Simulator", "sim");
        addEntry("Serial Loader", "second");
        addEntry("Sim", "sim");
        addEntry(QByteArray(), "unnamed");
    }

    std::unique_ptr<TargetInterface> create() override { return std::make_unique<StubTarget>(helperFunctions()); }
};

} // namespace

class TestTargetInterfaceFactory : public QObject
{
    Q_OBJECT

    MacroTable m_macros;

private Q_SLOTS:
    void lookUps_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("contained");
        QTest::addColumn<QByteArray>("foundAlias");  // alias of the entry find answers; null: none
        QTest::addColumn<QByteArray>("nameOfAlias"); // nameFor(text); null: none
        QTest::newRow("name, first of two") << QByteArray("Serial Loader") << true << QByteArray("loader")
                                            << QByteArray();
        QTest::newRow("alias of two entries") << QByteArray("sim") << false << QByteArray()
                                              << QByteArray("Simulator");
        QTest::newRow("alias") << QByteArray("loader") << false << QByteArray() << QByteArray("Serial Loader");
        QTest::newRow("names compare by case") << QByteArray("simulator") << false << QByteArray() << QByteArray();
        QTest::newRow("no prefix match") << QByteArray("Serial") << false << QByteArray() << QByteArray();
        QTest::newRow("trailing space") << QByteArray("Sim ") << false << QByteArray() << QByteArray();
        QTest::newRow("unknown") << QByteArray("JTAG") << false << QByteArray() << QByteArray();
        QTest::newRow("empty name") << QByteArray("") << true << QByteArray("unnamed") << QByteArray();
        QTest::newRow("alias of an unnamed entry") << QByteArray("unnamed") << false << QByteArray()
                                                   << QByteArray("");
    }
    void lookUps()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, contained);
        QFETCH(QByteArray, foundAlias);
        QFETCH(QByteArray, nameOfAlias);
        RecordingHost host(&m_macros);
        StubFactory factory(&host);
        QCOMPARE(factory.contains(text), contained);
        const TargetInterfaceFactoryEntry *entry = factory.find(text);
        QCOMPARE(entry != nullptr, !foundAlias.isNull());
        if (entry)
            QCOMPARE(entry->alias, foundAlias);
        const QByteArray name = factory.nameFor(text);
        QCOMPARE(name.isNull(), nameOfAlias.isNull());
        QCOMPARE(name, nameOfAlias);
    }

    void emptyFactory()
    {
        RecordingHost host(&m_macros);
        class Empty : public TargetInterfaceFactory
        {
        public:
            using TargetInterfaceFactory::TargetInterfaceFactory;
            std::unique_ptr<TargetInterface> create() override { return nullptr; }
        } factory(&host);
        QVERIFY(factory.entries().empty());
        QVERIFY(!factory.contains("Serial Loader"));
        QVERIFY(!factory.find(""));
        QVERIFY(factory.nameFor("").isNull());
    }

    // Everything a factory makes reaches the same host.
    void createdInterfacesShareTheHost()
    {
        RecordingHost host(&m_macros);
        StubFactory factory(&host);
        QCOMPARE(factory.helperFunctions(), &host);
        std::unique_ptr<TargetInterface> first = factory.create();
        std::unique_ptr<TargetInterface> second = factory.create();
        QVERIFY(first && second && first != second);
        QCOMPARE(first->helperFunctions(), &host);
        QCOMPARE(second->helperFunctions(), &host);
    }

    void targetsFile()
    {
        QTemporaryDir directory;
        QVERIFY(QDir(directory.path()).mkpath(QStringLiteral("install/bin")));
        const QString root = QDir(directory.filePath(QStringLiteral("install"))).canonicalPath();
        setInstallDirectory(root + QStringLiteral("/bin/tool"), 1);
        QCOMPARE(TargetInterfaceFactory::targetsFile(), root + QStringLiteral("/targets/targets.xml"));
    }
};

QTEST_GUILESS_MAIN(TestTargetInterfaceFactory)
#include "tst_targetinterfacefactory.moc"
