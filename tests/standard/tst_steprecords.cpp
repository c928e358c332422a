// Step records: a step is out of date when what it would run changed since
// it last ran to its end, not only when an input's time did. A built tree
// whose file times all say "current" is changed in one way per row (a
// setting changed behind the change log's back, as after a restart; a file
// excluded, included, added or removed; the inputs file's list changed; the
// step log gone or damaged; the last build failed or was stopped; an output
// replaced from outside; a build cut off with the IDE), and the next build
// must run exactly the steps the change touches.

#include "buildstepsfixture.h"

#include "project/buildlogmodel.h"
#include "project/exportbuilder.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"
#include "project/uptodatecheck.h"
#include "projectsystems/standard/steplog.h"
#include "tests/mainwindow/recordingprogram.h"

#include <QStandardPaths>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString common = QStringLiteral("Common");

// Its compile runs "compile <object>", its link "link <inputs>" (joined by
// ','): commands of the builder's, which runs nothing. The link writes its
// output anew once its command succeeded, as a linker would before the
// post-link command runs; a builder that runs nothing (an export's) writes
// nothing.
class CommandToolSystem : public StandardProjectSystem
{
public:
    explicit CommandToolSystem(MacroTable *macros)
        : StandardProjectSystem(macros, QString(), QStringList(), false, QString())
    {
    }

    bool toolBuildSteps(ProjectElement *element, const QString &, OutputKind kind, const QString &outputFile,
                        const QString &resolvedOutputFile, const QStringList &inputFiles, Builder *builder, int,
                        bool, bool) override
    {
        const QStringList command = kind == OutputKind::LinkExecutable
                                        ? QStringList{QStringLiteral("link"), inputFiles.join(QLatin1Char(','))}
                                        : QStringList{QStringLiteral("compile"), outputFile};
        builder->runCommand(element->directory(), command, resolvedOutputFile);
        if (kind == OutputKind::LinkExecutable) {
            builder->afterSuccess([resolvedOutputFile] {
                QFile output(resolvedOutputFile);
                QVERIFY(output.open(QIODevice::WriteOnly) && output.write("p") == 1);
            });
        }
        return true;
    }
};

// Project P of a.c and b.c in the temporary directory, built once: sources
// at the base time, objects and dependency files ten seconds after, the
// program and its map after that. Its compiles write nothing, so the
// objects keep these times whatever runs; its post-link command is
// "postlink", which the builder can fail or keep running.
struct RecordsTree : BuildStepsTree
{
    CommandToolSystem commands{&macros};
    ProjectElement *project = nullptr;
    ProjectElement *b = nullptr;

    RecordsTree()
    {
        start(commands);
        builder.system = &commands;
        project = realProject(QStringLiteral("P"), QStringLiteral("Executable"));
        set(project, QStringLiteral("linker_post_build_command"), QStringLiteral("postlink"));
        file(project, QStringLiteral("a.c"));
        b = file(project, QStringLiteral("b.c"));
    }

    bool writeCompiled(const QString &name)
    {
        return touch(name + QStringLiteral(".c"), 0) && touch(QStringLiteral("obj/") + name + QStringLiteral(".o"), 10)
               && touch(QStringLiteral("obj/") + name + QStringLiteral(".d"), 10,
                        "obj/" + name.toUtf8() + ".o: " + name.toUtf8() + ".c\n");
    }
    bool writeTree()
    {
        return writeCompiled(QStringLiteral("a")) && writeCompiled(QStringLiteral("b"))
               && touch(QStringLiteral("out/P"), 20) && touch(QStringLiteral("out/P.map"), 20);
    }

    // The build's result: 0 nothing was out of date, 1 built, 2 failed, 3
    // stopped. `inPostLink` is called once the post-link command started
    // (to cancel the build there, or to see what is on disk then).
    int run(int flags = 0, const std::function<void()> &inPostLink = {})
    {
        builder.log.clear();
        builder.commands.clear();
        Builder *builders[] = {&builder};
        commands.beginBuild(project, common, 1, builders, &idler, flags, true, false);
        int result = 0;
        bool called = false;
        while (commands.stepBuild(result)) {
            if (inPostLink && !called && builder.log.contains(QStringLiteral("run postlink"))) {
                inPostLink();
                called = true;
            }
        }
        return result;
    }

