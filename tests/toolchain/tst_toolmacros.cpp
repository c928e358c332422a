// The tool chain's tool macros: the paths of its programs, built from the
// tool directory, the installation directory and the host's suffixes, added
// only where nothing (the user, the installation, the standard project
// system or the platform part) has named the program already.

#include "toolchainfixture.h"

#include "projectsystems/toolchain/toolchaintoolmacros.h"

#include <QTest>

using Pairs = QList<QPair<QString, QString>>;

namespace {

// The order here is the order in which toolEntries lists what it finds, and the expected lists are
// compared element by element, so they have to follow it too. A name missing from this list stays
// invisible to toolEntries: RANLIB and LibExt, for instance, have to be checked on their own.
const QStringList toolMacroNames = {"AR",      "AS",      "CC1",   "CLANG", "CC1PLUS", "LIBLTO",   "LD",
                                    "LTO1",    "OBJCOPY", "OBJDUMP", "STRIP", "GCC",     "GPLUSPLUS"};

// Picks the tool macros out of a map that may hold other entries, in the fixed order of
// toolMacroNames, so that one QCOMPARE covers values and absences together.
Pairs toolEntries(const MacroMap &macros)
{
    Pairs entries;
    // The test is contains() and not a non-empty value: a macro set to an empty string would still
    // show up as an entry, while an absent one leaves no entry at all.
    for (const QString &name : toolMacroNames)
        if (macros.contains(name))
            entries.append({name, macros.value(name)});
    return entries;
}

} // namespace

// The first two tests call addToolchainToolPaths directly with a hand-made macro table; the other
// three go through the project system's addToolMacros, where a recorder supplies the platform's
// macros. Between them they pin the precedence: an entry already in the map, a global or system
// macro, or a platform entry each keeps the default path from being added.
class tst_ToolMacros : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before toolPaths and pairs the two by the _data ending, so renaming one
    // means renaming the other.
    void toolPaths_data();
    void toolPaths();
    void definedNamesWin();
    void throughTheProjectSystem();
    void platformEntriesWin();
    void externalGcc();
};

// Each row gives the four inputs and the complete result, all thirteen names, so a path that is
// lost or put under the wrong directory fails its row.
void tst_ToolMacros::toolPaths_data()
{
    // QFETCH in toolPaths looks these columns up by name and type, and each row has to stream its
    // values in this order.
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("studio");
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("dll");
    QTest::addColumn<Pairs>("expected");

    // Nine programs come from the tool directory and four from the installation: CLANG and LIBLTO
    // from llvm/bin, GCC and GPLUSPLUS from bin. With an empty program suffix the names end bare,
    // while the library suffix still gives libLTO.so.
    QTest::newRow("linux host") << "/t/bin" << "/opt/s" << "" << ".so"
                                << Pairs{{"AR", "/t/bin/ar"},
                                         {"AS", "/t/bin/as"},
                                         {"CC1", "/t/bin/cc1"},
                                         {"CLANG", "/opt/s/llvm/bin/clang"},
                                         {"CC1PLUS", "/t/bin/cc1plus"},
                                         {"LIBLTO", "/opt/s/llvm/bin/libLTO.so"},
                                         {"LD", "/t/bin/ld"},
                                         {"LTO1", "/t/bin/lto1"},
                                         {"OBJCOPY", "/t/bin/objcopy"},
                                         {"OBJDUMP", "/t/bin/objdump"},
                                         {"STRIP", "/t/bin/strip"},
                                         {"GCC", "/opt/s/bin/cc"},
                                         {"GPLUSPLUS", "/opt/s/bin/cc++"}};
    // Tells the two suffixes apart: ".exe" goes on the twelve programs and ".dll" on LIBLTO alone.
    // The relative directories "T" and "S" come back as given, not turned into absolute paths.
    QTest::newRow("suffixed host") << "T" << "S" << ".exe" << ".dll"
                                   << Pairs{{"AR", "T/ar.exe"},
                                            {"AS", "T/as.exe"},
                                            {"CC1", "T/cc1.exe"},
                                            {"CLANG", "S/llvm/bin/clang.exe"},
                                            {"CC1PLUS", "T/cc1plus.exe"},
                                            {"LIBLTO", "S/llvm/bin/libLTO.dll"},
                                            {"LD", "T/ld.exe"},
                                            {"LTO1", "T/lto1.exe"},
                                            {"OBJCOPY", "T/objcopy.exe"},
                                            {"OBJDUMP", "T/objdump.exe"},
                                            {"STRIP", "T/strip.exe"},
                                            {"GCC", "S/bin/cc.exe"},
                                            {"GPLUSPLUS", "S/bin/cc++.exe"}};
    // An empty tool directory leaves the bare names; the installation's
    // programs are unaffected.
    QTest::newRow("empty directory") << "" << "/s" << "" << ".so"
                                     << Pairs{{"AR", "/ar"},
                                              {"AS", "/as"},
                                              {"CC1", "/cc1"},
                                              {"CLANG", "/s/llvm/bin/clang"},
                                              {"CC1PLUS", "/cc1plus"},
                                              {"LIBLTO", "/s/llvm/bin/libLTO.so"},
                                              {"LD", "/ld"},
                                              {"LTO1", "/lto1"},
                                              {"OBJCOPY", "/objcopy"},
                                              {"OBJDUMP", "/objdump"},
                                              {"STRIP", "/strip"},
                                              {"GCC", "/s/bin/cc"},
                                              {"GPLUSPLUS", "/s/bin/cc++"}};
}

