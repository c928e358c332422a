// Whether outputs stay valid as far as settings go: property changes logged
// after an output was made, edited files of additional options, and the
// printf and scanf support properties.

#include "temporarytree.h"

#include "project/propertyvaluegroup.h"
#include "tests/project/recordingbuilder.h"

#include <QTest>

#include <limits>

namespace {

const QString common = QStringLiteral("Common");

// Project P in a temporary directory with C, C++ and assembly files and a
// sibling C file; configuration "Debug" inherits "Base". Changes are logged
// from the start.
struct UpToDateFixture : TemporaryTree
{
    ProjectElement *project = nullptr;
    ProjectElement *folder = nullptr;
    ProjectElement *cFile = nullptr;
    ProjectElement *sibling = nullptr;
    ProjectElement *cppFile = nullptr;
    ProjectElement *asmFile = nullptr;
    RecordingBuilder builder;

    UpToDateFixture()
    {
        project = realProject(QStringLiteral("P"), QStringLiteral("Executable"));
        folder = add(project, QStringLiteral("folder"), QStringLiteral("Sources"));
        cFile = file(folder, QStringLiteral("main.c"));
        sibling = file(folder, QStringLiteral("other.c"));
        cppFile = file(folder, QStringLiteral("app.cpp"));
        asmFile = file(folder, QStringLiteral("start.s"));
        system.setInheritedConfigurations(solution, QStringLiteral("Debug"), {QStringLiteral("Base")});
        system.setTrackChanges(true);
    }

    ProjectElement *element(const QString &name)
    {
        const QHash<QString, ProjectElement *> elements{{"solution", solution}, {"project", project},
                                                        {"folder", folder},     {"c", cFile},
                                                        {"sibling", sibling},   {"cpp", cppFile},
                                                        {"asm", asmFile}};
        return elements.value(name);
    }

    // Changes the property through the project system; answers the time the
    // change was logged with.
    QDateTime change(ProjectElement *element, const PropertyClass *definition, const QString &configuration)
    {
        system.setPropertyValue(element, definition, configuration, QStringLiteral("changed"));
        return system.propertyChangeLog().newest().time;
    }

    QDateTime change(ProjectElement *element, const QString &key, const QString &configuration)
    {
        const PropertyClass *definition = system.findPropertyClass(key);
        return definition ? change(element, definition, configuration) : QDateTime();
    }

    // An options file in the project directory, last modified at `time`.
    bool writeOptionsFile(const QString &name, const QDateTime &time)
    {
        const QString path = directory.filePath(name);
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write("-O2\n") == 4
               && file.flush() && file.setFileTime(time, QFileDevice::FileModificationTime);
    }
};

} // namespace

class UpToDateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void propertyChanges_data()
    {
        QTest::addColumn<QString>("changed"); // the element changed
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("changeConfiguration");
        QTest::addColumn<QString>("asked"); // the element whose output is asked about
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("madeBefore"); // seconds the output was made before the change
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QStringList>("log");

        const QStringList definitionsNote{"note Preprocessor Definitions property has changed."};
        QTest::newRow("on the project in Common, after the output")
            << "project" << "c_preprocessor_definitions" << "Common" << "c" << 2 << 1 << false << false
            << definitionsNote;
        QTest::newRow("quiet") << "project" << "c_preprocessor_definitions" << "Common" << "c" << 2 << 1 << true
                               << false << QStringList{};
        QTest::newRow("on the solution") << "solution" << "c_preprocessor_definitions" << "Common" << "c" << 2 << 1
                                         << false << false << definitionsNote;
        QTest::newRow("on the folder above") << "folder" << "c_preprocessor_definitions" << "Debug" << "cpp" << 3
                                             << 1 << false << false << definitionsNote;
        QTest::newRow("on the file itself") << "c" << "c_preprocessor_definitions" << "Debug" << "c" << 2 << 1
                                            << false << false << definitionsNote;
        QTest::newRow("on a sibling file") << "sibling" << "c_preprocessor_definitions" << "Common" << "c" << 2 << 1
                                           << false << true << QStringList{};
        QTest::newRow("below the element asked") << "c" << "c_preprocessor_definitions" << "Common" << "project"
                                                 << 2 << 1 << false << true << QStringList{};
        QTest::newRow("in an inherited configuration")
            << "project" << "c_preprocessor_definitions" << "Base" << "c" << 2 << 1 << false << false
            << definitionsNote;
        QTest::newRow("in a configuration not inherited")
            << "project" << "c_preprocessor_definitions" << "Release" << "c" << 2 << 1 << false << true
            << QStringList{};
        QTest::newRow("output made at the time of the change")
            << "project" << "c_preprocessor_definitions" << "Common" << "c" << 2 << 0 << false << true
            << QStringList{};
        QTest::newRow("output made after the change")
            << "project" << "c_preprocessor_definitions" << "Common" << "c" << 2 << -1 << false << true
            << QStringList{};
        QTest::newRow("a linker property for a C file")
            << "project" << "linker_additional_files" << "Common" << "c" << 2 << 1 << false << true << QStringList{};
        QTest::newRow("a linker property for the link")
            << "project" << "linker_additional_files" << "Common" << "project" << 7 << 1 << false << false
            << QStringList{"note Additional Input Files property has changed."};
        QTest::newRow("a C-only definition for an assembly file")
            << "project" << "c_preprocessor_definitions_c_only" << "Common" << "asm" << 4 << 1 << false << true
            << QStringList{};
        QTest::newRow("an assembler-only definition for an assembly file")
            << "project" << "c_preprocessor_definitions_asm_only" << "Common" << "asm" << 4 << 1 << false << false
            << QStringList{"note Preprocessor Definitions Assembler Only property has changed."};
    }

    void propertyChanges()
    {
        QFETCH(QString, changed);
        QFETCH(QString, key);
        QFETCH(QString, changeConfiguration);
        QFETCH(QString, asked);
        QFETCH(int, kind);
        QFETCH(int, madeBefore);
        QFETCH(bool, quiet);
        QFETCH(bool, unchanged);
        QFETCH(QStringList, log);
        UpToDateFixture f;
        const QDateTime changeTime = f.change(f.element(changed), key, changeConfiguration);
        QVERIFY(changeTime.isValid());
        QCOMPARE(f.system.propertiesUnchangedSince(f.element(asked), QStringLiteral("Debug"),
                                                   changeTime.addSecs(-madeBefore), OutputKind(kind), &f.builder,
                                                   quiet),
                 unchanged);
        QCOMPARE(f.builder.log, log);
    }

    // Only the oldest change that counts is reported.
    void firstReasonOnly()
    {
        UpToDateFixture f;
        const QDateTime first = f.change(f.project, QStringLiteral("c_user_include_directories"), common);
        f.change(f.project, QStringLiteral("c_preprocessor_definitions"), common);
        QVERIFY(!f.system.propertiesUnchangedSince(f.cFile, common, first.addSecs(-1), OutputKind::CompileC,
                                                   &f.builder, false));
        QCOMPARE(f.builder.log, QStringList{"note User Include Directories property has changed."});
    }

    void withoutElement()
    {
        UpToDateFixture f;
        const QDateTime time = f.change(f.project, QStringLiteral("c_preprocessor_definitions"), common);
        QVERIFY(f.system.propertiesUnchangedSince(nullptr, common, time.addSecs(-1), OutputKind::CompileC,
                                                  &f.builder, false));
        QVERIFY(f.builder.log.isEmpty());
    }

    // A group selection decides definitions, include directories and
    // libraries: outputs of every kind below it are out of date.
    void groupSelection_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("kind");
        QTest::newRow("C file") << "c" << 2;
        QTest::newRow("C++ file") << "cpp" << 3;
        QTest::newRow("assembly file") << "asm" << 4;
        QTest::newRow("executable") << "project" << 7;
        QTest::newRow("library") << "project" << 8;
        QTest::newRow("staging") << "project" << 9;
    }

    void groupSelection()
    {
        QFETCH(QString, asked);
        QFETCH(int, kind);
        XMLElement group("group");
        group.setAttribute("name", "board");
        group.setAttribute("short", "Target Board");
        const PropertyValueGroupClass definition(&group, false);
        UpToDateFixture f;
        const QDateTime time = f.change(f.project, &definition, common);
        QVERIFY(!f.system.propertiesUnchangedSince(f.element(asked), QStringLiteral("Debug"), time.addSecs(-1),
                                                   OutputKind(kind), &f.builder, false));
        QCOMPARE(f.builder.log, QStringList{"note Target Board property has changed."});
        // Made after the selection: up to date.
        f.builder.log.clear();
        QVERIFY(f.system.propertiesUnchangedSince(f.element(asked), QStringLiteral("Debug"), time, OutputKind(kind),
                                                  &f.builder, false));
        QVERIFY(f.builder.log.isEmpty());
    }

    // A selection on a sibling file does not reach this file.
    void groupSelectionOnSibling()
    {
        XMLElement group("group");
        group.setAttribute("name", "board");
        const PropertyValueGroupClass definition(&group, false);
        UpToDateFixture f;
        const QDateTime time = f.change(f.sibling, &definition, common);
        QVERIFY(f.system.propertiesUnchangedSince(f.cFile, common, time.addSecs(-1), OutputKind::CompileC,
                                                  &f.builder, false));
    }

    // The options files of a kind, relative names in the project directory.
    void optionFiles_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("modifiedAfter"); // seconds after the output; none when missing
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QStringList>("log");

        const int missing = std::numeric_limits<int>::min();
        QTest::newRow("assembly file, C++-only options file edited")
            << "cpp_only_additional_options_from_file" << "asm" << 4 << 5 << false
            << QStringList{"outofdate opts/P.txt has been modified."};
        QTest::newRow("C file, assembler options file edited")
            << "asm_additional_options_from_file" << "c" << 2 << 5 << false
            << QStringList{"outofdate opts/P.txt has been modified."};
        QTest::newRow("C++ file, C options file edited")
            << "c_additional_options_from_file" << "cpp" << 3 << 5 << false
            << QStringList{"outofdate opts/P.txt has been modified."};
        QTest::newRow("C file, C-only options file older")
            << "c_only_additional_options_from_file" << "c" << 2 << -5 << true << QStringList{};
        QTest::newRow("C file, C-only options file at the output's time")
            << "c_only_additional_options_from_file" << "c" << 2 << 0 << true << QStringList{};
        QTest::newRow("C file, options file missing")
            << "c_only_additional_options_from_file" << "c" << 2 << missing << true << QStringList{};
        QTest::newRow("executable, linker options file edited")
            << "linker_additional_options_from_file" << "project" << 7 << 5 << false
            << QStringList{"outofdate opts/P.txt has been modified."};
        QTest::newRow("C file, linker options file edited")
            << "linker_additional_options_from_file" << "c" << 2 << 5 << true << QStringList{};
        QTest::newRow("library, C options file edited")
            << "c_additional_options_from_file" << "project" << 8 << 5 << true << QStringList{};
        QTest::newRow("executable, C options file edited")
            << "c_additional_options_from_file" << "project" << 7 << 5 << true << QStringList{};
    }

    void optionFiles()
    {
        QFETCH(QString, key);
        QFETCH(QString, asked);
        QFETCH(int, kind);
        QFETCH(int, modifiedAfter);
        QFETCH(bool, unchanged);
        QFETCH(QStringList, log);
        UpToDateFixture f;
        // Set without a change record: only the file's time counts.
        f.set(f.project, key, QStringLiteral("opts/$(ProjectName).txt"));
        const QDateTime made = QDateTime::currentDateTime().addSecs(-100);
        if (modifiedAfter != std::numeric_limits<int>::min())
            QVERIFY(f.writeOptionsFile(QStringLiteral("opts/P.txt"), made.addSecs(modifiedAfter)));
        QCOMPARE(f.system.propertiesUnchangedSince(f.element(asked), common, made, OutputKind(kind), &f.builder,
                                                   false),
                 unchanged);
        QCOMPARE(f.builder.log, log);
        f.builder.log.clear();
        QCOMPARE(f.system.propertiesUnchangedSince(f.element(asked), common, made, OutputKind(kind), &f.builder,
                                                   true),
                 unchanged);
        QVERIFY(f.builder.log.isEmpty());
    }

    // A changed property is reported before an edited options file.
    void propertyBeforeOptionsFile()
    {
        UpToDateFixture f;
        f.set(f.project, QStringLiteral("c_additional_options_from_file"), QStringLiteral("opts.txt"));
        const QDateTime time = f.change(f.project, QStringLiteral("c_preprocessor_definitions"), common);
        QVERIFY(f.writeOptionsFile(QStringLiteral("opts.txt"), time.addSecs(5)));
        QVERIFY(!f.system.propertiesUnchangedSince(f.cFile, common, time.addSecs(-1), OutputKind::CompileC,
                                                   &f.builder, false));
        QCOMPARE(f.builder.log, QStringList{"note Preprocessor Definitions property has changed."});
    }

    void optionFileUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("file"); // written below the project directory, or none
        QTest::addColumn<bool>("unchanged");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("no file named") << "" << "" << true << QStringList{};
        QTest::newRow("relative, in the project directory")
            << "opts.txt" << "opts.txt" << false << QStringList{"outofdate opts.txt has been modified."};
        QTest::newRow("absolute") << "@/abs/opts.txt" << "abs/opts.txt" << false
                                  << QStringList{"outofdate @/abs/opts.txt has been modified."};
        QTest::newRow("macros expanded") << "$(ProjectName).opts" << "P.opts" << false
                                         << QStringList{"outofdate P.opts has been modified."};
        QTest::newRow("missing") << "opts.txt" << "" << true << QStringList{};
    }

    void optionFileUnchanged()
    {
        QFETCH(QString, value);
        QFETCH(QString, file);
        QFETCH(bool, unchanged);
        QFETCH(QStringList, log);
        UpToDateFixture f;
        const QString root = f.directory.path();
        f.set(f.cFile, QStringLiteral("c_additional_options_from_file"), value.replace(QLatin1Char('@'), root));
        const QDateTime made = QDateTime::currentDateTime().addSecs(-100);
        if (!file.isEmpty())
            QVERIFY(f.writeOptionsFile(file, made.addSecs(1)));
        const PropertyClass *definition = f.system.findPropertyClass(QStringLiteral("c_additional_options_from_file"));
        QCOMPARE(f.system.optionFileUnchanged(f.cFile, common, made, definition, &f.builder, false), unchanged);
        for (QString &line : log)
            line.replace(QLatin1Char('@'), root);
        QCOMPARE(f.builder.log, log);
    }

    void printfAndScanf_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("printfUnchanged");
        QTest::addColumn<bool>("scanfUnchanged");
        QTest::newRow("printf integer support") << "linker_printf_fmt_level" << false << true;
        QTest::newRow("printf floating point") << "linker_printf_fp_enabled" << false << true;
        QTest::newRow("printf width and precision") << "linker_printf_width_precision_supported" << false << true;
        QTest::newRow("printf wide characters") << "linker_printf_wchar_enabled" << false << true;
        QTest::newRow("scanf integer support") << "linker_scanf_fmt_level" << true << false;
        QTest::newRow("scanf floating point") << "linker_scanf_fp_enabled" << true << false;
        QTest::newRow("scanf classes") << "linker_scanf_character_group_matching_enabled" << true << false;
        QTest::newRow("another linker property") << "linker_additional_files" << true << true;
    }

    void printfAndScanf()
    {
        QFETCH(QString, key);
        QFETCH(bool, printfUnchanged);
        QFETCH(bool, scanfUnchanged);
        UpToDateFixture f;
        const QDateTime time = f.change(f.project, key, common);
        const QDateTime made = time.addSecs(-1);
        QCOMPARE(f.system.printfPropertiesUnchanged(f.project, QStringLiteral("Debug"), made, &f.builder),
                 printfUnchanged);
        QCOMPARE(f.system.scanfPropertiesUnchanged(f.project, QStringLiteral("Debug"), made, &f.builder),
                 scanfUnchanged);
        // Made after the change: both hold.
        QVERIFY(f.system.printfPropertiesUnchanged(f.project, common, time, &f.builder));
        QVERIFY(f.system.scanfPropertiesUnchanged(f.project, common, time, &f.builder));
        QVERIFY(f.builder.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(UpToDateTest)
#include "tst_uptodate.moc"
