// The generated linker script of an executable: the mkld command line, when
// an earlier script is kept, and what happens without anything to make one
// from.

#include "linkfixture.h"

#include "project/buildflag.h"

#include <QTest>

namespace {

const QString common = QStringLiteral("Common");
// Two segments separated by a semicolon. mkld must receive the whole text as one argument, blanks
// and semicolon included.
const QString segments = QStringLiteral("FLASH RX 0x0 0x8000;RAM RW 0x20000000 0x5000");

// Runs the script step for the output P.elf and answers the path of the script, or an empty string
// when there is none to link with. The builder is given a pointer to the tree's system, so the
// tree has to outlive its use. The build state is reset each time, which lets a test call this
// twice.
QString scriptStep(LinkTree &tree, FailingBuilder &builder, int flags = 0)
{
    builder.system = tree.system.get();
    tree.system->resetBuildState();
    return tree.system->linkerScriptStep(tree.app, common, QStringLiteral("P.elf"), &builder, flags);
}

} // namespace

// Calls the linker script step on a small project tree and reads the outcome from what a
// FailingBuilder recorded: the commands it was handed and its log of begin, warning, error and end
// lines. The tests cover how the mkld arguments are put together, when an existing script is kept,
// and the cases with no usable input or a failing generator.
class tst_LinkerScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void command_data();
    void command();
    void upToDate_data();
    void upToDate();
    void recordOnly();
    void nothingToMakeOneFrom();
    void missingMemoryMapUsesSegments();
    void generatorFails();
};

void tst_LinkerScript::command_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("symbols");
    QTest::addColumn<QStringList>("options"); // between the source and the script

    QTest::newRow("segments") << QStringList{"linker_section_placements_segments=" + segments} << QStringList()
                              << QStringList{"-memory-map-segments", segments};
    // With both set, only the map file appears on the command line, and the segments are left out
    // entirely.
    QTest::newRow("memory map file wins over segments")
        << QStringList{"linker_section_placements_segments=" + segments, "linker_memory_map_file=$DIR/map.xml"}
        << QStringList() << QStringList{"-memory-map-file", "$DIR/map.xml"};
    QTest::newRow("overflow checks")
        << QStringList{"linker_section_placements_segments=" + segments,
                       "arm_library_check_memory_segment_overflow=Yes",
                       "arm_library_check_memory_section_overflow=Yes"}
        << QStringList() << QStringList{"-memory-map-segments", segments, "-check-segment-overflow", "-check-section-overflow"};
    // The separate symbol entries become a single argument, "a=1;b=a+4".
    QTest::newRow("symbols joined with ;")
        << QStringList{"linker_section_placements_segments=" + segments} << QStringList{"a=1", "b=a+4"}
        << QStringList{"-memory-map-segments", segments, "-symbols", "a=1;b=a+4"};
    // $(RamSize) and $(Y) have to arrive as they stand, so the step must not replace them with
    // values of the project's own macros.
    QTest::newRow("macro lists passed unexpanded")
        << QStringList{"linker_memory_map_file=$DIR/map.xml", "linker_memory_map_macros=SIZE=$(RamSize)",
                       "linker_section_placement_macros=X=$(Y)"}
        << QStringList()
        << QStringList{"-memory-map-file", "$DIR/map.xml", "-memory-map-macros", "SIZE=$(RamSize)",
                       "-section-placement-macros", "X=$(Y)"};
    QTest::newRow("fill pattern") << QStringList{"linker_section_placements_segments=" + segments,
                                                 "arm_linker_script_generator_default_fill_pattern=0xff"}
                                  << QStringList()
                                  << QStringList{"-memory-map-segments", segments, "-default-fill-pattern", "0xff"};
}

