// The build-attributes readers against the real tools: a one-line C file is
// compiled with arm-none-eabi-gcc for a range of targets, its attributes
// section taken out with arm-none-eabi-objcopy, and the lines compared with
// what arm-none-eabi-readelf -A lists for the object: the same tags in the
// same order, the same CPU name, and an architecture that agrees with
// readelf's architecture and profile. The tools come from tools/packages.txt;
// a missing tool fails the test.

#include "projectsystems/arm/armattributes.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// readelf's names where they differ from the reader's.
const std::pair<const char *, const char *> readelfNames[] = {
    {"File Attributes", "Tag_File"},
    {"Tag_ABI_align_preserved", "Tag_ABI_align8_preserved"},
};

// Looks the name up in readelfNames and returns it unchanged when no entry matches, so the table
// needs a pair only where the two sides spell a tag differently. Without its pair, such a tag
// would fail the comparison of tag lists in compiledObjects.
QString readerName(const QString &readelfName)
{
    for (const auto &[readelf, reader] : readelfNames) {
        if (readelfName == QLatin1String(readelf))
            return QString::fromLatin1(reader);
    }
    return readelfName;
}

// A listing in two forms: tags keeps the order and any repeats, which the list comparison relies
// on, while values is for lookup by name, where a repeated tag keeps the last value.
struct ReadelfAttributes
{
    QStringList tags; // in the reader's names
    // A tag listed without a value has no entry here, so value() gives an empty string for it,
    // just as for a tag that readelf did not list.
    QMap<QString, QString> values;
};

// "File Attributes" and "  Tag_name: value" lines; the section heading is
// left out.
ReadelfAttributes parseReadelf(const QString &output)
{
    ReadelfAttributes result;
    // Blank lines separate parts of the listing and would otherwise become empty tag names.
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("Attribute Section:")))
            continue;
        // The colon counts only together with the space after it. "  Tag_CPU_arch: v7" gives the
        // tag Tag_CPU_arch and the value v7; "File Attributes" has no such pair, so the whole line
        // becomes the name and is turned into Tag_File.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        const QString name = readerName((colon < 0 ? line : line.left(colon)).trimmed());
        result.tags.append(name);
        if (colon >= 0)
            result.values.insert(name, line.mid(colon + 2).trimmed());
    }
    return result;
}

} // namespace

// initTestCase finds the tools and writes the source once; then compiledObjects runs for each row,
// and compile() chains the three tools through run(). The helpers report failure by returning
// false, and it is the QVERIFY around compile() that fails the row.
class tst_ARMAttributesOracle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void compiledObjects_data();
    void compiledObjects();

private:
    // The output of a tool; fails the test when it does not run cleanly.
    bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
    // Compiles the C file with the options; the object's attributes section
    // and readelf's listing of it.
    bool compile(const QString &name, const QStringList &options, QByteArray &section, QString &listing);

    // Holds the source, the objects and the dumped sections, and is removed with the test object.
    QTemporaryDir m_directory;
    QString m_gcc;
    QString m_objcopy;
    QString m_readelf;
    QString m_source;
};

void tst_ARMAttributesOracle::initTestCase()
{
    // findExecutable searches PATH and returns an empty string when it finds nothing, which the
    // check below turns into a failure of the whole test instead of a skip.
    m_gcc = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"));
    m_objcopy = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-objcopy"));
    m_readelf = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-readelf"));
    QVERIFY2(!m_gcc.isEmpty() && !m_objcopy.isEmpty() && !m_readelf.isEmpty(),
             "the oracle tools are missing: run tools/setup.sh");
    QVERIFY(m_directory.isValid());
    m_source = m_directory.filePath(QStringLiteral("f.c"));
    // The file is local, so its destructor flushes and closes it before the first row starts the
    // compiler on it.
    QFile file(m_source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("int f(int x) { return x + 1; }\n") > 0);
}

