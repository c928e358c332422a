// File types, output kinds, output paths, post-link outputs, predicates and
// the C++ detection of projects.

#include "standardtree.h"
#include "tests/inputnamerenaming.h"

#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/studioidler.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Second argument of the tree.system queries below. The settings made with tree.set name no
// configuration, so one fixed name serves for them all.
const QString common = QStringLiteral("Common");

using Settings = QList<QPair<QString, QString>>;

// Sets the pairs on one element in list order; an empty list leaves the element untouched. A pair
// with an empty value is still set, and that is not the same as leaving the key out: the row
// "Detect empty exclusion" depends on the difference.
void applySettings(StandardTree &tree, ProjectElement *element, const Settings &settings)
{
    for (const auto &[key, value] : settings)
        tree.set(element, key, value);
}

// A solution whose project system is a subclass template instance instead of the plain one, for
// checking that path building asks the system for its macros. The base is constructed before the
// members, so it can't take the system in its own constructor; start() hands it over in the body,
// once both members exist.
struct RenamingTree : SolutionBuilder
{
    // Must stay above system, whose constructor takes its address: members are built in
    // declaration order and destroyed in reverse, so the table outlives its user.
    MacroTable macros;
    InputNameRenaming<StandardProjectSystem> system{&macros, QString(), QStringList(), false, QString()};
    RenamingTree() { start(system); }
};

} // namespace