// "/studio/bin/mkld", "-target", "macos", the options, the script, then the
// additional options, each its own argument.
void tst_LinkerScript::command()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, symbols);
    QFETCH(QStringList, options);

    LinkTree tree;
    // Written for every row, also those that do not name it. A map file that does not exist would
    // make the step fall back to the segments, and the rows with a map would fail.
    QVERIFY(tree.writeFile(QStringLiteral("map.xml"), "<Root/>"));
    // The temporary directory exists only from here on, so the rows write $DIR for it. It is
    // replaced in the settings and in the expected options alike.
    settings.replaceInStrings(QStringLiteral("$DIR"), tree.directory.path());
    options.replaceInStrings(QStringLiteral("$DIR"), tree.directory.path());
    tree.setAll(tree.app, settings);
    // The value reads -x;;-y\;z. It is split at semicolons, the empty part is dropped and the
    // escaped semicolon is kept, which gives the two arguments -x and -y;z.
    tree.set(tree.app, QStringLiteral("arm_additional_mkld_options"), QStringLiteral("-x;;-y\\;z"));
    tree.system->linkerSymbols = symbols;

    FailingBuilder builder;
    const QString script = scriptStep(tree, builder);
    // The script takes its name from the output, so P.elf gives P.ld in the intermediate
    // directory.
    QCOMPARE(script, tree.path(QStringLiteral("obj/P.ld")));
    QCOMPARE(builder.commands.size(), 1);
    const QStringList expected = QStringList{"/studio/bin/mkld", "-target", "macos"} + options
                                 + QStringList{script, "-x", "-y;z"};
    QCOMPARE(builder.commands.first().arguments, expected);
    // mkld runs in the project directory, against which relative names in its options are
    // resolved.
    QCOMPARE(builder.commands.first().workingDirectory, tree.directory.path());
    QCOMPARE(builder.commands.first().outputFile, script);
    QCOMPARE(builder.log.first(), QStringLiteral("begin Generating linker script 'P.ld' [Common] 0 P"));
    QCOMPARE(builder.log.last(), QStringLiteral("end [Common] P"));
    // The step made the directory itself, as nothing in this test did and mkld has to write into
    // it.
    QVERIFY(QFileInfo(tree.path(QStringLiteral("obj"))).isDir());
}

void tst_LinkerScript::upToDate_data()
{
    // The script's time minus the map's: 60 means the map is a minute older, -60 that it is a
    // minute newer.
    QTest::addColumn<int>("mapAge");     // seconds before the script
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("changed"); // a property changed after the script
    QTest::addColumn<bool>("generated");

    QTest::newRow("older map, nothing changed") << 60 << 0 << QString() << false;
    // Equal times count as out of date, so a script is kept only if it is strictly newer than the
    // map.
    QTest::newRow("map as old as the script") << 0 << 0 << QString() << true;
    QTest::newRow("map newer than the script") << -60 << 0 << QString() << true;
    QTest::newRow("rebuild") << 60 << int(BuildFlag::Rebuild) << QString() << true;
    // The file times alone would keep the script here. The changed property by itself has to be
    // enough to make a new one.
    QTest::newRow("scanf option changed") << 60 << 0 << "linker_scanf_fp_enabled" << true;
    QTest::newRow("printf option changed") << 60 << 0 << "linker_printf_wchar_enabled" << true;
    QTest::newRow("fill pattern changed") << 60 << 0 << "arm_linker_script_generator_default_fill_pattern" << true;
    QTest::newRow("memory map macros changed") << 60 << 0 << "linker_memory_map_macros" << true;
    // With a memory map the segment list is not read.
    QTest::newRow("segments changed") << 60 << 0 << "linker_section_placements_segments" << false;
}

void tst_LinkerScript::upToDate()
{
    QFETCH(int, mapAge);
    QFETCH(int, flags);
    QFETCH(QString, changed);
    QFETCH(bool, generated);

    LinkTree tree;
    tree.system->setTrackChanges(true);
    // An hour in the past, so a property changed during the test is later than the script, and a
    // map a minute newer than the script still does not lie in the future.
    const QDateTime scriptTime = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(tree.writeFile(QStringLiteral("map.xml"), "<Root/>", scriptTime.addSecs(-mapAge)));
    QVERIFY(tree.writeFile(QStringLiteral("obj/P.ld"), "/* old */", scriptTime));
    tree.set(tree.app, QStringLiteral("linker_memory_map_file"), tree.path(QStringLiteral("map.xml")));
    // Uses setPropertyValue() because that counts as an edit. The map file is put in with
    // tree.set() after the script's time, and the first row still expects the script to be kept.
    // The new value itself does not matter.
    if (!changed.isEmpty())
        tree.system->setPropertyValue(tree.app, tree.system->findPropertyClass(changed), common,
                                      QStringLiteral("changed"));

    FailingBuilder builder;
    // The path is the same whether the script was made again or kept, so only the builder's record
    // tells the two apart.
    QCOMPARE(scriptStep(tree, builder, flags), tree.path(QStringLiteral("obj/P.ld")));
    if (generated) {
        QCOMPARE(builder.commands.size(), 1);
        QCOMPARE(builder.log.first(), QStringLiteral("begin Generating linker script 'P.ld' [Common] 0 P"));
    } else {
        // A script that is kept leaves no trace at all, not even a begin line.
        QCOMPARE(builder.log, QStringList());
    }
}

