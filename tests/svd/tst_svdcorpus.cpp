// The real SVD files of the shared corpus: each loads, the facts each file
// is known for hold, and an independent reading with xmllint agrees on the
// peripherals, the interrupts and the registers that need no inheritance.

#include "settings/macros/macrotable.h"
#include "svd/cortexmsvdfile.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

QString corpusDirectory()
{
    return sharedCorpusDirectory(QStringLiteral(TESSARY_SOURCE_DIR));
}

QString svdPath(const QString &name)
{
    return corpusDirectory() + QStringLiteral("/svd/") + name;
}

// xmllint's answer to an XPath expression; an empty node set is an empty
// answer. `ok` is false when xmllint cannot be run.
QString xpath(const QString &file, const QString &expression, bool &ok)
{
    // waitForFinished returns false if the program does not start or runs past 60 seconds, so
    // neither case needs a test of its own. An empty output alone may also mean that nothing
    // matched, so callers check ok as well.
    QProcess process;
    process.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file});
    ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && (process.exitCode() == 0 || process.exitCode() == 10); // 10: empty node set
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The tags and texts of the elements of a node set as xmllint prints them.
QList<QPair<QString, QString>> taggedTexts(const QString &output)
{
    // The back reference ends a match at the closing tag of the same name, so the queries must
    // select leaf elements. A self-closed element matches the first branch and still yields an
    // entry, with an empty text, which keeps lists paired by index in step.
    static const QRegularExpression element(QStringLiteral("<(\\w+)[^>]*?(?:/>|>(.*?)</\\1>)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QList<QPair<QString, QString>> texts;
    for (auto it = element.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString text = match.captured(2);
        // The ampersand comes last: the printed text &amp;lt; stands for the four characters &lt;
        // and must stop there. Replaced first, it would be turned into a plain < by a later
        // replacement.
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        texts.append({match.captured(1), text});
    }
    return texts;
}

QStringList elementTexts(const QString &output)
{
    QStringList texts;
    for (const auto &[tag, text] : taggedTexts(output))
        texts.append(text);
    return texts;
}

quint64 number(const QString &text)
{
    // The base is given explicitly, so 010 reads as ten and not as octal eight. Text that is no
    // number reads as 0, since toULongLong returns 0 on failure and ok is not looked at.
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return t.mid(2).toULongLong(&ok, 16);
    return t.toULongLong(&ok, 10);
}

MemoryMapElement *childNamed(MemoryMapElement *parent, const QString &name)
{
    // A null parent gives null, so lookups can be nested and the result checked once at the end.
    // The first child of that name wins; deeper levels are not searched.
    for (MemoryMapElement *e = parent ? parent->firstChildElement() : nullptr; e; e = e->nextSiblingElement()) {
        if (e->nameText() == name)
            return e;
    }
    return nullptr;
}

bool hasRegister(MemoryMapElement *group, const QString &name, quint64 start)
{
    // Name and start must match in the same child. The search goes on past a child with the right
    // name at another address. A null group gives false.
    for (MemoryMapElement *e = group ? group->firstChildElement() : nullptr; e; e = e->nextSiblingElement()) {
        if (e->nameText() == name && e->start() == start)
            return true;
    }
    return false;
}

int countKind(const MemoryMap &map, int kind)
{
    int n = 0;
    for (const MemoryMapElement *e : map.allElements())
        n += e->kind() == kind;
    return n;
}

} // namespace

// Each test loads its file into a document of its own. Qt Test calls initTestCase first and runs a
// function once for every row of its _data slot.
class TestSVDCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void facts_data();
    void facts();
    void agreesWithXmllint_data();
    void agreesWithXmllint();
    void nrf51SpotChecks_data();
    void nrf51SpotChecks();
    void armExampleDerivedPeripherals();

private:
    MacroTable m_macros;
};

void TestSVDCorpus::initTestCase()
{
    // With an empty answer xmllint is not looked for. A failure in initTestCase keeps Qt Test from
    // running the other test functions, so none of them looks for the program itself.
    if (testrequire::requireCorpus().isEmpty())
        return;
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(), "xmllint is not installed");
}

void TestSVDCorpus::facts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("mpu");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("interrupts");
    QTest::addColumn<int>("minimumEnums");
    QTest::newRow("ARM_Example") << "ARM_Example.svd" << 3 << true << 3 << 3 << 50;
    // 30 interrupt elements; peripherals that share a line share its number.
    QTest::newRow("nrf51") << "nrf51.svd" << 0 << false << 2 << 25 << 2000;
    // A RISC-V cpu name: the kind stays 0; its nvicPrioBits is 0.
    QTest::newRow("esp32c6-lp") << "esp32c6-lp.svd" << 0 << false << 0 << 7 << 0;
    // No cpu element: the defaults stay.
    QTest::newRow("design") << "design.svd" << 0 << false << 2 << 0 << 4;
}

