// The ARM project system as a whole: construction and the defaults it
// gives, the core type completing architecture and instruction set,
// registered-property configurations, the import of secure-gateway linker
// options, the platform's identity answers, and a solution written and read
// back.

#include "armprojectsystemfixture.h"

#include "project/propertyclass.h"
#include "tests/project/solutiontreefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using P = ARMPlatformProjectSystem;

// Checks the ARM project system from the outside, by setting properties, options and paths on
// elements and comparing what the system or its ARM part then answers. The test slots build their
// own tree or project system and the class has no fields, so no result passes from one slot to the
// next. Most of the tables hold an input and the full expected output, so a slot fails on anything
// extra as well as on anything missing. The save test and the construction test build
// ARMProjectSystem directly instead of through ARMTree, because they control when the object is
// destroyed.
class tst_ARMProjectSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void constructionGivesTheARMDefaults();
    void platformWithoutElement();
    // Qt Test finds a table by the slot name plus _data and runs the slot once for each row.
    // Rename both together, or the QFETCH calls find no table.
    void coreTypeCompletes_data();
    void coreTypeCompletes();
    void otherPropertiesAreSetPlainly();
    void registeredPropertyConfiguration();
    void importLibraryOptions_data();
    void importLibraryOptions();
    void predefinedMacros_data();
    void predefinedMacros();
    void identityAnswers();
    void secureGatewayImportLibraryPath_data();
    void secureGatewayImportLibraryPath();
    void pathMigration_data();
    void pathMigration();
    void elementMigration();
    void savedSolutionReadsBackTheSameValues();
    void repeatedConstruction();
};

// The test sets none of these properties itself, so the values read from the project are what
// construction leaves in effect.
void tst_ARMProjectSystem::constructionGivesTheARMDefaults()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    // Compares identity, not content: the platform found for the project must be the very object
    // that part() returns. The cast gives both sides the same pointer type.
    QCOMPARE(tree.system->platform(project, tree.configuration), static_cast<PlatformProjectSystem *>(&tree.part()));
    QCOMPARE(tree.system->platformProperty()->defaultValue(), QStringLiteral("ARM"));
    QCOMPARE(tree.value(project, QStringLiteral("gcc_target")), QStringLiteral("arm-none-eabi"));
    QCOMPARE(tree.value(project, QStringLiteral("gcc_entry_point")), QStringLiteral("reset_handler"));
    QCOMPARE(tree.value(project, QStringLiteral("linker_keep_symbols")), QStringLiteral("_vectors"));
    QCOMPARE(tree.system->defaultPlatformName(project, tree.configuration), QStringLiteral("ARM"));
    QCOMPARE(tree.system->targetCode(project, tree.configuration), 8);
    // The ARM definitions are in the name table and their build macros in the set.
    QCOMPARE(tree.byKey(QStringLiteral("arm_core_type")), tree.definition(P::CoreType));
    // The cast only gives the pointer the type that contains() takes. The pointer is looked up,
    // and nothing is written through it.
    QVERIFY(tree.system->buildMacroDefinitions().contains(
        const_cast<MacroPropertyClass *>(tree.part().buildMacro(P::ArchMacro))));
}