// Runs once per row with a fresh table and map, so nothing is defined beforehand and no name is
// held back.
void tst_ToolMacros::toolPaths()
{
    QFETCH(QString, directory);
    QFETCH(QString, studio);
    QFETCH(QString, exe);
    QFETCH(QString, dll);
    QFETCH(Pairs, expected);

    MacroTable table;
    MacroMap macros;
    // The braces carry tool directory, installation directory, program suffix and library suffix,
    // in that order. The slash is put in between whatever the directory is: "T" gives "T/ar.exe",
    // and an empty one gives "/ar".
    addToolchainToolPaths(macros, table, {directory, studio, exe, dll});
    QCOMPARE(toolEntries(macros), expected);
    // toolEntries sees only the thirteen listed names, so the size is what catches an entry added
    // under some other name.
    QCOMPARE(macros.size(), expected.size());
}

// Covers the three places where a name can be taken beforehand: the global macros, the system
// macros and the map that is being filled.
void tst_ToolMacros::definedNamesWin()
{
    MacroTable table;
    table.setGlobalMacro(QStringLiteral("LD"), QStringLiteral("/usr/bin/ld.bfd"));
    table.setSystemMacro(QStringLiteral("STRIP"), QStringLiteral("/usr/bin/strip"));
    // AS is one of the tool names and must keep its value; LibExt is none of them and shows that
    // unrelated entries survive as well.
    MacroMap macros{{QStringLiteral("AS"), QStringLiteral("mine")}, {QStringLiteral("LibExt"), QStringLiteral("_x")}};
    addToolchainToolPaths(macros, table, {QStringLiteral("/t"), QStringLiteral("/s"), QString(), QStringLiteral(".so")});
    // Nothing replaced, nothing added under a global or system name.
    QCOMPARE(macros.value(QStringLiteral("AS")), QStringLiteral("mine"));
    QCOMPARE(macros.value(QStringLiteral("LibExt")), QStringLiteral("_x"));
    // Both names stay out of the map altogether: the default path is not added, and the table's
    // own value is not copied in either.
    QVERIFY(!macros.contains(QStringLiteral("LD")));
    QVERIFY(!macros.contains(QStringLiteral("STRIP")));
    // The other names still get their paths.
    QCOMPARE(macros.value(QStringLiteral("AR")), QStringLiteral("/t/ar"));
    QCOMPARE(macros.value(QStringLiteral("LTO1")), QStringLiteral("/t/lto1"));
    QCOMPARE(macros.value(QStringLiteral("GPLUSPLUS")), QStringLiteral("/s/bin/cc++"));
    // Two entries were there before the call. Of the thirteen tool names AS, LD and STRIP are
    // taken, which leaves ten to add, so twelve in all.
    QCOMPARE(macros.size(), 2 + 10);
}