// Checks the standard project system through small solutions built in memory. Each test makes a
// fresh tree, adds projects, folders and files, sets properties on them, then puts a question to
// tree.system and compares the answer, so no state passes from one test to the next. Qt Test runs
// a test once for each row of the function with the same name plus _data. Kinds are compared as
// plain numbers: 0 none, 1 excluded, 2 C, 3 C++, 4 assembly, 5 prebuilt, 6 reserved, 7 executable,
// 8 library, 9 staging, 10 combining.
class OutputKindsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The column "expected" is the answer of fileType(), "cached" is what the element remembers
    // afterwards. They differ where a property overrides the suffix, because the cache holds just
    // the type derived from the file name. A row must stream its values in the order and with the
    // types of the columns, or Qt Test stops at run time.
    void fileType_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("cached");

        QTest::newRow("c") << "main.c" << Settings() << "C" << "C";
        // Suffixes are matched without regard to case, so .C means C here, although GCC on its own
        // takes that suffix for C++.
        QTest::newRow("upper-case C is C") << "main.C" << Settings() << "C" << "C";
        QTest::newRow("c in a folder with a dot") << "src.c/main.c" << Settings() << "C" << "C";
        // The dot belongs to the folder, and "readme" itself has no suffix, so no type may come
        // out.
        QTest::newRow("dotted folder named c") << "x.c/readme" << Settings() << "" << "";
        // A name that is nothing but a suffix still counts as having one.
        QTest::newRow("bare c suffix") << ".c" << Settings() << "C" << "C";
        QTest::newRow("c after two dots") << "a.b.c" << Settings() << "C" << "C";
        QTest::newRow("cc") << "main.cc" << Settings() << "C++" << "C++";
        QTest::newRow("cpp") << "main.cpp" << Settings() << "C++" << "C++";
        QTest::newRow("upper-case CPP") << "main.CPP" << Settings() << "C++" << "C++";
        QTest::newRow("cxx") << "m.cxx" << Settings() << "C++" << "C++";
        QTest::newRow("module interface") << "m.ixx" << Settings() << "C++" << "C++";
        QTest::newRow("h") << "a.h" << Settings() << "Header" << "Header";
        QTest::newRow("hpp") << "a.hpp" << Settings() << "Header" << "Header";
        QTest::newRow("s") << "start.s" << Settings() << "Assembly" << "Assembly";
        QTest::newRow("upper-case S") << "start.S" << Settings() << "Assembly" << "Assembly";
        QTest::newRow("asm") << "start.asm" << Settings() << "Assembly" << "Assembly";
        QTest::newRow("ld") << "flash.ld" << Settings() << "Linker Script" << "Linker Script";
        // The suffix alone gives an object file no type, which is why the object, library and
        // executable rows of fileOutputKind_data() set file_type themselves.
        QTest::newRow("object suffix unknown here") << "lib.o" << Settings() << "" << "";
        QTest::newRow("unknown suffix") << "notes.txt" << Settings() << "" << "";
        // The type of an .xml file depends on its content, so a file that can't be opened has no
        // type; the question must still return normally. xmlFileTypes() covers readable files.
        QTest::newRow("unreadable xml") << "missing.xml" << Settings() << "" << "";
        // A stored "Default" behaves as if nothing were set: the suffix decides and the cache is
        // filled.
        QTest::newRow("Default is derived") << "main.c" << Settings{{"file_type", "Default"}} << "C" << "C";
        // An explicit type makes the suffix irrelevant. Nothing is derived from the name, so the
        // cache stays empty.
        QTest::newRow("set type wins") << "x.c" << Settings{{"file_type", "Threads Script"}} << "Threads Script"
                                       << "";
        // The switch to C++ is applied on top of the cached value: the cache keeps "C" while the
        // answer is "C++". Caching the final answer instead would leave it stale when
        // c_files_are_cpp changes.
        QTest::newRow("C files as C++") << "main.c" << Settings{{"c_files_are_cpp", "Yes"}} << "C++" << "C";
        QTest::newRow("C++ stays C++") << "m.cpp" << Settings{{"c_files_are_cpp", "Yes"}} << "C++" << "C++";
    }

    void fileType()
    {
        QFETCH(QString, fileName);
        QFETCH(Settings, settings);
        QFETCH(QString, expected);
        QFETCH(QString, cached);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *file = tree.file(project, fileName);
        applySettings(tree, file, settings);
        QCOMPARE(tree.system.fileType(file, common), expected);
        // Read after the question above, since it is fileType() that fills the cache.
        QCOMPARE(file->fileTypeCache(), cached);
        // Only files have a type; a project gives an empty string.
        QCOMPARE(tree.system.fileType(project, common), QString());
    }

    void xmlFileTypes_data()
    {
        QTest::addColumn<QByteArray>("doctype");
        QTest::addColumn<QString>("expected");
        // The explicit QByteArray is needed: Qt Test stores a streamed string literal as a
        // QString, which would not match the type of this column.
        QTest::newRow("memory map") << QByteArray("Board_Memory_Definition_File") << "Memory Map";
        QTest::newRow("placement") << QByteArray("Linker_Placement_File") << "Section Placement";
        QTest::newRow("registers") << QByteArray("Register_Definition_File") << "Register Definitions";
        // Well-formed XML with an unknown document type gets no type, just like an unknown suffix.
        QTest::newRow("other") << QByteArray("Something_Else") << "";
    }

    void xmlFileTypes()
    {
        QFETCH(QByteArray, doctype);
        QFETCH(QString, expected);
        // A real file is needed because the type is read from the document type declaration. The
        // directory and its content are removed when this object goes out of scope.
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("map.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE " + doctype + ">\n<root/>\n");
        // Closing flushes the buffered text. Without it fileType() could find an empty file, as it
        // opens the path by itself.
        file.close();
        StandardTree tree;
        ProjectElement *element = tree.file(tree.project(QStringLiteral("App"), QStringLiteral("Executable")), path);
        QCOMPARE(tree.system.fileType(element, common), expected);
    }

    // Settings go on the file, the project type on its project. The kind follows from both:
    // exclusion is decided first, then the project type, then the type of the file.
    void fileOutputKind_data()
    {
        QTest::addColumn<QString>("projectType");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("expected");

        QTest::newRow("C") << "Executable" << "a.c" << Settings() << 2;
        QTest::newRow("C++") << "Executable" << "a.cpp" << Settings() << 3;
        QTest::newRow("assembly") << "Library" << "a.s" << Settings() << 4;
        QTest::newRow("C as C++") << "Executable" << "a.c" << Settings{{"c_files_are_cpp", "Yes"}} << 3;
        QTest::newRow("header") << "Executable" << "a.h" << Settings() << 0;
        // Files that are already built are not compiled: all three such types give the prebuilt
        // kind 5.
        QTest::newRow("object file") << "Executable" << "a.o" << Settings{{"file_type", "Object file"}} << 5;
        QTest::newRow("library file") << "Executable" << "a.a" << Settings{{"file_type", "Library"}} << 5;
        QTest::newRow("executable file") << "Executable" << "a.elf" << Settings{{"file_type", "Executable"}} << 5;
        QTest::newRow("linker script") << "Executable" << "a.ld" << Settings() << 0;
        QTest::newRow("excluded") << "Executable" << "a.c" << Settings{{"build_exclude_from_build", "Yes"}} << 1;
        // Exclusion comes before the look at the file type. A plain header gives 0, an excluded
        // one gives 1.
        QTest::newRow("excluded header") << "Executable" << "a.h" << Settings{{"build_exclude_from_build", "Yes"}}
                                         << 1;
        // A staging project handles files whatever their type, so even a header gets kind 9.
        // Exclusion still wins over it, as the next row shows.
        QTest::newRow("staging header") << "Staging" << "a.h" << Settings() << 9;
        QTest::newRow("staging excluded") << "Staging" << "a.c" << Settings{{"build_exclude_from_build", "Yes"}}
                                          << 1;
        // In a combining project the files have no output of their own; the project as a whole has
        // kind 10, see projectOutputKind_data().
        QTest::newRow("combining") << "Combining" << "a.c" << Settings() << 0;
        QTest::newRow("external library without command") << "Externally Built Library" << "a.c" << Settings() << 0;
        // In an externally built project a source counts as compiled only if there is a command
        // for its language. With the C command set, a.c goes from 0 in the row above to 2.
        QTest::newRow("external library with command")
            << "Externally Built Library" << "a.c" << Settings{{"external_c_compile_command", "cc $(TargetPath)"}}
            << 2;
        // A C command does not stand in for a C++ one, so a.cpp stays at 0.
        QTest::newRow("external C++ needs its own command")
            << "Externally Built Executable" << "a.cpp" << Settings{{"external_c_compile_command", "cc"}} << 0;
        QTest::newRow("external assembly") << "Externally Built Object file" << "a.s"
                                           << Settings{{"external_assemble_command", "as"}} << 4;
    }

    void fileOutputKind()
    {
        QFETCH(QString, projectType);
        QFETCH(QString, fileName);
        QFETCH(Settings, settings);
        QFETCH(int, expected);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), projectType);
        // The file sits one level below the project, so the project type has to be found through
        // the folder. The folder itself has no kind.
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
        ProjectElement *file = tree.file(folder, fileName);
        applySettings(tree, file, settings);
        QCOMPARE(int(tree.system.buildOutputKind(file, common)), expected);
        QCOMPARE(int(tree.system.buildOutputKind(folder, common)), 0);
    }

    // While a build runs, a file's type and kind are kept; settings made after
    // the first question still count.
    void fileOutputKindWhileBuilding_data() { fileOutputKind_data(); }

    void fileOutputKindWhileBuilding()
    {
        QFETCH(QString, projectType);
        QFETCH(QString, fileName);
        QFETCH(Settings, settings);
        QFETCH(int, expected);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), projectType);
        ProjectElement *file = tree.file(project, fileName);
        tree.system.setBuilding(true);
        // These two questions make the system store its answers before the settings exist. In the
        // row "excluded" the first kind is 2 for a.c; after build_exclude_from_build is set, the
        // answer must be 1 and not the stored 2.
        tree.system.fileType(file, common);
        tree.system.buildOutputKind(file, common);
        applySettings(tree, file, settings);
        QCOMPARE(int(tree.system.buildOutputKind(file, common)), expected);
        // Asked twice on purpose: the first call has to notice the changed settings, the second
        // may answer from what the first one stored. Both must agree.
        QCOMPARE(int(tree.system.buildOutputKind(file, common)), expected);
        tree.system.setBuilding(false);
    }

    // A definition that takes a key's place in the property table, or leaves
    // it, decides the next answer: what was looked up under the earlier
    // table is not kept.
    void kindFollowsTheDefinitionTable()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
        const QString key = QStringLiteral("build_exclude_from_build");
        // Fetched before the table is changed, because the last step needs this pointer to put the
        // built-in definition back.
        PropertyClass *builtin = tree.system.findPropertyClass(key);
        QVERIFY(builtin);
        // Has the same key as the built-in definition but "Yes" as its default. The file never
        // sets the property, so its kind depends on the default of whichever definition is in
        // force: 1 with this one, 2 with the built-in one.
        PropertyClass excludingDefault(key, PropertyClass::String, QStringLiteral("General"), QString(), key, QString(),
                                       QStringLiteral("Yes"), 0);
        QCOMPARE(int(tree.system.buildOutputKind(file, common)), 2);
        tree.system.addPropertyClass(&excludingDefault);
        QCOMPARE(int(tree.system.buildOutputKind(file, common)), 1);
        tree.system.removePropertyClass(&excludingDefault);
        QCOMPARE(int(tree.system.buildOutputKind(file, common)), 2);
        tree.system.addPropertyClass(&excludingDefault);
        QCOMPARE(int(tree.system.buildOutputKind(file, common)), 1);
        // Replaces one definition by another without a removal in between. This also leaves the
        // built-in one in force before excludingDefault, declared after the tree, is destroyed
        // ahead of it.
        tree.system.addPropertyClass(builtin);
        QCOMPARE(int(tree.system.buildOutputKind(file, common)), 2);
    }

    // Kinds of whole projects. The plain types map directly, with 0 for a type that has no output
    // of its own or is unknown. Externally built ones depend on which commands and file names are
    // set.
    void projectOutputKind_data()
    {
        QTest::addColumn<QString>("projectType");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("expected");

        QTest::newRow("executable") << "Executable" << Settings() << 7;
        QTest::newRow("library") << "Library" << Settings() << 8;
        QTest::newRow("object file") << "Object file" << Settings() << 0;
        QTest::newRow("staging") << "Staging" << Settings() << 9;
        QTest::newRow("combining") << "Combining" << Settings() << 10;
        QTest::newRow("preprocess") << "Preprocess" << Settings() << 0;
        QTest::newRow("unknown type") << "Firmware" << Settings() << 0;
        QTest::newRow("external object file") << "Externally Built Object file" << Settings() << 0;
        // With no link command there is nothing to run, so the executable is taken as prebuilt.
        QTest::newRow("external executable without link") << "Externally Built Executable" << Settings() << 5;
        QTest::newRow("external executable linked")
            << "Externally Built Executable" << Settings{{"external_link_command", "ld"}} << 7;
        // A named load file takes precedence over the link command: the same project gives 7
        // without external_build_file_name and 5 with it.
        QTest::newRow("external executable with load file")
            << "Externally Built Executable"
            << Settings{{"external_link_command", "ld"}, {"external_build_file_name", "app.elf"}} << 5;
        // The C++ link command counts only in a C++ project. With "No" in the next row it is
        // ignored, and the project falls back to prebuilt.
        QTest::newRow("C++ link in a C++ project")
            << "Externally Built Executable"
            << Settings{{"external_cpp_link_command", "ld"}, {"is_cpp_project", "Yes"}} << 7;
        QTest::newRow("C++ link in a C project")
            << "Externally Built Executable"
            << Settings{{"external_cpp_link_command", "ld"}, {"is_cpp_project", "No"}} << 5;
        QTest::newRow("external library archived")
            << "Externally Built Library" << Settings{{"external_archive_command", "ar"}} << 8;
        QTest::newRow("external library prebuilt") << "Externally Built Library" << Settings() << 5;
    }

    void projectOutputKind()
    {
        QFETCH(QString, projectType);
        QFETCH(Settings, settings);
        QFETCH(int, expected);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), projectType);
        applySettings(tree, project, settings);
        QCOMPARE(int(tree.system.buildOutputKind(project, common)), expected);
        // The solution node and a null element are both valid arguments and have no kind.
        QCOMPARE(int(tree.system.buildOutputKind(tree.solution, common)), 0);
        QCOMPARE(int(tree.system.buildOutputKind(nullptr, common)), 0);
    }

    // The project lives in /w/App and its file is src/a.c. The kind is passed in rather than
    // worked out, so a row can pair any kind with any element. Relative results are joined to the
    // project directory, not to the folder of the source, and only when "absolute" is true.
    void outputFilePath_data()
    {
        QTest::addColumn<QString>("projectType");
        QTest::addColumn<bool>("onFile");
        QTest::addColumn<int>("kind");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("expected");

        QTest::newRow("none") << "Executable" << true << 0 << Settings() << true << "";
        QTest::newRow("excluded") << "Executable" << true << 1 << Settings() << true << "";
        QTest::newRow("reserved") << "Executable" << true << 6 << Settings() << true << "";
        QTest::newRow("object") << "Executable" << true << 2 << Settings{{"build_object_file_name", "obj/a.o"}}
                                << true << "/w/App/obj/a.o";
        QTest::newRow("object relative") << "Executable" << true << 3
                                         << Settings{{"build_object_file_name", "obj/a.o"}} << false << "obj/a.o";
        // $(ProjectName) gives "App" and $(InputName) gives "a", the file name without folder and
        // suffix. The result "App/a.o" is then joined to /w/App, hence the doubled App.
        QTest::newRow("object with macros") << "Executable" << true << 4
                                            << Settings{{"build_object_file_name", "$(ProjectName)/$(InputName).o"}}
                                            << true << "/w/App/App/a.o";
        QTest::newRow("object named after its input")
            << "Executable" << true << 2 << Settings{{"build_object_file_name", "obj/$(InputName).o"}} << true
            << "/w/App/obj/a.o";
        // A user macro named InputName must not hide the name of the input: the result is "a.o",
        // not "zz.o".
        QTest::newRow("input name beside a project macro of that name")
            << "Executable" << true << 2
            << Settings{{"build_object_file_name", "$(InputName).o"}, {"macros", "InputName=zz"}} << false << "a.o";
        // The text after the colon is used only for a macro without a value. InputName has one, so
        // "x" is dropped.
        QTest::newRow("input name with a default")
            << "Executable" << true << 3 << Settings{{"build_object_file_name", "obj/$(InputName:x).o"}} << false
            << "obj/a.o";
        // A dollar sign that starts no macro is kept as it is, so "obj/$(InputName)$.o" becomes
        // "obj/a$.o".
        QTest::newRow("input name and a lone dollar")
            << "Executable" << true << 3 << Settings{{"build_object_file_name", "obj/$(InputName)$.o"}} << false
            << "obj/a$.o";
        QTest::newRow("input name twice")
            << "Executable" << true << 4 << Settings{{"build_object_file_name", "$(InputName)/$(InputName).o"}}
            << false << "a/a.o";
        // In a preprocess project a compile kind takes its path from
        // build_preprocess_output_file_name; the object file name is ignored even when set.
        QTest::newRow("preprocess")
            << "Preprocess" << true << 2
            << Settings{{"build_object_file_name", "a.o"}, {"build_preprocess_output_file_name", "a.i"}} << true
            << "/w/App/a.i";
        // The output of a prebuilt file is the file itself.
        QTest::newRow("prebuilt file") << "Executable" << true << 5 << Settings() << true << "/w/App/src/a.c";
        // Without a file name the answer is empty, not the bare project directory that joining an
        // empty path would give.
        QTest::newRow("prebuilt project empty") << "Externally Built Executable" << false << 5 << Settings()
                                                << true << "";
        QTest::newRow("prebuilt project") << "Externally Built Executable" << false << 5
                                          << Settings{{"external_build_file_name", "ext/app.elf"}} << true
                                          << "/w/App/ext/app.elf";
        QTest::newRow("executable") << "Executable" << false << 7
                                    << Settings{{"build_output_file_name", "bin/app.elf"}} << true
                                    << "/w/App/bin/app.elf";
        QTest::newRow("absolute executable") << "Executable" << false << 7
                                             << Settings{{"build_output_file_name", "/out/app.elf"}} << true
                                             << "/out/app.elf";
        QTest::newRow("library") << "Library" << false << 8 << Settings{{"build_output_file_name", "lib/libx.a"}}
                                 << true << "/w/App/lib/libx.a";
        // Staging paths belong to files and combined paths to projects. Asking the other sort of
        // element gives an empty path even when the property is set on it.
        QTest::newRow("stage on project") << "Staging" << false << 9
                                          << Settings{{"stage_output_filepath", "s/x"}} << true << "";
        QTest::newRow("stage empty") << "Staging" << true << 9 << Settings{{"stage_output_filepath", ""}} << true
                                     << "";
        // The value is "from;to", and every occurrence is replaced, in folders and file name
        // alike: "stage/a/stage.c" becomes "dist/a/dist.c".
        QTest::newRow("stage replaced")
            << "Staging" << true << 9
            << Settings{{"stage_output_filepath", "stage/a/stage.c"}, {"stage_output_filepath_replace", "stage;dist"}}
            << false << "dist/a/dist.c";
        // With no semicolon there is no replacement text, so the match is cut out: "out/tmp/a.c"
        // becomes "out/a.c".
        QTest::newRow("stage replace deletes")
            << "Staging" << true << 9
            << Settings{{"stage_output_filepath", "out/tmp/a.c"}, {"stage_output_filepath_replace", "tmp/"}} << true
            << "/w/App/out/a.c";
        QTest::newRow("combine project") << "Combining" << false << 10
                                         << Settings{{"combine_output_filepath", "all.bin"}} << true
                                         << "/w/App/all.bin";
        QTest::newRow("combine project empty") << "Combining" << false << 10 << Settings() << true << "";
        QTest::newRow("combine file") << "Combining" << true << 10
                                      << Settings{{"combine_output_filepath", "all.bin"}} << true << "";
    }

    void outputFilePath()
    {
        QFETCH(QString, projectType);
        QFETCH(bool, onFile);
        QFETCH(int, kind);
        QFETCH(Settings, settings);
        QFETCH(bool, absolute);
        QFETCH(QString, expected);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), projectType);
        ProjectElement *file = tree.file(project, QStringLiteral("src/a.c"));
        // The settings go on the very element that is asked, so no row relies on a value inherited
        // from the project.
        ProjectElement *element = onFile ? file : project;
        applySettings(tree, element, settings);
        QCOMPARE(tree.system.outputFilePath(OutputKind(kind), element, common, absolute), expected);
    }

    // Run both idle and during a build, since answers may be kept while building and must still
    // come from the system's own macros.
    void toolMacrosNameTheInput_data()
    {
        QTest::addColumn<bool>("building");
        QTest::newRow("idle") << false;
        QTest::newRow("building") << true;
    }

    void toolMacrosNameTheInput()
    {
        QFETCH(bool, building);
        RenamingTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *file = tree.file(project, QStringLiteral("src/a.c"));
        tree.set(file, QStringLiteral("build_object_file_name"), QStringLiteral("obj/$(InputName).o"));
        tree.system.setBuilding(building);
        // The plain system would give "obj/a.o" for this file. "renamed" can only come from the
        // subclass, so the path code may not work out the input name by itself without asking the
        // system.
        QCOMPARE(tree.system.outputFilePath(OutputKind::CompileC, file, common, false), QStringLiteral("obj/renamed.o"));
        tree.system.setBuilding(false);
    }

    // Here the kind is not passed in: outputFile() has to find kind 8 for the library and then
    // take the path that belongs to it. outputFiles() reports through its list argument, and the
    // comparison proves it added exactly that one path.
    void outputFileUsesOwnKind()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Library"));
        tree.set(project, QStringLiteral("build_output_file_name"), QStringLiteral("libapp.a"));
        QCOMPARE(tree.system.outputFile(project, common, true), QStringLiteral("/w/App/libapp.a"));
        QStringList files;
        tree.system.outputFiles(project, common, files);
        QCOMPARE(files, QStringList{QStringLiteral("/w/App/libapp.a")});
    }

    // The link output is always /w/App/bin/app.elf. Two sources can add files: the output format,
    // and the output file of the post-build command.
    void postLinkOutputFiles_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing set") << Settings() << QStringList();
        QTest::newRow("empty format is none") << Settings{{"linker_output_format", ""}} << QStringList();
        QTest::newRow("None") << Settings{{"linker_output_format", "None"}} << QStringList();
        // The converted file lies beside the link output and differs from it only in the suffix.
        QTest::newRow("hex") << Settings{{"linker_output_format", "hex"}} << QStringList{"/w/App/bin/app.hex"};
        // A relative name is resolved against the working directory of the command, /w/wd, and not
        // against the project.
        QTest::newRow("relative post-link file")
            << Settings{{"linker_post_build_command_output_file", "post.bin"},
                        {"linker_post_build_command_wd", "/w/wd"}}
            << QStringList{"/w/wd/post.bin"};
        // With no working directory set, the project directory takes its place. Macros are
        // expanded first, so $(ProjectName) gives App.bin.
        QTest::newRow("post-link file in the project directory")
            << Settings{{"linker_post_build_command_output_file", "$(ProjectName).bin"}}
            << QStringList{"/w/App/App.bin"};
        // Both sources together: the converted file comes first, then the post-build file. The
        // absolute path ignores the working directory.
        QTest::newRow("absolute post-link file")
            << Settings{{"linker_output_format", "bin"},
                        {"linker_post_build_command_output_file", "/abs/post.bin"},
                        {"linker_post_build_command_wd", "/w/wd"}}
            << QStringList{"/w/App/bin/app.bin", "/abs/post.bin"};
    }

    void postLinkOutputFiles()
    {
        QFETCH(Settings, settings);
        QFETCH(QStringList, expected);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        applySettings(tree, project, settings);
        QCOMPARE(tree.system.postLinkOutputFiles(project, common, QStringLiteral("/w/App/bin/app.elf")), expected);
    }

    void predicates()
    {
        StandardTree tree;
        ProjectElement *executable = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *external = tree.project(QStringLiteral("Ext"), QStringLiteral("Externally Built Executable"));
        ProjectElement *library = tree.project(QStringLiteral("Lib"), QStringLiteral("Library"));
        ProjectElement *source = tree.file(executable, QStringLiteral("a.c"));
        ProjectElement *header = tree.file(executable, QStringLiteral("a.h"));
        ProjectElement *excluded = tree.file(executable, QStringLiteral("b.c"));
        tree.set(excluded, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
        ProjectElement *externalSource = tree.file(external, QStringLiteral("e.c"));
        // Set on the project, not on the file: e.c has to inherit the command to count as a build
        // item below.
        tree.set(external, QStringLiteral("external_c_compile_command"), QStringLiteral("cc"));

        StandardProjectSystem &system = tree.system;
        QVERIFY(system.isExecutableProject(executable, common));
        QVERIFY(system.isExecutableProject(external, common));
        QVERIFY(!system.isExecutableProject(library, common));
        QVERIFY(!system.isExecutableProject(nullptr, common));
        QVERIFY(system.isFileBuildItem(source, common));
        // An excluded source is still a build item, whereas isCompiledOrStaged() rejects it.
        // Callers that want only files taking part in the build need the second question.
        QVERIFY(system.isFileBuildItem(excluded, common));
        QVERIFY(!system.isFileBuildItem(header, common));
        QVERIFY(system.isFileBuildItem(externalSource, common));
        // The "own" variant leaves out files of externally built projects, even though the same
        // file passes the wider check just above.
        QVERIFY(!system.isOwnFileBuildItem(externalSource, common));
        QVERIFY(system.isOwnFileBuildItem(source, common));
        QVERIFY(system.isCompiledOrStaged(source, common));
        QVERIFY(!system.isCompiledOrStaged(excluded, common));
        QVERIFY(system.isExcludedFromBuild(excluded, common));
        QVERIFY(!system.isExcludedFromBuild(source, common));
    }

    // "Yes" and "No" settle the question without a look at the files. "Detect" searches for a file
    // that would be compiled as C++.
    void isCppProject_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<Settings>("fileSettings");
        QTest::addColumn<bool>("commentFirst");
        QTest::addColumn<bool>("expected");

        QTest::newRow("Yes without files") << "Yes" << QStringList() << Settings() << false << true;
        QTest::newRow("No with C++") << "No" << QStringList{"a.cpp"} << Settings() << false << false;
        QTest::newRow("Detect C++") << "Detect" << QStringList{"a.c", "b.cpp"} << Settings() << false << true;
        QTest::newRow("Detect only C") << "Detect" << QStringList{"a.c", "b.h"} << Settings() << false << false;
        QTest::newRow("Detect excluded C++") << "Detect" << QStringList{"b.cpp"}
                                             << Settings{{"build_exclude_from_build", "Yes"}} << false << false;
        // An exclusion property set to an empty string counts as excluded here, so b.cpp is not
        // found. With the property unset the same file would make this a C++ project.
        QTest::newRow("Detect empty exclusion") << "Detect" << QStringList{"b.cpp"}
                                                << Settings{{"build_exclude_from_build", ""}} << false << false;
        // Detection uses the effective type and not the suffix, so a C file compiled as C++ is
        // enough.
        QTest::newRow("Detect C as C++") << "Detect" << QStringList{"a.c"} << Settings{{"c_files_are_cpp", "Yes"}}
                                         << false << true;
        QTest::newRow("Detect past a comment") << "Detect" << QStringList{"b.cpp"} << Settings() << true << true;
        // Values are compared exactly. "yes" is neither "Yes" nor "Detect", so the answer is false
        // even with a C++ file present.
        QTest::newRow("case matters") << "yes" << QStringList{"b.cpp"} << Settings() << false << false;
    }

    void isCppProject()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, files);
        QFETCH(Settings, fileSettings);
        QFETCH(bool, commentFirst);
        QFETCH(bool, expected);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        tree.set(project, QStringLiteral("is_cpp_project"), setting);
        // The files are put in a folder so that detection has to descend below the project.
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
        // Added before the files, so the comment node is the first child of the folder. A search
        // that took every child for an element, or stopped at the first that isn't one, would miss
        // b.cpp.
        if (commentFirst)
            tree.comment(folder);
        for (const QString &name : files)
            applySettings(tree, tree.file(folder, name), fileSettings);
        QCOMPARE(tree.system.isCppProject(project, common), expected);
    }

    void indexedSourceFilesOfDependencies()
    {
        StandardTree tree;
        ProjectElement *app = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *lib = tree.project(QStringLiteral("Lib"), QStringLiteral("Library"));
        ProjectElement *stage = tree.project(QStringLiteral("Stage"), QStringLiteral("Staging"));
        // The list covers three cases at once: a usable library, a staging project and a name that
        // no project has. The unknown name must be passed over.
        tree.set(app, QStringLiteral("project_dependencies"), QStringLiteral("Lib;Stage;Missing"));
        // Closes a cycle, App to Lib and back. The walk has to remember visited projects, or it
        // would never end or would list files twice.
        tree.set(lib, QStringLiteral("project_dependencies"), QStringLiteral("App"));
        ProjectElement *appFile = tree.file(app, QStringLiteral("main.c"));
        ProjectElement *libFile = tree.file(lib, QStringLiteral("lib.c"));
        tree.file(stage, QStringLiteral("staged.c"));
        // Called after the projects, files and dependencies are in place and before the questions
        // that follow the dependencies.
        tree.system.refreshSolution();
        // The question may start at a file: its project's sources come first, then those of the
        // dependencies. Nothing from the staging project appears. The extra parentheses keep the
        // preprocessor from splitting the macro argument at the comma inside the braces.
        QCOMPARE(tree.system.indexedSourceFiles(appFile, common), (QList<ProjectElement *>{appFile, libFile}));
        // Starting at the library turns the order round, as the files of the asked project come
        // first.
        QCOMPARE(tree.system.sourceFiles(lib, common), (QList<ProjectElement *>{libFile, appFile}));
    }

    void countBuildSteps()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *unity = tree.add(project, QStringLiteral("folder"), QStringLiteral("Unity"));
        tree.set(unity, QStringLiteral("unity_build_file_name"), QStringLiteral("unity.c"));
        // Takes x1.c and start.s out of the unity file. That leaves a.c and b.c to be compiled
        // together as one step, plus one step each for the two others: 1 + 2 = 3.
        tree.set(unity, QStringLiteral("unity_build_exclude_filter"), QStringLiteral("x*.c;*.s"));
        for (const char *name : {"a.c", "x1.c", "b.c", "start.s"})
            tree.file(unity, QString::fromLatin1(name));
        ProjectElement *other = tree.add(project, QStringLiteral("folder"), QStringLiteral("Other"));
        tree.file(other, QStringLiteral("c.c"));
        tree.file(other, QStringLiteral("c.h"));
        ProjectElement *excluded = tree.file(other, QStringLiteral("d.c"));
        tree.set(excluded, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));

        StandardProjectSystem &system = tree.system;
        QCOMPARE(system.countBuildSteps(unity, common, 0), 3);
        // Without unity builds the folder counts its compiled files.
        QCOMPARE(system.countBuildSteps(unity, common, 0x400), 4);
        // Only c.c counts; the header is not compiled and d.c is excluded.
        QCOMPARE(system.countBuildSteps(other, common, 0), 1);
        // Three steps for the unity folder, one for the other folder and one for the project's own
        // output.
        QCOMPARE(system.countBuildSteps(project, common, 0), 1 + 3 + 1);
        QCOMPARE(system.countBuildSteps(project, common, 0x10), 1);
        QCOMPARE(system.buildItemCount(project, common, 0), 5);
        // The build word's clean (0x1) and rebuild (0x2) bits change nothing.
        QCOMPARE(system.buildItemCount(project, common, 0x1 | 0x2), 5);
        QCOMPARE(system.buildItemCount(unity, common, 0x1), 3);
    }

    void indexedSourceFilesInDocumentOrder()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
        ProjectElement *first = tree.file(folder, QStringLiteral("a.c"));
        // The comment between the two files checks that the walk goes on past nodes that are not
        // elements.
        tree.comment(folder);
        ProjectElement *second = tree.file(folder, QStringLiteral("b.cpp"));
        tree.file(folder, QStringLiteral("c.h"));
        // Would count as a source by its suffix; only the property set on it keeps it out of the
        // list.
        ProjectElement *hidden = tree.file(folder, QStringLiteral("d.c"));
        tree.set(hidden, QStringLiteral("project_inhibit_indexing"), QStringLiteral("Yes"));
        ProjectElement *third = tree.file(project, QStringLiteral("s.s"));
        // The header is missing, and s.s comes last because the folder stands before it in the
        // project. The order is that of the document, not one by type or name.
        QCOMPARE(tree.system.indexedSourceFiles(project, common), (QList<ProjectElement *>{first, second, third}));
        // Set on the project, the property reaches all files below it, though none of the three
        // listed ones sets it itself.
        tree.set(project, QStringLiteral("project_inhibit_indexing"), QStringLiteral("Yes"));
        QVERIFY(tree.system.indexedSourceFiles(project, common).isEmpty());
    }

    // A project's progress group names the project's output, so that the
    // projects of a converted workspace, all of one name (one per target of
    // the original), can be told apart on the build log's cards.
    void groupTargets_data()
    {
        QTest::addColumn<QString>("outputDirectory");
        QTest::addColumn<QString>("expected");
        // The target is shown relative to the project directory and tidied, so the leading "./"
        // disappears.
        QTest::newRow("inside the project's folder") << "./Objects/Debug" << "Objects/Debug/Blinky";
        // The macro expands to an absolute path inside the project, which is then shortened again
        // to its relative form.
        QTest::newRow("below a macro") << "$(ProjectDir)/Objects/Release" << "Objects/Release/Blinky";
        // A path outside the project directory stays absolute.
        QTest::newRow("outside it: absolute") << "/out/release" << "/out/release/Blinky";
    }

    void groupTargets()
    {
        QFETCH(QString, outputDirectory);
        QFETCH(QString, expected);
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("Blinky"), QStringLiteral("Executable"));
        tree.set(project, QStringLiteral("build_output_directory"), outputDirectory);
        // $(OutDir) brings in the directory set on the line above, so each row changes the target
        // through that one property.
        tree.set(project, QStringLiteral("build_output_file_name"), QStringLiteral("$(OutDir)/$(ProjectName)"));
        QCOMPARE(StudioIdler::targetText(&tree.system, project, QStringLiteral("Debug")), expected);
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Source"));
        // A folder has no output to name, so its text is empty.
        QCOMPARE(StudioIdler::targetText(&tree.system, folder, QStringLiteral("Debug")), QString());
    }

    // Two projects of one name built in one configuration open two groups
    // whose targets differ.
    void sameNamedProjectsGetTheirOwnTargets()
    {
        StandardTree tree;
        BuildLogModel log;
        // Keeps working with the system and the log it is given by address, so it is declared
        // after both and destroyed before them.
        StudioIdler idler(&tree.system, &log, false);
        for (const char *target : {"Debug", "Release"}) {
            ProjectElement *project = tree.project(QStringLiteral("Blinky"), QStringLiteral("Executable"));
            // The directory is the only difference between the two projects; name and
            // configuration are the same in both passes.
            tree.set(project, QStringLiteral("build_output_directory"), QStringLiteral("./Objects/") + QLatin1String(target));
            idler.beginProject(project, QStringLiteral("Building 'Blinky'"), QStringLiteral("Debug"), 1);
        }
        // Has to come before the at() calls: on failure QCOMPARE leaves the function, so the two
        // entries are known to exist below. The size_t cast gives both sides the same type, as the
        // macro requires.
        QCOMPARE(log.topLevel().size(), size_t(2));
        const QString first = log.topLevel().at(0)->targetText();
        const QString second = log.topLevel().at(1)->targetText();
        // Only the start is compared, because no output file name is set here and the end of the
        // path comes from the defaults. The second argument prints the actual text when the check
        // fails.
        QVERIFY2(first.startsWith(QLatin1String("Objects/Debug/Blinky")), qPrintable(first));
        QVERIFY2(second.startsWith(QLatin1String("Objects/Release/Blinky")), qPrintable(second));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The include after it brings in
// the moc output, which a Q_OBJECT class defined in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(OutputKindsTest)
#include "tst_outputkinds.moc"