// In the rows with a known core the starting architecture differs from the expected one, so a pass
// proves that it was written. That is why ARM7TDMI starts from v7M: its own result is v4T.
void tst_ARMProjectSystem::coreTypeCompletes_data()
{
    // The streamed values of a row must follow the column order here, while QFETCH looks a column
    // up by name and type.
    QTest::addColumn<QString>("previousArchitecture");
    QTest::addColumn<QString>("instructionSet");
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<QString>("completedInstructionSet");

    // None marks an instruction set that is still to be chosen. Here v4T and None become v7EM and
    // Thumb once the core is set.
    QTest::newRow("Cortex-M4") << "v4T" << "None" << "Cortex-M4" << "v7EM" << "Thumb";
    QTest::newRow("Cortex-A9") << "v4T" << "None" << "Cortex-A9" << "v7A" << "ARM";
    QTest::newRow("ARM7TDMI") << "v7M" << "None" << "ARM7TDMI" << "v4T" << "ARM";
    QTest::newRow("Cortex-M33") << "v4T" << "None" << "Cortex-M33" << "v8M_Mainline" << "Thumb";
    QTest::newRow("Cortex-M0+") << "v4T" << "None" << "Cortex-M0+" << "v6M" << "Thumb";
    QTest::newRow("Cortex-R5") << "v4T" << "None" << "Cortex-R5" << "v7R" << "ARM";
    // These two rows start from the set that the core would not pick itself: Cortex-A9 turns None
    // into ARM and Cortex-M4 turns None into Thumb. Both keep the earlier choice, yet the
    // architecture is replaced all the same.
    QTest::newRow("Thumb kept on A9") << "v4T" << "Thumb" << "Cortex-A9" << "v7A" << "Thumb";
    QTest::newRow("ARM kept on M4") << "v4T" << "ARM" << "Cortex-M4" << "v7EM" << "ARM";
    // A text that names no core keeps the architecture the project chose
    // (writing "unknownArchitecture" would leave it without one) and the
    // instruction set.
    QTest::newRow("unknown core") << "v7A" << "None" << "Frobnicator" << "v7A" << "None";
}

void tst_ARMProjectSystem::coreTypeCompletes()
{
    QFETCH(QString, previousArchitecture);
    QFETCH(QString, instructionSet);
    QFETCH(QString, core);
    QFETCH(QString, architecture);
    QFETCH(QString, completedInstructionSet);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    // The order matters: the core goes last because setting it triggers the completion. Written
    // after the core, these two values would simply replace the completed ones.
    tree.set(project, P::Architecture, previousArchitecture);
    tree.set(project, P::InstructionSet, instructionSet);
    tree.set(project, P::CoreType, core);
    // The core text is stored as given, even when it names no known core.
    QCOMPARE(tree.value(project, QStringLiteral("arm_core_type")), core);
    QCOMPARE(tree.value(project, QStringLiteral("arm_architecture")), architecture);
    QCOMPARE(tree.value(project, QStringLiteral("arm_instruction_set")), completedInstructionSet);
}

// Completion happens at the moment the core is set and does not bind later writes. Cortex-M4
// brings v7EM, then the explicit v6M and None replace what is there and stay, and the core is left
// alone.
void tst_ARMProjectSystem::otherPropertiesAreSetPlainly()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, P::CoreType, QStringLiteral("Cortex-M4"));
    tree.set(project, P::InstructionSet, QStringLiteral("None"));
    tree.set(project, P::Architecture, QStringLiteral("v6M"));
    QCOMPARE(tree.value(project, QStringLiteral("arm_architecture")), QStringLiteral("v6M"));
    QCOMPARE(tree.value(project, QStringLiteral("arm_instruction_set")), QStringLiteral("None"));
    QCOMPARE(tree.value(project, QStringLiteral("arm_core_type")), QStringLiteral("Cortex-M4"));
    // The instruction set is looked up with inheritance: a solution-wide
    // "Thumb" is not overwritten for the project.
    tree.set(tree.solution, P::InstructionSet, QStringLiteral("Thumb"));
    ProjectElement *other = tree.project(QStringLiteral("q"), QStringLiteral("Executable"));
    // With None in effect this core would pick ARM, as the Cortex-A9 row of the completion table
    // shows. The architecture is completed whatever happens to the instruction set.
    tree.set(other, P::CoreType, QStringLiteral("Cortex-A9"));
    QCOMPARE(tree.value(other, QStringLiteral("arm_instruction_set")), QStringLiteral("Thumb"));
    QCOMPARE(tree.value(other, QStringLiteral("arm_architecture")), QStringLiteral("v7A"));
}