void TestSVDCorpus::facts()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(bool, mpu);
    QFETCH(int, bits);
    QFETCH(int, interrupts);
    QFETCH(int, minimumEnums);
    CortexMSVDFile document(m_macros);
    // The capacity is set before the load that fills in the names. agreesWithXmllint uses the same
    // 496 as the limit for the numbers it expects.
    document.allocateInterruptNames(496);
    QVERIFY(document.loadFile(svdPath(file), 0));
    QCOMPARE(document.coreKind(), kind);
    QCOMPARE(document.hasMPU(), mpu);
    QVERIFY(!document.hasFPU());
    QCOMPARE(document.priorityBits(), bits);
    int named = 0;
    for (int i = 0; i < document.interruptNameCapacity(); ++i)
        named += !document.interruptName(i).isNull();
    QCOMPARE(named, interrupts);
    QVERIFY(countKind(document, MemoryMapElement::Enum) >= minimumEnums);
}

void TestSVDCorpus::agreesWithXmllint_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"ARM_Example.svd", "nrf51.svd", "esp32c6-lp.svd", "design.svd"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSVDCorpus::agreesWithXmllint()
{
    QFETCH(QString, file);
    const QString path = svdPath(file);
    CortexMSVDFile document(m_macros);
    document.allocateInterruptNames(496);
    QVERIFY(document.loadFile(path, 0));
    // start() is compared with absolute addresses below, so the offsets are resolved from the root
    // down first.
    document.resolveAddresses(document.rootElement(), 0);
    MemoryMapElement *root = document.rootElement();
    bool ok = false;

    // Peripherals with registers of their own or derived ones, in order.
    const QString withGroup = QStringLiteral("/device/peripherals/peripheral[registers or @derivedFrom]");
    // A peripheral with neither registers nor a derivedFrom attribute is expected to make no
    // group. Names and base addresses come from two queries and are paired by index, which needs
    // one of each per peripheral; the size comparison stops the test otherwise.
    const QStringList names = elementTexts(xpath(path, withGroup + QStringLiteral("/name"), ok));
    QVERIFY(ok);
    const QStringList bases = elementTexts(xpath(path, withGroup + QStringLiteral("/baseAddress"), ok));
    QVERIFY(ok);
    QCOMPARE(bases.size(), names.size());
    QStringList ourNames, expectedNames;
    for (MemoryMapElement *group = root->firstChildElement(); group; group = group->nextSiblingElement()) {
        ourNames.append(group->nameText());
        // The check of at guards the index into bases. Comparing the whole lists after the loop
        // also finds peripherals that are absent from the document or out of order, which the
        // lookup by name would let through.
        const qsizetype at = names.indexOf(group->nameText());
        QVERIFY2(at >= 0, qPrintable(group->nameText()));
        QCOMPARE(group->start(), number(bases[at]));
    }
    QCOMPARE(ourNames, names);

    // Interrupts: a decimal number below the capacity, the first name of a
    // number kept, "INT_" or else "_IRQ" taken off.
    const QStringList interruptNames = elementTexts(xpath(path, QStringLiteral("//peripheral/interrupt/name"), ok));
    QVERIFY(ok);
    const QStringList interruptValues = elementTexts(xpath(path, QStringLiteral("//peripheral/interrupt/value"), ok));
    QVERIFY(ok);
    QCOMPARE(interruptValues.size(), interruptNames.size());
    QMap<int, QString> expectedInterrupts;
    for (qsizetype i = 0; i < interruptNames.size(); ++i) {
        bool decimal = false;
        // Base 10 is forced, so a value written as 0x10 does not count as decimal and its
        // interrupt is left out of the expected map.
        const int value = interruptValues[i].toInt(&decimal, 10);
        QString name = interruptNames[i];
        if (!decimal || value < 0 || value >= 496 || expectedInterrupts.contains(value) || name.isEmpty())
            continue;
        // Only one affix goes: INT_UART_IRQ becomes UART_IRQ, while UART_IRQ becomes UART. The
        // empty-name test above looks at the name before anything is taken off.
        if (name.startsWith(QLatin1String("INT_")))
            name = name.mid(4);
        else if (name.endsWith(QLatin1String("_IRQ")))
            name.chop(4);
        expectedInterrupts.insert(value, name);
    }
    QMap<int, QString> ourInterrupts;
    for (int i = 0; i < document.interruptNameCapacity(); ++i) {
        if (!document.interruptName(i).isNull())
            ourInterrupts.insert(i, document.interruptName(i));
    }
    QCOMPARE(ourInterrupts, expectedInterrupts);

    // The registers that need no inheritance and no expansion, at their
    // absolute addresses. One node set in document order: a peripheral's
    // name, its base address, then each register's name and offset.
    const QString peripherals = QStringLiteral("/device/peripherals/peripheral[registers]");
    // Registers inside clusters are not selected, because the path takes direct children of the
    // registers element. In document order the loop below can follow the nesting by tag alone, but
    // it needs each name to come before its baseAddress or addressOffset, as it keeps just the
    // last name seen.
    const QString plain = peripherals + QStringLiteral("/registers/register[not(dim) and not(@derivedFrom)]");
    const QString expression = QStringList{peripherals + QStringLiteral("/name"), peripherals + QStringLiteral("/baseAddress"),
                                           plain + QStringLiteral("/name"), plain + QStringLiteral("/addressOffset")}
                                   .join(QStringLiteral(" | "));
    const auto sequence = taggedTexts(xpath(path, expression, ok));
    QVERIFY(ok);
    QString lastName, peripheral;
    MemoryMapElement *group = nullptr;
    quint64 base = 0;
    int checked = 0;
    for (const auto &[tag, text] : sequence) {
        if (tag == QLatin1String("name")) {
            lastName = text;
        } else if (tag == QLatin1String("baseAddress")) {
            // At a base address the last name seen is the peripheral's. It is copied now, because
            // the register names that follow overwrite lastName.
            peripheral = lastName;
            group = childNamed(root, peripheral);
            QVERIFY2(group, qPrintable(peripheral));
            base = number(text);
        } else {
            // The sum wraps at 32 bits: base 0xFFFFFFF0 with offset 0x20 gives 0x10.
            const quint64 address = (base + number(text)) & 0xFFFFFFFFu;
            QVERIFY2(hasRegister(group, lastName, address),
                     qPrintable(QStringLiteral("%1.%2 at 0x%3").arg(peripheral, lastName).arg(address, 0, 16)));
            ++checked;
        }
    }
    // An empty node set would leave the loop without a single comparison and the test would pass;
    // this makes that a failure.
    QVERIFY(checked > 0);
}

