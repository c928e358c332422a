// The archive of a library and the indirect files of archives and links:
// the commands, the bytes of the files, where they are written, and what
// happens when one cannot be written.

#include "linkfixture.h"

#include <QTest>

namespace {

// A file that cannot be opened reads as empty bytes, just like an empty file, so a row that
// expects text also fails when the file is missing.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace


// Each test function makes its own LinkTree and FailingBuilder, so rows share neither directory
// nor log and can run in any order.
class tst_Archive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void archive_data();
    void archive();
    void archiverFails();
    void indirectFile_data();
    void indirectFile();
    void indirectFileNotWritten_data();
    void indirectFileNotWritten();
};

// The log column is the whole expected log, in order. $DIR stands for the temporary directory,
// whose path is known only once the test runs.
void tst_Archive::archive_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("log");

    // The old archive goes first because ar -r updates an existing file: a member whose input has
    // left the project would otherwise stay in it.
    const QStringList begin{"begin Archiving 'libP.a' [Common] 0 P", "delete $DIR/libP.a quietly"};
    // No indirect file is written here, so keep=No adds no delete entry.
    QTest::newRow("inputs on the command line")
        << QStringList{"linker_keep_indirect_files=No"}
        << begin + QStringList{"run /tc/ar -rcs libP.a obj/a.o obj/b.o", "run /tc/ranlib libP.a", "end [Common] P"};
    QTest::newRow("indirect file kept")
        << QStringList{"linker_use_indirect_files=Yes", "linker_keep_indirect_files=Yes"}
        << begin
               + QStringList{"write $DIR/obj/libP.ind", "run /tc/ar -rcs libP.a @obj/libP.ind", "run /tc/ranlib libP.a",
                             "end [Common] P"};
    // Differs from the row above by one entry: the delete comes after ranlib, once ar has read the
    // file.
    QTest::newRow("indirect file deleted")
        << QStringList{"linker_use_indirect_files=Yes", "linker_keep_indirect_files=No"}
        << begin
               + QStringList{"write $DIR/obj/libP.ind", "run /tc/ar -rcs libP.a @obj/libP.ind", "run /tc/ranlib libP.a",
                             "delete $DIR/obj/libP.ind", "end [Common] P"};
    // The keep setting is left unset, and the log without a delete shows that the file then stays.
    // The relative name is resolved against the project directory for writing but reaches ar
    // unchanged.
    QTest::newRow("indirect file named in the project")
        << QStringList{"linker_use_indirect_files=Yes", "linker_indirect_file_name=lists/inputs.ind"}
        << begin
               + QStringList{"write $DIR/lists/inputs.ind", "run /tc/ar -rcs libP.a @lists/inputs.ind",
                             "run /tc/ranlib libP.a", "end [Common] P"};
}

void tst_Archive::archive()
{
    QFETCH(QStringList, settings);
    QFETCH(QStringList, log);

    LinkTree tree(GccTree::Cross, QStringLiteral("Library"));
    // Set on the project, these win over the plain settings that LinkTree puts on the solution,
    // such as linker_use_indirect_files=No.
    tree.setAll(tree.app, settings);
    FailingBuilder builder;
    tree.build(builder, OutputKind::ArchiveLibrary, {"obj/a.o", "obj/b.o"});
    log.replaceInStrings(QStringLiteral("$DIR"), tree.directory.path());
    QCOMPARE(builder.log, log);
    // The ar command names the archive by its full path as its output, though its command line
    // says libP.a; the ranlib command that follows names no output.
    QCOMPARE(builder.commands.first().outputFile, tree.path(QStringLiteral("libP.a")));
    QVERIFY(builder.commands.last().outputFile.isEmpty());
}

void tst_Archive::archiverFails()
{
    LinkTree tree(GccTree::Cross, QStringLiteral("Library"));
    FailingBuilder builder;
    builder.failingPrograms = {QStringLiteral("/tc/ar")};
    tree.build(builder, OutputKind::ArchiveLibrary, {"obj/a.o"});
    // With ar as the last entry, neither ranlib nor the "end" line followed the failure.
    QCOMPARE(builder.log.last(), QStringLiteral("run /tc/ar -rcs libP.a obj/a.o"));
}