// Two conditions are taken apart here: the element must carry the loader attribute, and its
// attributes must have registered keys. Each step changes one thing, so a changed answer points to
// its cause.
void tst_ARMProjectSystem::registeredPropertyConfiguration()
{
    ARMTree tree;
    // registerProperty is passed a bare pointer, so these handles keep the definitions alive while
    // the system is queried.
    auto loader = testDefinition(QStringLiteral("arm_target_flash_loader_file_path"), PropertyClass::String);
    auto speed = testDefinition(QStringLiteral("target_speed"), PropertyClass::String);
    // Only the speed is registered at first. The loader follows further down, so that the same
    // element goes from false to true through that registration alone.
    tree.system->registerProperty(speed.get(), true, 8);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));

    // No element counts as not being of the registered kind, and the call must cope with null.
    QVERIFY(!tree.system->hasRegisteredPropertiesOnly(nullptr));
    ProjectElement *plain =
        tree.system->createConfiguration(project, QStringLiteral("Target"), ProjectSystem::PublicConfiguration);
    plain->setAttribute(QStringLiteral("target_speed"), QStringLiteral("fast"));
    // The speed is a registered key, but without the loader attribute the element does not
    // qualify.
    QVERIFY(!tree.system->hasRegisteredPropertiesOnly(plain));

    // Creating one of the registered kind marks it with the loader attribute.
    ProjectElement *registered = tree.system->createConfiguration(project, QStringLiteral("Target2"),
                                                                  ProjectSystem::InitialisedConfiguration);
    // Presence is what marks the element, since the value is empty. A null and an empty QString
    // compare equal, so this check and not the next one proves that the attribute exists.
    QVERIFY(registered->hasAttribute(QStringLiteral("arm_target_flash_loader_file_path")));
    QCOMPARE(registered->attribute(QStringLiteral("arm_target_flash_loader_file_path")), QString());
    registered->setAttribute(QStringLiteral("target_speed"), QStringLiteral("fast"));
    // The loader attribute too must be a registered key.
    QVERIFY(!tree.system->hasRegisteredPropertiesOnly(registered));
    tree.system->registerProperty(loader.get(), true, 8);
    QVERIFY(tree.system->hasRegisteredPropertiesOnly(registered));
    // This key is not registered by the test, yet it leaves the answer true, so it must stay
    // exempt from the registered-key rule.
    registered->setAttribute(QStringLiteral("hidden"), QStringLiteral("Yes"));
    QVERIFY(tree.system->hasRegisteredPropertiesOnly(registered));
    // Being known to the system is not enough: gcc_target has a definition with a default, but it
    // was not registered through registerProperty here, and it turns the answer to false.
    registered->setAttribute(QStringLiteral("gcc_target"), QStringLiteral("x"));
    QVERIFY(!tree.system->hasRegisteredPropertiesOnly(registered));
}

// A consumed option is replaced by an empty string instead of being removed, so the list keeps its
// length and the positions of the others. In the first row three options go in and three come out,
// the first two empty.
void tst_ARMProjectSystem::importLibraryOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("importLibrary");
    QTest::addColumn<QString>("checkLibrary");
    QTest::addColumn<bool>("taken");

    QTest::newRow("-Wl forms") << QStringList{"-Wl,--cmse-implib", "-Wl,--out-implib=sg.o", "-O2"}
                               << QStringList{"", "", "-O2"} << "sg.o" << "" << true;
    // The quotes around the file name are dropped, and the space inside it is kept.
    QTest::newRow("quoted") << QStringList{"-Wl,--out-implib=\"my sg.o\""} << QStringList{""} << "my sg.o" << ""
                            << true;
    QTest::newRow("check library") << QStringList{"-Wl,--in-implib=old.o"} << QStringList{""} << "" << "old.o"
                                   << true;
    // -Xlinker hands the argument after it to the linker, so the two are consumed as a pair. Left
    // behind alone, it would take -g as its argument.
    QTest::newRow("Xlinker in-implib") << QStringList{"-Xlinker", "--in-implib=old.o", "-g"}
                                       << QStringList{"", "", "-g"} << "" << "old.o" << true;
    QTest::newRow("Xlinker out-implib") << QStringList{"-Xlinker", "--out-implib=sg.o"} << QStringList{"", ""}
                                        << "sg.o" << "" << true;
    // The result tells whether an option was consumed, not whether a file name was stored: here it
    // is true with both names empty.
    QTest::newRow("Xlinker cmse-implib") << QStringList{"-Xlinker", "--cmse-implib"} << QStringList{"", ""} << ""
                                         << "" << true;
    // The option after -Xlinker decides. If it is not one of the import library options, both
    // entries stay as they were.
    QTest::newRow("Xlinker other") << QStringList{"-Xlinker", "--gc-sections"}
                                   << QStringList{"-Xlinker", "--gc-sections"} << "" << "" << false;
    QTest::newRow("nothing of ours") << QStringList{"-O2", "-g"} << QStringList{"-O2", "-g"} << "" << "" << false;
    // With nothing after it, -Xlinker stays in the list. The import must check for the end before
    // it looks at the next entry.
    QTest::newRow("dangling Xlinker") << QStringList{"-Xlinker"} << QStringList{"-Xlinker"} << "" << "" << false;
}

