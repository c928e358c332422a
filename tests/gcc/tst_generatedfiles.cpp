// The files a GCC build leaves beside its outputs, the directories a linker
// script is searched in, and the further inputs of a link.

#include "linkfixture.h"

#include <QTest>

namespace {

// The configuration that the calls on the project system below are made for.
const QString common = QStringLiteral("Common");

} // namespace


// Each data row builds a new LinkTree, so settings made for one row do not reach the next. The
// tests call the project system directly and compare the lists it fills or returns; no link is
// run.
class tst_GeneratedFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void additionalOutputs_data();
    void additionalOutputs();
    void moduleFiles_data();
    void moduleFiles();
    void libraryDirectories_data();
    void libraryDirectories();
    void linkDependencies_data();
    void linkDependencies();
};

// "existing" names the files created before the call and "listed" those that have to be reported.
// Keeping the two apart shows which files are left out although they are there.
void tst_GeneratedFiles::additionalOutputs_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("listed");

    const auto link = OutputKind::LinkExecutable;
    const auto archive = OutputKind::ArchiveLibrary;
    // The order matters because whole lists are compared: the linker script comes before the
    // indirect file.
    const QStringList both{"obj/P.ld", "obj/P.ind"};
    QTest::newRow("link, both kept") << link
                                     << QStringList{"keep_linker_script_file=Yes", "linker_keep_indirect_files=Yes"}
                                     << both << both;
    // The settings alone are not enough; a file that does not exist is not reported.
    QTest::newRow("link, both kept, none there")
        << link << QStringList{"keep_linker_script_file=Yes", "linker_keep_indirect_files=Yes"} << QStringList()
        << QStringList();
    QTest::newRow("link, neither kept") << link
                                        << QStringList{"keep_linker_script_file=No", "linker_keep_indirect_files=No"}
                                        << both << QStringList();
    // With a script of the project's own, neither file is listed: not "obj/P.ld", although it
    // exists and keeping is on, and not "own.ld", which is an input.
    QTest::newRow("link with its own script")
        << link
        << QStringList{"keep_linker_script_file=Yes", "linker_keep_indirect_files=No",
                       "link_use_linker_script_file=Yes", "link_linker_script_file=own.ld"}
        << QStringList{"obj/P.ld", "own.ld"} << QStringList();
    // A configured name takes the place of the default "obj/P.ind".
    QTest::newRow("link, indirect file named") << link
                                               << QStringList{"linker_keep_indirect_files=Yes",
                                                              "keep_linker_script_file=No",
                                                              "linker_indirect_file_name=in.ind"}
                                               << QStringList{"in.ind"} << QStringList{"in.ind"};
    // An archive reports only its indirect file; the linker script lying beside it is ignored.
    QTest::newRow("archive, kept") << archive << QStringList{"linker_keep_indirect_files=Yes"}
                                   << QStringList{"obj/P.ind", "obj/P.ld"} << QStringList{"obj/P.ind"};
    QTest::newRow("archive, kept, not there") << archive << QStringList{"linker_keep_indirect_files=Yes"}
                                              << QStringList() << QStringList();
    QTest::newRow("archive, not kept") << archive << QStringList{"linker_keep_indirect_files=No"}
                                       << QStringList{"obj/P.ind"} << QStringList();
    QTest::newRow("compile of C") << OutputKind::CompileC << QStringList{"linker_keep_indirect_files=Yes"}
                                  << QStringList{"obj/P.ind"} << QStringList();
}

void tst_GeneratedFiles::additionalOutputs()
{
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, listed);

    LinkTree tree;
    tree.setAll(tree.app, settings);
    // The files have to be written before the query, since the answer depends on what exists.
    for (const QString &name : existing)
        QVERIFY(tree.writeFile(name, "x"));
    QStringList files;
    tree.system->additionalOutputFiles(tree.app, common, kind, tree.path(QStringLiteral("P.elf")), files);
    QStringList expected;
    // The rows hold names relative to the tree, whereas the project system answers with full
    // paths.
    for (const QString &name : listed)
        expected.append(tree.path(name));
    QCOMPARE(files, expected);
}

