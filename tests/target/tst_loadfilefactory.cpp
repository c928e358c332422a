// The load-file factory: its formats, the format guessed from a file name,
// and opening by format name.

#include "support/hexception.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"

#include <QTest>

class TestLoadFileFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formats()
    {
        const LoadFileFactory factory;
        QStringList rows;
        for (const LoadFileFormat &format : factory.formats)
            rows << QStringLiteral("%1|%2|%3").arg(format.name, format.patterns, format.description);
        const QStringList expected{
            "bin|*.bin *.rom|Binary",       "ihex|*.hex|Intel Hex",
            "hex|*.lst|Hex",                "tihex|*.txt|TI Hex",
            "srec|*.s19 *.srec|Motorola S-Record",
        };
        QCOMPARE(rows, expected);
    }

    void formatForFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("format"); // empty: none
        QTest::newRow(".bin") << "dir/a.bin" << "bin";
        QTest::newRow(".BIN") << "a.BIN" << "bin";
        QTest::newRow(".Bin") << "a.Bin" << "";
        QTest::newRow(".rom") << "a.rom" << "bin";
        QTest::newRow(".ROM") << "a.ROM" << "bin";
        QTest::newRow("only .rom") << ".rom" << "bin";
        QTest::newRow("only .bin") << ".bin" << "bin";
        QTest::newRow("three characters") << "rom" << "";
        QTest::newRow("three characters .s1") << ".s1" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow(".hex") << "a.hex" << "ihex";
        QTest::newRow(".HEX") << "a.HEX" << "ihex";
        QTest::newRow(".lst") << "a.lst" << "hex";
        QTest::newRow(".LST") << "a.LST" << "hex";
        QTest::newRow(".txt") << "a.txt" << "tihex";
        QTest::newRow(".TXT") << "a.TXT" << "tihex";
        QTest::newRow(".s19") << "a.s19" << "srec";
        QTest::newRow(".S19") << "a.S19" << "srec";
        QTest::newRow(".srec") << "a.srec" << "srec";
        QTest::newRow(".SREC") << "a.SREC" << "srec";
        QTest::newRow("only .srec") << ".srec" << "srec";
        QTest::newRow(".Srec") << "a.Srec" << "";
        QTest::newRow(".sREC") << "a.sREC" << "";
        QTest::newRow(".s28") << "a.s28" << "";
        QTest::newRow(".elf") << "a.elf" << "";
        QTest::newRow("no extension") << "firmware" << "";
        QTest::newRow("extension in the middle") << "a.hex.bak" << "";
    }

    void formatForFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, format);
        const LoadFileFactory factory;
        const char *found = factory.formatForFile(path);
        QCOMPARE(QString::fromLatin1(found), format);
        QCOMPARE(found == nullptr, format.isEmpty());
    }

    void unknownFormatName_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("capitals") << QByteArray("BIN");
        QTest::newRow("Ihex") << QByteArray("Ihex");
        QTest::newRow("elf") << QByteArray("elf");
        QTest::newRow("empty") << QByteArray("");
    }

    void unknownFormatName()
    {
        QFETCH(QByteArray, format);
        LoadFileFactory factory;
        // The file does not exist: an unknown name must not try to open it.
        QVERIFY(!factory.open(QStringLiteral("/nonexistent/file"), format.constData()));
        QVERIFY(!factory.open(QStringLiteral("/nonexistent/file"), nullptr));
    }

    void derivedFactory()
    {
        // A derived factory puts its own format first and answers for it.
        class ElfLikeFactory : public LoadFileFactory
        {
        public:
            ElfLikeFactory() { formats.insert(formats.begin(), {"elf", "*.elf", "Elf"}); }
            const char *formatForFile(const QString &path) const override
            {
                return path.endsWith(QLatin1String(".elf")) ? "elf" : LoadFileFactory::formatForFile(path);
            }
        };
        const ElfLikeFactory factory;
        QCOMPARE(factory.formats.size(), std::size_t(6));
        QCOMPARE(QByteArray(factory.formats.front().name), QByteArray("elf"));
        const LoadFileFactory &base = factory;
        QCOMPARE(QByteArray(base.formatForFile(QStringLiteral("a.elf"))), QByteArray("elf"));
        QCOMPARE(QByteArray(base.formatForFile(QStringLiteral("a.hex"))), QByteArray("ihex"));
    }
};

QTEST_GUILESS_MAIN(TestLoadFileFactory)
#include "tst_loadfilefactory.moc"
