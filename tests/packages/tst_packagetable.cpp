// The package table: its two orders and the title rule, removal, version
// choice, dependencies and dependents with patterns and kinds, missing
// dependencies, the set questions, and the record questions (status, kind,
// action texts, search, modified files).

#include "packages/model/packagetable.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/studiomacros.h"
#include "support/compressedfile.h"
#include "tests/packages/kwqtest.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kwqtest;

namespace {

// "name:title:kind:installed:offered,offered:dependencies,...:dependents,...:types,..."
// with empty parts left out at the end.
PackageSystemPackageInfo *add(PackageTable &table, const QString &row)
{
    // Empty parts are kept, so a position keeps its meaning: "p::1:2.1:2.2,2.0" is name p, an
    // empty title, kind 1, installed 2.1 and offered 2.2 and 2.0. Parts missing at the end read as
    // empty through value().
    const QStringList parts = row.split(QLatin1Char(':'));
    auto record = std::make_unique<PackageSystemPackageInfo>();
    record->name = parts.value(0);
    // The name stands in for the title just when the row has no colon; "p::1" gives an empty
    // title.
    record->title = parts.size() > 1 ? parts[1] : parts[0];
    // Without a kind the record becomes kind 2, which recordTexts_data() shows as a library.
    record->kind = parts.value(2).isEmpty() ? 2 : parts[2].toInt();
    const QStringList dependencies = parts.value(5).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList dependents = parts.value(6).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList types = parts.value(7).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The installed version and the offered ones get the same dependencies, dependents and types.
    // A test that needs them to differ by version has to build its record by hand, as
    // modesChooseTheVersion() does.
    if (!parts.value(3).isEmpty())
        record->setInstalledVersion(Version::fromText(parts[3]), ProductRequirement(), dependencies, dependents,
                                    types, {});
    for (const QString &version : parts.value(4).split(QLatin1Char(','), Qt::SkipEmptyParts))
        record->addAvailableVersion(Version::fromText(version), ProductRequirement(), dependencies, dependents,
                                    types, {}, {}, QUrl(), version, QDateTime());
    // The table takes over the record and the caller gets a plain pointer to it, or null when the
    // name is already held.
    return table.insert(std::move(record));
}

// Joins in the order of the set, so a comparison with this text checks the order as well as the
// members. An empty set gives an empty string.
QString names(const PackageSet &set)
{
    QStringList list;
    for (const PackageSystemPackageInfo *record : set)
        list.append(record->name);
    return list.join(QLatin1Char(' '));
}

// A record without a selection has a null pointer here and reads as "none".
QString selectedText(const PackageSystemPackageInfo *record)
{
    return record->selected ? versionToString(record->selected->version) : QStringLiteral("none");
}

} // namespace