void tst_ARMProjectSystem::importLibraryOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, remaining);
    QFETCH(QString, importLibrary);
    QFETCH(QString, checkLibrary);
    QFETCH(bool, taken);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    // The call edits the list it is given, so the comparison with the remaining options has to
    // come after it.
    QCOMPARE(tree.system->importToolChainOptions(project, tree.configuration, options), taken);
    QCOMPARE(options, remaining);
    // Both properties are checked in each row, so a file name that lands in the wrong one fails:
    // --in-implib must leave the import library empty, and --out-implib the check library.
    QCOMPARE(tree.system->ownPropertyValue(project, tree.definition(P::CMSEImportLibraryFileName), tree.configuration),
             importLibrary);
    QCOMPARE(tree.system->ownPropertyValue(project, tree.definition(P::CheckCMSEImportLibraryFileName),
                                           tree.configuration),
             checkLibrary);
}

// The lists are compared with their order: architecture, the fixed macro, then the floating-point
// unit and the heap size where they apply.
void tst_ARMProjectSystem::predefinedMacros_data()
{
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("fpu");
    QTest::addColumn<QString>("abi");
    QTest::addColumn<QString>("heap");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("M4 hard") << "Cortex-M4" << "FPv4-SP-D16" << "Hard" << "2048"
                             << QStringList{"-D__ARM_ARCH_7EM__", "-D__TESSARY_ARM", "-D__ARM_ARCH_FPV4_SP_D16__",
                                            "-D__HEAP_SIZE__=2048"};
    // Same unit as in the row before, but the Soft ABI suppresses its macro although the property
    // still holds FPv4-SP-D16.
    QTest::newRow("M4 soft") << "Cortex-M4" << "FPv4-SP-D16" << "Soft" << "2048"
                             << QStringList{"-D__ARM_ARCH_7EM__", "-D__TESSARY_ARM", "-D__HEAP_SIZE__=2048"};
    // SoftFP still announces the unit. The macro is not just the upper-cased text: VFPv3-D32 gives
    // VFP3_D32 without the V of the version, while FPv4 gives FPV4. The heap value None yields no
    // heap macro at all.
    QTest::newRow("A9 softfp, no heap") << "Cortex-A9" << "VFPv3-D32" << "SoftFP" << "None"
                                        << QStringList{"-D__ARM_ARCH_7A__", "-D__TESSARY_ARM",
                                                       "-D__ARM_ARCH_VFP3_D32__"};
    // On this core the unit is ignored even with the Hard ABI. An empty heap size becomes 0,
    // unlike None, which drops the macro.
    QTest::newRow("M0+ always soft, empty heap")
        << "Cortex-M0+" << "FPv4-SP-D16" << "Hard" << ""
        << QStringList{"-D__ARM_ARCH_6M__", "-D__TESSARY_ARM", "-D__HEAP_SIZE__=0"};
    QTest::newRow("M33 fpv5") << "Cortex-M33" << "FPv5-SP-D16" << "Hard" << "1024"
                              << QStringList{"-D__ARM_ARCH_8M_MAINLINE__", "-D__TESSARY_ARM",
                                             "-D__ARM_ARCH_FPV5_SP_D16__", "-D__HEAP_SIZE__=1024"};
}

void tst_ARMProjectSystem::predefinedMacros()
{
    QFETCH(QString, core);
    QFETCH(QString, fpu);
    QFETCH(QString, abi);
    QFETCH(QString, heap);
    QFETCH(QStringList, expected);

    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    // The test never sets an architecture. The architecture macro relies on the completion that
    // this write triggers.
    tree.set(project, P::CoreType, core);
    tree.set(project, P::FPUType, fpu);
    tree.set(project, P::FPABI, abi);
    tree.set(project, P::HeapSize, heap);
    QStringList arguments;
    // The arguments are appended, so the list starts empty and the comparison covers the whole
    // output.
    tree.part().appendPredefinedMacroArgs(project, tree.configuration, arguments);
    QCOMPARE(arguments, expected);
}