// Recorded steps create no directory, yet name the script where it goes.
void tst_LinkerScript::recordOnly()
{
    LinkTree tree;
    tree.set(tree.app, QStringLiteral("linker_section_placements_segments"), segments);
    FailingBuilder builder;
    // With this flag the command is still handed to the builder and the path is still returned,
    // but obj is not created, unlike in command().
    QCOMPARE(scriptStep(tree, builder, BuildFlag::CreateBuildDirectories), tree.path(QStringLiteral("obj/P.ld")));
    QVERIFY(!QFileInfo::exists(tree.path(QStringLiteral("obj"))));
    QCOMPARE(builder.commands.size(), 1);
}

void tst_LinkerScript::nothingToMakeOneFrom()
{
    LinkTree tree;
    FailingBuilder builder;
    // The empty answer tells the caller there is no script. The error is logged between a begin
    // and an end line, and the exact comparison also rules out a mkld run.
    QCOMPARE(scriptStep(tree, builder), QString());
    QCOMPARE(builder.log, (QStringList{"begin Checking Linker Control Files [Common] 0 P",
                                       "error no linker script, memory map file or memory segments specified",
                                       "end [Common] P"}));
}

// A memory map named but missing: the segments are used, and an edit of
// them after the script was made makes a new script.
void tst_LinkerScript::missingMemoryMapUsesSegments()
{
    LinkTree tree;
    tree.system->setTrackChanges(true);
    tree.set(tree.app, QStringLiteral("linker_memory_map_file"), QStringLiteral("missing.xml"));
    tree.set(tree.app, QStringLiteral("linker_section_placements_segments"), segments);
    // An hour old, so the edit made further down is clearly later than the script.
    QVERIFY(tree.writeFile(QStringLiteral("obj/P.ld"), "/* old */", QDateTime::currentDateTime().addSecs(-3600)));

    // The first call sets the baseline: segments put in with tree.set() are no edit, so the old
    // script is kept and only the warning about the map is logged.
    FailingBuilder unchanged;
    QCOMPARE(scriptStep(tree, unchanged), tree.path(QStringLiteral("obj/P.ld")));
    QCOMPARE(unchanged.entries(QStringLiteral("run")), QStringList());
    QCOMPARE(unchanged.entries(QStringLiteral("warning")), QStringList{"Memory map file 'missing.xml' does not exist."});

    const QString edited = QStringLiteral("FLASH RX 0x0 0x10000;RAM RW 0x20000000 0x8000");
    tree.system->setPropertyValue(tree.app, tree.system->findPropertyClass(QStringLiteral("linker_section_placements_segments")),
                                  common, edited);
    // A fresh builder, so that its records hold the second call only.
    FailingBuilder builder;
    QCOMPARE(scriptStep(tree, builder), tree.path(QStringLiteral("obj/P.ld")));
    QCOMPARE(builder.commands.size(), 1);
    const QStringList arguments = builder.commands.first().arguments;
    // Positions 0 to 2 are mkld, -target and macos, so the two entries from 3 on are the input
    // option and its value. They must hold the edited segments, not the first ones.
    QCOMPARE(arguments.mid(3, 2), (QStringList{"-memory-map-segments", edited}));
    QVERIFY(!arguments.contains(QStringLiteral("-memory-map-file")));
}

void tst_LinkerScript::generatorFails()
{
    LinkTree tree;
    tree.set(tree.app, QStringLiteral("linker_section_placements_segments"), segments);
    FailingBuilder builder;
    builder.failingPrograms = {QStringLiteral("/studio/bin/mkld")};
    // A failed mkld gives the same empty answer as having no input, although the script's path was
    // known, so the caller cannot link with a script that was not made. The step still closes its
    // log with an end line.
    QCOMPARE(scriptStep(tree, builder), QString());
    QCOMPARE(builder.log.last(), QStringLiteral("end [Common] P"));
}

QTEST_GUILESS_MAIN(tst_LinkerScript)
#include "tst_linkerscript.moc"
