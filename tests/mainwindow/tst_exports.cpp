// The exports of the build commands on a real GCC host solution: the
// command list in a new text editor, the makefile beside the solution (its
// arrangement, make reading it, directory names that would be shell or
// make code), and the compilation database shown indented, checked by
// python3, jq and clangd.

#include "editor/core/codeedit.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace {

// The window, the Project window and a solution of one project of two
// files, the project selected.
struct ExportFixture
{
    StudioSettings settings;
    BuildTestWindow window;
    TestProjectWindow projects;
    HostSolution solution;
    ProjectElement *project = nullptr;

    bool setUp(const QString &solutionName)
    {
        if (!solution.setUp(solutionName))
            return false;
        project = solution.addProject(
            QStringLiteral("app"), {{QStringLiteral("main.c"), "int twice(int);\nint main(void) { return twice(0); }\n"},
                                    {QStringLiteral("twice.c"), "int twice(int x) { return 2 * x; }\n"}});
        if (!project)
            return false;
        window.useProjectSystem(solution.system.get());
        useBuildConfiguration(window, QStringLiteral("Common"));
        projects.active = project;
        projects.current = project;
        return true;
    }
    QString projectDirectory() const { return solution.path(QStringLiteral("app")); }
    QString makefilePath() const
    {
        return solution.system->elementDirectory(solution.system->solution()) + QStringLiteral("/")
               + solution.system->elementName(solution.system->solution()).replace(QLatin1Char('/'), QLatin1Char('_'))
               + QStringLiteral(".mak");
    }
};

QString editorText(CodeEdit *editor)
{
    return editor ? inspect(editor).buffer().lineTexts(0, inspect(editor).buffer().lineCount())
                  : QStringLiteral("<no editor>");
}