void tst_GeneratedFiles::moduleFiles_data()
{
    QTest::addColumn<QString>("modules");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("listed");

    const QStringList both{"obj/m.gcm", "obj/m.modmap"};
    QTest::newRow("modules on, both there") << "Yes" << both << both;
    // Each of the two files is checked separately, so a missing one does not hide the other.
    QTest::newRow("modules on, only the map") << "Yes" << QStringList{"obj/m.modmap"} << QStringList{"obj/m.modmap"};
    QTest::newRow("modules on, none there") << "Yes" << QStringList() << QStringList();
    QTest::newRow("modules off") << "No" << both << QStringList();
}

void tst_GeneratedFiles::moduleFiles()
{
    QFETCH(QString, modules);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, listed);

    LinkTree tree;
    // Set on the solution and inherited by the file. For "m.cppm" the object name becomes
    // "obj/m.o", and the module files are expected beside it under the same base name.
    tree.setAll(tree.solution, {"build_object_file_name=obj/$(InputName).o", "gcc_enable_modules=" + modules});
    ProjectElement *file = tree.file(tree.app, QStringLiteral("m.cppm"));
    for (const QString &name : existing)
        QVERIFY(tree.writeFile(name, "x"));
    QStringList files;
    tree.system->additionalOutputFiles(file, common, OutputKind::CompileCpp, tree.path(QStringLiteral("obj/m.o")),
                                       files);
    QStringList expected;
    for (const QString &name : listed)
        expected.append(tree.path(name));
    QCOMPARE(files, expected);
}

void tst_GeneratedFiles::libraryDirectories_data()
{
    QTest::addColumn<QString>("searchPath");
    QTest::addColumn<QStringList>("directories");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("empty item dropped") << "a;;b" << QStringList{"a", "b"};
    // The C++ literal stands for a\;b, where the backslash keeps the semicolon as part of one
    // directory, "a;b". The next semicolon separates, and $(StudioDir) expands to "/studio".
    QTest::newRow("escaped separator") << "a\\;b;$(StudioDir)/ld" << QStringList{"a;b", "/studio/ld"};
}

void tst_GeneratedFiles::libraryDirectories()
{
    QFETCH(QString, searchPath);
    QFETCH(QStringList, directories);

    LinkTree tree;
    tree.set(tree.app, QStringLiteral("arm_linker_search_path"), searchPath);
    QCOMPARE(tree.system->libraryDirectories(tree.app, common), directories);
}

void tst_GeneratedFiles::linkDependencies_data()
{
    QTest::addColumn<QString>("symbolsFiles");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("none") << "" << QStringList{"earlier"};
    // Unlike the search path above, this value is not split at the semicolon but added as a single
    // dependency.
    QTest::newRow("one entry, even with ;") << "rom.elf;boot.elf" << QStringList{"earlier", "rom.elf;boot.elf"};
    QTest::newRow("expanded") << "$(StudioDir)/rom.elf" << QStringList{"earlier", "/studio/rom.elf"};
}

void tst_GeneratedFiles::linkDependencies()
{
    QFETCH(QString, symbolsFiles);
    QFETCH(QStringList, files);

    LinkTree tree;
    tree.set(tree.app, QStringLiteral("arm_linker_symbols_files"), symbolsFiles);
    // The entry already present shows that dependencies are appended: it has to stay first, and an
    // empty property must add nothing after it.
    QStringList dependencies{"earlier"};
    tree.system->addLinkDependencies(tree.app, common, dependencies);
    QCOMPARE(dependencies, files);
}

// Creates a core application object without a GUI before the tests run.
QTEST_GUILESS_MAIN(tst_GeneratedFiles)
#include "tst_generatedfiles.moc"