void tst_Archive::indirectFile_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("wholeArchive");
    QTest::addColumn<QByteArray>("bytes");

    const auto link = OutputKind::LinkExecutable;
    const auto archive = OutputKind::ArchiveLibrary;
    // Only x.a is listed as a whole archive, so the markers enclose it and b.o follows outside
    // them. Each marker is followed by an empty line, inputs are not.
    QTest::newRow("link, a whole archive")
        << link << QStringList{"x.a", "b.o"} << "x.a"
        << QByteArray("-Wl,--whole-archive\n\n\"x.a\"\n-Wl,--no-whole-archive\n\n\"b.o\"\n");
    // The order comes from the inputs, not from the setting's "y.a;x.a", and neighbouring archives
    // each get their own pair of markers.
    QTest::newRow("link, two whole archives in a row")
        << link << QStringList{"x.a", "y.a"} << "y.a;x.a"
        << QByteArray("-Wl,--whole-archive\n\n\"x.a\"\n-Wl,--no-whole-archive\n\n"
                      "-Wl,--whole-archive\n\n\"y.a\"\n-Wl,--no-whole-archive\n\n");
    // The setting is matched by exact case, so x.a does not select X.a.
    QTest::newRow("link, letter case differs") << link << QStringList{"X.a", "b.o"} << "x.a"
                                               << QByteArray("\"X.a\"\n\"b.o\"\n");
    // The markers are linker options, so an archive's file leaves them out even when the setting
    // names an input.
    QTest::newRow("archive, no markers") << archive << QStringList{"x.a", "b.o"} << "x.a"
                                         << QByteArray("\"x.a\"\n\"b.o\"\n");
    QTest::newRow("no inputs") << archive << QStringList() << "" << QByteArray();
    // The input dir "q"\x.o becomes "dir \"q\"\\x.o" in the file; the outer quotes keep the space
    // within one argument.
    QTest::newRow("backslash doubled, quote escaped")
        << archive << QStringList{"dir \"q\"\\x.o", "c:\\o\\b.o"} << ""
        << QByteArray("\"dir \\\"q\\\"\\\\x.o\"\n\"c:\\\\o\\\\b.o\"\n");
}

void tst_Archive::indirectFile()
{
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, inputs);
    QFETCH(QString, wholeArchive);
    QFETCH(QByteArray, bytes);

    LinkTree tree;
    // A fixed name gives links and archives the same file to read back; by default it would follow
    // the output's name.
    tree.setAll(tree.app, {"linker_use_indirect_files=Yes", "arm_linker_whole_archive=" + wholeArchive,
                           "linker_indirect_file_name=inputs.ind"});
    FailingBuilder builder;
    tree.build(builder, kind, inputs);
    QCOMPARE(readBytes(tree.path(QStringLiteral("inputs.ind"))), bytes);
    // Also holds for the row without inputs: the command still refers to the file.
    QVERIFY(builder.commands.first().arguments.contains(QStringLiteral("@inputs.ind")));
}

void tst_Archive::indirectFileNotWritten_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::newRow("link") << OutputKind::LinkExecutable;
    QTest::newRow("archive") << OutputKind::ArchiveLibrary;
}

// A directory stands where the indirect file goes: an earlier build's file
// must not decide the inputs, so the build fails and no command is handed
// over.
void tst_Archive::indirectFileNotWritten()
{
    QFETCH(OutputKind, kind);

    LinkTree tree;
    tree.set(tree.app, QStringLiteral("linker_use_indirect_files"), QStringLiteral("Yes"));
    // The default name is the output's base name with .ind in the intermediate directory: libP.a
    // gives obj/libP.ind, P.elf gives obj/P.ind.
    const QString name = kind == OutputKind::ArchiveLibrary ? QStringLiteral("obj/libP.ind") : QStringLiteral("obj/P.ind");
    // Opening a directory for writing fails whatever rights the test's user has.
    QVERIFY(QDir().mkpath(tree.path(name)));
    FailingBuilder builder;
    tree.build(builder, kind, {"obj/a.o"});
    // build() resets the build state before it asks for the steps, so the failure seen here comes
    // from this call.
    QVERIFY(tree.system->isBuildFailed());
    QCOMPARE(builder.entries(QStringLiteral("run")), QStringList());
    QCOMPARE(builder.entries(QStringLiteral("error")).size(), 1);
    // The one error has to name the full path, so that the user can find what is in the way.
    QVERIFY(builder.entries(QStringLiteral("error")).first().contains(tree.path(name)));
}

// Needs no display: the guiless main creates a QCoreApplication.
QTEST_GUILESS_MAIN(tst_Archive)
#include "tst_archive.moc"