// Runs the whole path with the default tool directory first, then with one set on the project.
void tst_ToolMacros::throughTheProjectSystem()
{
    ToolchainTree tree({{QStringLiteral("StudioDir"), QStringLiteral("/opt/studio")}});
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    auto &system = *tree.system;
    // The default tool directory names $(GCCTarget), which the platform defines.
    system.recorder.toolMacros = {{QStringLiteral("GCCTarget"), QStringLiteral("arm-none-eabi")}};
    MacroMap macros;
    // The platform's GCCTarget has to be known by the time the tool directory is expanded: the
    // paths expected below hold "arm-none-eabi" where the directory names the macro.
    system.addToolMacros(project, tree.configuration, macros);
    QCOMPARE(toolEntries(macros), (Pairs{{"AR", "/opt/studio/gcc/arm-none-eabi/bin/ar"},
                                         {"AS", "/opt/studio/gcc/arm-none-eabi/bin/as"},
                                         {"CC1", "/opt/studio/gcc/arm-none-eabi/bin/cc1"},
                                         {"CLANG", "/opt/studio/llvm/bin/clang"},
                                         {"CC1PLUS", "/opt/studio/gcc/arm-none-eabi/bin/cc1plus"},
                                         {"LIBLTO", "/opt/studio/llvm/bin/libLTO.so"},
                                         {"LD", "/opt/studio/gcc/arm-none-eabi/bin/ld"},
                                         {"LTO1", "/opt/studio/gcc/arm-none-eabi/bin/lto1"},
                                         {"OBJCOPY", "/opt/studio/gcc/arm-none-eabi/bin/objcopy"},
                                         {"OBJDUMP", "/opt/studio/gcc/arm-none-eabi/bin/objdump"},
                                         {"STRIP", "/opt/studio/gcc/arm-none-eabi/bin/strip"},
                                         {"GCC", "/opt/studio/bin/cc"},
                                         {"GPLUSPLUS", "/opt/studio/bin/cc++"}}));
    // Not on this path: no ranlib, no own tools, no library names.
    for (const char *name : {"RANLIB", "SASM", "SLINK", "LibExt", "LibArch", "LibEndianExt"})
        QVERIFY2(!macros.contains(QString::fromLatin1(name)), name);
    // The whole list is compared, so this also says that the platform was asked just once. It
    // stands before the second addToolMacros call, which is outside this count.
    QCOMPARE(system.recorder.calls, QStringList{"addToolMacros"});

    // A directory set on the project; a global LD suppresses only LD.
    tree.macros.setGlobalMacro(QStringLiteral("LD"), QStringLiteral("/usr/bin/ld"));
    // The project's value replaces the default directory but is still expanded: "/tc/$(GCCTarget)"
    // becomes "/tc/arm-none-eabi", and AR follows as "/tc/arm-none-eabi/ar".
    tree.set(project, QStringLiteral("build_toolchain_directory"), QStringLiteral("/tc/$(GCCTarget)"));
    // A new map is needed here. Names already present are kept, so reusing the first map would
    // leave its old paths and its LD in place.
    MacroMap second;
    system.addToolMacros(project, tree.configuration, second);
    QVERIFY(!second.contains(QStringLiteral("LD")));
    QCOMPARE(second.value(QStringLiteral("AR")), QStringLiteral("/tc/arm-none-eabi/ar"));
    // Thirteen names less the suppressed LD.
    QCOMPARE(toolEntries(second).size(), 12);
}

