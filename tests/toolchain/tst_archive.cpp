// The tool chain's archive of a library, and the intermediate files its
// steps keep beside their outputs.

#include "linkfixture.h"

#include "project/projectelement.h"
#include "tests/project/recordingbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

// Every test function builds a LinkTree of its own, and Qt Test runs it once per row of the _data
// function of the same name, so settings and files do not carry over between rows. The first three
// tests run the archive step and look at what the recording builder noted; intermediateFiles()
// runs no step and only asks the system which kept files it would name.
class tst_Archive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void archive_data();
    void archive();
    void unwritableIndirectFileFailsTheArchive();
    void failedArchiverKeepsTheList();
    void intermediateFiles_data();
    void intermediateFiles();
};

void tst_Archive::archive_data()
{
    QTest::addColumn<QStringList>("settings");
    // The whole log is compared, so a row fixes the order of the steps as well as their presence.
    QTest::addColumn<QStringList>("expected"); // the log; "$DIR" is the project directory

    // The old library is deleted before the archiver runs. "ar -r" replaces and adds members but
    // never drops any, so without the delete an object taken out of the project would stay in the
    // library.
    QTest::newRow("inputs on the command line")
        << QStringList{"linker_use_indirect_files=No"}
        << QStringList{"begin Archiving 'libapp.a' [Debug] 0 P", "delete $DIR/out/libapp.a quietly",
                       "run /tc/ar -rcs out/libapp.a obj/a.o obj/b.o", "end [Debug] P"};
    // The list takes its name from the library: out/libapp.a gives obj/libapp_files.ind. The
    // builder is told the full path, while the archiver gets it relative to the project directory
    // after "@". The whole-archive setting is there for the check of the list's text in archive().
    QTest::newRow("inputs in a list, deleted afterwards")
        << QStringList{"linker_use_indirect_files=Yes", "arm_linker_whole_archive=obj/a.o"}
        << QStringList{"begin Archiving 'libapp.a' [Debug] 0 P", "delete $DIR/out/libapp.a quietly",
                       "write $DIR/obj/libapp_files.ind", "run /tc/ar -rcs out/libapp.a @obj/libapp_files.ind",
                       "delete $DIR/obj/libapp_files.ind", "end [Debug] P"};
    // Differs from the row above in one log line: the delete after the run is gone.
    QTest::newRow("list kept")
        << QStringList{"linker_use_indirect_files=Yes", "linker_keep_indirect_files=Yes"}
        << QStringList{"begin Archiving 'libapp.a' [Debug] 0 P", "delete $DIR/out/libapp.a quietly",
                       "write $DIR/obj/libapp_files.ind", "run /tc/ar -rcs out/libapp.a @obj/libapp_files.ind",
                       "end [Debug] P"};
    // A name given by the project is taken relative to the project directory, not to obj/. Such a
    // list is deleted after the run as well, since keeping it was not asked for.
    QTest::newRow("list named by the project")
        << QStringList{"linker_use_indirect_files=Yes", "linker_indirect_file_name=lists/members.txt"}
        << QStringList{"begin Archiving 'libapp.a' [Debug] 0 P", "delete $DIR/out/libapp.a quietly",
                       "write $DIR/lists/members.txt", "run /tc/ar -rcs out/libapp.a @lists/members.txt",
                       "delete $DIR/lists/members.txt", "end [Debug] P"};
}

void tst_Archive::archive()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, expected);
    LinkTree tree;
    // Needed by the row that names lists/members.txt and harmless for the others.
    QVERIFY(QDir().mkpath(tree.path(QStringLiteral("lists"))));
    // Set on the same element after LinkTree's plain settings, so a row's
    // "linker_use_indirect_files=Yes" takes the place of the "No" there.
    tree.setAll(tree.app, settings);
    FailingBuilder builder;
    tree.archive(builder, {QStringLiteral("obj/a.o"), QStringLiteral("obj/b.o")});
    // The temporary directory has another name in each run, so its path is filled in only now. A
    // mismatch leaves the function here, so commands.first() below is reached only once the log
    // has shown that the archiver ran.
    QCOMPARE(builder.log, expected.replaceInStrings(QStringLiteral("$DIR"), tree.directory.path()));
    QCOMPARE(builder.commands.first().outputFile, tree.path(QStringLiteral("out/libapp.a")));
    // The archiver's list has no whole-archive markers.
    if (settings.contains(QStringLiteral("arm_linker_whole_archive=obj/a.o")))
        QCOMPARE(tree.readText(QStringLiteral("obj/libapp_files.ind")), QStringLiteral("\"obj/a.o\"\n\"obj/b.o\"\n"));
    QVERIFY(!tree.system->isBuildFailed());
}

