// The dependency log: its file read back whole or refused whole, and the
// checks of a build trusting a record only while its object keeps the
// logged time, reading the dependency files whenever the log is missing,
// stale or damaged.

#include "buildstepsfixture.h"

#include "project/uptodatecheck.h"
#include "projectsystems/standard/dependencylog.h"

#include <QTest>
#include <QtEndian>

namespace {

const QString common = QStringLiteral("Common");

// Its compile writes the object and the dependency file a compiler would,
// listing `compiledHeaders`, and its link the program.
class CompilingSystem : public RecordingToolSystem
{
public:
    using RecordingToolSystem::RecordingToolSystem;

    QDir directory;
    QByteArray compiledHeaders;
    // Whether its compile writes the object and the dependency file.
    bool writing = true;

    bool toolBuildSteps(ProjectElement *element, const QString &configuration, OutputKind kind,
                        const QString &outputFile, const QString &resolvedOutputFile, const QStringList &inputFiles,
                        Builder *builder, int flags, bool quiet, bool clean) override
    {
        if (kind == OutputKind::CompileC && writing) {
            QFile object(resolvedOutputFile);
            QFile rule(directory.filePath(QStringLiteral("obj/main.d")));
            if (!object.open(QIODevice::WriteOnly) || object.write("o") != 1 || !rule.open(QIODevice::WriteOnly)
                || rule.write("obj/main.o: main.c " + compiledHeaders + "\n") < 0)
                return false;
        }
        if (kind == OutputKind::LinkExecutable && writing) {
            QFile program(resolvedOutputFile);
            if (!program.open(QIODevice::WriteOnly) || program.write("p") != 1)
                return false;
        }
        // The build's look at the files it wrote is gone, as after a command.
        if (writing)
            forgetFileStates();
        return RecordingToolSystem::toolBuildSteps(element, configuration, kind, outputFile, resolvedOutputFile,
                                                   inputFiles, builder, flags, quiet, clean);
    }
};

// Project P of one C file in the temporary directory: main.c and h.h at the
// base time, obj/main.o and obj/main.d (naming h.h) ten seconds after, the
// program after that. The dependency log is obj/P.deplog.
struct LogTree : BuildStepsTree
{
    CompilingSystem compiling{&macros};
    ProjectElement *project = nullptr;

    LogTree()
    {
        start(compiling);
        compiling.directory = QDir(directory.path());
        project = realProject(QStringLiteral("P"), QStringLiteral("Executable"));
        file(project, QStringLiteral("main.c"));
    }

    bool writeCurrentTree()
    {
        return touch(QStringLiteral("main.c"), 0) && touch(QStringLiteral("h.h"), 0)
               && touch(QStringLiteral("obj/main.o"), 10)
               && touch(QStringLiteral("obj/main.d"), 10, "obj/main.o: main.c h.h\n")
               && touch(QStringLiteral("out/P"), 20) && touch(QStringLiteral("out/P.map"), 20);
    }

    // The current tree after a build of it: its steps recorded as done by
    // a build whose compile writes nothing, the files left as they are.
    bool writeBuiltTree()
    {
        compiling.writing = false;
        const bool built = writeCurrentTree() && recordSteps(compiling, project);
        compiling.writing = true;
        return built;
    }

    QString logPath() const { return path(QStringLiteral("obj/P.deplog")); }
    QString stepLogPath() const { return path(QStringLiteral("obj/P.steplog")); }

    // The build's result (0: nothing was out of date).
    int run(int flags)
    {
        builder.log.clear();
        Builder *builders[] = {&builder};
        return compiling.build(project, common, 1, builders, &idler, flags, true, false);
    }
    int check() { return run(BuildFlag::NoBuild | BuildFlag::Quiet); }
};

// A log of two objects sharing a header, made by the writer.
QByteArray sampleLog()
{
    DependencyLog log(QStringLiteral("/nowhere/P.deplog"));
    log.noteRead(QStringLiteral("/p/obj/a.o"), 1000000001, {QStringLiteral("a.c"), QStringLiteral("inc/h.h")});
    log.noteRead(QStringLiteral("/p/obj/b.o"), -5, {QStringLiteral("b.c"), QStringLiteral("inc/h.h")});
    return log.serialized({});
}

// The bytes with an FNV-1a hash of them appended, as the writer ends a log.
QByteArray withHash(QByteArray bytes)
{
    quint64 hash = 0xcbf29ce484222325ull;
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8)
        hash = (hash ^ qFromLittleEndian<quint64>(bytes.constData() + i)) * 0x100000001b3ull;
    for (; i < bytes.size(); ++i)
        hash = (hash ^ quint64(quint8(bytes.at(i)))) * 0x100000001b3ull;
    char tail[8];
    qToLittleEndian(hash, tail);
    return bytes + QByteArray(tail, 8);
}

QByteArray u32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

} // namespace

class DependencyLogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatItWrote()
    {
        DependencyLog log(QStringLiteral("/nowhere/P.deplog"));
        QString problem;
        QVERIFY2(log.parse(sampleLog(), problem), qPrintable(problem));
        QStringList prerequisites;
        QVERIFY(log.recorded(QStringLiteral("/p/obj/a.o"), 1000000001, prerequisites));
        QCOMPARE(prerequisites, (QStringList{"a.c", "inc/h.h"}));
        QVERIFY(log.recorded(QStringLiteral("/p/obj/b.o"), -5, prerequisites));
        QCOMPARE(prerequisites, (QStringList{"b.c", "inc/h.h"}));
        // Another time of the object is another object.
        QVERIFY(!log.recorded(QStringLiteral("/p/obj/a.o"), 1000000002, prerequisites));
        QVERIFY(!log.recorded(QStringLiteral("/p/obj/c.o"), 0, prerequisites));
    }

    // Objects are found by their paths, in the order they were written or
    // not, whatever their characters (paths that differ in a letter
    // outside ASCII among them); a log read and written again without news
    // gives the same bytes.
    void findsObjectsByTheirPaths_data()
    {
        QTest::addColumn<QStringList>("objects");
        QTest::addColumn<bool>("reversed");

        const QStringList plain{"/p/obj/a.o", "/p/obj/b.o", "/p/obj/c.o"};
        const QStringList accented{QString::fromUtf8("/p/obj/\xc3\xa4.o"), "/p/obj/a.o",
                                   QString::fromUtf8("/p/\xe6\x97\xa5\xe6\x9c\xac/a.o")};
        QTest::newRow("plain, in order") << plain << false;
        QTest::newRow("plain, backwards") << plain << true;
        QTest::newRow("accented, in order") << accented << false;
        QTest::newRow("accented, backwards") << accented << true;
    }

    void findsObjectsByTheirPaths()
    {
        QFETCH(QStringList, objects);
        QFETCH(bool, reversed);
        DependencyLog written(QStringLiteral("/nowhere/P.deplog"));
        for (qsizetype i = 0; i < objects.size(); ++i)
            written.noteRead(objects.at(i), 100 + i, {QStringLiteral("s%1.c").arg(i)});
        const QByteArray bytes = written.serialized({});

        DependencyLog log(QStringLiteral("/nowhere/P.deplog"));
        QString problem;
        QVERIFY2(log.parse(bytes, problem), qPrintable(problem));
        for (qsizetype k = 0; k < objects.size(); ++k) {
            const qsizetype i = reversed ? objects.size() - 1 - k : k;
            QStringList prerequisites;
            QVERIFY2(log.recorded(objects.at(i), 100 + i, prerequisites), qPrintable(objects.at(i)));
            QCOMPARE(prerequisites, QStringList{QStringLiteral("s%1.c").arg(i)});
        }
        QVERIFY(!log.hasRecord(QStringLiteral("/p/obj/d.o")));
        QVERIFY(!log.hasRecord(QString::fromUtf8("/p/obj/\xc3\xa5.o")));
        QCOMPARE(log.serialized({}), bytes);
    }

    // Bytes that are no whole log are refused whole, whatever their counts
    // claim: nothing of them is trusted.
    void refusesDamagedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray log = sampleLog();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no header") << log.mid(8);
        QTest::newRow("other header") << QByteArray("DEPLOG02") + log.mid(8);
        QTest::newRow("header only") << log.left(8);
        QTest::newRow("cut in the names") << log.left(20);
        QTest::newRow("last byte cut") << log.chopped(1);
        QTest::newRow("bytes after it") << log + "x";
        QByteArray flipped = log;
        flipped[log.size() / 2] = char(flipped.at(log.size() / 2) ^ 0x10);
        QTest::newRow("changed byte") << flipped;
        QTest::newRow("garbage") << QByteArray(300, '\x5a');
        // Well hashed, yet wrong inside.
        QTest::newRow("huge name count") << withHash("DEPLOG01" + u32(0xFFFFFFFF));
        QTest::newRow("huge record count") << withHash("DEPLOG01" + u32(0) + u32(0x7FFFFFFF));
        QTest::newRow("name index past the names")
            << withHash("DEPLOG01" + u32(1) + u32(1) + "h" + u32(1) + u32(4) + "/a.o" + QByteArray(8, '\0') + u32(1)
                        + u32(1));
        QTest::newRow("prerequisite count past the end")
            << withHash("DEPLOG01" + u32(1) + u32(1) + "h" + u32(1) + u32(4) + "/a.o" + QByteArray(8, '\0')
                        + u32(1000));
        QTest::newRow("name length past the end") << withHash("DEPLOG01" + u32(1) + u32(1000) + "h");
    }

    void refusesDamagedBytes()
    {
        QFETCH(QByteArray, bytes);
        DependencyLog log(QStringLiteral("/nowhere/P.deplog"));
        QString problem;
        QVERIFY(!log.parse(bytes, problem));
        QVERIFY(!problem.isEmpty());
        QStringList prerequisites;
        QVERIFY(!log.recorded(QStringLiteral("/p/obj/a.o"), 1000000001, prerequisites));
    }

    // A build leaves the log; a check then reads the record instead of the
    // dependency file while the object keeps its time. Each row changes
    // the dependency file behind the log's back so that it names a newer
    // header: only a check that reads the file finds the object out of date.
    void checkTrustsOnlyAGoodLog_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("warned");
        QTest::newRow("good log") << "none" << 0 << false;
        QTest::newRow("object dated anew") << "object" << 1 << false;
        QTest::newRow("log missing") << "delete" << 1 << false;
        QTest::newRow("log cut short") << "cut" << 1 << true;
        QTest::newRow("log garbage") << "garbage" << 1 << true;
        QTest::newRow("log without header") << "header" << 1 << true;
    }

    void checkTrustsOnlyAGoodLog()
    {
        QFETCH(QString, change);
        QFETCH(int, result);
        QFETCH(bool, warned);
        LogTree f;
        QVERIFY(f.writeBuiltTree());
        QCOMPARE(f.run(BuildFlag::Quiet), 0);
        const QByteArray log = readAll(f.logPath());
        QVERIFY(log.startsWith("DEPLOG01"));

        QVERIFY(f.touch(QStringLiteral("late.h"), 30));
        QVERIFY(f.touch(QStringLiteral("obj/main.d"), 10, "obj/main.o: main.c late.h\n"));
        if (change == QLatin1String("object"))
            QVERIFY(f.touch(QStringLiteral("obj/main.o"), 11));
        else if (change == QLatin1String("delete"))
            QVERIFY(QFile::remove(f.logPath()));
        else if (change == QLatin1String("cut"))
            QVERIFY(writeAll(f.logPath(), log.chopped(3)));
        else if (change == QLatin1String("garbage"))
            QVERIFY(writeAll(f.logPath(), QByteArray(log.size(), '\xff')));
        else if (change == QLatin1String("header"))
            QVERIFY(writeAll(f.logPath(), log.mid(8)));

        const QByteArray before = readAll(f.logPath());
        QCOMPARE(f.check(), result);
        const QStringList warnings = f.builder.entries(QStringLiteral("warning"));
        QCOMPARE(!warnings.isEmpty(), warned);
        if (warned)
            QVERIFY2(warnings.first().startsWith(f.logPath() + QStringLiteral(": damaged dependency log")),
                     qPrintable(warnings.first()));
        // A check changes nothing on disk, a damaged log included.
        QCOMPARE(QFile::exists(f.logPath()), change != QLatin1String("delete"));
        QCOMPARE(readAll(f.logPath()), before);
    }

    // A build that compiles makes the object's record from the dependency
    // file the compile wrote, not from what the log held before.
    void compiledObjectRecordedAnew()
    {
        LogTree f;
        QVERIFY(f.writeBuiltTree());
        QCOMPARE(f.run(BuildFlag::Quiet), 0);
        QVERIFY(f.touch(QStringLiteral("late.h"), 30));
        QVERIFY(f.touch(QStringLiteral("main.c"), 40));
        f.compiling.compiledHeaders = "late.h";
        QCOMPARE(f.run(BuildFlag::Quiet), 1);
        QCOMPARE(f.check(), 0);
        // Dated after the compile's object, the header is seen through the
        // new record although the dependency file no longer names it.
        QVERIFY(f.touch(QStringLiteral("obj/main.d"), 10, "obj/main.o: main.c\n"));
        QFile late(f.path(QStringLiteral("late.h")));
        QVERIFY(late.open(QIODevice::ReadWrite));
        QVERIFY(late.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        late.close();
        QCOMPARE(f.check(), 1);
        // A damaged log is written anew by the next build, from the
        // dependency file.
        QVERIFY(writeAll(f.logPath(), "DEPLOG01 garbage"));
        QCOMPARE(f.run(BuildFlag::Quiet), 0);
        DependencyLog log(f.logPath());
        QVERIFY(log.load());
        QVERIFY(log.hasRecord(f.path(QStringLiteral("obj/main.o"))));
    }

    // A check over a tree without a log leaves it without one.
    void checkWritesNoLog()
    {
        LogTree f;
        QVERIFY(f.writeBuiltTree());
        QVERIFY(QFile::remove(f.logPath()));
        const QByteArray steps = readAll(f.stepLogPath());
        QVERIFY(steps.startsWith("STEPLOG2"));
        QCOMPARE(f.check(), 0);
        QVERIFY(!QFile::exists(f.logPath()));
        QCOMPARE(readAll(f.stepLogPath()), steps);
        QCOMPARE(f.run(BuildFlag::Quiet), 0);
        QVERIFY(QFile::exists(f.logPath()));
    }
};

QTEST_GUILESS_MAIN(DependencyLogTest)
#include "tst_dependencylog.moc"