bool tst_ARMAttributesOracle::run(const QString &program, const QStringList &arguments, QByteArray *output)
{
    // A fresh process for each call, run in the temporary directory so that stray output of a tool
    // lands there.
    QProcess process;
    process.setWorkingDirectory(m_directory.path());
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started or took longer than
    // two minutes. A crash is checked apart from the exit code, because the exit code means
    // nothing after one.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
        return false;
    }
    // Callers that pass no output lose the tool's standard output; on failure the pointer is left
    // untouched.
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

bool tst_ARMAttributesOracle::compile(const QString &name, const QStringList &options, QByteArray &section,
                                      QString &listing)
{
    // Each name gets its own object and dump file, so rows do not overwrite one another's results.
    const QString object = m_directory.filePath(name + QStringLiteral(".o"));
    const QString dump = m_directory.filePath(name + QStringLiteral(".bin"));
    QByteArray output;
    // The order matters: objcopy and readelf both read the object that gcc has just written, and
    // the first failure stops the chain. With no output file named, objcopy writes the object back
    // in place, while the section's raw bytes go to the .bin file.
    if (!run(m_gcc, options + QStringList{QStringLiteral("-c"), m_source, QStringLiteral("-o"), object})
        || !run(m_objcopy, {QStringLiteral("--dump-section"), QStringLiteral(".ARM.attributes=") + dump, object})
        || !run(m_readelf, {QStringLiteral("-A"), object}, &output))
        return false;
    QFile file(dump);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // section and listing are assigned only once the three tools have succeeded and the dump could
    // be opened, so a failed call leaves the caller's values as they were.
    section = file.readAll();
    listing = QString::fromLatin1(output);
    return true;
}

void tst_ARMAttributesOracle::compiledObjects_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("architecture");
    // readelf's Tag_CPU_arch and Tag_CPU_arch_profile (empty: not listed).
    QTest::addColumn<QString>("readelfArchitecture");
    QTest::addColumn<QString>("readelfProfile");

    // The options are split at each space, so a single option cannot contain one. The architecture
    // is stored as int to match its column and is compared as int later.
    const auto row = [](const char *name, const char *options, ARMArchitecture architecture, const char *arch,
                        const char *profile) {
        QTest::newRow(name) << QString::fromLatin1(options).split(u' ') << int(architecture)
                            << QString::fromLatin1(arch) << QString::fromLatin1(profile);
    };
    row("cortex-m0", "-mcpu=cortex-m0", ARMv6M, "v6S-M", "Microcontroller");
    // readelf says only "v7" for Cortex-M3, Cortex-R5 and Cortex-A9 alike; the profile column is
    // what separates ARMv7M, ARMv7R and ARMv7A.
    row("cortex-m3", "-mcpu=cortex-m3", ARMv7M, "v7", "Microcontroller");
    row("cortex-m4 hard", "-mcpu=cortex-m4 -mfloat-abi=hard -mfpu=fpv4-sp-d16", ARMv7EM, "v7E-M",
        "Microcontroller");
    row("cortex-m7", "-mcpu=cortex-m7 -mfloat-abi=softfp -mfpu=fpv5-d16", ARMv7EM, "v7E-M", "Microcontroller");
    row("cortex-m23", "-mcpu=cortex-m23", ARMv8M_Baseline, "v8-M.baseline", "Microcontroller");
    row("cortex-m33", "-mcpu=cortex-m33", ARMv8M_Mainline, "v8-M.mainline", "Microcontroller");
    row("v8.1-M MVE", "-march=armv8.1-m.main+mve.fp -mfloat-abi=hard", ARMv81M_Mainline, "v8.1-M.mainline",
        "Microcontroller");
    row("cortex-r5", "-mcpu=cortex-r5", ARMv7R, "v7", "Realtime");
    // Its options contain -mbig-endian, which also makes compiledObjects build and compare the
    // little-endian twin.
    row("cortex-r5 big-endian", "-mcpu=cortex-r5 -mbig-endian", ARMv7R, "v7", "Realtime");
    row("cortex-a9", "-mcpu=cortex-a9", ARMv7A, "v7", "Application");
    row("cortex-a9 NEON", "-mcpu=cortex-a9 -mfloat-abi=softfp -mfpu=neon", ARMv7A, "v7", "Application");
    // The three rows from here have no profile, as their architectures predate profiles. The
    // reader is also coarser than readelf: v5TEJ is expected as ARMv5TE, and v6KZ below as ARMv6.
    row("arm926ej-s", "-mcpu=arm926ej-s", ARMv5TE, "v5TEJ", "");
    row("arm7tdmi", "-mcpu=arm7tdmi", ARMv4T, "v4T", "");
    row("arm1176jzf-s", "-mcpu=arm1176jzf-s -mfloat-abi=softfp", ARMv6, "v6KZ", "");
    row("cortex-a53 32-bit", "-mcpu=cortex-a53", ARMv8A, "v8", "Application");
}

