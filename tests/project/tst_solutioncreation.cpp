// Creating solutions and projects, renaming configurations, and saving the
// solution elements that changed.

#include "project/solutioncreation.h"
#include "project/projectadditions.h"
#include "project/projectsystem.h"
#include "support/filestamp.h"
#include "tests/filetimes.h"
#include "tests/project/solutionfilefixture.h"
#include "tests/project/solutiontreefixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// Runs the project system through the life of a solution: creating it, adding projects, renaming
// configurations and elements, tracking changes and saving. Tests that create solutions start from
// an empty NewSolution, while the others build a SolutionTree in memory and write files only where
// the disk matters. Tests that touch the disk share one temporary directory and keep apart by
// using their own subdirectories. Failed saves are steered by SaveHandler, which records what it
// was asked and can remove the cause before a retry.
const QString common = QStringLiteral("Common");

// The table comes first because the system is given its address: members are built in order of
// declaration and destroyed in reverse, so the table outlives the system.
struct NewSolution
{
    MacroTable macros;
    TestProjectSystem system{&macros};
};

// Answers as told and counts the questions; may clear the obstacle first.
class SaveHandler : public ProjectFileSaveErrorHandler
{
public:
    // An empty obstacle means that the handler leaves the disk alone and only answers.
    explicit SaveHandler(bool answer, const QString &obstacle = QString()) : answer(answer), obstacle(obstacle) {}
    // Returning true asks for another attempt at the save, false gives up. The question is
    // recorded before anything else, so the test can count it whatever the answer.
    bool saveFailed(ProjectElement *solution, const QString &reason) override
    {
        asked.append(solution);
        reasons.append(reason);
        // The directory is made only if the plain file could be removed, because both have the
        // same name. After that a file below that path can be written.
        if (!obstacle.isEmpty() && QFile::remove(obstacle))
            QDir().mkpath(obstacle);
        return answer;
    }

    bool answer;
    QString obstacle;
    QList<ProjectElement *> asked;
    QStringList reasons;
};

} // namespace

class TestSolutionCreation : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one data row are still there for the
    // next. Tests whose rows would collide need a path of their own or must clean up.
    QTemporaryDir m_directory;
    QString path(const QString &name) const { return m_directory.filePath(name); }