QStringList editorLines(CodeEdit *editor)
{
    return editorText(editor).split(QLatin1Char('\n'));
}

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// Every file named PWNED below the directory.
QStringList pwnedFiles(const QString &root)
{
    QStringList found;
    QDirIterator files(root, {QStringLiteral("PWNED")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        found.append(files.next());
    return found;
}

} // namespace

class TestExports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *program : {"gcc", "make", "python3", "jq", "clangd-16"}) {
            if (testrequire::requireProgram(QLatin1String(program)).isEmpty())
                return;
        }
    }

    // One line per command, no tab and no rule head; a second export opens
    // the next untitled editor.
    void commandList()
    {
        ExportFixture fixture;
        QVERIFY(fixture.setUp(QStringLiteral("Commands")));
        StudioBuildCommands *commands = fixture.window.commands();
        commands->build(30);
        CodeEdit *first = fixture.window.activeCodeEdit(1);
        QVERIFY(first);
        const QRegularExpression untitled(QStringLiteral("^File(\\d+)\\.txt$"));
        const QRegularExpressionMatch firstName = untitled.match(first->windowTitle());
        QVERIFY2(firstName.hasMatch(), qPrintable(first->windowTitle()));
        const QStringList lines = editorLines(first);
        const QString directory = fixture.projectDirectory();
        for (const char *source : {" main.c ", " twice.c "}) {
            const QStringList compiles = lines.filter(QLatin1String(source));
            QVERIFY2(!compiles.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
            QVERIFY2(compiles.first().startsWith(QStringLiteral("cd ") + directory + QStringLiteral(" && ")),
                     qPrintable(compiles.first()));
        }
        for (const QString &line : lines) {
            QVERIFY2(!line.startsWith(QLatin1Char('\t')) && !line.endsWith(QLatin1Char(':')), qPrintable(line));
        }
        QCOMPARE(fixture.window.state(), int(StudioWindow::Idle));
        // Nothing ran: no object file was made.
        QVERIFY(!QFileInfo::exists(directory + QStringLiteral("/obj/main.o")));

        commands->build(30);
        CodeEdit *second = fixture.window.activeCodeEdit(1);
        QVERIFY(second && second != first);
        const QRegularExpressionMatch secondName = untitled.match(second->windowTitle());
        QVERIFY(secondName.hasMatch());
        QCOMPARE(secondName.captured(1).toInt(), firstName.captured(1).toInt() + 1);
    }

    // The makefile of "My/Board" with the output directories Debug/Obj and
    // "Debug Exe" and the output "Debug Exe/app.elf", all named absolutely
    // in the project's directory P.
    void makefile()
    {
        ExportFixture fixture;
        QVERIFY(fixture.setUp(QStringLiteral("My/Board")));
        fixture.solution.set(fixture.project, "build_intermediate_directory", QStringLiteral("Debug/Obj"));
        fixture.solution.set(fixture.project, "build_object_file_name", QStringLiteral("Debug/Obj/$(InputName).o"));
        fixture.solution.set(fixture.project, "build_output_directory", QStringLiteral("Debug Exe"));
        fixture.solution.set(fixture.project, "build_output_file_name", QStringLiteral("$(OutDir)/app.elf"));
        fixture.projects.current = fixture.solution.system->solution();
        StudioBuildCommands *commands = fixture.window.commands();
        commands->build(31);
        const QString path = fixture.makefilePath();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("My_Board.mak"));
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(fixture.solution.system->solutionFileName()).absolutePath());
        const QString p = fixture.projectDirectory();
        const QStringList expected{
            QStringLiteral("all: \\"),
            QStringLiteral("  ") + p + QStringLiteral("/Debug/Obj\\"),
            QStringLiteral("  ") + p + QStringLiteral("/Debug\\ Exe\\"),
            QStringLiteral("  ") + p + QStringLiteral("/Debug\\ Exe/app.elf\\"),
            QString(),
            p + QStringLiteral("/Debug/Obj:"),
            QStringLiteral("\tmkdir -p \"") + p + QStringLiteral("/Debug/Obj\""),
            p + QStringLiteral("/Debug\\ Exe:"),
            QStringLiteral("\tmkdir -p \"") + p + QStringLiteral("/Debug Exe\""),
        };
        const QStringList lines = fileLines(path);
        QCOMPARE(lines.mid(0, expected.size()), expected);
        QVERIFY2(lines.size() > expected.size() + 2, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(fixture.window.state(), int(StudioWindow::Idle));
        QString output;
        QCOMPARE(runBuildTool(QStringLiteral("make"), {QStringLiteral("-n"), QStringLiteral("-f"), path},
                     fixture.solution.directory.path(), &output),
                 0);

        // Again: the same editor, the file written over.
        CodeEdit *editor = fixture.window.findCodeEdit(Path(path), 0);
        QVERIFY(editor);
        QVERIFY(writeBuildFile(path, "stale\n"));
        commands->build(31);
        QCOMPARE(fixture.window.findCodeEdit(Path(path), 0), editor);
        QCOMPARE(fileLines(path), lines);
    }

    // The exported makefile run by make on a clean tree whose intermediate
    // and output directories have blanks in their names: make creates the
    // directories and builds the program; a header touched afterwards makes
    // the object that includes it again (the compiler's dependency file is
    // read through the escaped -include), and nothing else.
    void makefileFollowsHeadersInDirectoriesWithBlanks()
    {
        if (testrequire::requireProgram(QStringLiteral("make")).isEmpty()
            || testrequire::requireProgram(QStringLiteral("gcc")).isEmpty())
            return;
        ExportFixture fixture;
        QVERIFY(fixture.setUp(QStringLiteral("Blanks")));
        const QString p = fixture.projectDirectory();
        QVERIFY(writeBuildFile(p + QStringLiteral("/twice.h"), "int twice(int);\n"));
        QVERIFY(writeBuildFile(p + QStringLiteral("/main.c"),
                               "#include \"twice.h\"\nint main(void) { return twice(0); }\n"));
        fixture.solution.set(fixture.project, "build_intermediate_directory", QStringLiteral("Debug Obj"));
        // The objects where a new project keeps them: in the intermediate directory.
        fixture.solution.set(fixture.project, "build_object_file_name", QStringLiteral("$(IntDir)/$(InputName).o"));
        fixture.solution.set(fixture.project, "build_output_directory", QStringLiteral("Debug Exe"));
        fixture.projects.current = fixture.solution.system->solution();
        fixture.window.commands()->build(31);
        const QString makefile = fixture.makefilePath();
        QVERIFY2(QFileInfo::exists(makefile), qPrintable(buildLogText()));
        QVERIFY(!QFileInfo::exists(p + QStringLiteral("/Debug Obj")));
        QString output;
        // Run where the project's commands run: the compiler names the
        // sources in the dependency files as the commands give them.
        const auto make = [&] { return runBuildTool(QStringLiteral("make"), {QStringLiteral("-f"), makefile}, p, &output); };
        QVERIFY2(make() == 0, qPrintable(output));
        const QString mainObject = p + QStringLiteral("/Debug Obj/main.o");
        const QString twiceObject = p + QStringLiteral("/Debug Obj/twice.o");
        QVERIFY2(QFileInfo::exists(mainObject), qPrintable(output));
        // Dated back, so that a rebuild shows in the times: the sources
        // before the objects, the header after them.
        const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
        const auto date = [](const QString &path, const QDateTime &time) {
            QFile file(path);
            return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
        };
        for (const char *source : {"/main.c", "/twice.c"})
            QVERIFY(date(p + QLatin1String(source), past.addSecs(-60)));
        QVERIFY(date(mainObject, past));
        QVERIFY(date(twiceObject, past));
        QVERIFY(date(p + QStringLiteral("/twice.h"), past.addSecs(60)));
        QVERIFY2(make() == 0, qPrintable(output));
        QVERIFY2(QFileInfo(mainObject).lastModified() > past.addSecs(60),
                 qPrintable(output + fileLines(makefile).join(QLatin1Char('\n')) + QLatin1Char('\n')
                            + fileLines(p + QStringLiteral("/Debug Obj/main.d")).join(QLatin1Char('\n'))));
        QCOMPARE(QFileInfo(twiceObject).lastModified(), past);
    }

    // A file chosen in the Project window exports its project's makefile,
    // named after the project, with the project's rules.
    void makefileOfAFileIsItsProjects()
    {
        ExportFixture fixture;
        QVERIFY(fixture.setUp(QStringLiteral("FileChosen")));
        ProjectElement *file = nullptr;
        for (ProjectElement *child = fixture.project->firstChildElement(); child && !file;
             child = child->nextSiblingElement()) {
            if (child->isKind(ProjectElement::File))
                file = child;
        }
        QVERIFY(file);
        fixture.projects.current = file;
        fixture.window.commands()->build(31);
        const QString path = fixture.projectDirectory() + QStringLiteral("/app.mak");
        QVERIFY2(QFileInfo::exists(path), qPrintable(buildLogText()));
        const QStringList lines = fileLines(path);
        QVERIFY2(lines.filter(QStringLiteral("main.o")).size() >= 1, qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // Output directories whose names are shell or make code: make creates
    // exactly those directories and runs nothing else.
    void hostileDirectoryNames()
    {
        const QStringList names{QStringLiteral("x\" && touch PWNED && \""), QStringLiteral("$(shell touch PWNED)"),
                                QStringLiteral("a:b"), QStringLiteral("50%"), QStringLiteral("#x"),
                                QStringLiteral("it's $HOME `touch PWNED`")};
        for (const QString &name : names) {
            ExportFixture fixture;
            QVERIFY(fixture.setUp(QStringLiteral("Hostile")));
            fixture.solution.set(fixture.project, "build_output_directory", name);
            fixture.projects.current = fixture.solution.system->solution();
            fixture.window.commands()->build(31);
            const QString path = fixture.makefilePath();
            QVERIFY2(QFileInfo::exists(path),
                     qPrintable(name + QLatin1Char('\n') + buildLogText()));
            const QString directory = fixture.projectDirectory() + QLatin1Char('/') + name;
            QVERIFY(!QFileInfo::exists(directory));
            QString output;
            const int status = runBuildTool(QStringLiteral("make"), {QStringLiteral("-f"), path, directory},
                                   fixture.solution.directory.path(), &output);
            QVERIFY2(status == 0, qPrintable(name + QLatin1Char('\n') + output));
            QVERIFY2(QFileInfo(directory).isDir(), qPrintable(name + QLatin1Char('\n') + output));
            QCOMPARE(pwnedFiles(fixture.solution.directory.path()), QStringList());
            QCOMPARE(pwnedFiles(QDir::currentPath()), QStringList());
        }
    }

    // Names make cannot hold in a target: an error in the build log names
    // the directory, no file is written and nothing runs.
    void unwritableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("line break") << "two\nlines";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("semicolon") << "x\"; touch PWNED; \"";
        QTest::newRow("equals") << "a=b";
    }
    void unwritableNames()
    {
        QFETCH(QString, name);
        ExportFixture fixture;
        QVERIFY(fixture.setUp(QStringLiteral("Broken")));
        fixture.solution.set(fixture.project, "build_output_directory", name);
        fixture.projects.current = fixture.solution.system->solution();
        fixture.window.commands()->build(31);
        QVERIFY(!QFileInfo::exists(fixture.makefilePath()));
        QVERIFY(!fixture.window.findCodeEdit(Path(fixture.makefilePath()), 0));
        const QStringList errors = buildLogErrors();
        QVERIFY2(!errors.filter(name).isEmpty(), qPrintable(errors.join(QLatin1Char('|'))));
        QCOMPARE(fixture.window.state(), int(StudioWindow::Idle));
        QCOMPARE(pwnedFiles(fixture.solution.directory.path()), QStringList());
    }

    // Shown indented and saved; the saved file is the same database to
    // python3 and jq, and clangd reads it.
    void compilationDatabase()
    {
        ExportFixture fixture;
        QVERIFY(fixture.setUp(QStringLiteral("Database")));
        const QString written =
            fixture.solution.system->writeCompilationDatabase(fixture.project, QStringLiteral("Common"), false);
        QVERIFY(!written.isEmpty());
        const QString original = fixture.solution.path(QStringLiteral("original.json"));
        QVERIFY(QFile::copy(written, original));
        fixture.window.commands()->build(32);
        CodeEdit *editor = fixture.window.findCodeEdit(Path(written), 0);
        QVERIFY(editor);
        QVERIFY(!editor->isModified());
        QVERIFY(editorLines(editor).size() > 3);
        QCOMPARE(fileLines(written), editorLines(editor));
        QString output;
        QCOMPARE(runBuildTool(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json,sys; sys.exit(json.load(open(sys.argv[1])) != "
                                     "json.load(open(sys.argv[2])))"),
                      original, written},
                     fixture.solution.directory.path(), &output),
                 0);
        QCOMPARE(runBuildTool(QStringLiteral("jq"), {QStringLiteral("-e"), QStringLiteral("."), written},
                     fixture.solution.directory.path(), &output),
                 0);
        const QString databaseDirectory = QFileInfo(written).absolutePath();
        if (QFileInfo(written).fileName() != QLatin1String("compile_commands.json"))
            QVERIFY(QFile::copy(written, databaseDirectory + QStringLiteral("/compile_commands.json")));
        const int clangd = runBuildTool(QStringLiteral("clangd-16"),
                               {QStringLiteral("--check=") + fixture.projectDirectory() + QStringLiteral("/main.c"),
                                QStringLiteral("--compile-commands-dir=") + databaseDirectory},
                               fixture.solution.directory.path(), &output);
        QVERIFY2(clangd == 0, qPrintable(output.right(2000)));
        QVERIFY2(output.contains(QStringLiteral("compile_commands.json")), qPrintable(output.right(2000)));
    }

    // A database that is not JSON is shown as it is and left alone, with
    // an error in the status bar.
    void invalidDatabase()
    {
        ExportFixture fixture;
        QVERIFY(fixture.setUp(QStringLiteral("Invalid")));
        fixture.solution.system->brokenDatabase = true;
        fixture.window.commands()->build(32);
        const QString written =
            fixture.solution.system->writeCompilationDatabase(fixture.project, QStringLiteral("Common"), false);
        QVERIFY(!written.isEmpty());
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QCOMPARE(bytes, QByteArray("[{\"file\": oops]"));
        CodeEdit *editor = fixture.window.findCodeEdit(Path(written), 0);
        QVERIFY(editor);
        QCOMPARE(editorText(editor), QString::fromUtf8(bytes));
        QVERIFY(!editor->isModified());
        QVERIFY(!fixture.window.messages.isEmpty());
        QVERIFY2(fixture.window.messages.last().startsWith(written + QStringLiteral(": ")),
                 qPrintable(fixture.window.messages.last()));
        // The view again leaves the file byte for byte.
        fixture.window.commands()->build(32);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    // A database that cannot be written leaves the editors as they were.
    void missingDatabase()
    {
        ExportFixture fixture;
        QVERIFY(fixture.setUp(QStringLiteral("Missing")));
        fixture.solution.set(fixture.project, "compilation_database_file", QStringLiteral("db/compile_commands.json"));
        QVERIFY(QDir().mkpath(fixture.projectDirectory() + QStringLiteral("/db/compile_commands.json")));
        const QList<Edit *> before = fixture.window.editors();
        fixture.window.commands()->build(32);
        QCOMPARE(fixture.window.editors(), before);
    }
};

TESSARY_GUI_TEST_MAIN(TestExports)
#include "tst_exports.moc"