void tst_ARMProjectSystem::identityAnswers()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    P &part = tree.part();
    QCOMPARE(part.platformName(project), QStringLiteral("ARM"));
    QCOMPARE(part.platformCode(project), 8);
    QCOMPARE(part.executableExtension(project, tree.configuration), QStringLiteral(".elf"));
    QCOMPARE(tree.system->executableFileExtension(project, tree.configuration), QStringLiteral(".elf"));
    // Unset and No must give the same extension; only Yes switches to .axf. The calls before this
    // line cover the unset case.
    tree.set(project, QStringLiteral("use_external_gcc"), QStringLiteral("No"));
    QCOMPARE(part.executableExtension(project, tree.configuration), QStringLiteral(".elf"));
    tree.set(project, QStringLiteral("use_external_gcc"), QStringLiteral("Yes"));
    QCOMPARE(part.executableExtension(project, tree.configuration), QStringLiteral(".axf"));
}

void tst_ARMProjectSystem::secureGatewayImportLibraryPath_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<QString>("expected");

    // An empty value stays empty even when an absolute path is asked for. Joined with the element
    // directory, it would name a folder as the link file.
    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("empty relative") << "" << false << "";
    QTest::newRow("absolute kept") << "/lib/sg.o" << true << "/lib/sg.o";
    // Without the absolute flag a relative path is not joined to the directory.
    QTest::newRow("relative kept relative") << "out/sg.o" << false << "out/sg.o";
    // The element directory of a project is that of the file holding it.
    QTest::newRow("joined and folded") << "./out/../lib/./sg.o" << true << "/w/lib/sg.o";
    // Macros are expanded before the path is judged: the text starts with a macro, but its
    // expansion /opt/lib/sg.o is already absolute and must not be put under /w.
    QTest::newRow("macro to absolute") << "$(LibDir)/sg.o" << true << "/opt/lib/sg.o";
}

void tst_ARMProjectSystem::secureGatewayImportLibraryPath()
{
    QFETCH(QString, value);
    QFETCH(bool, absolute);
    QFETCH(QString, expected);

    ARMTree tree;
    // The macro has to be defined before the path is asked for, as it is expanded during that
    // call.
    tree.macros.setSystemMacro(QStringLiteral("LibDir"), QStringLiteral("/opt/lib"));
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, P::CMSEImportLibraryFileName, value);
    QCOMPARE(tree.part().cmseImportLibraryFileName(project, tree.configuration, absolute), expected);
    // The project system hands the link file to the build as an absolute path.
    QCOMPARE(tree.system->executableLinkFile(project, tree.configuration),
             tree.part().cmseImportLibraryFileName(project, tree.configuration, true));
}

// Both old folders map to one new place, and the new text no longer contains either old prefix.
// This is what makes a second pass harmless.
void tst_ARMProjectSystem::pathMigration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("studio folder") << "$(StudioDir)/zom/lib/libzom.a" << "$(PackagesDir)/libraries/libzom/lib/libzom.a";
    QTest::newRow("packages folder") << "$(PackagesDir)/zom/include"
                                     << "$(PackagesDir)/libraries/libzom/include";
    // The replacement works anywhere in the text and more than once, as values can be lists
    // separated by semicolons.
    QTest::newRow("both") << "$(StudioDir)/zom/a;$(PackagesDir)/zom/b"
                          << "$(PackagesDir)/libraries/libzom/a;$(PackagesDir)/libraries/libzom/b";
    QTest::newRow("already new") << "$(PackagesDir)/libraries/libzom/x" << "$(PackagesDir)/libraries/libzom/x";
    QTest::newRow("case matters") << "$(studiodir)/zom/x" << "$(studiodir)/zom/x";
    // The studio folder alone is no reason to change a path; the zom folder has to follow it.
    QTest::newRow("unrelated") << "$(StudioDir)/lib" << "$(StudioDir)/lib";
}