void tst_Archive::unwritableIndirectFileFailsTheArchive()
{
    LinkTree tree;
    // A directory under the list's own name makes opening it for writing fail for every user,
    // whereas write protection would not stop root.
    QVERIFY(QDir().mkpath(tree.path(QStringLiteral("obj/libapp_files.ind"))));
    tree.setAll(tree.app, {"linker_use_indirect_files=Yes"});
    FailingBuilder builder;
    tree.archive(builder, {QStringLiteral("obj/a.o")});
    // An earlier build's list would decide the members otherwise.
    QVERIFY(tree.system->isBuildFailed());
    QCOMPARE(builder.commands.size(), 0);
    // A successful archive closes its log with an "end" entry; a failed one must not have it.
    QCOMPARE(builder.entries(QStringLiteral("end")), QStringList());
}

void tst_Archive::failedArchiverKeepsTheList()
{
    LinkTree tree;
    tree.setAll(tree.app, {"linker_use_indirect_files=Yes"});
    FailingBuilder builder;
    builder.failingPrograms = {QStringLiteral("/tc/ar")};
    tree.archive(builder, {QStringLiteral("obj/a.o")});
    // With the failed run as the last entry, no delete of the list was asked for. The check below
    // adds that the list was really written to disk, where it can be looked at after the failure.
    QCOMPARE(builder.log.last(), QStringLiteral("run /tc/ar -rcs out/libapp.a @obj/libapp_files.ind"));
    QVERIFY(QFileInfo::exists(tree.path(QStringLiteral("obj/libapp_files.ind"))));
}

void tst_Archive::intermediateFiles_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("settings");
    // These files are created before the question is asked, because a kept file is named only if
    // it exists.
    QTest::addColumn<QStringList>("existing"); // below the project directory
    QTest::addColumn<QStringList>("expected");

    // All the files a C compile may keep exist in most C rows, so a row also shows which of them
    // are left out. From obj/main.o the debug object adds to the full name (main.o.debug.o), while
    // the others replace the ".o".
    const QStringList compileFiles{"obj/main.o.debug.o", "obj/main.asm", "obj/main_PP.c", "obj/main.lst"};
    QTest::newRow("C: kept assembly") << OutputKind::CompileC
                                      << QStringList{"arm_keep_assembly=Yes", "link_time_optimization=No"}
                                      << compileFiles << QStringList{"obj/main.asm"};
    // The keep setting is the same as above and obj/main.asm exists, yet it is not named.
    QTest::newRow("C: no assembly with link-time optimisation")
        << OutputKind::CompileC
        << QStringList{"arm_keep_assembly=Yes", "link_time_optimization=Yes", "arm_compiler_variant=clang"}
        << compileFiles << QStringList();
    QTest::newRow("C: debug object of GCC's link-time optimisation")
        << OutputKind::CompileC
        << QStringList{"link_time_optimization=Yes", "arm_compiler_variant=gcc", "build_debug_information=Yes",
                       "gcc_debugging_level=Level 2"}
        << compileFiles << QStringList{"obj/main.o.debug.o"};
    QTest::newRow("C: preprocessed source and listing")
        << OutputKind::CompileC << QStringList{"arm_keep_preprocessor_output=Yes", "asm_generate_listing_file=Yes"}
        << compileFiles << QStringList{"obj/main_PP.c", "obj/main.lst"};
    // The settings alone are not enough: both files are asked for, neither is there, and the
    // result is empty.
    QTest::newRow("C: kept files that do not exist") << OutputKind::CompileC
                                                     << QStringList{"arm_keep_assembly=Yes",
                                                                    "arm_keep_preprocessor_output=Yes"}
                                                     << QStringList() << QStringList();
    // The suffix follows the kind of compile, so the main_PP.c lying beside it is passed over.
    QTest::newRow("C++: preprocessed source") << OutputKind::CompileCpp
                                              << QStringList{"arm_keep_preprocessor_output=Yes"}
                                              << QStringList{"obj/main_PP.c", "obj/main_PP.cpp"}
                                              << QStringList{"obj/main_PP.cpp"};
    QTest::newRow("C: preprocess-only project keeps no _PP file")
        << OutputKind::CompileC << QStringList{"arm_keep_preprocessor_output=Yes", "project_type=Preprocess"}
        << compileFiles << QStringList();
    QTest::newRow("assembly: preprocessed and listing")
        << OutputKind::Assemble
        << QStringList{"arm_preprocess_assembly_code=Yes", "arm_keep_preprocessor_output=Yes",
                       "asm_generate_listing_file=Yes"}
        << QStringList{"obj/main_PP.s", "obj/main.lst"} << QStringList{"obj/main_PP.s", "obj/main.lst"};
    // Keeping the preprocessor output counts only when the assembly code is preprocessed at all.
    QTest::newRow("assembly: not preprocessed")
        << OutputKind::Assemble << QStringList{"arm_preprocess_assembly_code=No", "arm_keep_preprocessor_output=Yes"}
        << QStringList{"obj/main_PP.s"} << QStringList();

    // The names come from out/app.elf: "app" plus an ending in obj/, except for the log, which
    // lies beside the executable in out/.
    const QStringList linkFiles{"obj/app.ld",      "obj/app_files.ind", "obj/app_link.ind", "obj/app_lto.s",
                                "obj/app_lto.o",   "obj/app.res",       "obj/app_lto.ind",  "obj/app_lto.txt",
                                "out/app.log",     "obj/app.ind"};
    QTest::newRow("link: generated script and list kept")
        << OutputKind::LinkExecutable
        << QStringList{"link_use_linker_script_file=No", "keep_linker_script_file=Yes",
                       "linker_keep_indirect_files=Yes"}
        << linkFiles << QStringList{"obj/app.ld", "obj/app_files.ind"};
    // LinkTree names app.ld in the project directory as the script, so the obj/app.ld that exists
    // here is not taken for a generated one.
    QTest::newRow("link: a named script is not the project's to list")
        << OutputKind::LinkExecutable << QStringList{"keep_linker_script_file=Yes"} << linkFiles << QStringList();
    QTest::newRow("link: GCC optimisation files kept")
        << OutputKind::LinkExecutable
        << QStringList{"link_time_optimization=Yes", "link_keep_lto_files=Yes", "arm_compiler_variant=gcc"}
        << linkFiles
        << QStringList{"obj/app_link.ind", "obj/app_lto.s", "obj/app_lto.o", "obj/app.res", "obj/app_lto.ind",
                       "obj/app_lto.txt"};
    // Three files fewer than with GCC: app.res, app_lto.ind and app_lto.txt exist here too but are
    // not named.
    QTest::newRow("link: Clang optimisation files kept")
        << OutputKind::LinkExecutable
        << QStringList{"link_time_optimization=Yes", "link_keep_lto_files=Yes", "arm_compiler_variant=clang"}
        << linkFiles << QStringList{"obj/app_link.ind", "obj/app_lto.s", "obj/app_lto.o"};
    QTest::newRow("link: optimisation files not kept are not listed")
        << OutputKind::LinkExecutable
        << QStringList{"link_time_optimization=Yes", "link_keep_lto_files=No", "arm_compiler_variant=gcc"}
        << linkFiles << QStringList();
    QTest::newRow("link: log file") << OutputKind::LinkExecutable << QStringList{"linker_log_file=Yes"} << linkFiles
                                    << QStringList{"out/app.log"};
    // The list is now obj/app.ind instead of obj/app_files.ind, and the log file is not named
    // although its setting is on.
    QTest::newRow("link with external GCC: the GCC layer's list")
        << OutputKind::LinkExecutable
        << QStringList{"use_external_gcc=Yes", "linker_keep_indirect_files=Yes", "linker_log_file=Yes"} << linkFiles
        << QStringList{"obj/app.ind"};
    // The optimisation files are not named either, despite both settings that list them in the
    // rows above.
    QTest::newRow("link through the driver: the GCC layer's list")
        << OutputKind::LinkExecutable
        << QStringList{"use_compiler_driver=Yes", "linker_keep_indirect_files=Yes", "link_time_optimization=Yes",
                       "link_keep_lto_files=Yes"}
        << linkFiles << QStringList{"obj/app.ind"};
    // Here obj/libapp.ind is the one to be passed over; an archive uses the "_files" name.
    QTest::newRow("library: kept list") << OutputKind::ArchiveLibrary
                                        << QStringList{"linker_keep_indirect_files=Yes"}
                                        << QStringList{"obj/libapp_files.ind", "obj/libapp.ind"}
                                        << QStringList{"obj/libapp_files.ind"};
    QTest::newRow("library: list not kept") << OutputKind::ArchiveLibrary
                                            << QStringList{"linker_keep_indirect_files=No"}
                                            << QStringList{"obj/libapp_files.ind"} << QStringList();
}