void TestSVDCorpus::nrf51SpotChecks_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<quint64>("address");
    // The first two addresses lie 0x7C bytes apart, which fits sixteen channels 8 bytes apart with
    // TEP 4 bytes after EEP: 15 * 8 + 4 = 124.
    QTest::newRow("first channel") << "PPI" << "CH[0].EEP" << quint64(0x4001F510);
    QTest::newRow("last channel") << "PPI" << "CH[15].TEP" << quint64(0x4001F58C);
    QTest::newRow("channel group") << "PPI" << "CHG[3]" << quint64(0x4001F80C);
    QTest::newRow("the device's own MPU peripheral") << "MPU" << "PERR0" << quint64(0x40000528);
}

void TestSVDCorpus::nrf51SpotChecks()
{
    QFETCH(QString, group);
    QFETCH(QString, reg);
    QFETCH(quint64, address);
    CortexMSVDFile document(m_macros);
    document.allocateInterruptNames(496);
    QVERIFY(document.loadFile(svdPath(QStringLiteral("nrf51.svd")), 0));
    document.resolveAddresses(document.rootElement(), 0);
    QVERIFY(hasRegister(childNamed(document.rootElement(), group), reg, address));
}

void TestSVDCorpus::armExampleDerivedPeripherals()
{
    CortexMSVDFile document(m_macros);
    QVERIFY(document.loadFile(svdPath(QStringLiteral("ARM_Example.svd")), 0));
    const auto registerNames = [&](const QString &group) {
        QStringList names;
        for (MemoryMapElement *e = childNamed(document.rootElement(), group)->firstChildElement(); e;
             e = e->nextSiblingElement())
            names.append(e->nameText());
        return names;
    };
    QVERIFY(childNamed(document.rootElement(), QStringLiteral("TIMER1")));
    // Without this check two empty lists would compare equal below.
    QVERIFY(!registerNames(QStringLiteral("TIMER0")).isEmpty());
    QCOMPARE(registerNames(QStringLiteral("TIMER1")), registerNames(QStringLiteral("TIMER0")));
    QCOMPARE(registerNames(QStringLiteral("TIMER2")), registerNames(QStringLiteral("TIMER0")));
    // Fields given as bit ranges: "[6:4]".
    MemoryMapElement *mode = childNamed(childNamed(childNamed(document.rootElement(), QStringLiteral("TIMER1")),
                                                   QStringLiteral("CR")),
                                        QStringLiteral("MODE"));
    // A missing level anywhere in the nested lookups ends in null, so one check covers all three.
    QVERIFY(mode);
    // The range [6:4] has its lowest bit at 4 and is 6 - 4 + 1 = 3 bits wide. Texts are compared
    // here, not numbers, so the spelling counts too.
    QCOMPARE(mode->startText(), QStringLiteral("4"));
    QCOMPARE(mode->sizeText(), QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestSVDCorpus)
#include "tst_svdcorpus.moc"