void tst_ARMProjectSystem::pathMigration()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    ARMTree tree;
    const QString once = tree.part().upgradePath(text);
    QCOMPARE(once, expected);
    // An upgraded path goes through the upgrade again on later passes, so the result must map to
    // itself.
    QCOMPARE(tree.part().upgradePath(once), once);
    // The project system's own entry point must reach the same migration as the platform part.
    QCOMPARE(tree.system->upgradeValue(text), expected);
}

// Migration covers both property values and the file names of elements, and starting it at the
// solution must reach a project and the file below it.
void tst_ARMProjectSystem::elementMigration()
{
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    tree.set(project, QStringLiteral("c_user_include_directories"),
             QStringLiteral("$(StudioDir)/zom/include;$(PackagesDir)/zom/inc"));
    auto file = tree.system->createElement(QStringLiteral("file"));
    file->setFileName(QStringLiteral("$(PackagesDir)/zom/src/a.c"));
    // Ownership moves into the tree here. The raw pointer that comes back stays usable for the
    // later checks while the project holds the element.
    ProjectElement *source = project->appendChild(std::move(file));

    tree.system->upgradeProject(tree.solution);
    const QString migrated = QStringLiteral("$(PackagesDir)/libraries/libzom/include;$(PackagesDir)/libraries/libzom/inc");
    QCOMPARE(tree.value(project, QStringLiteral("c_user_include_directories")), migrated);
    QCOMPARE(source->fileName(), QStringLiteral("$(PackagesDir)/libraries/libzom/src/a.c"));
    // Once more changes nothing.
    tree.system->upgradeProject(tree.solution);
    QCOMPARE(tree.value(project, QStringLiteral("c_user_include_directories")), migrated);
    QCOMPARE(source->fileName(), QStringLiteral("$(PackagesDir)/libraries/libzom/src/a.c"));
}

void tst_ARMProjectSystem::savedSolutionReadsBackTheSameValues()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // The list mixes values set below with some that are left to defaults or completion, such as
    // gcc_target and arm_architecture. The include directories are left out because reading
    // changes them; they are checked separately at the end.
    const QStringList keys{"arm_core_type",        "arm_architecture",    "arm_instruction_set", "arm_fpu_type",
                           "arm_fp_abi",           "arm_linker_heap_size", "gcc_target",          "project_type",
                           "arm_target_device_name", "c_preprocessor_definitions"};
    QMap<QString, QString> written;
    QString path;
    {
        // The inner block destroys the first system before the second one reads, so the values
        // compared later come from the file and not from shared objects.
        MacroTable macros;
        ARMProjectSystem system(&macros, QString(), QStringList(), 0);
        ProjectElement *solution = system.newSolution(QStringLiteral("S"), directory.path(), 8);
        QVERIFY(solution);
        ProjectElement *project =
            system.newProject(solution, QStringLiteral("app"), directory.filePath(QStringLiteral("app")),
                              QStringLiteral("Executable"));
        QVERIFY(project);
        // Values are written to Common but read in Debug, so the test also covers the way one
        // configuration falls back on the other. The device name holds angle brackets, an
        // ampersand and quotes, which must survive being written and read back.
        const auto set = [&](const char *key, const char *value) {
            system.setPropertyValue(project, system.findPropertyClass(QString::fromLatin1(key)),
                                    QStringLiteral("Common"), QString::fromLatin1(value));
        };
        set("arm_instruction_set", "None");
        set("arm_core_type", "Cortex-M4");
        set("arm_fpu_type", "FPv4-SP-D16");
        set("arm_fp_abi", "Hard");
        set("arm_linker_heap_size", "4096");
        set("arm_target_device_name", "Device<1> & \"2\"");
        set("c_preprocessor_definitions", "A=1;B");
        set("c_user_include_directories", "$(StudioDir)/zom/include");
        // The effective values are recorded before saving, as the yardstick for the second system.
        for (const QString &key : keys)
            written.insert(key, system.propertyValue(project, system.findPropertyClass(key), QStringLiteral("Debug")));
        // Makes sure that the completion took place before saving. Otherwise two equally wrong
        // values could agree in the final comparison.
        QCOMPARE(written.value(QStringLiteral("arm_architecture")), QStringLiteral("v7EM"));
        QCOMPARE(written.value(QStringLiteral("arm_instruction_set")), QStringLiteral("Thumb"));
        QVERIFY(system.saveSolution(solution, false));
        path = directory.filePath(QStringLiteral("S.kwp"));
        QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    MacroTable macros;
    ARMProjectSystem system(&macros, QString(), QStringList(), 0);
    system.expandTemplatedProjects(path, nullptr, nullptr, nullptr, true);
    ProjectElement *solution = system.solution();
    QVERIFY(solution);
    ProjectElement *project = solution->firstChildElement();
    // Children of another kind may come before the project, so the search goes by kind and not by
    // position.
    while (project && project->kind() != ProjectElement::Project)
        project = project->nextSiblingElement();
    QVERIFY(project);
    QCOMPARE(project->displayName(), QStringLiteral("app"));
    for (const QString &key : keys)
        QCOMPARE(system.propertyValue(project, system.findPropertyClass(key), QStringLiteral("Debug")),
                 written.value(key));
    // Reading moves texts that still name the old library folder.
    QCOMPARE(system.propertyValue(project, system.findPropertyClass(QStringLiteral("c_user_include_directories")),
                                  QStringLiteral("Debug")),
             QStringLiteral("$(PackagesDir)/libraries/libzom/include"));
    // The raw file shows that the migration happened while reading: the text on disk still names
    // the old folder, and neither setting nor saving the value had changed it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("target=\"8\""));
    QVERIFY(text.contains("$(StudioDir)/zom/include"));
}

