// Register definitions of ARM projects from SVD files, asked through the
// tool chain's forwarding operation of a real ARM project system.

#include "armprojectsystemfixture.h"

#include "project/memorymap.h"
#include "tests/testrequire.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// Loads SVD files through the register-definition call of an ARM project system and checks the
// tree of groups, registers and bit fields that comes back. The tests that load a file set up
// their own ARMTree with one project, so they share no state and can run in any order. They walk
// the result by the "name" attribute of its elements and compare it with written-out values, or
// with what xmllint reads from the same file. Input comes from the test data directory or from a
// shared corpus that may be absent.
QString dataPath(const QString &name)
{
    return QStringLiteral(TESSARY_TEST_DATA) + QLatin1Char('/') + name;
}

QString corpusSVD(const QString &name)
{
    // An absent corpus gives an empty string instead of a path that starts with "/svd/", so
    // groups() can tell a missing corpus from a file that fails to load.
    const QString directory = sharedCorpusDirectory(QStringLiteral(TESSARY_SOURCE_DIR));
    return directory.isEmpty() ? QString() : directory + QStringLiteral("/svd/") + name;
}

// Looks only at the direct children of the root and keeps their order, on which the comparison of
// the trailing groups in groups() depends.
QStringList groupNames(const MemoryMap &map)
{
    QStringList names;
    for (const XMLNode *g = map.rootElement()->firstChild(); g; g = g->nextSibling())
        names.append(QString::fromUtf8(static_cast<const XMLElement *>(g)->attribute("name")));
    return names;
}

// Finds the first direct child by its "name" attribute, not by its tag. A null parent gives null,
// so calls can be nested: a missing register makes the lookup of its field null as well.
const XMLElement *childNamed(const XMLNode *parent, const QByteArray &name)
{
    for (const XMLNode *n = parent ? parent->firstChild() : nullptr; n; n = n->nextSibling()) {
        const auto *e = static_cast<const XMLElement *>(n);
        if (QByteArray(e->attribute("name")) == name)
            return e;
    }
    return nullptr;
}

// The texts of the elements xmllint finds for the expression, in order.
QStringList xmllintTexts(const QString &file, const QString &expression, const QString &tag)
{
    QProcess process;
    process.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file});
    // A tool that does not start, runs over a minute or reports an error gives the same empty list
    // as no match, so the caller has to reject an empty list.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QStringList texts;
    // The captured text leaves out blanks at both ends: "<value> 3 </value>" gives "3".
    const QRegularExpression element(QStringLiteral("<%1>\\s*([^<]*?)\\s*</%1>").arg(tag));
    for (auto it = element.globalMatch(out); it.hasNext();)
        texts.append(it.next().captured(1));
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls groups() once for each
// row of groups_data().
class tst_ARMRegisterDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groups_data();
    void groups();
    void interruptsOfTheFile();
    void lastInterruptNumber();
    void missingFileGivesNull();
    void independentDocuments();
    void projectCoreIsNotConsulted();
};

void tst_ARMRegisterDefinitions::groups_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("cmse");
    // Only the last groups are listed, since the peripherals of the device come before them.
    QTest::addColumn<QStringList>("tail");
    // ICB and SCB are followed by their two aliases together, not each by its own, and SAU closes
    // the list without an alias.
    QTest::newRow("CM3 with MPU, CMSE Yes: pairs and SAU")
        << corpusSVD(QStringLiteral("ARM_Example.svd")) << "Yes"
        << QStringList{"NVIC", "NVIC_NS", "SysTick", "SysTick_NS", "ICB", "SCB", "ICB_NS", "SCB_NS", "MPU",
                       "MPU_NS", "SAU"};
    QTest::newRow("CM33, CMSE default No: no alias, no SAU")
        << dataPath(QStringLiteral("cm33.svd")) << QString()
        << QStringList{"TIMER0", "NVIC", "SysTick", "ICB", "SCB", "FPU", "MPU"};
}

void tst_ARMRegisterDefinitions::groups()
{
    QFETCH(QString, file);
    QFETCH(QString, cmse);
    QFETCH(QStringList, tail);
    // Ending the helper does not end the test function, so this return keeps the load from running
    // with an empty file name.
    if (file.isEmpty() && testrequire::requireCorpus().isEmpty())
        return;
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    if (!cmse.isEmpty())
        tree.set(project, QStringLiteral("arm_v8M_has_cmse"), cmse);
    std::unique_ptr<MemoryMap> map = tree.system->loadRegisterDefinitions(project, tree.configuration, file);
    QVERIFY(map);
    const QStringList names = groupNames(*map);
    // Keeps the start index below from going negative. With 12 names and a tail of 7, the
    // comparison starts at index 5.
    QVERIFY(names.size() >= tail.size());
    QCOMPARE(names.mid(names.size() - tail.size()), tail);
    for (const QString &name : names) {
        if (cmse.isEmpty())
            QVERIFY2(!name.endsWith(QLatin1String("_NS")), qPrintable(name));
    }
}