    // The steps the last build ran: "compile <object>" and "link <inputs>".
    QStringList steps() const
    {
        QStringList steps = builder.entries(QStringLiteral("run"));
        steps.removeAll(QStringLiteral("postlink"));
        return steps;
    }
    QStringList reasons() const { return builder.entries(QStringLiteral("outofdate")); }

    QString stepLogPath() const { return path(QStringLiteral("obj/P.steplog")); }
    QString journalPath() const { return path(QStringLiteral("obj/P.steplog.running")); }
};

// Dates the file to the nanosecond.
bool setModified(const QString &path, qint64 nanoseconds)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {nanoseconds / 1000000000, nanoseconds % 1000000000}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

class StepRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changedSinceLastRun_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("steps");  // what the build after the change runs
        QTest::addColumn<QString>("reason");     // an out-of-date reason it gives, if any
        QTest::addColumn<QString>("warning");    // the start of a warning it gives, if any

        const QString both = QStringLiteral("link obj/a.o,obj/b.o");
        const QString changed = QStringLiteral("The inputs or settings of '%1' have changed since it was built");
        const QString noRecord = QStringLiteral("No record of the last build of '%1'");
        QTest::newRow("nothing changed") << "none" << QStringList() << QString() << QString();
        QTest::newRow("option of the project's compiles")
            << "project option" << QStringList{"compile obj/a.o", "compile obj/b.o"} << changed.arg("obj/a.o")
            << QString();
        // A makefile exported in between runs nothing: it keeps no record
        // and takes none away.
        QTest::newRow("option changed, then a makefile exported")
            << "option and export" << QStringList{"compile obj/a.o", "compile obj/b.o"} << changed.arg("obj/a.o")
            << QString();
        QTest::newRow("a makefile exported") << "export" << QStringList() << QString() << QString();
        QTest::newRow("option of one file") << "file option" << QStringList{"compile obj/b.o"}
                                            << changed.arg("obj/b.o") << QString();
        QTest::newRow("option of the link") << "link option" << QStringList{both} << changed.arg("out/P") << QString();
        QTest::newRow("option no step reads") << "debug option" << QStringList() << QString() << QString();
        // The file's first values of its own, none of them its compile's.
        QTest::newRow("option no step reads, on a file") << "debug option of a file" << QStringList() << QString()
                                                         << QString();
        QTest::newRow("option in another configuration") << "other configuration" << QStringList() << QString()
                                                         << QString();
        QTest::newRow("file excluded") << "exclude" << QStringList{"link obj/a.o"} << changed.arg("out/P")
                                       << QString();
        QTest::newRow("file excluded, then included again")
            << "exclude and include" << QStringList{both} << changed.arg("out/P") << QString();
        // Never compiled by a build, b.o has no record either.
        QTest::newRow("file included") << "include" << QStringList{"compile obj/b.o", both} << noRecord.arg("obj/b.o")
                                       << QString();
        QTest::newRow("file added, its object older than the program")
            << "add" << QStringList{"compile obj/c.o", "link obj/a.o,obj/b.o,obj/c.o"} << changed.arg("out/P")
            << QString();
        QTest::newRow("file removed") << "remove" << QStringList{"link obj/a.o"} << changed.arg("out/P") << QString();
        QTest::newRow("inputs file lists another object")
            << "inputs file" << QStringList{"link obj/a.o"} << changed.arg("out/P") << QString();
        QTest::newRow("step log missing") << "log missing" << QStringList{"compile obj/a.o", "compile obj/b.o", both}
                                          << noRecord.arg("out/P") << QString();
        QTest::newRow("step log damaged") << "log damaged" << QStringList{"compile obj/a.o", "compile obj/b.o", both}
                                          << noRecord.arg("obj/a.o") << "@/obj/P.steplog: damaged step log";
        // A link to a device (a cloned tree's, say) is no log to read: the
        // build does not hang or end on it, and writes a log of its own.
        QTest::newRow("step log a link to /dev/zero")
            << "log device" << QStringList{"compile obj/a.o", "compile obj/b.o", both} << noRecord.arg("obj/a.o")
            << "@/obj/P.steplog: damaged step log (not a regular file)";
        QTest::newRow("step log of another format")
            << "log foreign" << QStringList{"compile obj/a.o", "compile obj/b.o", both} << noRecord.arg("obj/a.o")
            << "@/obj/P.steplog: damaged step log";
        // Written before records kept their outputs' stamps: no damage.
        QTest::newRow("step log of the earlier format")
            << "log earlier" << QStringList{"compile obj/a.o", "compile obj/b.o", both} << noRecord.arg("obj/a.o")
            << QString();
        QTest::newRow("step log journal damaged")
            << "journal damaged" << QStringList{"compile obj/a.o", "compile obj/b.o", both}
            << noRecord.arg("obj/a.o") << "@/obj/P.steplog.running: damaged step log journal";
        // Other bytes, a newer time, the logs as they were: what is there
        // is not what the step made.
        const QString replaced = QStringLiteral("'%1' is not the file its last build left");
        QTest::newRow("program replaced from outside") << "program replaced" << QStringList{both}
                                                       << replaced.arg("out/P") << QString();
        QTest::newRow("object replaced from outside")
            << "object replaced" << QStringList{"compile obj/a.o", both} << replaced.arg("obj/a.o") << QString();
        // A rebuild cut off with the IDE in its post-link command leaves
        // the log of the build before, its journal, and a program the
        // linker had not written yet (its time and size as recorded): every
        // step it had started runs again.
        QTest::newRow("rebuild cut off with the IDE") << "cut off" << QStringList{"compile obj/a.o", "compile obj/b.o", both}
                                                      << noRecord.arg("out/P") << QString();
        // An object newer than the program: the link runs, writes the
        // program and fails (or is stopped) in its post-link command. The
        // next build runs it again, though the program is newer than every
        // input now.
        QTest::newRow("link failed last time") << "link failed" << QStringList{both} << noRecord.arg("out/P")
                                               << QString();
        QTest::newRow("link stopped last time") << "link stopped" << QStringList{both} << noRecord.arg("out/P")
                                                << QString();
    }

    void changedSinceLastRun()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, steps);
        QFETCH(QString, reason);
        QFETCH(QString, warning);
        RecordsTree f;
        QVERIFY(f.writeTree());
        if (change == QLatin1String("include"))
            f.set(f.b, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
        if (change == QLatin1String("inputs file")) {
            QVERIFY(f.touch(QStringLiteral("objects.txt"), 5, "obj/a.o\nobj/b.o\n"));
            f.set(f.project, QStringLiteral("inputs_file"), QStringLiteral("objects.txt"));
        }
        // The first build runs every step (the tree has no records yet);
        // nothing it does changes a file, so a second finds all current.
        QCOMPARE(f.run(), 1);
        QCOMPARE(f.run(BuildFlag::NoBuild | BuildFlag::Quiet), 0);

        if (change == QLatin1String("project option") || change == QLatin1String("option and export")) {
            f.set(f.project, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("LEVEL=2"));
        } else if (change == QLatin1String("file option")) {
            f.set(f.b, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("LEVEL=2"));
        } else if (change == QLatin1String("link option")) {
            f.set(f.project, QStringLiteral("linker_additional_options"), QStringLiteral("--gc-sections"));
        } else if (change == QLatin1String("debug option")) {
            f.set(f.project, QStringLiteral("debug_entry_point_symbol"), QStringLiteral("start"));
        } else if (change == QLatin1String("debug option of a file")) {
            f.set(f.b, QStringLiteral("debug_entry_point_symbol"), QStringLiteral("start"));
        } else if (change == QLatin1String("other configuration")) {
            f.set(f.project, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("LEVEL=2"),
                  QStringLiteral("Release"));
        } else if (change == QLatin1String("exclude")) {
            f.set(f.b, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
        } else if (change == QLatin1String("link failed") || change == QLatin1String("link stopped")) {
            QVERIFY(f.touch(QStringLiteral("out/P"), 20));
            QVERIFY(f.touch(QStringLiteral("obj/a.o"), 30));
        } else if (change == QLatin1String("include")) {
            f.set(f.b, QStringLiteral("build_exclude_from_build"), QStringLiteral("No"));
        } else if (change == QLatin1String("exclude and include")) {
            // The build between them links a.o alone; b.o keeps its record.
            f.set(f.b, QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
            QCOMPARE(f.run(), 1);
            QCOMPARE(f.steps(), QStringList{QStringLiteral("link obj/a.o")});
            f.set(f.b, QStringLiteral("build_exclude_from_build"), QStringLiteral("No"));
        } else if (change == QLatin1String("add")) {
            QVERIFY(f.writeCompiled(QStringLiteral("c")));
            f.file(f.project, QStringLiteral("c.c"));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(f.project->removeChild(f.b));
        } else if (change == QLatin1String("inputs file")) {
            QVERIFY(f.touch(QStringLiteral("objects.txt"), 5, "obj/a.o\n"));
        } else if (change == QLatin1String("log missing")) {
            QVERIFY(QFile::remove(f.stepLogPath()));
        } else if (change == QLatin1String("log device")) {
            QVERIFY(QFile::remove(f.stepLogPath()) && QFile::link(QStringLiteral("/dev/zero"), f.stepLogPath()));
        } else if (change == QLatin1String("log damaged")) {
            QVERIFY(writeAll(f.stepLogPath(), QByteArray(64, '\x5a')));
        } else if (change == QLatin1String("log foreign")) {
            const QByteArray bytes = readAll(f.stepLogPath());
            QVERIFY(bytes.startsWith("STEPLOG2"));
            QVERIFY(writeAll(f.stepLogPath(), "STEPLOG9" + bytes.mid(8)));
        } else if (change == QLatin1String("log earlier")) {
            QVERIFY(writeAll(f.stepLogPath(), "STEPLOG1" + readAll(f.stepLogPath()).mid(8)));
        } else if (change == QLatin1String("journal damaged")) {
            QVERIFY(writeAll(f.journalPath(), QByteArray(64, '\x5a')));
        } else if (change == QLatin1String("program replaced")) {
            QVERIFY(writeAll(f.path(QStringLiteral("out/P")), "another program"));
        } else if (change == QLatin1String("object replaced")) {
            QVERIFY(writeAll(f.path(QStringLiteral("obj/a.o")), "another object"));
        } else if (change == QLatin1String("cut off")) {
            const QString program = f.path(QStringLiteral("out/P"));
            const qint64 linked = uncachedFileState(program).modifiedNanoseconds;
            QByteArray log, journal;
            QCOMPARE(f.run(BuildFlag::Rebuild, [&] {
                log = readAll(f.stepLogPath());
                journal = readAll(f.journalPath());
            }),
                     1);
            QVERIFY(!log.isEmpty() && !journal.isEmpty());
            QVERIFY(!QFileInfo::exists(f.journalPath()));
            QVERIFY(writeAll(f.stepLogPath(), log) && writeAll(f.journalPath(), journal));
            QVERIFY(writeAll(program, "p") && setModified(program, linked));
        }
        if (change == QLatin1String("option and export") || change == QLatin1String("export")) {
            ExportBuilder exporter(&f.commands, nullptr);
            Builder *builders[] = {&exporter};
            QCOMPARE(f.commands.build(f.project, common, 1, builders, &exporter,
                                      BuildFlag::Rebuild | BuildFlag::Quiet, true, false),
                     1);
            QVERIFY(!exporter.lines().isEmpty());
        }
        if (change == QLatin1String("link failed")) {
            f.builder.failingPrograms = {QStringLiteral("postlink")};
            QCOMPARE(f.run(), 2);
            f.builder.failingPrograms.clear();
        } else if (change == QLatin1String("link stopped")) {
            f.builder.runningPolls = 3;
            QCOMPARE(f.run(0, [&] { f.commands.cancelBuild(); }), 3);
            f.builder.runningPolls = 0;
        }
        // A check sees what the build will do, and changes nothing.
        const QByteArray logBefore = readAll(f.stepLogPath());
        QCOMPARE(f.run(BuildFlag::NoBuild | BuildFlag::Quiet), steps.isEmpty() ? 0 : 1);
        QCOMPARE(readAll(f.stepLogPath()), logBefore);

        QCOMPARE(f.run(), steps.isEmpty() ? 0 : 1);
        QCOMPARE(f.steps(), steps);
        if (!reason.isEmpty())
            QVERIFY2(f.reasons().contains(reason), qPrintable(f.reasons().join(QLatin1Char('\n'))));
        const QStringList warnings = f.builder.entries(QStringLiteral("warning"));
        if (warning.isEmpty())
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        else
            QVERIFY2(!warnings.isEmpty() && warnings.first().startsWith(f.place(warning)),
                     qPrintable(warnings.join(QLatin1Char('\n'))));
        // What ran is recorded: the build after it has nothing to do, and
        // the journal of the steps it started went with its end.
        QCOMPARE(f.run(), 0);
        QCOMPARE(f.steps(), QStringList());
        QVERIFY(!QFileInfo::exists(f.journalPath()));
    }

    // A damaged log is told in the IDE's build log as a warning of its
    // project (the build quiet, as the IDE builds by default): counted once,
    // in the project's card, which ends with the build, and no row of its
    // own at the top level left working. The card's warning row, added
    // while the card ran, is a finished row of its kind: the warning mark
    // and "Warning", never a row that still runs.
    void damagedLogIsAWarningOfItsProject_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("device"); // a link to /dev/zero in its place, else bytes no build wrote
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("result"); // of the check: its steps run again, or the dependency files are read
        QTest::newRow("step log") << "obj/P.steplog" << false << "@/obj/P.steplog: damaged step log" << 1;
        QTest::newRow("step log journal") << "obj/P.steplog.running" << false
                                          << "@/obj/P.steplog.running: damaged step log journal" << 1;
        QTest::newRow("dependency log") << "obj/P.deplog" << false << "@/obj/P.deplog: damaged dependency log" << 0;
        const QString refused = QStringLiteral(" (not a regular file)");
        QTest::newRow("step log a link to /dev/zero")
            << "obj/P.steplog" << true << "@/obj/P.steplog: damaged step log" + refused << 1;
        QTest::newRow("step log journal a link to /dev/zero")
            << "obj/P.steplog.running" << true << "@/obj/P.steplog.running: damaged step log journal" + refused << 1;
        QTest::newRow("dependency log a link to /dev/zero")
            << "obj/P.deplog" << true << "@/obj/P.deplog: damaged dependency log" + refused << 0;
        // Without the dependency log the object's dependency file is read:
        // what the object depends on is not known, so its compile runs.
        QTest::newRow("dependency file a link to /dev/zero")
            << "obj/a.d" << true << "@/obj/a.d: damaged dependency file" + refused << 1;
    }

    void damagedLogIsAWarningOfItsProject()
    {
        QFETCH(QString, file);
        QFETCH(bool, device);
        QFETCH(QString, warning);
        QFETCH(int, result);
        RecordsTree f;
        QVERIFY(f.writeTree());
        QCOMPARE(f.run(), 1);
        QVERIFY(QFileInfo::exists(f.path(file)) || file.endsWith(QLatin1String(".running")));
        if (file.endsWith(QLatin1String(".d")))
            QVERIFY(QFile::remove(f.path(QStringLiteral("obj/P.deplog"))));
        if (device) {
            QFile::remove(f.path(file));
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), f.path(file)));
        } else {
            QVERIFY(writeAll(f.path(file), QByteArray(64, '\x5a')));
        }

        BuildLogModel log;
        StudioIdler idler(&f.commands, &log, true);
        const int flags = BuildFlag::NoBuild | BuildFlag::Quiet;
        StudioBuilder checking(1, &f.commands, &log, &idler, flags);
        Builder *builders[] = {&checking};
        QCOMPARE(f.commands.build(f.project, common, 1, builders, &idler, flags, true, false), result);
        QCOMPARE(log.topLevel().size(), std::size_t(1));
        const BuildLogEntry *card = log.topLevel().front().get();
        QVERIFY(card->isFinished());
        QCOMPARE(card->warningCount(), 1);
        QCOMPARE(log.warningCount(), 1);
        QStringList told;
        for (const auto &child : card->children()) {
            if (child->kind() != BuildLogFlag::Warning)
                continue;
            told.append(child->messageText());
            QVERIFY2(child->isFinished(), qPrintable(child->messageText()));
            QCOMPARE(child->statusText(), QStringLiteral("Warning"));
            QCOMPARE(child->icon(), BuildLogIcon::Warning);
        }
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(f.place(warning)), qPrintable(told.first()));
    }

    // A step whose tool does not start (none of that name on PATH) fails
    // the build (quiet, as the IDE builds by default): the error the build
    // adds to the project's card while the card runs is a finished row of
    // its kind (the error mark and "Error"), counted once, in the card and
    // in the build's sum.
    void unstartedToolIsAnErrorOfItsProject()
    {
        RecordsTree f;
        QVERIFY(f.writeTree());
        QCOMPARE(f.run(), 1);
        QVERIFY(f.touch(QStringLiteral("a.c"), 30));
        QVERIFY(QStandardPaths::findExecutable(QStringLiteral("compile")).isEmpty());

        BuildLogModel log;
        StudioIdler idler(&f.commands, &log, true);
        StudioBuilder building(1, &f.commands, &log, &idler, 0);
        Builder *builders[] = {&building};
        QCOMPARE(f.commands.build(f.project, common, 1, builders, &idler, 0, true, false), 2);
        QCOMPARE(log.topLevel().size(), std::size_t(1));
        const BuildLogEntry *card = log.topLevel().front().get();
        QVERIFY(card->isFinished());
        QCOMPARE(card->statusText(), QStringLiteral("Failed"));
        QCOMPARE(card->errorCount(), 1);
        QCOMPARE(log.errorCount(), 1);
        QList<const BuildLogEntry *> errors;
        for (const auto &row : card->children()) {
            if (row->kind() == BuildLogFlag::Error)
                errors.append(row.get());
        }
        QCOMPARE(errors.size(), 1);
        const BuildLogEntry *error = errors.first();
        QVERIFY2(error->messageText().contains(QLatin1String("compile")), qPrintable(error->messageText()));
        QVERIFY2(error->isFinished(), qPrintable(error->messageText()));
        QCOMPARE(error->statusText(), QStringLiteral("Error"));
        QCOMPARE(error->icon(), BuildLogIcon::Error);
    }

    // A log that cannot be written when the build ends (a folder stands in
    // its place) is a warning of its project: in the project's card, which
    // has ended by then, counted there and in the build's sum.
    void unwritableLogIsAWarningOfItsProject_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("warning");
        QTest::newRow("step log") << "obj/P.steplog" << "@/obj/P.steplog: cannot write the step log";
        QTest::newRow("dependency log") << "obj/P.deplog" << "@/obj/P.deplog: cannot write the dependency log";
    }

    void unwritableLogIsAWarningOfItsProject()
    {
        QFETCH(QString, file);
        QFETCH(QString, warning);
        RecordsTree f;
        QVERIFY(f.writeTree());
        QCOMPARE(f.run(), 1);
        QVERIFY(f.touch(QStringLiteral("a.c"), 30));
        QVERIFY(QFile::remove(f.path(file)));
        QVERIFY(QDir().mkpath(f.path(file + QStringLiteral("/in the way"))));
        // The build's commands, found first on PATH: each records its call
        // and succeeds.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        for (const QString &name : {QStringLiteral("compile"), QStringLiteral("link"), QStringLiteral("postlink")})
            QVERIFY(writeRecordingProgram(bin.filePath(name), bin.filePath(name + QStringLiteral(".calls"))));
        const PathFirst tools(bin.path());

        BuildLogModel log;
        StudioIdler idler(&f.commands, &log, true);
        StudioBuilder building(1, &f.commands, &log, &idler, 0);
        Builder *builders[] = {&building};
        QCOMPARE(f.commands.build(f.project, common, 1, builders, &idler, 0, true, false), 1);
        QVERIFY(!recordedArguments(bin.filePath(QStringLiteral("compile.calls"))).isEmpty());
        QCOMPARE(log.topLevel().size(), std::size_t(1));
        const BuildLogEntry *card = log.topLevel().front().get();
        QVERIFY(card->isFinished());
        QStringList told;
        for (const auto &child : card->children()) {
            if (child->kind() == BuildLogFlag::Warning) {
                // The one told after the card ended is a finished row.
                if (child->messageText().startsWith(f.place(warning)))
                    QVERIFY(child->isFinished());
                told.append(child->messageText());
            }
        }
        QVERIFY2(!told.isEmpty() && told.last().startsWith(f.place(warning)), qPrintable(told.join(u'\n')));
        // The folder in the log's place was no log to read either: told
        // first, as a damaged one.
        QVERIFY2(told.size() == 2 && told.first().startsWith(f.place(QStringLiteral("@/") + file))
                     && told.first().contains(QStringLiteral(": damaged "))
                     && told.first().contains(QStringLiteral("(not a regular file)")),
                 qPrintable(told.join(u'\n')));
        QCOMPARE(card->warningCount(), told.size());
        QCOMPARE(log.warningCount(), told.size());
    }

    // A dependency file that is there but of no use (a cloned tree's link
    // to a device, a pipe, a folder, a file a crash left as zeros) tells
    // nothing of what its object depends on: the compile runs again, with a
    // warning counted in the project's card, and writes a file the next
    // build reads (a pipe or a device in its place makes way: a compiler
    // writes through the name and would wait on the pipe for good, or write
    // into the device). One that is not there (a step that writes none)
    // leaves the object to its source's time.
    void damagedDependencyFileRunsItsCompile_data()
    {
        QTest::addColumn<QString>("stands");   // what is at obj/a.d
        QTest::addColumn<QString>("warning");  // the first build's, if any
        QTest::addColumn<int>("again");        // the second build's result: 0 nothing to do, 2 its compile failed
        const QString damaged = QStringLiteral("@/obj/a.d: damaged dependency file (%1)");
        QTest::newRow("a link to /dev/zero") << "device link" << damaged.arg("not a regular file") << 0;
        QTest::newRow("a pipe with no writer") << "pipe" << damaged.arg("not a regular file") << 0;
        QTest::newRow("zeros where a crash cut it") << "zeros" << damaged.arg("a zero byte in it") << 0;
        // The compiler cannot write it either, and says so: it fails every
        // time until the folder goes.
        QTest::newRow("a folder") << "folder" << damaged.arg("not a regular file") << 2;
        QTest::newRow("not there") << "nothing" << QString() << 0;
    }

    void damagedDependencyFileRunsItsCompile()
    {
        QFETCH(QString, stands);
        QFETCH(QString, warning);
        QFETCH(int, again);
        RecordsTree f;
        QVERIFY(f.writeTree());
        QCOMPARE(f.run(), 1);
        // The dependency log's record would answer for the file.
        QVERIFY(QFile::remove(f.path(QStringLiteral("obj/P.deplog"))));
        const QString dependencies = f.path(QStringLiteral("obj/a.d"));
        const QByteArray name = QFile::encodeName(dependencies);
        QVERIFY(QFile::remove(dependencies));
        if (stands == QLatin1String("device link"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dependencies));
        else if (stands == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (stands == QLatin1String("zeros"))
            QVERIFY(writeAll(dependencies, QByteArray(64, '\0')));
        else if (stands == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(dependencies));

        // The build's commands, found first on PATH: the compile writes the
        // dependency file through its name, as a compiler does (given up
        // after a while on a pipe nobody reads), and counts its calls.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        for (const QString &program : {QStringLiteral("link"), QStringLiteral("postlink")})
            QVERIFY(writeRecordingProgram(bin.filePath(program), bin.filePath(program + QStringLiteral(".calls"))));
        const QString calls = bin.filePath(QStringLiteral("compile.calls"));
        const QByteArray compile = "#!/bin/sh\necho \"$1\" >> '" + QFile::encodeName(calls)
                                   + "'\nexec timeout 5 sh -c 'printf \"%s: %s.c\\n\" \"$1\" \"$(basename \"$1\" .o)\" "
                                     "> \"${1%.o}.d\"' - \"$1\"\n";
        QVERIFY(writeAll(bin.filePath(QStringLiteral("compile")), compile));
        QVERIFY(QFile::setPermissions(bin.filePath(QStringLiteral("compile")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const PathFirst tools(bin.path());
        const auto compiles = [&calls] {
            QFile file(calls);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                                  : QStringList();
        };
        const auto build = [&f](QStringList &told) {
            BuildLogModel log;
            StudioIdler idler(&f.commands, &log, true);
            StudioBuilder building(1, &f.commands, &log, &idler, 0);
            Builder *builders[] = {&building};
            const int result = f.commands.build(f.project, common, 1, builders, &idler, 0, true, false);
            // The warnings of each card, in its steps too, and its count.
            told.clear();
            const std::function<void(const BuildLogEntry &)> collect = [&](const BuildLogEntry &entry) {
                for (const auto &child : entry.children()) {
                    if (child->kind() == BuildLogFlag::Warning)
                        told.append(child->messageText());
                    collect(*child);
                }
            };
            for (const auto &card : log.topLevel()) {
                collect(*card);
                if (card->warningCount() != told.size())
                    told.append(QStringLiteral("(counted %1)").arg(card->warningCount()));
            }
            return result;
        };

        QStringList told;
        const int first = build(told);
        if (warning.isEmpty()) {
            QCOMPARE(first, 0);
            QCOMPARE(compiles(), QStringList());
            QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
            return;
        }
        QCOMPARE(first, again == 0 ? 1 : 2);
        QCOMPARE(compiles(), QStringList{QStringLiteral("obj/a.o")});
        QVERIFY2(told.size() == 1 && told.first().startsWith(f.place(warning)), qPrintable(told.join(u'\n')));

        // What the compile wrote is read by the next build, which has
        // nothing to do; a folder is damaged still.
        QCOMPARE(build(told), again);
        if (again == 0) {
            QCOMPARE(compiles(), QStringList{QStringLiteral("obj/a.o")});
            QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
            QVERIFY(QFileInfo(dependencies).isFile() && !QFileInfo(dependencies).isSymLink());
            QCOMPARE(readAll(dependencies), QByteArray("obj/a.o: a.c\n"));
        } else {
            QCOMPARE(compiles().size(), 2);
        }
    }

    // The log's file is read back whole or refused whole; a record goes
    // while its step runs and comes back only when it is kept.
    void logReadsWhatItWrote()
    {
        StepLog written(QStringLiteral("/nowhere/P.steplog"));
        written.keep(QStringLiteral("/p/obj/a.o"), 1);
        written.keep(QString::fromUtf8("/p/\xc3\xa4/b.o"), 0xfedcba9876543210ull);
        written.keep(QStringLiteral("/p/out/P"), 3);
        written.forget(QStringLiteral("/p/out/P"));
        const QByteArray bytes = written.serialized();
        StepLog log(QStringLiteral("/nowhere/P.steplog"));
        QString problem;
        QVERIFY2(log.parse(bytes, problem), qPrintable(problem));
        // Never stamped, a record tells of no file.
        QCOMPARE(log.recorded(QString::fromUtf8("/p/\xc3\xa4/b.o")),
                 std::optional(StepRecord{0xfedcba9876543210ull, OutputStamp{}}));
        QCOMPARE(log.recorded(QStringLiteral("/p/obj/a.o")), std::optional(StepRecord{1, OutputStamp{}}));
        QCOMPARE(log.recorded(QStringLiteral("/p/out/P")), std::nullopt);
        QCOMPARE(log.serialized(), bytes);
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            StepLog damaged(QStringLiteral("/nowhere/P.steplog"));
            QVERIFY(!damaged.parse(bytes.left(cut), problem));
            QVERIFY(!problem.isEmpty());
            QCOMPARE(damaged.recorded(QStringLiteral("/p/obj/a.o")), std::nullopt);
        }
        QByteArray flipped = bytes;
        flipped[12] = char(flipped.at(12) ^ 1);
        QVERIFY(!log.parse(flipped, problem));
        QCOMPARE(log.recorded(QStringLiteral("/p/obj/a.o")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(StepRecordsTest)
#include "tst_steprecords.moc"