void tst_ARMProjectSystem::repeatedConstruction()
{
    // Each object registers its own definitions and lowers nothing another
    // object relies on: two side by side and one after another agree.
    MacroTable macros;
    auto first = std::make_unique<ARMProjectSystem>(&macros, QString(), QStringList(), 0);
    {
        ARMProjectSystem second(&macros, QString(), QStringList(), 1);
        // The same key must lead to different definition objects, so that destroying the second
        // system leaves those of the first alone.
        QVERIFY(second.findPropertyClass(QStringLiteral("arm_core_type")) != first->findPropertyClass(QStringLiteral("arm_core_type")));
    }
    first.reset();
    // Destroyed through the tool-chain base, with an open solution that holds ARM values.
    {
        // Destruction at the end of this block runs through a base pointer and must still take
        // down the ARM part. The write through the base must also reach the ARM completion, which
        // gives Cortex-M7 the architecture v7EM.
        std::unique_ptr<ZorvikGCCProjectSystem> base =
            std::make_unique<ARMProjectSystem>(&macros, QString(), QStringList(), 0);
        ProjectElement *solution = base->newSolution(QStringLiteral("S"), QDir::tempPath(), 8);
        base->setPropertyValue(solution, base->findPropertyClass(QStringLiteral("arm_core_type")),
                               QStringLiteral("Common"), QStringLiteral("Cortex-M7"));
        QCOMPARE(base->propertyValue(solution, base->findPropertyClass(QStringLiteral("arm_architecture")),
                                     QStringLiteral("Common")),
                 QStringLiteral("v7EM"));
    }
    // Built after the earlier systems are gone, yet on the same macro table, which is declared
    // first and so outlives them all. The ARM default must still be in place.
    ARMProjectSystem third(&macros, QString(), QStringList(), 0);
    QCOMPARE(third.findPropertyClass(QStringLiteral("gcc_target"))->defaultValue(), QStringLiteral("arm-none-eabi"));
}

void tst_ARMProjectSystem::platformWithoutElement()
{
    // Some callers ask without an element or configuration: the same part.
    ARMTree tree;
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    PlatformProjectSystem *part = tree.system->platform(project, tree.configuration);
    // A null element with an empty configuration must give the very object found for a real
    // project, so such callers need no check of their own.
    QCOMPARE(tree.system->platform(nullptr, QString()), part);
    QCOMPARE(part, static_cast<PlatformProjectSystem *>(tree.system->armPlatform()));
}

// Supplies a main() without an application object, so a test added here must not depend on one.
QTEST_APPLESS_MAIN(tst_ARMProjectSystem)

#include "tst_armprojectsystem.moc"
