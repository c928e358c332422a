// The load-file readers against real tools: files that srec_cat and objcopy
// write from a known image read back to the same bytes. The data are
// compared, not the text, as each tool chooses its own record lengths.
// Hex listings, which no tool writes, come from a small python3 generator.

#include "support/hexception.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"
#include "tests/target/loadfiletestutil.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the program; its standard error, or an empty text on success.
QString run(const QString &program, const QStringList &arguments, const QString &directory = QString())
{
    // An empty directory leaves the child in the current one. A child still running after the
    // timeout is killed when the QProcess is destroyed at the return.
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    // This is also false when the program could not be started at all, so a missing executable
    // gives the same text as one that runs longer than 60 seconds.
    if (!process.waitForFinished(60000))
        return program + QStringLiteral(" did not finish");
    // The exit code means something only after a normal exit, so a crash is tested first. Warnings
    // on standard error are dropped when the code is 0.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString();
}

} // namespace

// Each conversion slot runs once for each row of its _data function. The rows share one temporary
// directory that lives as long as the object, so the ELF file and the listings are made by the
// first row that needs them and reused, while converted files are written again.
class TestLoadFileOracle : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The file read in the format, sorted, laid out from base.
    static QByteArray readImage(const QString &path, const char *format, std::uint64_t base, char fill)
    {
        LoadFileFactory factory;
        std::unique_ptr<LoadFileInterface> file = factory.open(path, format);
        // The marker is far shorter than the images compared with it, so a format without a reader
        // fails the comparison instead of dereferencing a null pointer.
        if (!file)
            return QByteArrayLiteral("<no reader>");
        file->sortSections();
        return flatImage(*file, base, fill);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void fromSrecCat_data()
    {
        QTest::addColumn<QStringList>("output"); // srec_cat's output format arguments
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<quint64>("base");
        // Sizes are chosen to fit each address width. 70000 is 0x11170, so from 0x08000000 the
        // last byte is at 0x0801116F and the upper address half must change once. From 0x00FFF000
        // it changes twice, at 0x01000000 and 0x01010000.
        QTest::addColumn<int>("size");
        // 70000 bytes cross a 64 KiB boundary.
        QTest::newRow("Intel HEX at 0x08000000") << QStringList{"-intel"} << QByteArray("ihex")
                                                 << quint64(0x08000000) << 70000;
        QTest::newRow("Intel HEX at 0x00FFF000")
            << QStringList{"-intel"} << QByteArray("ihex") << quint64(0x00FFF000) << 70000;
        QTest::newRow("TI-TXT at 0x08000000") << QStringList{"-ti-txt"} << QByteArray("tihex")
                                              << quint64(0x08000000) << 70000;
        // Two address bytes reach 0xFFFF, so this image is smaller: 0x100 + 0x8000 ends before
        // 0x8100. The S2 image ends before 0x00FF1170, within three bytes.
        QTest::newRow("S1 records") << QStringList{"-motorola", "-address-length=2"} << QByteArray("srec")
                                    << quint64(0x100) << 0x8000;
        QTest::newRow("S2 records") << QStringList{"-motorola", "-address-length=3"} << QByteArray("srec")
                                    << quint64(0x00FE0000) << 70000;
        QTest::newRow("S3 records") << QStringList{"-motorola", "-address-length=4"} << QByteArray("srec")
                                    << quint64(0x08000000) << 70000;
    }

    void fromSrecCat()
    {
        QFETCH(QStringList, output);
        QFETCH(QByteArray, format);
        QFETCH(quint64, base);
        QFETCH(int, size);
        if (testrequire::requireProgram(QStringLiteral("srec_cat"), QStringLiteral("srecord")).isEmpty())
            return;
        const QByteArray image = randomBytes(size, quint32(base));
        const QString binary = m_dir.filePath(QStringLiteral("image.bin"));
        const QString converted = m_dir.filePath(QStringLiteral("converted"));
        QVERIFY(writeTestFile(binary, image));
        // The order of arguments matters to srec_cat: -binary and -offset apply to the input named
        // before them, and the output format must follow the output file. A binary input starts at
        // address 0, so the offset moves it to base.
        const QString error = run(QStringLiteral("srec_cat"),
                                  QStringList{binary, "-binary", "-offset", "0x" + QString::number(base, 16),
                                              "-o", converted}
                                      + output);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Bytes missing from the sections come out as 0xFF and so differ from the image wherever
        // it holds another value.
        QCOMPARE(readImage(converted, format.constData(), base, '\xFF'), image);
    }

    void fromObjcopy_data()
    {
        QTest::addColumn<QString>("objcopyFormat");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("ihex") << "ihex" << QByteArray("ihex");
        QTest::newRow("srec") << "srec" << QByteArray("srec");
    }

    void fromObjcopy()
    {
        QFETCH(QString, objcopyFormat);
        QFETCH(QByteArray, format);
        if (testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi")).isEmpty()
            || testrequire::requireProgram(QStringLiteral("arm-none-eabi-objcopy"), QStringLiteral("binutils-arm-none-eabi")).isEmpty())
            return;
        const QString elf = m_dir.filePath(QStringLiteral("program.elf"));
        // Both rows convert the same ELF file, so only the first one compiles it.
        if (!QFile::exists(elf)) {
            // Code, a table crossing 64 KiB and initialised data after it.
            QByteArray source = "const unsigned char table[70000] = {";
            const QByteArray values = randomBytes(70000, 7);
            // The cast keeps bytes from 0x80 up positive where char is signed: 0xFF is written as
            // 255, not -1. The comma after the last value is valid in a C initialiser.
            for (char value : values)
                source += QByteArray::number(static_cast<unsigned char>(value)) + ',';
            source += "};\nint counter = 5;\nint main(void) { return table[counter] + counter; }\n";
            QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("program.c")), source));
            // Without the standard library there is no startup code, so main is named as the entry
            // point. The text section is put at the address that the checks below expect.
            const QString error = run(QStringLiteral("arm-none-eabi-gcc"),
                                      {"-O1", "-nostdlib", "-Wl,-Ttext=0x08000000", "-Wl,-e,main", "-o", elf,
                                       m_dir.filePath(QStringLiteral("program.c"))});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const QString binary = m_dir.filePath(QStringLiteral("program.bin"));
        const QString converted = m_dir.filePath(QStringLiteral("program.") + objcopyFormat);
        // The binary image and the converted file come from the same ELF file, which makes the
        // first the reference for the second.
        QString error = run(QStringLiteral("arm-none-eabi-objcopy"), {"-O", "binary", elf, binary});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = run(QStringLiteral("arm-none-eabi-objcopy"), {"-O", objcopyFormat, elf, converted});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QByteArray expected = readTestFile(binary);
        // The table alone is 70000 bytes, so a larger image proves that code or data came with it
        // and that the comparison is not between two empty results.
        QVERIFY(expected.size() > 70000);
        // objcopy's binary image fills gaps with zeros and starts at the lowest address.
        LoadFileFactory factory;
        std::unique_ptr<LoadFileInterface> file = factory.open(converted, format.constData());
        QVERIFY(file);
        file->sortSections();
        // A raw image holds no addresses, so the start must be checked separately from the bytes.
        QCOMPARE(file->sections().firstAddress(), quint64(0x08000000));
        QCOMPARE(flatImage(*file, 0x08000000, '\0'), expected);
    }

    // Hex listings have no converting tool: a small generator writes them
    // with random line lengths, in both cases of digits, with CR LF and
    // trailing blanks, and names the sections they hold.
    void hexListingsFromGenerator_data()
    {
        QTest::addColumn<QString>("name");
        // Each name serves as the row's title and as the stem of a .lst and an .expected file.
        for (const char *name : {"one-section", "gaps", "lower-case", "crlf", "trailing-blanks", "descending"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void hexListingsFromGenerator()
    {
        QFETCH(QString, name);
        if (testrequire::requireProgram(QStringLiteral("python3")).isEmpty())
            return;
        const QString directory = m_dir.filePath(QStringLiteral("listings"));
        // One run of the generator serves the rows that follow, and the directory's existence
        // marks that it has been started.
        if (!QFile::exists(directory)) {
            QVERIFY(QDir().mkpath(directory));
            const QString error = run(QStringLiteral("python3"),
                                      {QStringLiteral(TESSARY_TEST_DATA "/hexlisting.py"), directory});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // The joined section list has no line end after its last entry, so the one in the file
        // must be trimmed away.
        const QString expected = QString::fromLatin1(readTestFile(directory + '/' + name + ".expected")).trimmed();
        LoadFileFactory factory;
        try {
            std::unique_ptr<LoadFileInterface> file = factory.open(directory + '/' + name + ".lst", "hex");
            QVERIFY(file);
            QCOMPARE(describeSections(*file).join(QLatin1Char('\n')), expected);
        } catch (const HException &e) {
            // The reader's own text is shown as the reason, where an exception leaving the slot
            // would not be reported as a plain failure of this row.
            QFAIL(qPrintable(e.text()));
        }
    }
};

// The tests need no display, as this main makes a QCoreApplication. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLoadFileOracle)
#include "tst_loadfileoracle.moc"