private Q_SLOTS:
    void newSolution_data()
    {
        QTest::addColumn<quint32>("target");
        QTest::addColumn<QString>("targetAttribute"); // empty: none
        QTest::newRow("no target") << 0u << "";
        QTest::newRow("target 8") << 8u << "8";
    }

    void newSolution()
    {
        QFETCH(quint32, target);
        QFETCH(QString, targetAttribute);
        NewSolution fixture;
        // Target 8 gives out8/deeper. Neither level exists yet, so newSolution has to create both,
        // and it does so before anything is saved.
        const QString directory = path(QStringLiteral("out%1/deeper").arg(target));
        QVERIFY(!QFileInfo::exists(directory));
        ProjectElement *solution = fixture.system.newSolution(QStringLiteral("Blinky"), directory, target);
        QCOMPARE(fixture.system.solution(), solution);
        QVERIFY(fixture.system.trackChanges());
        QCOMPARE(solution->attribute(QStringLiteral("Name")), QStringLiteral("Blinky"));
        QCOMPARE(solution->attribute(QStringLiteral("version")), QStringLiteral("2"));
        // A missing attribute also reads as an empty string, so its presence is checked apart from
        // its value. Target 0 must leave the attribute out altogether.
        QCOMPARE(solution->hasAttribute(QStringLiteral("target")), !targetAttribute.isEmpty());
        QCOMPARE(solution->attribute(QStringLiteral("target")), targetAttribute);
        QCOMPARE(fixture.system.solutionFileName(), directory + QStringLiteral("/Blinky.kwp"));
        QVERIFY(QFileInfo(directory).isDir());
        // Relative names in the new solution lead from its directory, not
        // from the working directory.
        QCOMPARE(solution->directory(), directory);
        // An empty project directory resolves to the directory of the solution.
        ProjectElement *project =
            fixture.system.newProject(solution, QStringLiteral("App"), QString(), QStringLiteral("Executable"));
        QCOMPARE(project->directory(), directory);
    }

    // The second solution replaces the first through closeSolution: no
    // index, list or cache keeps an element of the first (ASan would see a
    // use of freed memory in the refresh and the save below).
    void newSolutionWhileOneIsOpen()
    {
        NewSolution fixture;
        ProjectSystem &system = fixture.system;
        ProjectElement *first = system.newSolution(QStringLiteral("First"), path(QStringLiteral("two")), 8);
        ProjectElement *project = system.newProject(first, QStringLiteral("app"), QString(), QStringLiteral("Executable"));
        // Puts an entry in the change log, so that finding the log empty after the second
        // newSolution proves it was cleared.
        system.setPropertyValue(project, system.projectTypeProperty(), QStringLiteral("Debug"),
                                QStringLiteral("Library"));
        // Fills the element vector with elements of the first solution, for the same reason: an
        // emptied vector only means something if it held elements before.
        system.indexElements(first);
        QCOMPARE(system.solutionElements(), QList<ProjectElement *>{first});
        QVERIFY(!system.propertyChangeLog().isEmpty());

        ProjectElement *second = system.newSolution(QStringLiteral("Second"), path(QStringLiteral("two")), 8);
        QCOMPARE(system.solution(), second);
        QVERIFY(system.trackChanges());
        // The new solution isn't listed yet either. The list holds it by the end of the test,
        // after a project was added and the solution saved.
        QVERIFY(system.solutionElements().isEmpty());
        QVERIFY(system.projectNames().isEmpty());
        QVERIFY(system.elementVector().empty());
        QVERIFY(system.propertyChangeLog().isEmpty());
        system.newProject(second, QStringLiteral("lib"), QString(), QStringLiteral("Library"));
        QCOMPARE(system.projectNames(), QStringList{QStringLiteral("lib")});
        QVERIFY(system.saveSolution(second, false));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("two/Second.kwp"))));
        // Replacing the first solution dropped its unsaved changes: no file was written for it,
        // although both solutions use the same directory.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("two/First.kwp"))));
        QCOMPARE(system.solutionElements(), QList<ProjectElement *>{second});
    }

    void newProject_data()
    {
        QTest::addColumn<QString>("projectDirectory");
        QTest::addColumn<QString>("stored");
        const QString base = m_directory.path() + QStringLiteral("/work/out");
        // The solution lies in work/out, so work/out/app is stored as app, and work/lib, one level
        // up and down again, as ../lib. An empty directory stays empty rather than becoming a dot.
        QTest::newRow("below the solution") << base + "/app" << "app";
        QTest::newRow("beside the solution") << m_directory.path() + "/work/lib" << "../lib";
        QTest::newRow("empty") << "" << "";
    }

    void newProject()
    {
        QFETCH(QString, projectDirectory);
        QFETCH(QString, stored);
        NewSolution fixture;
        ProjectElement *solution =
            fixture.system.newSolution(QStringLiteral("Blinky"), path(QStringLiteral("work/out")), 0);
        ProjectElement *project = fixture.system.newProject(solution, QStringLiteral("App"), projectDirectory,
                                                            QStringLiteral("Executable"));
        QCOMPARE(project->parentElement(), solution);
        // The project is found by name straight away, without a refresh by the caller.
        QCOMPARE(solution->projectIndex().value(QStringLiteral("App")), project);
        ProjectElement *configuration = project->configuration(common);
        QVERIFY(configuration);
        // The Common configuration that newProject makes for the project's settings carries no
        // hidden attribute at all.
        QVERIFY(!configuration->hasAttribute(QStringLiteral("hidden")));
        QCOMPARE(fixture.system.initialised, 0);
        QCOMPARE(configuration->attribute(QStringLiteral("project_directory")), stored);
        // The comparison above can't tell an empty attribute from a missing one. In the row with
        // the empty directory this check shows that the attribute is written all the same.
        QVERIFY(configuration->hasAttribute(QStringLiteral("project_directory")));
        QCOMPARE(configuration->attribute(QStringLiteral("project_type")), QStringLiteral("Executable"));
    }

    // Projects added under ProjectAdditions are indexed once, when the
    // outermost one ends; without one each is indexed at once.
    void projectAdditionsIndexOnceAtTheEnd()
    {
        NewSolution fixture;
        ProjectSystem &system = fixture.system;
        ProjectElement *solution = system.newSolution(QStringLiteral("S"), path(QStringLiteral("additions")), 0);
        {
            const ProjectAdditions outer(system);
            system.newProject(solution, QStringLiteral("b"), QString(), QStringLiteral("Executable"));
            {
                // The end of this inner scope must not index, since the outer one is still open.
                // The checks after it find both the name list and the project index empty.
                const ProjectAdditions inner(system);
                system.newProject(solution, QStringLiteral("a"), QString(), QStringLiteral("Library"));
            }
            QVERIFY(system.projectNames().isEmpty());
            QVERIFY(solution->projectIndex().isEmpty());
        }
        // Project b was added before a, so this also shows that the names come out sorted and not
        // in the order of adding.
        QCOMPARE(system.projectNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(solution->projectIndex().size(), 2);
        // With no ProjectAdditions alive, the third project shows up in the list at once.
        system.newProject(solution, QStringLiteral("c"), QString(), QStringLiteral("Executable"));
        QCOMPARE(system.projectNames().size(), 3);
        {
            // Nothing added: nothing to index again.
            const ProjectAdditions none(system);
        }
        QCOMPARE(system.projectNames().size(), 3);
    }

    // A directory that shares no leading component with the solution's is
    // kept absolute.
    void unrelatedDirectoryStaysAbsolute()
    {
        // The tree only needs a path to calculate with. The directories /work/out and
        // /elsewhere/app have nothing but the root in common, unlike work/out and work/lib in the
        // newProject rows, which give a relative path.
        SolutionTree tree(QStringLiteral("/work/out/s.kwp"));
        ProjectElement *project = tree.system.newProject(tree.solution, QStringLiteral("App"),
                                                         QStringLiteral("/elsewhere/app"), QString());
        QCOMPARE(project->configuration(common)->attribute(QStringLiteral("project_directory")),
                 QStringLiteral("/elsewhere/app"));
    }

    // What newSolution and newProject make is written as a well-formed file.
    void writtenSolutionIsWellFormed()
    {
        NewSolution fixture;
        ProjectElement *solution =
            fixture.system.newSolution(QStringLiteral("Written"), path(QStringLiteral("written")), 8);
        // The ampersand and angle brackets have to be escaped in the attribute, otherwise xmllint
        // rejects the file below.
        fixture.system.newProject(solution, QStringLiteral("App & <Co>"), path(QStringLiteral("written/app")),
                                  QStringLiteral("Executable"));
        QVERIFY(fixture.system.solutionModified());
        // Without a handler a failed save throws SolutionSaveError, which nothing here catches, so
        // a failure ends the test instead of passing unnoticed.
        fixture.system.saveModifiedSolutions(nullptr, false);
        const QString file = path(QStringLiteral("written/Written.kwp"));
        const QByteArray bytes = readBytes(file);
        QVERIFY(bytes.contains("version=\"2\""));
        QVERIFY(bytes.contains("target=\"8\""));
        QVERIFY(bytes.contains("project_directory=\"app\""));
        QCOMPARE(xmllintStatus(file), 0);
        // A successful save takes back the modified mark that creating the solution and project
        // had set.
        QVERIFY(!fixture.system.solutionModified());
    }

    void projectDirectory()
    {
        SolutionTree tree(QStringLiteral("/w/s.kwp"));
        ProjectElement *loose = tree.add(tree.solution, QStringLiteral("file"));
        loose->setFileName(QStringLiteral("x.c"));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        tree.set(project, common, QStringLiteral("project_directory"), QStringLiteral("p"));
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
        // A file outside any project, like a null element, falls back to the directory of the
        // solution.
        QCOMPARE(tree.system.projectDirectory(loose), QStringLiteral("/w"));
        QCOMPARE(tree.system.projectDirectory(nullptr), QStringLiteral("/w"));
        // The folder has no directory of its own and takes that of the project around it: p from
        // the Common configuration, resolved against /w, gives /w/p.
        QCOMPARE(tree.system.projectDirectory(folder), QStringLiteral("/w/p"));
        // A configuration element gets an empty string, even though it sits inside a project that
        // has a directory.
        QCOMPARE(tree.system.projectDirectory(project->configuration(common)), QString());
    }

    void renameConfiguration_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("configurations"); // of the solution, then of the project
        QTest::addColumn<QString>("inherited");
        // Renaming rewrites the inherited list as well: Debug;;Base becomes Test;Base, with the
        // empty entry dropped. The rows that change nothing keep the double semicolon, which shows
        // that their list wasn't touched.
        QTest::newRow("to a new name") << "Debug" << "Test" << true
                                       << QStringList{"Common", "Release", "Test", "|", "Test"} << "Test;Base";
        QTest::newRow("to Common") << "Debug" << "Common" << false
                                   << QStringList{"Common", "Debug", "Release", "|", "Debug"} << "Debug;;Base";
        QTest::newRow("to a name in use") << "Debug" << "Release" << false
                                          << QStringList{"Common", "Debug", "Release", "|", "Debug"}
                                          << "Debug;;Base";
        // Renaming to the same name counts as success but does no work, so the empty entry in the
        // inherited list survives.
        QTest::newRow("to itself") << "Debug" << "Debug" << true
                                   << QStringList{"Common", "Debug", "Release", "|", "Debug"} << "Debug;;Base";
    }

    void renameConfiguration()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, answer);
        QFETCH(QStringList, configurations);
        QFETCH(QString, inherited);
        SolutionTree tree;
        tree.configuration(tree.solution, common);
        tree.configuration(tree.solution, QStringLiteral("Debug"));
        // This also creates Release, which is why the expected names contain it.
        tree.inherit(QStringLiteral("Release"), QStringLiteral("Debug;;Base"));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        tree.configuration(project, QStringLiteral("Debug"));
        // The call is made on the solution only, but the project's own Debug configuration has to
        // follow.
        QCOMPARE(tree.solution->renameConfiguration(from, to), answer);
        QStringList names = tree.solution->configurations().keys();
        // The bar separates the two sets of names, so one comparison covers both and a name in the
        // wrong set is noticed.
        names << QStringLiteral("|") << project->configurations().keys();
        QCOMPARE(names, configurations);
        QCOMPARE(tree.solution->configuration(QStringLiteral("Release"))
                     ->attribute(QStringLiteral("inherited_configurations")),
                 inherited);
    }

    // C is nested in the top solution and saved first; its file cannot be
    // written while a plain file stands where its directory should be. The
    // handler and the error say why, in the system's words (also when the
    // retry fails again).
    void saveModifiedSolutions_data()
    {
        QTest::addColumn<bool>("withHandler");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("clearObstacle");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("asked");
        QTest::newRow("no handler") << false << false << false << true << 0;
        QTest::newRow("refusing handler") << true << false << false << true << 1;
        // The handler is asked once per failed file: when the retry it asked for fails too, the
        // error is thrown without a second question.
        QTest::newRow("retry fails again") << true << true << false << true << 1;
        QTest::newRow("retry succeeds") << true << true << true << false << 1;
    }

    void saveModifiedSolutions()
    {
        QFETCH(bool, withHandler);
        QFETCH(bool, answer);
        QFETCH(bool, clearObstacle);
        QFETCH(bool, throws);
        QFETCH(int, asked);
        // Each row works in a directory named after it, for example retry_succeeds, because that
        // row turns its obstacle into a directory and the others need a plain file.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString top = path(tag + QStringLiteral("/top.kwp"));
        const QString obstacle = path(tag + QStringLiteral("/blocked"));
        QVERIFY(writeBytes(obstacle, "a file, not a directory\n"));
        SolutionTree tree(top);
        ProjectElement *nested = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("C"));
        // The parent of this path is a plain file, so opening it fails with ENOTDIR until the
        // handler has replaced the obstacle.
        nested->setResolvedPath(obstacle + QStringLiteral("/c.kwp"));
        tree.system.refreshSolution();
        tree.solution->setModified(true);
        nested->setModified(true);
        SaveHandler handler(answer, clearObstacle ? obstacle : QString());
        // Stays null if nothing is thrown, which is what the comparison after the call expects of
        // a successful save.
        ProjectElement *failed = nullptr;
        QString reason;
        QString text;
        try {
            tree.system.saveModifiedSolutions(withHandler ? &handler : nullptr, false);
        } catch (const SolutionSaveError &error) {
            // The values are copied out because the error is gone after the catch block, while the
            // checks are shared with the case that doesn't throw.
            failed = error.element;
            reason = error.reason;
            text = error.text();
        }
        QCOMPARE(failed, throws ? nested : nullptr);
        QCOMPARE(int(handler.asked.size()), asked);
        // The expected words come from the same system call text as the reason, so the test
        // doesn't depend on the language of the messages.
        const QString system = QString::fromLocal8Bit(std::strerror(ENOTDIR));
        for (const QString &told : std::as_const(handler.reasons))
            QVERIFY2(told.endsWith(QStringLiteral(": ") + system), qPrintable(told));
        if (throws) {
            QVERIFY2(reason.endsWith(QStringLiteral(": ") + system), qPrintable(reason));
            // The full text must name the blocked path as well as the reason, so that a user can
            // find the file concerned.
            QVERIFY2(text.endsWith(reason) && text.contains(obstacle), qPrintable(text));
        }
        QCOMPARE(QFileInfo::exists(top), !throws); // nothing after the failure is saved
        if (!throws) {
            QCOMPARE(xmllintStatus(top), 0);
            QCOMPARE(xmllintStatus(obstacle + QStringLiteral("/c.kwp")), 0);
        }
    }

    void modifiedMarks()
    {
        SolutionTree tree;
        ProjectElement *nested = tree.add(tree.solution, QStringLiteral("solution"), QStringLiteral("C"));
        ProjectElement *project = tree.add(nested, QStringLiteral("project"), QStringLiteral("P"));
        // The mark on a project counts for the solution element that directly holds it, here the
        // nested C. The top solution is modified only when nested solutions are included, which
        // the second argument of isModified asks for.
        project->setModified(true);
        QVERIFY(tree.system.isModified(tree.solution, true));
        QVERIFY(!tree.system.isModified(tree.solution, false));
        QVERIFY(tree.system.isModified(nested, false));
        QVERIFY(tree.system.solutionModified());
    }

    // Another program's write of the solution file is a change however
    // close it comes to the stamp the system keeps: an hour earlier, within
    // the same second, or at the very same time with another size.
    void solutionFileTimes_data()
    {
        QTest::addColumn<qint64>("shift"); // nanoseconds from the stamp kept
        QTest::addColumn<QByteArray>("added"); // bytes the write appends
        // Any difference from the kept time counts, not just a later one, so an older file must be
        // noticed too.
        QTest::newRow("an hour earlier") << -3600 * filetimes::perSecond << QByteArray();
        QTest::newRow("the same millisecond, the same size") << qint64(-1) << QByteArray();
        QTest::newRow("the same time, another size") << qint64(0) << QByteArray("<!-- edited -->\n");
    }

    void solutionFileTimes()
    {
        QFETCH(qint64, shift);
        QFETCH(QByteArray, added);
        const QString file = path(QStringLiteral("times/s.kwp"));
        const QByteArray text = "<solution Name=\"s\" version=\"2\"/>\n";
        QVERIFY(writeSolution(file, text));
        SolutionTree tree(file);
        tree.system.refreshSolution();
        tree.system.rememberSolutionFileTimes();
        QVERIFY(!tree.system.solutionFilesChanged());
        // The time is read back from the file rather than taken from the clock, so the shifts
        // start from exactly what the file system stored.
        const qint64 kept = FileStamp::of(file).modifiedNanoseconds();
        // -1: another nanosecond of the same millisecond.
        constexpr qint64 perMillisecond = 1000000;
        // Adding one nanosecond could carry into the next millisecond, so the remainder wraps
        // round instead. With kept = 5,000,999,999 the remainder 999,999 becomes 0 and the time
        // 5,000,000,000, which is different but still in millisecond 5,000.
        const qint64 time = shift == -1 ? kept - kept % perMillisecond + (kept % perMillisecond + 1) % perMillisecond
                                        : kept + shift;
        QVERIFY(filetimes::writeWithTime(file, text + added, time));
        QVERIFY(tree.system.solutionFilesChanged());
        // Remembering again takes the new state as the reference, so the same edit isn't reported
        // twice.
        tree.system.rememberSolutionFileTimes();
        QVERIFY(!tree.system.solutionFilesChanged());
        // Removing the file also clears the path for the next row, as all rows use times/s.kwp.
        QVERIFY(QFile::remove(file));
        QVERIFY(!tree.system.solutionFilesChanged()); // a missing file counts as unchanged
    }

    void renameElementReindexes()
    {
        SolutionTree tree;
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("Old"));
        tree.system.refreshSolution();
        tree.system.renameElement(project, QStringLiteral("New"));
        // The whole key list is compared, so the old name must be gone as well as the new one
        // present. No refresh is called after the rename.
        QCOMPARE(tree.solution->projectIndex().keys(), QStringList{"New"});
    }
};

QTEST_GUILESS_MAIN(TestSolutionCreation)
#include "tst_solutioncreation.moc"
