// Finding a link's description files (linker script, memory map, section
// placement), checking the files a link writes besides its output, and
// cleaning them.

#include "standardtree.h"

#include "tests/project/recordingbuilder.h"

#include <QTest>
#include <QTemporaryDir>

namespace {

// The properties are set through the tree's helpers, while each lookup, check and clean is asked
// about this configuration by name.
const QString common = QStringLiteral("Common");

// Makes an empty file, with its directories first because opening it would fail without them. An
// existing file is emptied.
bool touch(const QString &path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly);
}

// A tool chain that finds linker scripts in a library directory.
class LibraryDirectorySystem : public StandardProjectSystem
{
public:
    LibraryDirectorySystem(MacroTable *macros, const QString &libraryDirectory)
        : StandardProjectSystem(macros, QString(), QStringList(), false, QString()), m_directory(libraryDirectory)
    {
    }
    // The first directory does not exist, so a lookup has to go on to the second one to find
    // lib.ld.
    QStringList libraryDirectories(ProjectElement *, const QString &) override
    {
        return {QStringLiteral("/no/such/directory"), m_directory};
    }

private:
    QString m_directory;
};

// The table is declared before the system that is given its address. start() is called in the body
// because the base class is constructed before the system member exists.
struct LibraryTree : SolutionBuilder
{
    MacroTable macros;
    LibraryDirectorySystem system;
    explicit LibraryTree(const QString &libraryDirectory) : system(&macros, libraryDirectory) { start(system); }
};

// The values index the array of property keys in lookups(), so both must keep the same order.
enum Lookup { LinkerScript, MemoryMapLookup, SectionPlacement };

} // namespace

// Lets a Lookup be stored in a QVariant, which the test table's columns and QFETCH need.
Q_DECLARE_METATYPE(Lookup)

class LinkFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with lookups() by the _data suffix and runs that function once for each
    // row. A row streams its values in the order of the columns below.
    void lookups_data()
    {
        QTest::addColumn<Lookup>("lookup");
        QTest::addColumn<QString>("useScript");
        QTest::addColumn<QString>("fileElement");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("log");

        // "@" stands for the project directory, "%" for the library directory.
        QTest::newRow("script: a file element although not asked for")
            << LinkerScript << "No" << "app.ld" << "other.ld" << "" << true << "@/app.ld" << QStringList{};
        // The named file exists, yet with the script switched off the answer is no, with an empty
        // path and no message.
        QTest::newRow("script: not asked for") << LinkerScript << "No" << "" << "other.ld" << "@/other.ld" << false
                                               << "" << QStringList{};
        // Two replacements take place: place() puts the directory in for "@" before the property
        // is set, and the lookup itself expands $(ProjectName) to App.
        QTest::newRow("script: as named") << LinkerScript << "Yes" << "" << "@/$(ProjectName).ld" << "@/App.ld"
                                          << true << "@/App.ld" << QStringList{};
        QTest::newRow("script: in the project directory")
            << LinkerScript << "Yes" << "" << "$(ProjectName).ld" << "@/App.ld" << true << "@/App.ld" << QStringList{};
        QTest::newRow("script: in a library directory")
            << LinkerScript << "Yes" << "" << "lib.ld" << "%/lib.ld" << true << "%/lib.ld" << QStringList{};
        // The path handed back has its macro expanded, while the warning quotes the name as it was
        // written in the property.
        QTest::newRow("script: missing") << LinkerScript << "Yes" << "" << "$(ProjectName)/missing.ld" << "" << false
                                         << "App/missing.ld"
                                         << QStringList{"begin Locating Linker Script File [Common] 0 App",
                                                        "warning Linker script file '$(ProjectName)/missing.ld' does "
                                                        "not exist.",
                                                        "end [Common] App"};
        // A script that is asked for but has no name is reported as missing. The memory map row
        // with an empty name stays silent instead.
        QTest::newRow("script: empty name") << LinkerScript << "Yes" << "" << "" << "" << false << ""
                                            << QStringList{"begin Locating Linker Script File [Common] 0 App",
                                                           "warning Linker script file '' does not exist.",
                                                           "end [Common] App"};
        // Nothing is created on disk for this row, so the file element alone decides the answer.
        QTest::newRow("memory map: a file element")
            << MemoryMapLookup << "" << "board.xml" << "" << "" << true << "@/board.xml" << QStringList{};
        QTest::newRow("memory map: empty name") << MemoryMapLookup << "" << "" << "" << "" << false << "" << QStringList{};
        QTest::newRow("memory map: as named") << MemoryMapLookup << "" << "" << "$(ProjectDir)/map.xml" << "@/map.xml"
                                              << true << "@/map.xml" << QStringList{};
        QTest::newRow("memory map: in the project directory")
            << MemoryMapLookup << "" << "" << "map.xml" << "@/map.xml" << true << "@/map.xml" << QStringList{};
        QTest::newRow("memory map: missing")
            << MemoryMapLookup << "" << "" << "$(ProjectDir)/board.xml" << "" << false << "@/@/board.xml"
            << QStringList{"begin Locating Memory Map File [Common] 0 App",
                           "warning Memory map file '$(ProjectDir)/board.xml' does not exist.", "end [Common] App"};
        QTest::newRow("placement: a file element")
            << SectionPlacement << "" << "placement.xml" << "" << "" << true << "@/placement.xml" << QStringList{};
        QTest::newRow("placement: in the project directory") << SectionPlacement << "" << "" << "flash.xml"
                                                             << "@/flash.xml" << true << "@/flash.xml" << QStringList{};
        // A missing relative name is answered as a path in the project directory, unlike the
        // missing linker script above, which stays relative.
        QTest::newRow("placement: missing")
            << SectionPlacement << "" << "" << "flash.xml" << "" << false << "@/flash.xml"
            << QStringList{"begin Locating Section Placement File [Common] 0 App",
                           "warning Section placement file 'flash.xml' does not exist.", "end [Common] App"};
    }

    void lookups()
    {
        QFETCH(Lookup, lookup);
        QFETCH(QString, useScript);
        QFETCH(QString, fileElement);
        QFETCH(QString, value);
        QFETCH(QString, existing);
        QFETCH(bool, found);
        QFETCH(QString, path);
        QFETCH(QStringList, log);

        // New directories for each row, so a file created for one lookup cannot be found by the
        // next.
        QTemporaryDir projectDirectory;
        QTemporaryDir libraryDirectory;
        // Takes its text by value, as replace() changes the string in place. With a project
        // directory /tmp/p, "@/App.ld" becomes "/tmp/p/App.ld"; text without either sign passes
        // through unchanged.
        const auto place = [&](QString text) {
            return text.replace(QLatin1Char('@'), projectDirectory.path())
                .replace(QLatin1Char('%'), libraryDirectory.path());
        };
        LibraryTree tree(libraryDirectory.path());
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        tree.set(project, QStringLiteral("project_directory"), projectDirectory.path());
        // Every project also holds an ordinary source, which none of the lookups may take for a
        // description file.
        tree.file(project, QStringLiteral("main.c"));
        if (!fileElement.isEmpty()) {
            // Typed by suffix ("ld") or by file_type; the file need not exist.
            ProjectElement *file = tree.file(project, fileElement);
            // Memory maps and section placements both end in .xml here, so the suffix cannot tell
            // them apart and the type is set by hand.
            if (lookup == MemoryMapLookup)
                tree.set(file, QStringLiteral("file_type"), QStringLiteral("Memory Map"));
            else if (lookup == SectionPlacement)
                tree.set(file, QStringLiteral("file_type"), QStringLiteral("Section Placement"));
        }
        if (!existing.isEmpty())
            QVERIFY(touch(place(existing)));
        // An empty cell leaves the property alone, which is the case for the memory map and
        // placement rows.
        if (!useScript.isEmpty())
            tree.set(project, QStringLiteral("link_use_linker_script_file"), useScript);
        static const char *const keys[] = {"link_linker_script_file", "linker_memory_map_file",
                                           "linker_section_placement_file"};
        // Set even when the value is empty, so the rows with an empty name test a property that
        // was explicitly given no text.
        tree.set(project, QLatin1String(keys[lookup]), place(value));

        // Gives the three lookups one shape, so that the same checks can run with a builder and
        // without. The path comes back through the reference.
        const auto locate = [&](Builder *builder, QString &located) {
            switch (lookup) {
            case LinkerScript:
                return tree.system.locateLinkerScriptFile(project, common, located, builder);
            case MemoryMapLookup:
                return tree.system.locateMemoryMapFile(project, common, located, builder);
            case SectionPlacement:
                return tree.system.locateSectionPlacementFile(project, common, located, builder);
            }
            // Reached only by a value outside the enumeration; it gives the lambda a result on
            // every path.
            return false;
        };
        RecordingBuilder builder;
        QString located;
        // The recording builder keeps what it is told as lines of text, so the messages can be
        // compared with the row's list, which is empty where the lookup should be silent.
        QCOMPARE(locate(&builder, located), found);
        QCOMPARE(located, place(path));
        QCOMPARE(builder.log, log);
        // Without a builder nothing is said, and the answer is the same.
        QString again;
        QCOMPARE(locate(nullptr, again), found);
        QCOMPARE(again, located);
    }

    // Neither check needs the link output itself, which is never created here: its path only
    // serves to derive the names of the files beside it.
    void linkOutputs()
    {
        QTemporaryDir directory;
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        tree.set(project, QStringLiteral("project_directory"), directory.path());
        tree.set(project, QStringLiteral("linker_output_format"), QStringLiteral("hex"));
        // This file is never created either, but the first check below still reports only the hex
        // file.
        tree.set(project, QStringLiteral("linker_post_build_command_output_file"), QStringLiteral("app.sig"));
        tree.set(project, QStringLiteral("linker_post_build_command_wd"), directory.path());
        tree.set(project, QStringLiteral("linker_map_file"), QStringLiteral("Yes"));
        // The other two names follow from this one by their suffix: out/app.elf gives out/app.hex
        // and out/app.map.
        const QString output = directory.filePath(QStringLiteral("out/app.elf"));
        const QString hex = directory.filePath(QStringLiteral("out/app.hex"));
        const QString map = directory.filePath(QStringLiteral("out/app.map"));
        StandardProjectSystem &system = tree.system;
        RecordingBuilder builder;

        // The first post-link output stands for all of them.
        QVERIFY(!system.additionalOutputsExist(project, common, output, &builder, false));
        QCOMPARE(builder.log, QStringList{"warning " + hex + " does not exist."});
        // With the last argument true the check passes although the hex file is still missing, and
        // it adds no message.
        QVERIFY(system.additionalOutputsExist(project, common, output, &builder, true));
        QVERIFY(touch(hex));
        QVERIFY(system.additionalOutputsExist(project, common, output, &builder, false));
        // With no extra format and no post-build file there is nothing left to look for, so the
        // check passes.
        tree.set(project, QStringLiteral("linker_output_format"), QStringLiteral("None"));
        tree.set(project, QStringLiteral("linker_post_build_command_output_file"), QString());
        QVERIFY(system.additionalOutputsExist(project, common, output, &builder, false));
        // Still the one warning from the first call: the later calls passed without a word.
        QCOMPARE(builder.log.size(), 1);

        // The map file beside the output, by default and by a relative name.
        builder.log.clear();
        QVERIFY(!system.mapFileExists(project, common, output, &builder, false));
        // A missing map is told as a note, where a missing post-link output was a warning.
        QCOMPARE(builder.log, QStringList{"note " + map + " does not exist."});
        QVERIFY(system.mapFileExists(project, common, output, &builder, true));
        // A relative map name is taken from the directory of the output, not from the project
        // directory, hence out/linker.map.
        tree.set(project, QStringLiteral("linker_map_file_name"), QStringLiteral("linker.map"));
        builder.log.clear();
        QVERIFY(!system.mapFileExists(project, common, output, &builder, false));
        QCOMPARE(builder.log, QStringList{"note " + directory.filePath(QStringLiteral("out/linker.map")) +
                                          " does not exist."});
        QVERIFY(touch(directory.filePath(QStringLiteral("out/linker.map"))));
        QVERIFY(system.mapFileExists(project, common, output, &builder, false));
        // Switching the map off makes the check pass, and as nothing is reported it can do without
        // a builder.
        tree.set(project, QStringLiteral("linker_map_file"), QStringLiteral("No"));
        QVERIFY(system.mapFileExists(project, common, output, nullptr, false));
    }

    // Works on paths alone: the recording builder writes down each deletion it is asked for, so
    // nothing needs to exist under /w.
    void cleanLinkOutputs()
    {
        StandardTree tree;
        ProjectElement *project = tree.project(QStringLiteral("App"), QStringLiteral("Executable"));
        tree.set(project, QStringLiteral("linker_output_format"), QStringLiteral("bin"));
        tree.set(project, QStringLiteral("linker_post_build_command_output_file"), QStringLiteral("app.sig"));
        // Differs from the output's directory on purpose of the check below: app.sig must be
        // deleted in /w/post, while the bin and map files are deleted in /w/out.
        tree.set(project, QStringLiteral("linker_post_build_command_wd"), QStringLiteral("/w/post"));
        tree.set(project, QStringLiteral("linker_map_file"), QStringLiteral("Yes"));
        RecordingBuilder builder;
        tree.system.cleanLinkOutputs(project, common, QStringLiteral("/w/out/app.elf"), &builder);
        // The order counts as well: the output, its converted form, the post-build file and then
        // the map, all between the begin and end of one step.
        QCOMPARE(builder.log, (QStringList{"begin Cleaning 'App' [Common] 0 App", "delete /w/out/app.elf quietly",
                                           "delete /w/out/app.bin quietly", "delete /w/post/app.sig quietly",
                                           "delete /w/out/app.map quietly", "end [Common] App"}));
        // The second clean has every extra output switched off, so only the link output itself
        // remains to be deleted.
        builder.log.clear();
        tree.set(project, QStringLiteral("linker_output_format"), QStringLiteral("None"));
        tree.set(project, QStringLiteral("linker_post_build_command_output_file"), QString());
        tree.set(project, QStringLiteral("linker_map_file"), QStringLiteral("No"));
        tree.system.cleanLinkOutputs(project, common, QStringLiteral("/w/out/app.elf"), &builder);
        QCOMPARE(builder.log, (QStringList{"begin Cleaning 'App' [Common] 0 App", "delete /w/out/app.elf quietly",
                                           "end [Common] App"}));
    }
};

QTEST_GUILESS_MAIN(LinkFilesTest)
#include "tst_linkfiles.moc"