// Most tests build a fresh PackageTable from add() rows, ask it one question and compare the
// answer as text made by names() or selectedText(). Those about a single record's search or files
// use a PackageSystemPackageInfo on the stack, without a table. The one state reaching beyond a
// test is the macro table that modifiedFiles() installs and takes away again.
class TestPackageTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orders()
    {
        PackageTable table;
        add(table, "b:Kit:1::1.0");
        add(table, "a:kit:1::1.0");
        add(table, "c:Alpha:1::1.0");
        // The title order before this row is c a b: a was put in front of b because "kit" equals
        // "Kit" up to case, and Alpha sorts before both.
        PackageSystemPackageInfo *d = add(table, "d:Kit:1::1.0");
        QVERIFY(!add(table, "a:Other:1::1.0")); // a name is held once
        QCOMPARE(names(table.byName()), QStringLiteral("a b c d"));
        // Equal titles up to case stay unique; d goes before the titles equal
        // to its own up to case, and shares its title exactly with b, which
        // is not next to it.
        QCOMPARE(names(table.byTitle()), QStringLiteral("c d a b"));
        // The flag compares titles exactly: "kit" differs from "Kit" in case, so a stays unique,
        // while b, unique until then, loses the flag when d arrives.
        QVERIFY(table.find("a")->titleUnique);
        QVERIFY(!table.find("b")->titleUnique);
        QVERIFY(!d->titleUnique);
        QCOMPARE(table.find("zz"), nullptr);

        table.remove("d");
        QCOMPARE(names(table.byName()), QStringLiteral("a b c"));
        QCOMPARE(names(table.byTitle()), QStringLiteral("c a b"));
        QCOMPARE(d->name, QStringLiteral("d")); // not destroyed
        table.remove("b");
        QCOMPARE(names(table.byTitle()), QStringLiteral("c a"));
        // Removing a name the table does not hold changes nothing; a and c remain.
        table.remove("nothing");
        QCOMPARE(table.byName().size(), 2);
        table.clear();
        QVERIFY(table.byName().isEmpty() && table.byTitle().isEmpty());
    }

    void removeTakesThatRecord()
    {
        PackageTable table;
        PackageSystemPackageInfo *x1 = add(table, "x1:Same:2::1.0");
        PackageSystemPackageInfo *x2 = add(table, "x2:Same:2::1.0");
        PackageSystemPackageInfo *y = add(table, "y:same:2::1.0");
        PackageSystemPackageInfo *x3 = add(table, "x3:Same:2::1.0");
        // A newcomer goes in front of titles equal up to case, so four such records stand in
        // reverse order of insertion: x1, then x2 x1, then y x2 x1, then x3 y x2 x1.
        QCOMPARE(names(table.byTitle()), QStringLiteral("x3 y x2 x1"));
        QVERIFY(!x1->titleUnique && !x2->titleUnique && !x3->titleUnique);
        QVERIFY(y->titleUnique);
        // Three records share the title "Same", so a removal that searched by title alone could
        // take x3 or x1 instead. What remains has to show that the record of that name went.
        table.remove("x2");
        QCOMPARE(names(table.byTitle()), QStringLiteral("x3 y x1"));
        table.remove("x1");
        QCOMPARE(names(table.byTitle()), QStringLiteral("x3 y"));
    }

    void chooseVersions_data()
    {
        QTest::addColumn<QStringList>("packages");
        QTest::addColumn<QString>("base"); // "child>parent"
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("preselected"); // "name=version" selected before
        QTest::addColumn<QString>("expected");    // "name=version ..."

        // The installed 2.1 wins over the newer 2.2 because it is among the offered versions.
        QTest::newRow("installed kept when offered") << QStringList {"p::1:2.1:2.2,2.1"} << "" << true << ""
                                                     << "p=2.1";
        // 2.1 is not on offer, so a reset falls back to the newest, 2.2, and not to the nearest
        // older one, 2.0.
        QTest::newRow("installed not offered: newest") << QStringList {"p::1:2.1:2.2,2.0"} << "" << true << ""
                                                       << "p=2.2";
        // An installed version given as a bare major number holds the choice within that major:
        // 3.0 is passed over, and 2.5 is the newest of 2.5 and 2.1.
        QTest::newRow("installed major only") << QStringList {"p::1:2:3.0,2.5,2.1"} << "" << true << "" << "p=2.5";
        QTest::newRow("nothing offered") << QStringList {"p::1:1.0:"} << "" << true << "" << "p=none";
        // The reset drops the earlier choice of 1.4; base goes to its newest, 1.5, and sub takes
        // the same version.
        QTest::newRow("sub-package follows base, reset")
            << QStringList {"base::1::1.5,1.4", "sub::1::1.5,1.4"} << "sub>base" << true << "base=1.4"
            << "base=1.5 sub=1.5";
        // base stays at its installed 1.4, and sub follows it there although 1.5 is offered for
        // sub too.
        QTest::newRow("sub-package follows installed base")
            << QStringList {"base::1:1.4:1.5,1.4", "sub::1::1.5,1.4"} << "sub>base" << true << "" << "base=1.4 sub=1.4";
        // sub offers no 1.4 to follow. With reset it takes its newest, 2.0; the fill-in row below
        // with the same offers for sub leaves it without a selection.
        QTest::newRow("sub-package without that version, reset")
            << QStringList {"base::1:1.4:1.4", "sub::1::2.0,1.0"} << "sub>base" << true << "" << "base=1.4 sub=2.0";
        QTest::newRow("sub-package fill in follows base selection")
            << QStringList {"base::1::1.5,1.4", "sub::1::1.5,1.4"} << "sub>base" << false << "base=1.4"
            << "base=1.4 sub=1.4";
        QTest::newRow("sub-package fill in without that version")
            << QStringList {"base::1::1.4", "sub::1::2.0,1.0"} << "sub>base" << false << "base=1.4"
            << "base=1.4 sub=none";
        // When filling in, a selection travels upwards as well: base has none and takes 1.4 from
        // sub, not its own newest 1.5.
        QTest::newRow("fill in: base takes the sub-package's selection")
            << QStringList {"base::1::1.5,1.4", "sub::1::1.5,1.4"} << "sub>base" << false << "sub=1.4"
            << "base=1.4 sub=1.4";
        QTest::newRow("fill in keeps a selection") << QStringList {"p::1::3.0,2.0"} << "" << false << "p=2.0"
                                                   << "p=2.0";
        // Unlike a reset, filling in does not move an installed package to another version: with
        // 1.0 installed and 3.0 offered, p stays unselected.
        QTest::newRow("fill in installed not offered") << QStringList {"p::1:1.0:3.0"} << "" << false << ""
                                                       << "p=none";
    }

    void chooseVersions()
    {
        QFETCH(QStringList, packages);
        QFETCH(QString, base);
        QFETCH(bool, reset);
        QFETCH(QString, preselected);
        QFETCH(QString, expected);
        PackageTable table;
        for (const QString &spec : std::as_const(packages))
            add(table, spec);
        // Both records must be in the table before they are linked, so this comes after the loop.
        // In "sub>base" the part before the sign is the child, whose base pointer is set.
        if (!base.isEmpty())
            table.find(base.section('>', 0, 0))->base = table.find(base.section('>', 1, 1));
        // The selection is made before chooseVersions() runs, since the rows are about what a
        // reset drops and a fill-in keeps. The check ends the row if the version cannot be
        // selected.
        if (!preselected.isEmpty())
            QVERIFY(table.find(preselected.section('=', 0, 0))
                        ->selectVersion(Version::fromText(preselected.section('=', 1, 1))));
        table.chooseVersions(reset);
        QStringList got;
        // Records are read in name order, so the expected text lists base before sub whatever the
        // order of the specs.
        for (const PackageSystemPackageInfo *record : table.byName())
            got.append(record->name + '=' + selectedText(record));
        QCOMPARE(got.join(' '), expected);
    }

    void dependencyQuestions_data()
    {
        QTest::addColumn<QStringList>("packages");
        QTest::addColumn<QString>("of");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QString>("dependencies");
        QTest::addColumn<QString>("dependents");

        // A and B need each other. Followed recursively, the chain from A comes back to A, so A is
        // in its own answer, and the walk must end in spite of the circle. The direct question
        // stops at B.
        const QStringList mutual {"A::2:1.0::B", "B::2:1.0::A"};
        QTest::newRow("mutual, recursive") << mutual << "A" << true << "A B" << "A B";
        QTest::newRow("mutual, direct") << mutual << "A" << false << "B" << "B";
        // The "*" stands in lib's list of dependents: lib declares that others need it, and cpu1
        // itself names no dependency.
        const QStringList everything {"lib::2::1.0::*", "cpu1::0::1.0", "board1::1::1.0"};
        QTest::newRow("star: a dependency of all") << everything << "cpu1" << false << "lib" << "";
        // The two directions differ for the package that carries the star: lib is among its own
        // dependencies but not among its own dependents.
        QTest::newRow("star: of itself too") << everything << "lib" << false << "lib" << "board1 cpu1";
        // The type limits the star to one kind: board1 is kind 1, not a cpu, so it does not need
        // lib, while cpu1 of kind 0 in the next row does.
        QTest::newRow("star with type cpu")
            << QStringList {"lib::2::1.0::*:cpu", "cpu1::0::1.0", "board1::1::1.0"} << "board1" << false << "" << "";
        QTest::newRow("star with type cpu, a cpu")
            << QStringList {"lib::2::1.0::*:cpu", "cpu1::0::1.0", "board1::1::1.0"} << "cpu1" << false << "lib" << "";
        QTest::newRow("star with type, its dependents")
            << QStringList {"lib::2::1.0::*:cpu", "cpu1::0::1.0", "cpu2::0::1.0", "board1::1::1.0"} << "lib" << false
            << "" << "cpu1 cpu2";
        // Name and kind must both fit "STM*" and board: STM32F4 does, STM32L0 has the name but is
        // kind 0, NXP1 is a board of another name, and stm32x differs in case.
        const QStringList prefix {"bsp::2::1.0::STM*:board", "STM32F4::1::1.0", "STM32L0::0::1.0", "NXP1::1::1.0",
                                  "stm32x::1::1.0"};
        QTest::newRow("prefix pattern, board") << prefix << "STM32F4" << false << "bsp" << "";
        QTest::newRow("prefix pattern, cpu of that name") << prefix << "STM32L0" << false << "" << "";
        QTest::newRow("prefix pattern is case-sensitive") << prefix << "stm32x" << false << "" << "";
        QTest::newRow("prefix pattern, its dependents") << prefix << "bsp" << false << "" << "STM32F4";
        // The question mark stands for one character, and the pattern has to cover the whole name:
        // a?c fits abc, but abcd in the next row has one character too many.
        QTest::newRow("question mark pattern")
            << QStringList {"p::2::1.0::a?c", "abc::2::1.0", "abcd::2::1.0"} << "abc" << false << "p" << "";
        QTest::newRow("whole name only")
            << QStringList {"p::2::1.0::a?c", "abc::2::1.0", "abcd::2::1.0"} << "abcd" << false << "" << "";
        // Seen from b, c is needed; a needs b directly and d needs it through a, so both are
        // dependents.
        QTest::newRow("chain recursive")
            << QStringList {"a::2::1.0:b", "b::2::1.0:c", "c::2::1.0", "d::2::1.0:a"} << "b" << true << "c" << "a d";
        // ghost is not in the table; it is skipped without ending the walk, and b is still found.
        QTest::newRow("unknown names passed over") << QStringList {"a::2::1.0:ghost,b", "b::2::1.0"} << "a" << true
                                                   << "b" << "";
    }

    void dependencyQuestions()
    {
        QFETCH(QStringList, packages);
        QFETCH(QString, of);
        QFETCH(bool, recursive);
        PackageTable table;
        for (const QString &spec : std::as_const(packages))
            add(table, spec);
        PackageSet needed;
        // Mode 1 has to serve rows with just an installed version, such as the mutual pair, as
        // well as rows with just an offered one, such as the star rows.
        table.dependencies(table.find(of), 1, recursive, needed);
        QTEST(names(needed), "dependencies");
        PackageSet needing;
        table.dependents(table.find(of), 1, recursive, needing);
        QTEST(names(needing), "dependents");
    }

    void starReplacesWhatWasCollected()
    {
        PackageTable table;
        add(table, "lib::2::1.0::*");
        add(table, "a::2::1.0");
        add(table, "b::2::1.0");
        // This record is in the set but not in the table. Its name would sort first, so it would
        // show at once in the joined text if it were kept.
        PackageSystemPackageInfo outside;
        outside.name = "0-outside";
        PackageSet set {&outside};
        // For a package needed by everything, the call starts the set afresh instead of adding to
        // it: 0-outside is gone afterwards, and lib itself is left out.
        table.dependents(table.find("lib"), 1, true, set);
        QCOMPARE(names(set), QStringLiteral("a b"));
    }

    void modesChooseTheVersion()
    {
        PackageTable table;
        // Installed 1.0 needs old; offered 2.0 needs new.
        auto record = std::make_unique<PackageSystemPackageInfo>();
        record->name = "p";
        record->setInstalledVersion(Version(1, 0, -1), ProductRequirement(), {"old"}, {}, {}, {});
        record->addAvailableVersion(Version(2, 0, -1), ProductRequirement(), {"new"}, {}, {}, {}, {}, QUrl(), {}, {});
        table.insert(std::move(record));
        add(table, "old::2:1.0");
        add(table, "new::2::1.0");
        PackageSet installedNeeds;
        // Mode 0 reads the dependencies of the installed 1.0, giving old; mode 2 further down
        // reads those of the offered 2.0, giving new.
        table.dependencies(table.find("p"), 0, false, installedNeeds);
        QCOMPARE(names(installedNeeds), QStringLiteral("old"));
        PackageSet offeredNeeds;
        table.dependencies(table.find("p"), 2, false, offeredNeeds);
        QCOMPARE(names(offeredNeeds), QStringLiteral("new"));
        // Nothing is missing yet: p's installed version needs old, which is installed. That its
        // offered version needs new does not count.
        QCOMPARE(names(table.missingDependencies()), QString());
        add(table, "q::2:1.0::new,old,ghost");
        // q is installed and needs three packages: new is on offer but not installed, so it is
        // missing; old is installed; ghost has no record that could be listed.
        QCOMPARE(names(table.missingDependencies()), QStringLiteral("new"));
        PackageSet named;
        // The answer comes in name order, with the repeated q once and the unknown ghost passed
        // over.
        table.packagesNamed(named, {"q", "ghost", "old", "q"});
        QCOMPARE(names(named), QStringLiteral("old q"));
    }

    void setQuestions()
    {
        PackageTable table;
        add(table, "a::0:1.0:1.1");
        add(table, "b::1:2.0:2.0");
        add(table, "c::1::3.0");
        add(table, "d::0:1.2.3:1.10.0");
        const PackageSet all = table.byName();
        QVERIFY(PackageTable::anyUpdateAvailable(all));
        // a goes from 1.0 to 1.1 and d from 1.2.3 to 1.10.0, which is newer because 10 is compared
        // with 2 as a number; as text it would sort before. b already has what is offered, and c
        // is not installed.
        QCOMPARE(PackageTable::updateCount(all), 2);
        QVERIFY(PackageTable::anyInstalled(all));
        QVERIFY(!PackageTable::anyInstalled(PackageSet {table.find("c")}));
        QCOMPARE(names(PackageTable::packagesOfKind(all, 1)), QStringLiteral("b c"));
        QVERIFY(PackageTable::anyOfKind(all, 0));
        QVERIFY(!PackageTable::anyOfKind(all, 5));
        QCOMPARE(PackageTable::countOfKind(all, 0), 2);
        QCOMPARE(PackageTable::count(all), 4);
        PackageSet set {table.find("a")};
        QVERIFY(PackageTable::insertByName(set, table.find("c")));
        // A record already in the set is not added again, and the result says so.
        QVERIFY(!PackageTable::insertByName(set, table.find("c")));
        PackageSystemPackageInfo zed;
        zed.name = "0";
        zed.title = "zed";
        table.find("a")->title = "Beta";
        table.find("c")->title = "alpha";
        // Appended at the end, against the name order. Sorting by title must give alpha, Beta,
        // zed, thus c a 0; by name it would be 0 a c, and a case-sensitive comparison would put
        // Beta before alpha.
        set.append(&zed);
        PackageTable::sortByTitle(set);
        QCOMPARE(names(set), QStringLiteral("c a 0"));
    }

    void recordTexts_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("kindKey");
        QTest::addColumn<QString>("kindTitle");
        QTest::addColumn<QString>("actionText");

        // The status follows from the versions alone: 1.0 installed and 2.0 offered make an
        // update, whatever the action. The action number here just picks the action text.
        QTest::newRow("update") << "p::0:1.0:2.0" << 0 << "Update Available" << "cpu" << "CPU Support Package"
                                << "No Action";
        QTest::newRow("installed") << "p::1:2.0:2.0" << 1 << "Installed" << "board" << "Board Support Package"
                                   << "Install";
        QTest::newRow("not installed") << "p::2::2.0" << 2 << "Not Installed" << "library" << "Library Package"
                                       << "Remove";
        QTest::newRow("core") << "p::3::2.0" << 3 << "Not Installed" << "core" << "Core Support Package" << "Update";
        QTest::newRow("staging") << "p::4::2.0" << 4 << "Not Installed" << "staging" << "Staging Package"
                                 << "Download Only";
        QTest::newRow("os") << "p::5::2.0" << 5 << "Not Installed" << "os" << "Operating System Package"
                            << "Reinstall";
        // Kind 6 has no text of its own and gets the general one, as does 9 in the next row;
        // actions 6 and -1 both read as "Unknown".
        QTest::newRow("other") << "p::6::2.0" << 6 << "Not Installed" << "other" << "Package" << "Unknown";
        QTest::newRow("out of range") << "p::9::2.0" << -1 << "Not Installed" << "other" << "Package" << "Unknown";
    }

    void recordTexts()
    {
        QFETCH(QString, spec);
        QFETCH(int, action);
        PackageTable table;
        PackageSystemPackageInfo *record = add(table, spec);
        record->setAction(action);
        // The number is kept as given, even -1; it is the text that falls back.
        QCOMPARE(record->action(), action);
        QTEST(record->statusText(), "status");
        QTEST(record->kindKey(), "kindKey");
        QTEST(record->kindTitle(), "kindTitle");
        QTEST(record->actionText(), "actionText");
    }

    void updateVersionAndVendor()
    {
        PackageTable table;
        PackageSystemPackageInfo *record = add(table, "p::0:1.0:2.0.1.beta.3,1.0");
        QVERIFY(record->updateVersionText().isEmpty()); // nothing selected
        table.chooseVersions(true);
        // The installed 1.0 is also offered, so a reset stays with it and the newer version has to
        // be selected by hand.
        QCOMPARE(selectedText(record), QStringLiteral("1.0"));
        // Three numbers are enough to select the version offered as 2.0.1.beta.3, and the update
        // text then shows 2.0.1 without the rest.
        QVERIFY(record->selectVersion(Version(2, 0, 1)));
        QCOMPARE(record->updateVersionText(), QStringLiteral("2.0.1"));
        QVERIFY(add(table, "q::0:1.0:1.0")->updateVersionText().isEmpty());
        // The makers are filled in from the weakest to the strongest, so each step shows one
        // overruling the last: the board maker goes before the CPU maker, and the company name
        // before both.
        record->cpuManufacturer = "C";
        QCOMPARE(record->vendor(), QStringLiteral("C"));
        record->boardManufacturer = "B";
        QCOMPARE(record->vendor(), QStringLiteral("B"));
        record->companyName = "Co";
        QCOMPARE(record->vendor(), QStringLiteral("Co"));
    }

    void search_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("found");

        QTest::newRow("title, any case") << 2 << "KIT" << true;
        QTest::newRow("name") << 2 << "pack_" << true;
        QTest::newRow("whole keyword in any case") << 2 << "STM32F407" << true;
        // A keyword has to match as a whole, so "stm32f4" does not hit stm32f407 in the keyword
        // list; it is found inside "STM32F407" in the text of the added page.
        QTest::newRow("keyword beginning only through the page") << 2 << "stm32f4" << true;
        QTest::newRow("capital keyword never") << 2 << "Capital" << false;
        QTest::newRow("release notes") << 2 << "fixed" << true;
        // The kind decides which hardware fields are searched: a board package by CPU family and
        // board name, a CPU package by CPU family but not board name, a library by neither.
        QTest::newRow("board package by CPU family") << 1 << "cortex" << true;
        QTest::newRow("board package by board name") << 1 << "nucleo" << true;
        QTest::newRow("CPU package by CPU family") << 0 << "cortex" << true;
        QTest::newRow("CPU package not by a board field") << 0 << "nucleo" << false;
        QTest::newRow("library not by CPU fields") << 2 << "cortex" << false;
        // The word stands in the record's description and in no searched field; likewise "acme"
        // below stands just in the company name.
        QTest::newRow("description not searched") << 2 << "described" << false;
        QTest::newRow("company not searched") << 1 << "acme" << false;
    }

    void search()
    {
        QFETCH(int, kind);
        QFETCH(QString, word);
        // The record is filled in the same way for every row, so a different result for the same
        // word comes from the kind alone.
        PackageSystemPackageInfo record;
        record.name = "Pack_1";
        record.title = "Starter Kit";
        record.kind = kind;
        record.keywords = {"stm32f407", "Capital"};
        record.releaseNotes = "<td>Fixed a bug</td>";
        record.cpuFamily = "Cortex-M4";
        record.boardName = "Nucleo";
        record.description = "described";
        record.companyName = "Acme";
        record.addPage("Supported Targets", "<p>STM32F407, STM32F429.</p>");
        QTEST(record.matches(word), "found");
    }

    void matchesWords()
    {
        PackageSystemPackageInfo record;
        record.name = "alpha";
        // The flag true means one matching word is enough, false means all must match. An empty
        // list therefore fails the first question and passes the second.
        QVERIFY(!record.matchesWords({}, true));
        QVERIFY(record.matchesWords({}, false));
        QVERIFY(record.matchesWords({"x", "alp"}, true));
        QVERIFY(!record.matchesWords({"x", "alp"}, false));
        // Words are looked for independently and may overlap in the name: "alp" and "ph" both lie
        // in "alpha".
        QVERIFY(record.matchesWords({"ph", "alp"}, false));
    }

    void modifiedFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        MacroTable macros;
        // The record functions reach the macro table through this setting, which points at a local
        // variable. It has to be reset before the test ends, or it would outlive the table.
        setPackageMacroTable(&macros);
        macros.setSystemMacro("PackagesDir", dir.path());
        QVERIFY(writeFile(dir.filePath("same.txt"), "same"));
        QVERIFY(writeFile(dir.filePath("sub/changed.txt"), "changed"));
        QVERIFY(writeFile(dir.filePath("packages/p_package.xml"), "<package/>"));
        uint32_t same = 0;
        QVERIFY(fileCrc32(dir.filePath("same.txt"), &same));
        PackageSystemPackageInfo record;
        // Paths are taken below PackagesDir, as the record has no directory of its own. same.txt
        // still has its recorded checksum; changed.txt does not have 1; gone.txt is missing, which
        // does not count as modified; the package's XML file is not reported either.
        record.installedFiles = {{"same.txt", same}, {"sub/changed.txt", 1}, {"gone.txt", 2},
                                 {"packages/p_package.xml", 0}};
        QCOMPARE(record.modifiedFiles(), QStringList {"sub/changed.txt"});
        // Its own directory, with macros.
        macros.setSystemMacro("Elsewhere", dir.filePath("sub"));
        // Macros in the directory are expanded, so changed.txt is looked up in sub. The result
        // gives the name as recorded, without that directory.
        record.installationDirectory = "$(Elsewhere)";
        record.installedFiles = {{"changed.txt", 1}};
        QCOMPARE(record.modifiedFiles(), QStringList {"changed.txt"});
        setPackageMacroTable(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestPackageTable)
#include "tst_packagetable.moc"