// The platform's entries and those the caller already had both outrank the default paths, while
// names that neither of them gives, such as CC1, are still filled in from the tool directory.
void tst_ToolMacros::platformEntriesWin()
{
    ToolchainTree tree({{QStringLiteral("StudioDir"), QStringLiteral("/s")}});
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    auto &system = *tree.system;
    tree.set(project, QStringLiteral("build_toolchain_directory"), QStringLiteral("/t"));
    system.recorder.toolMacros = {{QStringLiteral("LD"), QStringLiteral("/platform/ld")},
                                  {QStringLiteral("LibExt"), QStringLiteral("_v7em_t_le")},
                                  {QStringLiteral("CLANG"), QStringLiteral("/platform/clang")}};
    MacroMap macros{{QStringLiteral("AS"), QStringLiteral("/before/as")}};
    system.addToolMacros(project, tree.configuration, macros);
    QCOMPARE(macros.value(QStringLiteral("LD")), QStringLiteral("/platform/ld"));
    QCOMPARE(macros.value(QStringLiteral("CLANG")), QStringLiteral("/platform/clang"));
    QCOMPARE(macros.value(QStringLiteral("LibExt")), QStringLiteral("_v7em_t_le"));
    QCOMPARE(macros.value(QStringLiteral("AS")), QStringLiteral("/before/as"));
    QCOMPARE(macros.value(QStringLiteral("CC1")), QStringLiteral("/t/cc1"));
}

// With use_external_gcc set, the programs are named by directory and prefix, and the tool chain's
// own defaults stay out.
void tst_ToolMacros::externalGcc()
{
    ToolchainTree tree({{QStringLiteral("StudioDir"), QStringLiteral("/s")}});
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    // The prefix goes directly before the program name with nothing added, so its trailing hyphen
    // is part of the setting: "/ext/bin" and "arm-none-eabi-" give "/ext/bin/arm-none-eabi-ar".
    auto &system = *tree.system;
    tree.set(project, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    tree.set(project, QStringLiteral("build_toolchain_directory"), QStringLiteral("/ext/bin"));
    tree.set(project, QStringLiteral("gcc_prefix"), QStringLiteral("arm-none-eabi-"));
    system.recorder.toolMacros = {{QStringLiteral("LibExt"), QStringLiteral("_x")},
                                  {QStringLiteral("STRIP"), QStringLiteral("/platform/strip")}};
    MacroMap macros;
    system.addToolMacros(project, tree.configuration, macros);
    // The GCC project system's seven, built with the prefix; the platform
    // is asked after them and its entries stand.
    QCOMPARE(toolEntries(macros), (Pairs{{"AR", "/ext/bin/arm-none-eabi-ar"},
                                         {"OBJCOPY", "/ext/bin/arm-none-eabi-objcopy"},
                                         {"OBJDUMP", "/ext/bin/arm-none-eabi-objdump"},
                                         {"STRIP", "/platform/strip"},
                                         {"GCC", "/ext/bin/arm-none-eabi-gcc"},
                                         {"GPLUSPLUS", "/ext/bin/arm-none-eabi-g++"}}));
    // RANLIB is the seventh of the GCC names and lies outside toolMacroNames, so the list above
    // cannot show it.
    QCOMPARE(macros.value(QStringLiteral("RANLIB")), QStringLiteral("/ext/bin/arm-none-eabi-ranlib"));
    QCOMPARE(macros.value(QStringLiteral("LibExt")), QStringLiteral("_x"));
    QCOMPARE(system.recorder.calls, QStringList{"addToolMacros"});
}

// This main creates no application object, so a test added here must not rely on one, for example
// through an event loop.
QTEST_APPLESS_MAIN(tst_ToolMacros)

#include "tst_toolmacros.moc"