void tst_ARMAttributesOracle::compiledObjects()
{
    QFETCH(QStringList, options);
    QFETCH(int, architecture);
    QFETCH(QString, readelfArchitecture);
    QFETCH(QString, readelfProfile);

    // Taken from the options themselves, so the byte order given to the reader cannot disagree
    // with how the object was compiled.
    const bool bigEndian = options.contains(QStringLiteral("-mbig-endian"));
    QByteArray section;
    QString listing;
    // The row name doubles as the file name, with spaces replaced: "cortex-m4 hard" becomes
    // cortex-m4_hard.o.
    QVERIFY(compile(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'), options, section, listing));
    QStringList lines;
    armAttributesText(reinterpret_cast<const std::uint8_t *>(section.constData()), std::size_t(section.size()),
                      bigEndian, lines);
    const ReadelfAttributes readelf = parseReadelf(listing);

    QStringList tags;
    // The tag is the text before the first space of a line; a line without a space is taken whole.
    for (const QString &line : lines)
        tags.append(line.section(u' ', 0, 0));
    // Compares order, number and spelling at once, so a tag that the reader skips, adds or moves
    // fails here before any value is looked at.
    QCOMPARE(tags, readelf.tags);
    // readelf prints the CPU name in quotes, so the reader's is wrapped in them. The 13 characters
    // cut off are "Tag_CPU_name" and its space. With no such line, value(0) is empty and the
    // result is a pair of quotes, which does not equal a missing readelf value.
    const QString cpuName = QStringLiteral("\"") + lines.filter(QRegularExpression(QStringLiteral("^Tag_CPU_name ")))
                                                         .value(0)
                                                         .mid(13)
                            + QStringLiteral("\"");
    QCOMPARE(cpuName, readelf.values.value(QStringLiteral("Tag_CPU_name")));

    // The row's expectation is first checked against readelf, so a wrong table entry or a changed
    // tool shows up here and is not mistaken for a fault of armAttributesArchitecture below.
    QCOMPARE(readelf.values.value(QStringLiteral("Tag_CPU_arch")), readelfArchitecture);
    QCOMPARE(readelf.values.value(QStringLiteral("Tag_CPU_arch_profile")), readelfProfile);
    QCOMPARE(int(armAttributesArchitecture(reinterpret_cast<const std::uint8_t *>(section.constData()),
                                           std::size_t(section.size()), bigEndian)),
             architecture);

    // The big-endian object says what its little-endian twin says.
    if (bigEndian) {
        QStringList twinOptions = options;
        twinOptions.removeAll(QStringLiteral("-mbig-endian"));
        QByteArray twinSection;
        QString twinListing;
        QVERIFY(compile(QStringLiteral("twin"), twinOptions, twinSection, twinListing));
        // The raw bytes must differ, or the equal lines below would prove nothing about byte
        // order.
        QVERIFY(twinSection != section);
        QStringList twinLines;
        armAttributesText(reinterpret_cast<const std::uint8_t *>(twinSection.constData()),
                          std::size_t(twinSection.size()), false, twinLines);
        QCOMPARE(lines, twinLines);
    }
}

QTEST_GUILESS_MAIN(tst_ARMAttributesOracle)
#include "tst_armattributesoracle.moc"