void tst_Archive::intermediateFiles()
{
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, expected);
    LinkTree tree;
    tree.setAll(tree.app, settings);
    for (const QString &name : existing) {
        // QFile::open() does not create missing directories, so obj/ and out/ have to be there
        // first. The files stay empty, as only their existence matters.
        QVERIFY(QDir().mkpath(QFileInfo(tree.path(name)).path()));
        QFile file(tree.path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A link or an archive is asked about for the project itself, a compile or an assembly for a
    // source file added to it below.
    ProjectElement *element = tree.app;
    QString output = tree.path(QStringLiteral("out/app.elf"));
    if (kind == OutputKind::ArchiveLibrary) {
        output = tree.path(QStringLiteral("out/libapp.a"));
    } else if (kind != OutputKind::LinkExecutable) {
        element = tree.file(tree.app, kind == OutputKind::CompileC     ? QStringLiteral("main.c")
                                      : kind == OutputKind::CompileCpp ? QStringLiteral("main.cpp")
                                                                       : QStringLiteral("main.s"));
        output = tree.path(QStringLiteral("obj/main.o"));
    }
    // An entry that is already in the list must survive in front, which shows that the call
    // appends to the list and does not replace it.
    QStringList files{QStringLiteral("before")};
    tree.system->additionalOutputFiles(element, tree.configuration, kind, output, files);
    for (QString &name : expected)
        name = tree.path(name);
    // The lists are compared in order, so the sequence in a row's expected files matters too.
    QCOMPARE(files, QStringList{"before"} + expected);
}

// In a batch that includes testunit.h this does not define main() but registers the test under its
// topic. The moc file follows because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(tst_Archive)
#include "tst_archive.moc"