// Every interrupt of the file, read with xmllint, is a one-bit field of
// its NVIC_ISER register at its number (the first name of a number wins).
void tst_ARMRegisterDefinitions::interruptsOfTheFile()
{
    const QString file = testrequire::requireCorpus(QStringLiteral("svd/nrf51.svd"));
    if (file.isEmpty())
        return;
    REQUIRE_PROGRAM("xmllint", "libxml2-utils");
    const QStringList names = xmllintTexts(file, QStringLiteral("//interrupt/name"), QStringLiteral("name"));
    const QStringList values = xmllintTexts(file, QStringLiteral("//interrupt/value"), QStringLiteral("value"));
    QVERIFY2(!names.isEmpty(), "xmllint gave no answer");
    // Names and values are paired by index below, which holds only if both lists have the same
    // length.
    QCOMPARE(names.size(), values.size());
    QMap<int, QString> expected;
    for (int i = 0; i < names.size(); ++i) {
        const int number = values[i].toInt();
        // QMap::insert() replaces an existing value, so without this test the last name of a
        // number would win.
        if (!expected.contains(number))
            expected.insert(number, names[i]);
    }
    // Keeps the loop below from passing on a nearly empty map. Values that toInt() cannot read
    // become 0 and would fall together on one key.
    QVERIFY(expected.size() > 20);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    std::unique_ptr<MemoryMap> map = tree.system->loadRegisterDefinitions(project, tree.configuration, file);
    QVERIFY(map);
    const XMLElement *nvic = childNamed(map->rootElement(), "NVIC");
    QVERIFY(nvic);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Each register holds 32 interrupts: number 37 would be bit 5 of NVIC_ISER1.
        const QByteArray reg = "NVIC_ISER" + QByteArray::number(it.key() / 32);
        const XMLElement *field = childNamed(childNamed(nvic, reg), it.value().toUtf8());
        QVERIFY2(field, qPrintable(it.value()));
        QCOMPARE(QByteArray(field->attribute("start")), QByteArray::number(it.key() % 32));
        QCOMPARE(QByteArray(field->attribute("size")), QByteArray("1"));
    }
}

void tst_ARMRegisterDefinitions::lastInterruptNumber()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    std::unique_ptr<MemoryMap> map =
        tree.system->loadRegisterDefinitions(project, tree.configuration, dataPath(QStringLiteral("lastinterrupts.svd")));
    QVERIFY(map);
    const XMLElement *nvic = childNamed(map->rootElement(), "NVIC");
    const XMLElement *iser15 = childNamed(nvic, "NVIC_ISER15");
    QVERIFY(iser15);
    // Registers are four bytes apart, so the sixteenth lies 15 * 4 = 0x3C above 0xE000E100.
    QCOMPARE(QByteArray(iser15->attribute("start")), QByteArray("0xE000E13C"));
    const XMLElement *last = childNamed(iser15, "LAST");
    QVERIFY(last);
    // Bit 15 of register 15 is interrupt 15 * 32 + 15 = 495.
    QCOMPARE(QByteArray(last->attribute("start")), QByteArray("15"));
    QVERIFY(!childNamed(nvic, "NVIC_ISER16"));
    const XMLElement *ipr123 = childNamed(nvic, "NVIC_IPR123");
    QVERIFY(ipr123);
    // Four interrupts share a priority register: 495 = 123 * 4 + 3. The last byte starts at bit
    // 24, and the field takes its upper part from bit 28.
    QCOMPARE(QByteArray(childNamed(ipr123, "LAST")->attribute("start")), QByteArray("28"));
    QVERIFY(!childNamed(nvic, "NVIC_IPR124"));
    QVERIFY(!map->findElement(map->rootElement(), MemoryMapElement::BitField, "name", QStringLiteral("BEYOND"), true));
}

void tst_ARMRegisterDefinitions::missingFileGivesNull()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    // Null is the whole answer for a file that cannot be read. The directory below does exist, so
    // a test for existence alone would not be enough to give it.
    QVERIFY(!tree.system->loadRegisterDefinitions(project, tree.configuration, dataPath(QStringLiteral("absent.svd"))));
    // A directory where the file should be.
    QVERIFY(!tree.system->loadRegisterDefinitions(project, tree.configuration, QStringLiteral(TESSARY_TEST_DATA)));
}

void tst_ARMRegisterDefinitions::independentDocuments()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    const QString file = dataPath(QStringLiteral("cm33.svd"));
    std::unique_ptr<MemoryMap> first = tree.system->loadRegisterDefinitions(project, tree.configuration, file);
    std::unique_ptr<MemoryMap> second = tree.system->loadRegisterDefinitions(project, tree.configuration, file);
    QVERIFY(first && second);
    QVERIFY(first.get() != second.get());
    QVERIFY(first->rootElement() != second->rootElement());
    const QStringList names = groupNames(*second);
    // Destroying the first map must leave the second one whole. The names were copied while both
    // were alive, so nodes shared between the maps would show up in the next comparison.
    first.reset();
    QCOMPARE(groupNames(*second), names);
    const auto *ctrl = static_cast<const MemoryMapElement *>(childNamed(childNamed(second->rootElement(), "TIMER0"), "CTRL"));
    // The start of a register is its full address, not an offset within TIMER0.
    QCOMPARE(ctrl->start(), quint64(0x40010004));
}

void tst_ARMRegisterDefinitions::projectCoreIsNotConsulted()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    // A Cortex-A9 has no NVIC or SysTick, so the groups expected below can only come from the core
    // that the SVD file states.
    tree.set(project, QStringLiteral("arm_core_type"), QStringLiteral("Cortex-A9"));
    std::unique_ptr<MemoryMap> map =
        tree.system->loadRegisterDefinitions(project, tree.configuration, dataPath(QStringLiteral("lastinterrupts.svd")));
    QVERIFY(map);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(groupNames(*map), (QStringList{"EDGE", "NVIC", "SysTick", "ICB", "SCB", "FPU"}));
    // CM4: ACTLR with the CM4 fields, CPACR present, no cache registers.
    const XMLElement *scb = childNamed(map->rootElement(), "SCB");
    QVERIFY(childNamed(scb, "CPACR"));
    QVERIFY(!childNamed(scb, "CLIDR"));
    QVERIFY(childNamed(childNamed(childNamed(map->rootElement(), "ICB"), "ACTLR"), "DISFPCA"));
}

// Creates a QCoreApplication without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tst_ARMRegisterDefinitions)
#include "tst_armregisterdefinitions.moc"
