// Map files, memory segments, unity folders, debug project names, version
// defines and the printf/scanf library variants.

#include "standardtree.h"
#include "tests/project/recordingbuilder.h"

#include "project/builder.h"
#include "project/propertyclass.h"
#include "support/memoryrange.h"
#include "support/productidentity.h"

#include <QTest>

namespace {

// Checks the answers the standard project system gives about single project elements: map files,
// memory segments, unity folders, first files by type, registered properties, library variants and
// tool macros. Each test builds its own StandardTree, sets properties on an "App" project, puts
// its question to `tree.system`, mostly for the configuration below, and compares the answer.
// Table-driven tests come in pairs: the `_data` function fills the rows and the function of the
// same name runs once per row. Memory ranges are first copied into plain Segment values, so that
// whole lists can be compared and printed on failure.
const QString common = QStringLiteral("Common");

using Settings = QList<QPair<QString, QString>>;

// An executable project "App" with the settings in "Common".
ProjectElement *executableWith(StandardTree &tree, const Settings &settings)
{
    // The settings are applied in list order, on top of whatever the tree gives a new executable
    // project. An empty list therefore tests the defaults.
    ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
    for (const auto &[key, value] : settings)
        tree.set(project, key, value);
    return project;
}

// The four values of a memory range as plain data. Equality takes in all of them, which lets
// QCOMPARE check whole lists at once.
struct Segment
{
    quint64 low;
    // The last address inside the segment, not the one after it: 0x8000 bytes from 0x20000000 end
    // at 0x20007FFF.
    quint64 high;
    // In the rows below, segments written as text give 1 for R or RX and 0 for RW or RWX. The
    // values 2 and 3 are expected only from the memory map file.
    int access;
    QByteArray name;
    bool operator==(const Segment &other) const
    {
        return low == other.low && high == other.high && access == other.access && name == other.name;
    }
};

QList<Segment> segmentsOf(const MemoryRangeList &list)
{
    // The order of the ranges is kept, so a comparison also fails when the right segments come in
    // the wrong order.
    QList<Segment> segments;
    for (const MemoryRange &range : list)
        segments.append({range.low(), range.high(), range.access(), range.name()});
    return segments;
}


// Qt Test finds this through the segment's namespace.
char *toString(const Segment &segment)
{
    // Qt Test frees the returned text with delete[], so it has to be a copy made by qstrdup; the
    // temporary byte array dies at the end of this statement. Addresses print in unpadded
    // hexadecimal, for example "FLASH 0x8000000-0x800ffff access 1".
    return qstrdup(QStringLiteral("%1 0x%2-0x%3 access %4")
                       .arg(QString::fromUtf8(segment.name))
                       .arg(segment.low, 0, 16)
                       .arg(segment.high, 0, 16)
                       .arg(segment.access)
                       .toUtf8()
                       .constData());
}

} // namespace

// Needed for the test column that carries a list of segments. The macro specialises a Qt template,
// so it has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Segment)

class ElementQueriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapFilePath_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("expected");
        // For rows that expect false this is the text the test puts in beforehand, which shows
        // that the output argument was left alone.
        QTest::addColumn<QString>("mapFile");

        QTest::newRow("default map file") << Settings() << "/w/App/bin/app.elf" << true << "/w/App/bin/app.map";
        // Only the text after the last dot is replaced, so "app.v1.elf" becomes "app.v1.map" and
        // not "app.map".
        QTest::newRow("last suffix only") << Settings() << "/w/App/bin/app.v1.elf" << true
                                          << "/w/App/bin/app.v1.map";
        // Without a suffix to replace, ".map" is appended.
        QTest::newRow("no suffix") << Settings() << "/w/App/bin/app" << true << "/w/App/bin/app.map";
        // A name set by the property has its macros expanded but is otherwise returned as given:
        // "App.map" does not take on the directory of the output file.
        QTest::newRow("named") << Settings{{"linker_map_file_name", "$(ProjectName).map"}} << "/w/App/bin/app.elf"
                               << true << "App.map";
        QTest::newRow("off") << Settings{{"linker_map_file", "No"}} << "/w/App/bin/app.elf" << false << "unchanged";
        // The comparison with "Yes" is case-sensitive, so "yes" turns the map file off just as
        // "No" does.
        QTest::newRow("not exactly Yes") << Settings{{"linker_map_file", "yes"}} << "/w/App/bin/app.elf" << false
                                         << "unchanged";
    }

    void mapFilePath()
    {
        QFETCH(Settings, settings);
        QFETCH(QString, output);
        QFETCH(bool, expected);
        QFETCH(QString, mapFile);
        StandardTree tree;
        ProjectElement *project = executableWith(tree, settings);
        // A value no row would produce by itself, so that a call that returns false yet writes its
        // answer is caught.
        QString answer = QStringLiteral("unchanged");
        QCOMPARE(tree.system.mapFilePath(project, common, output, answer), expected);
        QCOMPARE(answer, mapFile);
    }

    void executableMapFileName()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        // No output path is passed to this query, so it has to start from this property. The
        // relative "out/app.elf" is resolved against the project directory /w/App, and then its
        // suffix is changed.
        tree.set(project, QStringLiteral("build_output_file_name"), QStringLiteral("out/app.elf"));
        QString mapFile;
        QVERIFY(tree.system.executableMapFileName(project, common, mapFile));
        QCOMPARE(mapFile, QStringLiteral("/w/App/out/app.map"));
    }

    void memorySegments_data()
    {
        QTest::addColumn<QString>("value");
        // Whether the property describes segments at all, not whether one could be read. Only the
        // empty text gives false; rows whose entries are all dropped still expect true with an
        // empty list.
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QList<Segment>>("segments");

        QTest::newRow("none") << "" << false << QList<Segment>();
        // Entries are separated by semicolons and hold name, access, start and size. The end is
        // start + size - 1: 0x08000000 + 0x00010000 - 1 = 0x0800FFFF.
        QTest::newRow("flash and ram")
            << "FLASH RX 0x08000000 0x00010000;RAM RW 0x20000000 0x8000" << true
            << QList<Segment>{{0x08000000, 0x0800FFFF, 1, "FLASH"}, {0x20000000, 0x20007FFF, 0, "RAM"}};
        // Numbers without a prefix are decimal, so size 4096 from 0 ends at 4095. RWX counts as
        // read-write although it contains both R and X.
        QTest::newRow("read-only R, other words read-write")
            << "ROM R 0 4096;IO RWX 0x40000000 16" << true
            << QList<Segment>{{0, 4095, 1, "ROM"}, {0x40000000, 0x4000000F, 0, "IO"}};
        // A leading zero means octal, as in C: 010 is 8, so eight bytes from 8 end at 15. Several
        // blanks in a row separate words like a single one.
        QTest::newRow("octal and runs of blanks") << "A  RX   010    010" << true << QList<Segment>{{8, 15, 1, "A"}};
        QTest::newRow("three words ignored") << "FLASH RX 0x08000000" << true << QList<Segment>();
        // A segment of no bytes has no last address and is dropped, while the entry after it is
        // still read: 16 + 16 - 1 = 31.
        QTest::newRow("size zero ignored") << "FLASH RX 0x08000000 0;RAM RW 16 16" << true
                                           << QList<Segment>{{16, 31, 0, "RAM"}};
        // The word "size" reads as 0, and the entry is then dropped like any other of size zero.
        // The result is still true.
        QTest::newRow("not a number reads zero") << "X RW 0x10 size" << true << QList<Segment>();
        // The property text is `A\;B RW 0 2`. The backslash keeps the semicolon from ending the
        // entry and does not itself become part of the name.
        QTest::newRow("escaped separator") << "A\\;B RW 0 2" << true << QList<Segment>{{0, 1, 0, "A;B"}};
    }

    void memorySegments()
    {
        QFETCH(QString, value);
        QFETCH(bool, expected);
        QFETCH(QList<Segment>, segments);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        tree.set(project, QStringLiteral("linker_section_placements_segments"), value);
        MemoryRangeList list;
        QCOMPARE(tree.system.memorySegments(project, common, false, list), expected);
        // Compared in the false case too, where the list has to stay empty.
        QCOMPARE(segmentsOf(list), segments);
    }

    void memoryMapSegments()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        // TESSARY_TEST_DATA has to be defined by the build as a string literal, since it is joined
        // to the path at compile time.
        tree.set(project, QStringLiteral("linker_memory_map_file"), QStringLiteral(TESSARY_TEST_DATA "/maps/board.xml"));
        // The macro reaches the map's RAM entry: the expected range 0x20000000 to 0x20007FFF is
        // 0x8000 bytes long, so the digits count as hexadecimal there.
        tree.set(project, QStringLiteral("linker_memory_map_macros"), QStringLiteral("RAM_SIZE=8000"));
        // The map wins over the written segments.
        tree.set(project, QStringLiteral("linker_section_placements_segments"), QStringLiteral("X RW 0 16"));
        MemoryRangeList list;
        QVERIFY(tree.system.memorySegments(project, common, false, list));
        // These four ranges come from the map file. The segment X set above must not appear among
        // them, neither instead of them nor in addition.
        QCOMPARE(segmentsOf(list), (QList<Segment>{{0x08000000, 0x0800FFFF, 1, "FLASH"},
                                                   {0x20000000, 0x20007FFF, 0, "RAM"},
                                                   {0x40000000, 0x4000000F, 2, "MAILBOX"},
                                                   {0x50000000, 0x5000000F, 3, "HOLE"}}));
    }

    void memoryMapFileElementAndFallback()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        // The map is now a file of the project, with no property naming it. The lookup has to find
        // it among the project's elements.
        ProjectElement *map = tree.file(project, QStringLiteral(TESSARY_TEST_DATA "/maps/board.xml"));
        tree.set(project, QStringLiteral("linker_memory_map_macros"), QStringLiteral("RAM_SIZE=10"));
        QString path;
        // The last argument is the builder that receives messages; a null one is allowed and the
        // search then runs without reporting.
        QVERIFY(tree.system.locateMemoryMapFile(project, common, path, nullptr));
        QCOMPARE(path, QStringLiteral(TESSARY_TEST_DATA "/maps/board.xml"));
        MemoryRangeList list;
        QVERIFY(tree.system.memorySegments(project, common, false, list));
        // Only the count is compared, as the contents are covered by the previous test and the RAM
        // size differs here.
        QCOMPARE(list.count(), 4);

        // Excluded, the map file element no longer counts; a named map that
        // does not exist falls back to the written segments.
        tree.set(map, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
        tree.set(project, QStringLiteral("linker_memory_map_file"), QStringLiteral("$(ProjectDir)/missing.xml"));
        tree.set(project, QStringLiteral("linker_section_placements_segments"), QStringLiteral("X RW 0 16"));
        QVERIFY(!tree.system.locateMemoryMapFile(project, common, path, nullptr));
        // A new list, so that the four ranges of the first query cannot mix with the fallback's
        // single one.
        MemoryRangeList fallback;
        QVERIFY(tree.system.memorySegments(project, common, false, fallback));
        QCOMPARE(segmentsOf(fallback), (QList<Segment>{{0, 15, 0, "X"}}));
    }

    void missingMemoryMapIsReportedAsWritten()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        tree.set(project, QStringLiteral("linker_memory_map_file"), QStringLiteral("$(ProjectDir)/board.xml"));
        RecordingBuilder builder;
        QString path;
        QVERIFY(!tree.system.locateMemoryMapFile(project, common, path, &builder));
        // The warning quotes the name as the user wrote it, with $(ProjectDir) unexpanded. The
        // begin and end entries enclose it even though the search fails.
        QCOMPARE(builder.log, (QStringList{"begin Locating Memory Map File [Common] 0 App",
                                           "warning Memory map file '$(ProjectDir)/board.xml' does not exist.",
                                           "end [Common] App"}));
        // With an empty name no map was asked for, so there is nothing to warn about. The result
        // is still false, but not even the begin and end entries are logged; the separate builder
        // makes that visible.
        RecordingBuilder silent;
        tree.set(project, QStringLiteral("linker_memory_map_file"), QString());
        QVERIFY(!tree.system.locateMemoryMapFile(project, common, path, &silent));
        QVERIFY(silent.log.isEmpty());
    }

    void unityBuildFolder()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Unity"));
        ProjectElement *plain = tree.add(project, QStringLiteral("folder"), QStringLiteral("Plain"));
        tree.set(folder, QStringLiteral("unity_build_file_name"), QStringLiteral("unity.c"));
        QVERIFY(tree.system.isUnityBuildFolder(folder, common, 0));
        // With one file name set, the folder is a unity folder for 0 but not for 1.
        QVERIFY(!tree.system.isUnityBuildFolder(folder, common, 1));
        QVERIFY(!tree.system.isUnityBuildFolder(plain, common, 0));
        // The project itself is not a folder, so it is refused like the folder without the
        // property.
        QVERIFY(!tree.system.isUnityBuildFolder(project, common, 0));
    }

    // A build remembers each project's first file of every type from one
    // walk: its answers are the walk's, per project, and a later build
    // walks again.
    void findBuildFileOfType_data()
    {
        QTest::addColumn<bool>("building");
        // Both rows run the same checks with the same expected answers, so remembering during a
        // build may not change any result.
        QTest::newRow("outside a build") << false;
        QTest::newRow("while building") << true;
    }

    void findBuildFileOfType()
    {
        QFETCH(bool, building);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
        // A comment node stands before the files, so the walk also has to cope with children that
        // are not files.
        tree.comment(folder);
        // The excluded file comes before b.s. If the exclusion were ignored, this one would be
        // found as the first assembly file.
        ProjectElement *excluded = tree.file(folder, QStringLiteral("a.s"));
        tree.set(excluded, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
        ProjectElement *assembly = tree.file(folder, QStringLiteral("b.s"));
        ProjectElement *cpp = tree.file(project, QStringLiteral("c.cpp"));
        ProjectElement *other = tree.project(QStringLiteral("Lib"), QStringLiteral("Library"));
        ProjectElement *otherAssembly = tree.file(other, QStringLiteral("d.s"));
        const auto find = [&](ProjectElement *element, const char *type) {
            return tree.system.findBuildFileOfType(element, common, QLatin1String(type));
        };
        tree.system.setBuilding(building);
        QCOMPARE(find(project, "C++"), cpp);
        QCOMPARE(find(project, "Assembly"), assembly);
        // Asked about a file instead of a project, the query answers with that file when its type
        // fits.
        QCOMPARE(find(assembly, "Assembly"), assembly);
        QVERIFY(!find(project, "C"));
        // Asked after App's files were already looked up, this fails if the remembered answers of
        // one project are used for another. The repeated query for App below checks the opposite
        // direction.
        QCOMPARE(find(other, "Assembly"), otherAssembly);
        QVERIFY(!find(other, "C++"));
        QCOMPARE(find(project, "Assembly"), assembly);

        tree.set(excluded, QStringLiteral("build_exclude_from_build"), QStringLiteral("No"));
        // Leaving and re-entering the build is what discards the remembered answers. Without this
        // pair, the "while building" row could still get b.s although a.s is now included and
        // comes first.
        tree.system.setBuilding(false);
        tree.system.setBuilding(building);
        QCOMPARE(find(project, "Assembly"), excluded);
        tree.system.setBuilding(false);
    }

    void debugProjectName()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        // The name is the project's and the configuration's joined by an underscore.
        QCOMPARE(tree.system.debugProjectName(project, QStringLiteral("Debug")), QStringLiteral("App_Debug"));
    }

    void registeredPropertyNames()
    {
        StandardTree tree;
        PropertyClass privateOption(QStringLiteral("target_speed"), PropertyClass::String, QStringLiteral("Debugging"),
                                    QStringLiteral("Target"), QStringLiteral("Speed"), QStringLiteral("Speed."),
                                    QString(), 0);
        PropertyClass publicOption(QStringLiteral("target_reset"), PropertyClass::String, QStringLiteral("Debugging"),
                                   QStringLiteral("Target"), QStringLiteral("Reset"), QStringLiteral("Reset."),
                                   QString(), 0);
        // The two options differ only in names and texts and in this second argument. Registered
        // with true, the name counts as a registered property name; with false it does not.
        tree.system.registerProperty(&privateOption, true, 0);
        tree.system.registerProperty(&publicOption, false, 0);
        QCOMPARE(tree.system.findPropertyClass(QStringLiteral("target_speed")), &privateOption);
        QVERIFY(tree.system.isRegisteredPropertyName(QStringLiteral("target_speed")));
        QVERIFY(!tree.system.isRegisteredPropertyName(QStringLiteral("target_reset")));
        // A property the system already knows is not a registered name in this sense.
        QVERIFY(!tree.system.isRegisteredPropertyName(QStringLiteral("linker_map_file")));

        // Only the extras that may stand alone, in the order of registration;
        // the Properties window takes the list over.
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        auto registered = tree.system.registeredPropertyValues(project, QStringLiteral("Target"));
        QVERIFY(registered);
        QVERIFY(registered->isOwnedByViewer());
        // Both options belong to the group "Target" asked for, yet only the one registered with
        // true is listed.
        QCOMPARE(registered->size(), 1);
        QCOMPARE(registered->first()->propertyClass(), &privateOption);
        QVERIFY(tree.system.propertyValues(project, QStringLiteral("Common"))->isOwnedByViewer());
    }

    void versionDefines()
    {
        StandardTree tree;
        QStringList arguments{QStringLiteral("-c")};
        tree.system.addVersionDefines(arguments);
        // The defines are appended after the arguments already there, in the order major, minor,
        // revision. Each number is cut to its low eight bits, so 257 would be passed as 1.
        QCOMPARE(arguments,
                 (QStringList{"-c", QStringLiteral("-D__TESSARY_MAJOR_VERSION=%1").arg(productMajorVersion() & 0xFF),
                              QStringLiteral("-D__TESSARY_MINOR_VERSION=%1").arg(productMinorVersion() & 0xFF),
                              QStringLiteral("-D__TESSARY_REVISION=%1").arg(productPatchVersion() & 0xFF)}));
    }

    void printfVariant_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("expected");
        // The expected name is put together from parts: a floating-point prefix, the integer
        // level, then "_nwp" without width and precision and "_wchar" with wide characters. By
        // default floating point is on and the level is long long.
        QTest::newRow("defaults") << Settings() << "float_long_long";
        QTest::newRow("integer only, no width, wide")
            << Settings{{"linker_printf_fp_enabled", "No"},
                        {"linker_printf_fmt_level", "int"},
                        {"linker_printf_width_precision_supported", "No"},
                        {"linker_printf_wchar_enabled", "Yes"}}
            << "int_nwp_wchar";
        // With floating point off the prefix disappears and the default level remains.
        QTest::newRow("long long integers") << Settings{{"linker_printf_fp_enabled", "No"}} << "long_long";
        QTest::newRow("float, long") << Settings{{"linker_printf_fp_enabled", "Float"},
                                                {"linker_printf_fmt_level", "long"}}
                                     << "short_float_long";
        QTest::newRow("float, long long") << Settings{{"linker_printf_fp_enabled", "Float"}}
                                          << "short_float_long_long";
        // "Yes" selects the same "float" prefix as the default. The level int is raised to long
        // here, so the result is "float_long" and not "float_int".
        QTest::newRow("Yes as double") << Settings{{"linker_printf_fp_enabled", "Yes"},
                                                   {"linker_printf_fmt_level", "int"}}
                                       << "float_long";
        // A level outside the known ones adds no text, which leaves an empty name when nothing
        // else applies.
        QTest::newRow("unknown level") << Settings{{"linker_printf_fp_enabled", "No"},
                                                   {"linker_printf_fmt_level", "short"}}
                                       << "";
        // The suffix is added independently of the level, so an unknown level still yields "_nwp".
        QTest::newRow("unknown level without width")
            << Settings{{"linker_printf_fp_enabled", "No"},
                        {"linker_printf_fmt_level", "short"},
                        {"linker_printf_width_precision_supported", "No"}}
            << "_nwp";
    }

    void printfVariant()
    {
        QFETCH(Settings, settings);
        QFETCH(QString, expected);
        StandardTree tree;
        ProjectElement *project = executableWith(tree, settings);
        QCOMPARE(tree.system.printfLibraryVariant(project, common), expected);
    }

    void scanfVariant_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("expected");
        // The suffix "_cc" stands for character group matching, which is on by default.
        QTest::newRow("defaults") << Settings() << "float_long_long_cc";
        QTest::newRow("float long") << Settings{{"linker_scanf_fmt_level", "long"}} << "float_long_cc";
        // With floating point and group matching both off, only the level is left.
        QTest::newRow("integers, no classes")
            << Settings{{"linker_scanf_fp_enabled", "No"},
                        {"linker_scanf_fmt_level", "int"},
                        {"linker_scanf_character_group_matching_enabled", "No"}}
            << "int";
        QTest::newRow("long long integers") << Settings{{"linker_scanf_fp_enabled", "No"}} << "long_long_cc";
    }

    void scanfVariant()
    {
        QFETCH(Settings, settings);
        QFETCH(QString, expected);
        StandardTree tree;
        ProjectElement *project = executableWith(tree, settings);
        QCOMPARE(tree.system.scanfLibraryVariant(project, common), expected);
    }

    void toolMacros()
    {
        // The second argument is the studio directory, under which the tools and libraries are
        // expected.
        StandardTree tree(QString(), QStringLiteral("/opt/studio"));
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        // A macro the map already holds is kept: CC stays "/my/cc" while the macros it lacks are
        // filled in.
        MacroMap macros{{QStringLiteral("CC"), QStringLiteral("/my/cc")}};
        tree.system.addToolMacros(project, common, macros);
        QCOMPARE(macros.value(QStringLiteral("CC")), QStringLiteral("/my/cc"));
        // Only the beginning is compared, because an executable suffix may follow the tool's name.
        // The library directory below has none and is compared whole.
        QVERIFY(macros.value(QStringLiteral("CCPP")).startsWith(QLatin1String("/opt/studio/bin/cc++")));
        QVERIFY(macros.value(QStringLiteral("CLANGTIDY")).startsWith(QLatin1String("/opt/studio/llvm/bin/clang-tidy")));
        QCOMPARE(macros.value(QStringLiteral("LinkLibraries")), QStringLiteral("/opt/studio/lib"));
    }

    // The tool macros of fixed texts follow the macros they refer to from one
    // call to the next: the map's own StudioDir or HostEXE, a global macro
    // set in between, and a global value that refers to a macro of the map.
    void toolMacrosFollowChanges_data()
    {
        QTest::addColumn<MacroMap>("map");
        QTest::addColumn<MacroMap>("globals");
        QTest::addColumn<QString>("compiler");

        QTest::newRow("nothing changed") << MacroMap() << MacroMap() << "/opt/studio/bin/cc";
        QTest::newRow("the map's studio directory")
            << MacroMap{{"StudioDir", "/mine"}} << MacroMap() << "/mine/bin/cc";
        QTest::newRow("the map's executable suffix")
            << MacroMap{{"HostEXE", ".x"}} << MacroMap() << "/opt/studio/bin/cc.x";
        QTest::newRow("a global studio directory") << MacroMap() << MacroMap{{"StudioDir", "/global"}}
                                                   << "/global/bin/cc";
        // The expansion takes two steps across both sources: the global StudioDir "$(Root)/s"
        // becomes "/r/s" through the map's Root, and the compiler is then "/r/s/bin/cc".
        QTest::newRow("a global value that refers to the map")
            << MacroMap{{"Root", "/r"}} << MacroMap{{"StudioDir", "$(Root)/s"}} << "/r/s/bin/cc";
    }

    void toolMacrosFollowChanges()
    {
        QFETCH(MacroMap, map);
        QFETCH(MacroMap, globals);
        QFETCH(QString, compiler);
        StandardTree tree(QString(), QStringLiteral("/opt/studio"));
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        // The first call, with an empty map, gives the system a chance to keep the expanded texts.
        // Only after it can the second call show whether a stale text is used again.
        MacroMap first;
        tree.system.addToolMacros(project, common, first);
        QCOMPARE(first.value(QStringLiteral("CC")), QStringLiteral("/opt/studio/bin/cc"));
        // The globals have to be set between the two calls; set before the first, they would not
        // test a change. In rows without globals the loop does nothing, and only the map differs.
        for (auto it = globals.cbegin(); it != globals.cend(); ++it)
            tree.macros.setGlobalMacro(it.key(), it.value());
        tree.system.addToolMacros(project, common, map);
        QCOMPARE(map.value(QStringLiteral("CC")), compiler);
    }
};

// Runs the tests with a core application, without a GUI. The moc output is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ElementQueriesTest)
#include "tst_elementqueries.moc"
